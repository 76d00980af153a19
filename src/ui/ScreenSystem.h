#pragma once
// What the player sees above the world map: one full screen at a time, switched with fades, the
// modal windows on the overlay layer with the dark layer behind them, the loading, "please wait"
// and catch-up overlays, and the back key. One instance, reached through the static operations.
//
// Drawing depths, bottom to top: world map 0, menu background and screens 1, pictures flying off
// a screen 2, menu bars 5, dark layer 9, windows 11 and up (GameWindow hands them out), overlays
// kOverlayDepth.
#include "core/Identifiers.h"
#include "engine/Messages.h"
#include "engine/Resources.h"
#include "engine/Routines.h"
#include "ui/toolkit/Geometry.h"
#include "ui/toolkit/Handle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ui {
class Button;
class Sprite;
class UiRoot;
class Widget;
} // namespace ui

class GameScreen;
class Quest;
class Location;
class Building;
class QuickBoostSlot;
enum class HelpWindowTopic : std::int32_t;

class ScreenSystem {
public:
    using ScreenId = identifiers::ScreenId;
    enum class WindowId : std::int32_t { TurnEnded = 0, Quit = 1, None = 2 };

    static constexpr int kScreenDepth = 1;
    static constexpr int kScreenEffectsDepth = 2;
    static constexpr int kMenuDepth = 5;
    static constexpr int kDarkLayerDepth = 9;
    static constexpr int kOverlayDepth = 1'000'000'000;
    static constexpr float kDarkLayerAlpha = 0.7f;

    // Every screen, window and overlay is built by a factory registered under its resource path.
    using Registry = engine::ResourceRegistry<ui::Widget>;
    static Registry& Resources() { return Registry::Instance(); }

    static std::string_view ScreenName(ScreenId screen);         // "MapView"
    static std::string_view ScreenResourceName(ScreenId screen); // "Screen_MapView"
    static std::string ScreenResourcePath(ScreenId screen);      // "UIElements/Screens/..."

    // What the game around the interface provides; every member may be empty (tests).
    struct AppHooks {
        std::function<void()> quit;
        std::function<bool()> isCatchingUp;
    };

    // Registers as Instance unless a live one exists (then it stays inert and says so).
    ScreenSystem(ui::UiRoot& root, engine::RoutineScheduler& scheduler, AppHooks hooks = {});
    ~ScreenSystem();
    ScreenSystem(const ScreenSystem&) = delete;
    ScreenSystem& operator=(const ScreenSystem&) = delete;

    // The creation steps: loading screen, preload tree, world map, then the title screen.
    void Awake();
    // One frame, before the scheduler and the widget update: loading fade, resolution check,
    // the back key, the dark layer.
    void Update();
    // The platform's back key (Escape) went down in this frame.
    void OnBackKeyDown() { m_BackKeyDown = true; }
    bool IsActive() const { return m_Active; }

    static ScreenSystem* Instance() { return s_Instance; }

    // --- screens
    static void SwitchToScreen(ScreenId screen, ui::Widget* prevScreen);
    static void ReturnOrSwitchToScreen(ScreenId screen);
    static void CloseCurrentScreen();
    static ui::Widget* GetCurrentScreen();
    static ui::Widget* GetPreviousScreen();
    static ScreenId GetCurrentScreenID();
    static void DisableAllUserInput(bool bDisable);
    // Unused: no window of these kinds exists.
    static void OpenConfirmationWindow(WindowId window);

    // --- windows (ScreenSystemWindows.cpp)
    static void ShowQuestWindow(bool bShow, Quest* quest);
    static void ShowRateWindow(bool bShow);
    static void ShowRefreshAllInfoWindow(bool bShow);
    static void ShowResetGameWindow(bool bShow);
    static void ShowBuildingInfoWindow(bool bShow, Location* location, Building* building);
    static void ShowBuyExtraStorageWindow(bool bShow);
    static void ShowWatchAdWindow(bool bShow, bool bDoubleReward);
    static void ShowOptionsMenu(bool bShow);
    static void ToggleOptionsMenu();
    static void ShowBuyLocationWindow(bool bShow);
    static void ShowBoostInfoWindow(bool bShow, QuickBoostSlot* boostSlot);
    static void ShowRestartAnimationWindow(bool bShow);
    using GenericCallbackFunc = std::function<void()>;
    static void ShowConfirmationWindow(const std::string& heading, const std::string& text,
                                       bool showCancelButton, GenericCallbackFunc onOKCallback,
                                       GenericCallbackFunc onCancelCallback);
    static void ShowConfirmationWindow_SaveGame(const std::string& prefilledText,
                                                std::function<void(const std::string&)> onOK,
                                                GenericCallbackFunc onCancel);
    static void HideConfirmationWindow();
    static bool IsConfirmationWindowOpen();
    static void ShowHelpWindow(HelpWindowTopic topic, DatabaseIdentifiers::LocationTypes location);
    static void CloseHelpWindow();
    static ui::Widget* ShowHelpArrow(bool bShow, ui::Vec2 pos, float dir, ui::Widget* parent,
                                     const std::string& sText, bool bTop,
                                     std::function<void(ui::Widget*)> progressCallback,
                                     bool bSwipe);
    static void CloseOpenWindows();
    // A plain message window; closes itself.
    static void ShowPopupWindow(const std::string& heading, const std::string& text);

