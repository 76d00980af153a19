// The window operations of the screen system: each kind is created from its resource on the
// overlay layer over the dark layer, initialised, and destroyed again when hidden.
#include "engine/Log.h"
#include "ui/AccessibleWidgets.h"
#include "ui/ScreenSystem.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/windows/ConfirmationWindow.h"
#include "ui/windows/PopupWindow.h"
#include "ui/windows/WindowInit.h"

namespace {

// This can be null, so the operations below test it first and otherwise do nothing, returning null
// or false where they have a result.
ScreenSystem* Self()
{
    return ScreenSystem::Instance();
}

// Wraps the arguments, copied by value, in a callback that finds the window's matching initializer
// and calls its Init. The types must match exactly: InitWith<Quest*>(quest) looks for
// WindowInitializer<Quest*>, and InitWith<>() for WindowInitializer<>. A window without that base
// is shown without an Init call and without any message.
template <class... Args> std::function<void(ui::Widget&)> InitWith(Args... args)
{
    return [=](ui::Widget& window) {
        if (auto* init = FindWindowPart<WindowInitializer<Args...>>(&window)) {
            init->Init(args...);
        }
    };
}

// Only asks the window to close itself; the handle is not reset here. A window that plays a tween,
// such as the reset window, therefore stays open until its own end callback hides it. An empty
// handle or a window without AnimatedClose is left alone.
void CloseAnimated(ui::WidgetHandle<>& handle)
{
    if (ui::Widget* window = handle.Get()) {
        if (auto* animated = FindWindowPart<AnimatedClose>(window)) {
            animated->CloseWindow();
        }
    }
}

} // namespace

ui::Widget* ScreenSystem::ShowWindow(ui::WidgetHandle<>& handle, bool bShow, std::string_view path,
                                     bool blur, const std::function<void(ui::Widget&)>& init)
{
    if (!bShow) {
        ui::Widget* window = handle.Get();
        // Nothing of this kind is open, so the blur is not touched either: another window may be
        // using it.
        if (window == nullptr) {
            return nullptr;
        }
        if (blur) {
            BlurScreen(false);
        }
        window->Destroy();
        // An empty handle is what the toggles and the open checks in this file read as closed.
        handle.Reset();
        return nullptr;
    }
    if (blur) {
        BlurScreen(true);
    }
    ui::Widget* overlay = m_OverlayCamera.Get();
    auto object = overlay ? Resources().Create(path) : nullptr;
    // This return comes before the old window is destroyed, so a failed creation leaves an open
    // one in place.
    if (!object) {
        return nullptr;
    }
    // Showing a kind that is open already replaces it, so one handle never hides a second copy.
    if (ui::Widget* old = handle.Get()) {
        old->Destroy();
    }
    ui::Widget& window = overlay->Adopt(std::move(object));
    // The handle is set before init runs, so calls made from inside init already find this window
    // as the open one.
    handle = window.Handle();
    if (init) {
        init(window);
    }
    // A window is a modal focus layer: while it is open the reader stays inside it.
    if (ui::AccessibleInterface::Instance() != nullptr) {
        ui::AccessibleInterface::MakeLayer(window, "", true);
    }
    return &window;
}

void ScreenSystem::ShowQuestWindow(bool bShow, Quest* quest)
{
    if (Self()) {
        // Init runs only when showing, so on hide the quest is not used; CloseOpenWindows passes
        // null for it.
        Self()->ShowWindow(Self()->m_QuestWindow, bShow, "UIElements/QuestWindow", true,
                           InitWith<Quest*>(quest));
    }
}

void ScreenSystem::ShowRateWindow(bool bShow)
{
    if (Self()) {
        Self()->ShowWindow(Self()->m_RateAppWindow, bShow, "UIElements/RateAppWindow", true,
                           InitWith<>());
    }
}

void ScreenSystem::ShowRefreshAllInfoWindow(bool bShow)
{
    if (Self()) {
        Self()->ShowWindow(Self()->m_RefreshAllInfoWindow, bShow, "UIElements/RefreshAllInfoWindow",
                           true, InitWith<>());
    }
}

void ScreenSystem::ShowResetGameWindow(bool bShow)
{
    if (Self()) {
        // The empty init is skipped by ShowWindow; this window fills itself in its constructor.
        Self()->ShowWindow(Self()->m_ResetGameWindow, bShow, "UIElements/ResetGameWindow", true,
                           {});
    }
}

void ScreenSystem::ShowBuildingInfoWindow(bool bShow, Location* location, Building* building)
{
    if (Self()) {
        Self()->ShowWindow(Self()->m_BuildingInfoWindow, bShow, "UIElements/BuildingInfoWindow",
                           true, InitWith<Location*, Building*>(location, building));
    }
}

