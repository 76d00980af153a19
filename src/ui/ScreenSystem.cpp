/*
 * Builds the layer tree of the user interface and moves the game from one screen to the next.
 * SwitchToScreen turns input off, closes or hides the current screen and starts the OpenNewScreen
 * routine, which waits until the old screen is gone, builds the new one and turns input on again.
 * Update handles what needs a frame: the loading cover, changes of resolution, the back key and
 * the dark layer. The screen handles are static and shared by the static calls, while layers,
 * scheduler and hooks belong to the one active instance.
 */
#include "ui/ScreenSystem.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "ui/AccessibleWidgets.h"
#include "ui/GameScreen.h"
#include "ui/GameWindow.h"
#include "ui/ScreenSpeech.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Panel.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace {

using ScreenId = ScreenSystem::ScreenId;

struct ScreenEntry {
    ScreenId id;
    std::string_view name;
    std::string_view resource;
};

// Ties each id to its log name and resource name. A new screen needs a row here, or ScreenName
// gives "None" and ScreenResourceName an empty name for it.
constexpr std::array<ScreenEntry, 14> kScreens{{
    {ScreenId::Main, "Main", "Screen_MainMenu"},
    {ScreenId::MapView, "MapView", "Screen_MapView"},
    {ScreenId::StartOver, "StartOver", "Screen_StartOver"},
    {ScreenId::Location, "Location", "Screen_Location"},
    {ScreenId::Market, "Market", "Screen_Market"},
    {ScreenId::Quests, "Quests", "Screen_Quests"},
    {ScreenId::Upgrades, "Upgrades", "Screen_Upgrades"},
    {ScreenId::Boosts, "Boosts", "Screen_Boosts"},
    {ScreenId::MoreGames, "MoreGames", "Screen_MoreGames"},
    {ScreenId::Princess, "Princess", "Screen_Princess"},
    {ScreenId::Merchant, "Merchant", "Screen_Merchant"},
    {ScreenId::Homestead, "Homestead", "Screen_Homestead"},
    {ScreenId::RestartRewards, "RestartRewards", "Screen_RestartRewards"},
    {ScreenId::None, "None", ""},
}};

const ScreenEntry* FindScreen(ScreenId id)
{
    const auto it = std::find_if(kScreens.begin(), kScreens.end(),
                                 [id](const ScreenEntry& e) { return e.id == id; });
    return it == kScreens.end() ? nullptr : &*it;
}

// The GameScreen part of a screen object: the object itself or its first descendant that is one.
GameScreen* ScreenPart(ui::Widget* widget)
{
    // Accepts null, so the result of a handle's Get() can be passed in directly.
    if (widget == nullptr) {
        return nullptr;
    }
    if (auto* screen = dynamic_cast<GameScreen*>(widget)) {
        return screen;
    }
    for (const auto& child : widget->Children()) {
        if (auto* screen = ScreenPart(child.get())) {
            return screen;
        }
    }
    return nullptr;
}

ui::Panel& AddLayer(ui::Widget& parent, std::string name, int depth)
{
    auto& layer = parent.Add<ui::Panel>(std::move(name), depth);
    layer.SetAnchor(ui::Anchor::Fill());
    return layer;
}

// Gives the tween the resource brought with it, if it has one; null covers both a missing widget
// and a widget without tweens.
ui::Tween* FirstTween(ui::Widget* widget)
{
    if (widget == nullptr || widget->Tweens().empty()) {
        return nullptr;
    }
    return widget->Tweens().front().get();
}

} // namespace

ScreenSystem* ScreenSystem::s_Instance = nullptr;
// Handles rather than pointers: Get() gives null once the widget is gone, and OpenNewScreen relies
// on that to know when the old screen has left.
ui::WidgetHandle<> ScreenSystem::m_CurrentScreen;
ui::WidgetHandle<> ScreenSystem::m_PreviousScreen;
// Set by CloseCurrentScreen and read by UnloadScreen; None means that no screen has been closed
// yet.
ScreenSystem::ScreenId ScreenSystem::m_ScreenToUnload = ScreenSystem::ScreenId::None;

std::string_view ScreenSystem::ScreenName(ScreenId screen)
{
    const ScreenEntry* entry = FindScreen(screen);
    return entry ? entry->name : std::string_view("None");
}