    // --- layers, overlays and small services
    static void BlurScreen(bool bShow);
    static void ShowBackground(bool bShow);
    static void ShowTopAndBottomMenu(bool bShow);
    static void ShowMainMenuFX(bool bShow);
    static void EnableHomesteadModel(bool bEnable);
    static void ShowLoadingScreen(bool show);
    static void ShowTimeCatchupScreen(bool bShow);
    static void PlayGemPopupAnimation(bool bSingleGem);
    static ui::Widget* GetUIRoot();
    static ui::UiRoot* GetUICamera();
    static ui::Widget* GetPlayableArea();
    static ui::Widget* GetHelpArrowPanel();
    static ui::Widget* GetOverlayLayer();
    static void EnableButton(ui::Button* button, bool bEnable);
    static std::string FormatTimerAsString(int timeinSeconds);
    static bool IsInTabletAspectRatio();
    // Fractions of the screen: x = left edge, y = bottom edge (from the bottom), width, height.
    static ui::Rect GetSafeArea();
    static void ApplySafeAreaToCamera();
    // The world map layer, shown on the map view and the location screens.
    static void ShowWorldMap(bool bShow);
    // How far down a closing window slides: two screen heights (y grows downwards here).
    static float SlideOutDistance();
    // Quits the application (the title screen's back key).
    static void QuitApplication();
    static bool IsCatchingUp();
    // Receivers of "OnResolutionChanged" outside the widget tree hang their nodes under this.
    static engine::MessageNode* MessageRoot();

    // Read by tests and the screens.
    float DarkLayerAlpha() const;
    bool IsBlurEnabled() const { return m_BlurEnabled; }
    ui::UiRoot& Root() { return m_Root; }
    engine::RoutineScheduler& Scheduler() { return m_Scheduler; }

    // Static state shared by all callers; reset with the instance.
    static ui::WidgetHandle<> m_CurrentScreen;
    static ui::WidgetHandle<> m_PreviousScreen;
    static ScreenId m_ScreenToUnload;

    // Layers and overlays.
    ui::WidgetHandle<> m_UIRoot;
    ui::WidgetHandle<> m_OverlayCamera;
    ui::WidgetHandle<ui::Sprite> m_FadeTexture;
    bool m_BlurEnabled = false;
    ui::WidgetHandle<> m_PreloadRoot;
    ui::WidgetHandle<> m_LoadingScreen;
    bool m_LoadingScreenStartFadeout = false;
    // The title tells once a run what went wrong with the save before play starts.
    bool m_SaveNoticeShown = false;
    ui::WidgetHandle<> m_WaitLoadingScreen;
    ui::WidgetHandle<> m_TimeCatchupScreen;
    ui::WidgetHandle<> m_TopMenu;
    ui::WidgetHandle<> m_BottomMenu;
    ui::WidgetHandle<> m_GameWorld;
    ui::WidgetHandle<> m_HomesteadModel;
    ui::Vec2 m_lastResolution{0, 0};
    ui::WidgetHandle<> m_PlayableAreaPanel;
    ui::WidgetHandle<> m_HelpArrowPanel;
    ui::WidgetHandle<> m_MenuFX;
    ui::WidgetHandle<> m_MenuBackground;
    ui::WidgetHandle<> m_RibbonBar;
    ui::WidgetHandle<> m_RibbonBar_PermanentLocations;
    ui::WidgetHandle<> m_GemPopUp;
    // The element that names the current screen; focused after every screen change.
    ui::WidgetHandle<> m_ScreenName_Access;

    // Window handles, null while the window is closed.
    ui::WidgetHandle<> m_OptionsMenu;
    ui::WidgetHandle<> m_BuildingInfoWindow;
    ui::WidgetHandle<> m_WatchAdWindow;
    ui::WidgetHandle<> m_BoostInfoWindow;
    ui::WidgetHandle<> m_ConfirmationWindow;
    ui::WidgetHandle<> m_HelpWindow;
    ui::WidgetHandle<> m_BuyLocationWindow;
    ui::WidgetHandle<> m_BuyExtraStorageWindow;
    ui::WidgetHandle<> m_RefreshAllInfoWindow;
    ui::WidgetHandle<> m_RateAppWindow;
    ui::WidgetHandle<> m_QuestWindow;
    ui::WidgetHandle<> m_RestartAnimationWindow;
    ui::WidgetHandle<> m_ResetGameWindow;
    ui::WidgetHandle<> m_TutorialWindow;
    ui::WidgetHandle<> m_HelpArrow;

private:
    friend class ScreenSystemWindows;

    engine::Routine OpenNewScreen(ScreenId screen);
    void ScreenChanged_Accessibility();
    void FadeBlur(float dt);
    void BuildLayers();
    ui::Widget* CreateOptional(std::string_view path, ui::Widget& parent);
    void UnloadScreen();
    void DismissLoadingScreen();
    // Shows or hides one window kind: creates `path` on the overlay layer and calls `init`.
    ui::Widget* ShowWindow(ui::WidgetHandle<>& handle, bool bShow, std::string_view path, bool blur,
                           const std::function<void(ui::Widget&)>& init);

    static ScreenSystem* s_Instance;

    ui::UiRoot& m_Root;
    engine::RoutineScheduler& m_Scheduler;
    AppHooks m_Hooks;
    bool m_Active = false;
    bool m_BackKeyDown = false;
    engine::MessageNode m_Messages;
    engine::RoutineHandle m_OpenRoutine;
};