void ScreenSystem::ShowBuyExtraStorageWindow(bool bShow)
{
    if (Self()) {
        Self()->ShowWindow(Self()->m_BuyExtraStorageWindow, bShow, "UIElements/ExtendStorageWindow",
                           true, InitWith<>());
    }
}

void ScreenSystem::ShowWatchAdWindow(bool bShow, bool bDoubleReward)
{
    if (Self()) {
        Self()->ShowWindow(Self()->m_WatchAdWindow, bShow, "UIElements/WatchAdWindow", true,
                           InitWith<bool>(bDoubleReward));
    }
}

void ScreenSystem::ShowOptionsMenu(bool bShow)
{
    if (Self()) {
        Self()->ShowWindow(Self()->m_OptionsMenu, bShow, "UIElements/Options/OptionsMenu", true,
                           InitWith<>());
    }
}

void ScreenSystem::ToggleOptionsMenu()
{
    if (Self()) {
        // An open menu has a live handle, so the negation passes false and hides it; an empty
        // handle passes true.
        ShowOptionsMenu(!Self()->m_OptionsMenu);
    }
}

void ScreenSystem::ShowBuyLocationWindow(bool bShow)
{
    if (Self() == nullptr) {
        return;
    }
    // The selection is read at the time of this call and copied into the callback, so changing it
    // later does not affect a window that is already open.
    const auto location = GameWorld::m_SelectedLocation;
    Self()->ShowWindow(Self()->m_BuyLocationWindow, bShow, "UIElements/BuyLocationWindow", true,
                       InitWith<DatabaseIdentifiers::LocationTypes>(location));
}

void ScreenSystem::ShowBoostInfoWindow(bool bShow, QuickBoostSlot* boostSlot)
{
    if (Self()) {
        Self()->ShowWindow(Self()->m_BoostInfoWindow, bShow, "UIElements/BoostInfoWindow", true,
                           InitWith<QuickBoostSlot*>(boostSlot));
    }
}

void ScreenSystem::ShowRestartAnimationWindow(bool bShow)
{
    if (Self()) {
        // The blur flag is false for showing and hiding alike, so this window never changes the
        // blur. Any kind of window needs the same flag both ways, or its hide would not undo its
        // show.
        Self()->ShowWindow(Self()->m_RestartAnimationWindow, bShow,
                           "UIElements/RestartAnimationWindow", false, {});
    }
}

void ScreenSystem::ShowConfirmationWindow(const std::string& heading, const std::string& text,
                                          bool showCancelButton, GenericCallbackFunc onOKCallback,
                                          GenericCallbackFunc onCancelCallback)
{
    if (Self() == nullptr) {
        return;
    }
    // The lambda can capture by reference because ShowWindow calls it before returning and does
    // not keep it. It moves the callbacks out, so it must run only once.
    Self()->ShowWindow(Self()->m_ConfirmationWindow, true, "UIElements/ConfirmationWindow", true,
                       [&](ui::Widget& window) {
                           if (auto* w = FindWindowPart<ConfirmationWindow>(&window)) {
                               w->Init(heading, text, showCancelButton, std::move(onOKCallback),
                                       std::move(onCancelCallback));
                           }
                       });
}

void ScreenSystem::ShowConfirmationWindow_SaveGame(const std::string& prefilledText,
                                                   std::function<void(const std::string&)> onOK,
                                                   GenericCallbackFunc onCancel)
{
    if (Self() == nullptr) {
        return;
    }
    // Both confirmation kinds share one handle. Opening either replaces the other, and
    // HideConfirmationWindow closes whichever is open.
    Self()->ShowWindow(Self()->m_ConfirmationWindow, true,
                       "UIElements/ConfirmationWindow_SaveGameLoad", true, [&](ui::Widget& window) {
                           if (auto* w = FindWindowPart<ConfirmationWindow_SaveGame>(&window)) {
                               w->Init(prefilledText, std::move(onOK), std::move(onCancel));
                           }
                       });
}

void ScreenSystem::HideConfirmationWindow()
{
    ScreenSystem* self = Self();
    if (self == nullptr) {
        return;
    }
    // The options menu uses the blur too, so while it is open the blur stays: closing a
    // confirmation asked from the menu must not clear the screen behind the menu. This check runs
    // even when no confirmation is open.
    if (!self->m_OptionsMenu) {
        BlurScreen(false);
    }
    if (ui::Widget* window = self->m_ConfirmationWindow.Get()) {
        window->Destroy();
        self->m_ConfirmationWindow.Reset();
    }
}

bool ScreenSystem::IsConfirmationWindowOpen()
{
    return Self() != nullptr && static_cast<bool>(Self()->m_ConfirmationWindow);
}