std::string_view ScreenSystem::ScreenResourceName(ScreenId screen)
{
    const ScreenEntry* entry = FindScreen(screen);
    return entry ? entry->resource : std::string_view();
}

std::string ScreenSystem::ScreenResourcePath(ScreenId screen)
{
    // MapView gives "UIElements/Screens/Screen_MapView".
    return "UIElements/Screens/" + std::string(ScreenResourceName(screen));
}

ScreenSystem::ScreenSystem(ui::UiRoot& root, engine::RoutineScheduler& scheduler, AppHooks hooks)
    : m_Root(root), m_Scheduler(scheduler), m_Hooks(std::move(hooks))
{
    // Only the first instance takes the static state and builds layers. A later one returns before
    // m_Active is set, and Awake and Update then do nothing for it.
    if (s_Instance != nullptr) {
        engine::log::Warning("A second screen system was created; it stays inactive.");
        return;
    }
    s_Instance = this;
    m_Active = true;
    m_CurrentScreen.Reset();
    m_PreviousScreen.Reset();
    m_ScreenToUnload = ScreenId::None;
    BuildLayers();
}

ScreenSystem::~ScreenSystem()
{
    // Routines and delayed calls hold a pointer to this object, so they must end before it does.
    m_Scheduler.StopAll(this);
    m_Scheduler.CancelInvoke(this);
    // An instance that never became the active one must not clear the state of the one that did.
    if (s_Instance == this) {
        s_Instance = nullptr;
        m_CurrentScreen.Reset();
        m_PreviousScreen.Reset();
        m_ScreenToUnload = ScreenId::None;
    }
}

ui::Widget* ScreenSystem::CreateOptional(std::string_view path, ui::Widget& parent)
{
    // Asking first makes an absent resource an ordinary case: the caller gets null and its handle
    // stays empty. When the object is created, the parent takes ownership and the returned pointer
    // only refers to it.
    if (!Resources().Contains(path)) {
        return nullptr;
    }
    auto object = Resources().Create(path);
    if (!object) {
        return nullptr;
    }
    return &parent.Adopt(std::move(object));
}

// Creates the permanent layers and stores a handle to each part used later. Optional parts may be
// absent, so code that uses their handles has to check for null.
void ScreenSystem::BuildLayers()
{
    ui::Widget& tree = m_Root.Tree();

    auto& world = AddLayer(tree, "WorldMap", 0);
    m_GameWorld = world.Handle();
    CreateOptional("UIElements/WorldMap", world);

    auto& background = AddLayer(tree, "MenuBackgroundLayer", kScreenDepth);
    auto& menuBackground = background.Add<ui::Sprite>("menu_background", "MenuBackground");
    menuBackground.SetAnchor(ui::Anchor::Fill());
    // Without the picture the sprite becomes a plain dark blue area, so the screens still have a
    // background.
    if (!m_Root.Resources().sprites.Has("menu_background")) {
        menuBackground.SetSprite("");
        menuBackground.SetColor(ui::Color::Rgb(0x2B, 0x2F, 0x4A));
    }
    m_MenuBackground = menuBackground.Handle();

    auto& screens = AddLayer(tree, "Screens", kScreenDepth);
    m_UIRoot = screens.Handle();
    auto& playable = screens.Add<ui::Widget>("PlayableArea");
    playable.SetAnchor(ui::Anchor::Fill());
    m_PlayableAreaPanel = playable.Handle();
    // An element of one unit that carries the screen's name for the screen reader;
    // ScreenChanged_Accessibility fills in its text and selects it.
    auto& screenName = screens.Add<ui::Widget>("ScreenName_Access");
    screenName.Place(ui::Anchor::TopLeft(), {0, 0}, {1, 1});
    screenName.SetRole(ui::AccessibleRole::Text);
    m_ScreenName_Access = screenName.Handle();

    auto& menus = AddLayer(tree, "Menus", kMenuDepth);
    auto menu = [&](std::string_view path, ui::WidgetHandle<>& handle) {
        if (ui::Widget* w = CreateOptional(path, menus)) {
            handle = w->Handle();
        }
    };
    menu("UIElements/TopMenu", m_TopMenu);
    menu("UIElements/BottomMenu", m_BottomMenu);
    menu("UIElements/RibbonBar", m_RibbonBar);
    menu("UIElements/RibbonBar_PermanentLocations", m_RibbonBar_PermanentLocations);
    menu("UIElements/GemPopup", m_GemPopUp);
    menu("Particles/MainMenuFX", m_MenuFX);
    // The menus start hidden. OpenNewScreen shows the two ribbon bars on the map view.
    for (auto* handle : {&m_TopMenu, &m_BottomMenu, &m_RibbonBar, &m_RibbonBar_PermanentLocations,
                         &m_GemPopUp, &m_MenuFX}) {
        if (ui::Widget* w = handle->Get()) {
            w->SetVisible(false);
        }
    }
    // The counters above and the menu below are read with every screen that shows them.
    if (ui::AccessibleInterface::Instance() != nullptr) {
        for (auto* handle : {&m_TopMenu, &m_BottomMenu}) {
            if (ui::Widget* w = handle->Get()) {
                ui::AccessibleInterface::MakeLayer(*w, "");
            }
        }
    }

    auto& dark = AddLayer(tree, "DarkLayer", kDarkLayerDepth);
    auto& fade = dark.Add<ui::Sprite>("", "FadeTexture");
    fade.SetAnchor(ui::Anchor::Fill());
    fade.SetColor(ui::Color::Rgb(0x08, 0x0A, 0x18));
    // Starts clear and hidden; FadeBlur alone raises and lowers it from here on.
    fade.SetAlpha(0.0f);
    fade.SetVisible(false);
    // Modal: a touch beside a window stops here instead of reaching the screen.
    fade.SetInteractive(true);
    m_FadeTexture = fade.Handle<ui::Sprite>();

    // The parent under which Update looks for the topmost window when the back key is pressed.
    auto& overlay = tree.Add<ui::Widget>("Overlay");
    overlay.SetAnchor(ui::Anchor::Fill());
    m_OverlayCamera = overlay.Handle();

    // A thousand below the overlays, so the loading covers are drawn over the arrows.
    auto& arrows = AddLayer(tree, "HelpArrows", kOverlayDepth - 1000);
    m_HelpArrowPanel = arrows.Handle();

    auto& overlays = AddLayer(tree, "Overlays", kOverlayDepth);
    auto addOverlay = [&](std::string_view path, ui::WidgetHandle<>& handle) {
        if (ui::Widget* w = CreateOptional(path, overlays)) {
            w->SetVisible(false);
            handle = w->Handle();
        }
    };
    addOverlay("UIElements/LoadingScreen", m_LoadingScreen);
    addOverlay("UIElements/WaitLoadingScreen", m_WaitLoadingScreen);
    addOverlay("UIElements/TimeCatchupScreen", m_TimeCatchupScreen);
}

void ScreenSystem::Awake()
{
    if (!m_Active) {
        return;
    }
    m_CurrentScreen.Reset();

    if (ui::Widget* loading = m_LoadingScreen.Get()) {
        loading->SetVisible(true);
        loading->SetAlpha(1.0f);
        // The delayed call only raises a flag, and the next Update starts the fade. Its name
        // matters: DismissLoadingScreen looks it up to see whether the cover is still waiting, and
        // cancels it when the first screen opens within the half second.
        m_Scheduler.Invoke(this, "FadeOutLoadingScreen", 0.5f,
                           [this] { m_LoadingScreenStartFadeout = true; });
    }

    if (ui::Widget* preload = m_PreloadRoot.Get()) {
        // The preloaded copies go before the first screen is requested.
        preload->Destroy();
    }
    m_PreloadRoot.Reset();

    ShowWorldMap(true);
    SwitchToScreen(ScreenId::Main, nullptr);
}