void ScreenSystem::ShowHelpWindow(HelpWindowTopic topic,
                                  DatabaseIdentifiers::LocationTypes location)
{
    ScreenSystem* self = Self();
    if (self == nullptr) {
        return;
    }
    // Works as a toggle: a call while help is open closes it, whatever topic and location were
    // passed.
    if (self->m_HelpWindow) {
        self->ShowWindow(self->m_HelpWindow, false, "UIElements/HelpWindow", true, {});
        return;
    }
    self->ShowWindow(
        self->m_HelpWindow, true, "UIElements/HelpWindow", true,
        InitWith<HelpWindowTopic, DatabaseIdentifiers::LocationTypes>(topic, location));
}

void ScreenSystem::CloseHelpWindow()
{
    ScreenSystem* self = Self();
    if (self == nullptr) {
        return;
    }
    // Unlike the toggle's hide, this also brings the top and bottom menus back, and it clears the
    // blur even when no help window is open.
    ShowTopAndBottomMenu(true);
    BlurScreen(false);
    if (ui::Widget* window = self->m_HelpWindow.Get()) {
        window->Destroy();
    }
    self->m_HelpWindow.Reset();
}

ui::Widget* ScreenSystem::ShowHelpArrow(bool bShow, ui::Vec2 pos, float dir, ui::Widget* parent,
                                        const std::string& sText, bool bTop,
                                        std::function<void(ui::Widget*)> progressCallback,
                                        bool bSwipe)
{
    ScreenSystem* self = Self();
    if (self == nullptr) {
        return nullptr;
    }
    // The previous arrow goes first on every call, for showing as well as hiding, so the handle
    // tracks at most one arrow. The arrow's own removal is preferred, with a plain destroy for one
    // that has no such part.
    if (ui::Widget* arrow = self->m_HelpArrow.Get()) {
        if (auto* part = FindWindowPart<HelpArrowPart>(arrow)) {
            part->RemoveArrow();
        } else {
            arrow->Destroy();
        }
        self->m_HelpArrow.Reset();
    }
    if (!bShow) {
        return nullptr;
    }
    // Arrows draw on the help-arrow layer; a parent only places them.
    if (parent == nullptr) {
        parent = self->m_HelpArrowPanel.Get();
    }
    // With neither a given parent nor a help-arrow panel, nothing is created and the result is
    // null, though the old arrow is already gone.
    auto object = parent ? Resources().Create("UIElements/HelpArrow") : nullptr;
    if (!object) {
        return nullptr;
    }
    ui::Widget& arrow = parent->Adopt(std::move(object));
    self->m_HelpArrow = arrow.Handle();
    if (auto* part = FindWindowPart<HelpArrowPart>(&arrow)) {
        part->Init(pos, dir, sText, bTop, std::move(progressCallback), bSwipe);
    }
    return &arrow;
}

void ScreenSystem::CloseOpenWindows()
{
    ScreenSystem* self = Self();
    if (self == nullptr) {
        return;
    }
    // These three are asked to close in their own way first, so a visible reset window can still
    // play its tween. One hidden behind its confirmation goes at once.
    CloseAnimated(self->m_BuyLocationWindow);
    CloseAnimated(self->m_BuyExtraStorageWindow);
    CloseAnimated(self->m_ResetGameWindow);
    // The check is needed because ShowHelpWindow toggles: called with no help open, it would open
    // a window for topic NONE.
    if (self->m_HelpWindow) {
        ShowHelpWindow(HelpWindowTopic::NONE, DatabaseIdentifiers::LocationTypes::None);
    }
    // If the storage window is still there after being asked to close, it is destroyed right away
    // instead of being left to finish.
    if (self->m_BuyExtraStorageWindow) {
        ShowBuyExtraStorageWindow(false);
    }
    // These need no check of their own, since hiding a kind that is not open does nothing.
    ShowRefreshAllInfoWindow(false);
    ShowRateWindow(false);
    ShowQuestWindow(false, nullptr);
    HideConfirmationWindow();
}

void ScreenSystem::ShowPopupWindow(const std::string& heading, const std::string& text)
{
    ScreenSystem* self = Self();
    if (self == nullptr || self->m_OverlayCamera.Get() == nullptr) {
        return;
    }
    auto object = Resources().Create("UIElements/PopupWindow");
    if (!object) {
        return;
    }
    // No handle is kept for a popup, so several can be open together, a new one replaces none, and
    // CloseOpenWindows does not reach them. The blur is not changed either.
    ui::Widget& window = self->m_OverlayCamera->Adopt(std::move(object));
    if (auto* popup = FindWindowPart<PopupWindow>(&window)) {
        popup->Init(heading, text, PopupWindow::EImage::STOPWATCH);
    }
    if (ui::AccessibleInterface::Instance() != nullptr) {
        ui::AccessibleInterface::MakeLayer(window, "", true);
    }
}