void ScreenSystem::Update()
{
    if (!m_Active) {
        return;
    }
    const float dt = engine::Time::DeltaTime();

    if (m_LoadingScreenStartFadeout) {
        // Lowered at once so that the fade is started a single time.
        m_LoadingScreenStartFadeout = false;
        if (ui::Widget* loading = m_LoadingScreen.Get()) {
            // The five seconds leave ample room for the default fade of 0.6 seconds to finish
            // before the cover is destroyed.
            loading->DestroyAfter(5.0f);
            ui::Tween* fade = FirstTween(loading);
            // A tween that came with the resource is preferred; the standard fade is added only
            // when there is none.
            if (fade == nullptr) {
                fade = &loading->AddTween<ui::AlphaTween>(1.0f, 0.0f, 0.6f, ui::Ease::InQuad);
            }
            // Once faded it no longer covers or catches touches, even before it is destroyed.
            fade->SetOnFinished([cover = loading->Handle()] {
                if (ui::Widget* w = cover.Get()) {
                    w->SetVisible(false);
                }
            });
            fade->SetEnabled(true);
            fade->PlayForward();
        }
    }

    // The size is compared in pixels. On a change the current screen hears first, then the whole
    // widget tree, then the listeners on the message list, and the new size is stored beforehand
    // so that one change is announced once.
    const ui::Vec2 size = m_Root.View().ToPixel(m_Root.VirtualSize());
    if (size.x != m_lastResolution.x || size.y != m_lastResolution.y) {
        m_lastResolution = size;
        if (GameScreen* screen = ScreenPart(m_CurrentScreen.Get())) {
            screen->ResolutionChanged();
        }
        m_Root.Tree().Broadcast("OnResolutionChanged");
        engine::Broadcast(m_Messages, "OnResolutionChanged");
    }

    // One press, one action: the window on top takes the back key before the screen would.
    if (std::exchange(m_BackKeyDown, false)) {
        // The key flag is already cleared by the exchange, so a press that finds neither window
        // nor screen is dropped and does not wait for a later one.
        ui::Widget* overlay = m_OverlayCamera.Get();
        GameWindow* window = overlay ? GameWindow::Topmost(*overlay) : nullptr;
        if (window != nullptr) {
            window->OnBack();
        } else if (GameScreen* screen = ScreenPart(m_CurrentScreen.Get())) {
            screen->HandleSystemKey("back");
        }
    }

    FadeBlur(dt);
}

// Moves the dark layer's opacity by 3 per second towards its goal: a frame of 0.02 seconds changes
// it by 0.06. It runs each frame, so a change of m_BlurEnabled halfway simply turns the fade
// around from the present value.
void ScreenSystem::FadeBlur(float dt)
{
    ui::Sprite* layer = m_FadeTexture.Get();
    if (layer == nullptr) {
        return;
    }
    float a = layer->Alpha();
    if (m_BlurEnabled) {
        layer->SetVisible(true);
        if (a < kDarkLayerAlpha) {
            a += 3.0f * dt;
        }
    } else {
        if (a > 0.0f) {
            a -= 3.0f * dt;
        }
        if (a <= 0.0f) {
            // The layer is interactive, so it has to be hidden once clear; otherwise an unseen
            // sprite would go on taking the touches meant for the screen.
            layer->SetVisible(false);
        }
    }
    // A step can overshoot either end, and the clamp brings it back into the range from 0 to
    // kDarkLayerAlpha.
    layer->SetAlpha(std::clamp(a, 0.0f, kDarkLayerAlpha));
}

float ScreenSystem::DarkLayerAlpha() const
{
    const ui::Sprite* layer = m_FadeTexture.Get();
    // A hidden or missing layer counts as fully clear, whatever alpha the sprite still holds.
    return layer && layer->IsVisible() ? layer->Alpha() : 0.0f;
}

// --- screens

void ScreenSystem::SwitchToScreen(ScreenId screen, ui::Widget* prevScreen)
{
    ScreenSystem* self = s_Instance;
    if (self == nullptr) {
        return;
    }
    ApplySafeAreaToCamera();
    // Asking for the screen already shown is only logged; the switch goes on and builds it anew.
    if (GameScreen* current = ScreenPart(m_CurrentScreen.Get());
        current != nullptr && current->m_ScreenId == screen) {
        engine::log::Warning("Trying to switch from screen '{}' to screen '{}'! Probably by "
                             "mistake.",
                             ScreenName(current->m_ScreenId), ScreenName(screen));
    }
    // Input stays off until OpenNewScreen has run to its end, so no touch reaches a screen that is
    // being replaced.
    DisableAllUserInput(true);
    // Only one hidden screen is kept, so an earlier one is destroyed before another can take its
    // place.
    if (ui::Widget* previous = m_PreviousScreen.Get()) {
        previous->Destroy();
        m_PreviousScreen.Reset();
    }
    // With prevScreen the old screen is hidden and kept for ReturnOrSwitchToScreen, and the
    // current handle is emptied so the routine need not wait. Without it the old screen is
    // destroyed, and the routine waits for its handle to empty.
    if (prevScreen != nullptr) {
        m_PreviousScreen = prevScreen->Handle();
        prevScreen->SetVisible(false);
        m_CurrentScreen.Reset();
    } else {
        CloseCurrentScreen();
    }
    if (screen == ScreenId::Upgrades) {
        ShowBackground(true);
    }
    // The latest request wins when two come before the first screen opened.
    self->m_Scheduler.Stop(self->m_OpenRoutine);
    // Started with self as its owner, which lets the destructor's StopAll end it.
    self->m_OpenRoutine = self->m_Scheduler.Start(self->OpenNewScreen(screen), self);
}

void ScreenSystem::CloseCurrentScreen()
{
    ui::Widget* current = m_CurrentScreen.Get();
    // A second request may come while the screen is still being destroyed; this check keeps
    // OnClose from being called twice.
    if (current == nullptr || current->IsDestroying()) {
        return;
    }
    if (GameScreen* screen = ScreenPart(current)) {
        // The closing mark and the id are set before OnClose, so code called from there already
        // sees them. Destroy comes last because OnClose still needs the whole screen.
        screen->m_IsClosing = true;
        m_ScreenToUnload = screen->m_ScreenId;
        screen->OnClose();
    }
    current->Destroy();
}

engine::Routine ScreenSystem::OpenNewScreen(ScreenId screen)
{
    // The handle empties only when the old screen is really gone, so two screens are never current
    // together. If it is empty already, the new screen is built without waiting a frame.
    while (m_CurrentScreen.Get() != nullptr) {
        co_await engine::NextFrame();
    }
    UnloadScreen();

    const std::string path = ScreenResourcePath(screen);
    ui::Widget* created = nullptr;
    if (screen != ScreenId::None && m_UIRoot) {
        if (auto object = Resources().Create(path)) {
            created = &m_UIRoot->Adopt(std::move(object));
        }
    }
    // A failure is logged but does not leave the routine: the lines below still run, so the player
    // gets input back. ScreenId::None takes this way too, as nothing is created for it.
    if (created == nullptr) {
        engine::log::Error("Loading screen resource '{}' failed.", path);
    } else {
        // The handle and the id are set before Open, so a screen that asks for the current screen
        // while opening finds itself.
        m_CurrentScreen = created->Handle();
        DismissLoadingScreen();
        if (GameScreen* part = ScreenPart(created)) {
            part->m_ScreenId = screen;
            part->Open();
            // Each screen is one focus layer of the screen reader; the screen speaks its own
            // name when it opens, so the layer has none.
            if (ui::AccessibleInterface::Instance() != nullptr) {
                ui::AccessibleInterface::MakeLayer(*created, "");
                // The bottom menu is read after the screen, in the order it is seen.
                if (ui::Widget* bottom = m_BottomMenu.Get()) {
                    // LayerOf may give null, for instance when the menu was never made a layer,
                    // and the order is then left as it is.
                    if (Orvane_ElementLayer* layer = ui::AccessibleInterface::LayerOf(*bottom)) {
                        layer->BringToFront();
                    }
                }
            }
        } else {
            engine::log::Error("Screen resource '{}' has no screen component.", path);
        }
    }

    DisableAllUserInput(false);
    // The empty text silences what is still being read from the old screen.
    screen_speech::Say("");
    // The delay is slightly longer than the last frame: after one of 20 milliseconds it is 22. The
    // name is thus read after this frame's work instead of in the middle of it, and unscaled time
    // keeps the delay independent of the game's speed.
    m_Scheduler.Invoke(this, "ScreenChanged_Accessibility",
                       1.1f * engine::Time::UnscaledDeltaTime(),
                       [this] { ScreenChanged_Accessibility(); });

    // The bottom menu shows a cog on the map view and an arrow elsewhere.
    if (ui::Widget* bottom = m_BottomMenu.Get()) {
        bottom->Broadcast("UpdateBackButton");
    }

    const bool ribbons = screen == ScreenId::MapView;
    for (auto* handle : {&m_RibbonBar, &m_RibbonBar_PermanentLocations}) {
        ui::Widget* bar = handle->Get();
        if (bar == nullptr) {
            continue;
        }
        bar->SetVisible(ribbons);
        // On the map view the fade is wound back before it plays, so each visit shows it from its
        // beginning. Elsewhere it is switched off and stopped along with the hidden bar.
        if (ui::Tween* fadeIn = FirstTween(bar)) {
            fadeIn->SetEnabled(ribbons);
            if (ribbons) {
                fadeIn->ResetToBeginning();
                fadeIn->PlayForward();
            } else {
                fadeIn->Stop();
            }
        }
    }
}

void ScreenSystem::DismissLoadingScreen()
{
    // The cover is for a start whose first screen is not there yet. Screens are built whole in
    // the frame they open, so the first one is drawn from its first frame, not under the cover.
    if (!m_Scheduler.IsInvoking(this, "FadeOutLoadingScreen")) {
        return;
    }
    // Cancelled first, so the flag for the fade is not raised for a cover that is already gone.
    m_Scheduler.CancelInvoke(this, "FadeOutLoadingScreen");
    if (ui::Widget* cover = m_LoadingScreen.Get()) {
        cover->SetVisible(false);
        cover->Destroy();
    }
    m_LoadingScreen.Reset();
}

void ScreenSystem::UnloadScreen()
{
    // Screens are built in code, so the destroyed tree is all of them but their pictures: the
    // large ones go once the next screen shows it no longer draws them.
    if (m_ScreenToUnload != ScreenId::None) {
        m_Root.Resources().sprites.ReleaseLargeLeftBehind();
    }
}

void ScreenSystem::ScreenChanged_Accessibility()
{
    // The focus is left untouched when the reader is off.
    if (!screen_speech::IsEnabled()) {
        return;
    }
    ui::Widget* name = m_ScreenName_Access.Get();
    if (name == nullptr) {
        return;
    }
    // The name element takes over the text of the screen now shown. Without a current screen it
    // keeps the text it had and is selected all the same.
    if (ui::Widget* current = m_CurrentScreen.Get()) {
        name->SetAccessibleText(current->AccessibleText());
    }
    screen_speech::Select(*name);
}

// Goes back to the screen that SwitchToScreen hid, as it was left, and calls Resume instead of
// building and opening it. The given id is used only when no hidden screen exists, and then an
// ordinary switch follows.
void ScreenSystem::ReturnOrSwitchToScreen(ScreenId screen)
{
    ui::Widget* hidden = m_PreviousScreen.Get();
    if (hidden == nullptr) {
        SwitchToScreen(screen, nullptr);
        return;
    }
    // This must come before m_CurrentScreen is given the hidden screen, because it closes whatever
    // that handle names.
    CloseCurrentScreen();
    hidden->SetVisible(true);
    m_CurrentScreen = hidden->Handle();
    // The screen is current again, so it must not stay listed as previous: the next SwitchToScreen
    // would destroy it as a leftover.
    m_PreviousScreen.Reset();
    if (GameScreen* part = ScreenPart(hidden)) {
        part->Resume();
    }
}

ui::Widget* ScreenSystem::GetCurrentScreen()
{
    return m_CurrentScreen.Get();
}
ui::Widget* ScreenSystem::GetPreviousScreen()
{
    return m_PreviousScreen.Get();
}

ScreenSystem::ScreenId ScreenSystem::GetCurrentScreenID()
{
    const GameScreen* screen = ScreenPart(m_CurrentScreen.Get());
    // None stands both for no screen at all and for a screen object without a GameScreen part.
    return screen ? screen->m_ScreenId : ScreenId::None;
}

void ScreenSystem::DisableAllUserInput(bool bDisable)
{
    // Does nothing before the system exists or after it is gone. No count of calls is kept here,
    // so a single call with false undoes several with true.
    if (s_Instance) {
        s_Instance->m_Root.SetInputEnabled(!bDisable);
    }
}

void ScreenSystem::OpenConfirmationWindow(WindowId) {}
