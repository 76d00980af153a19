/*
 * Turns a request for a tutorial arrow into a target and an offset, shows the arrow through the
 * screen system, and later moves the keyboard focus to the same place. Targets are kept as
 * functions and looked up when needed, because a widget may not exist yet or may be rebuilt.
 * ShowHelpArrow only stores the focus target; Frame has to run regularly, as it waits for the
 * screen and the topmost window to settle and then hands the focus over once. HideHelpArrow
 * cancels a handover that is still waiting.
 */
#include "ui/guidance/TipsScreens.h"

#include "accessibility/Orvane_AccessibilityManager.h"
#include "core/Localization.h"
#include "ui/AccessibleWidgets.h"
#include "ui/GameWindow.h"
#include "ui/ScreenSpeech.h"
#include "ui/ScreenSystem.h"
#include "ui/guidance/HelpArrow.h"
#include "ui/menus/BottomMenu.h"
#include "ui/screens/castle/QuestsScreen.h"
#include "ui/screens/location/BuildingButton.h"
#include "ui/screens/location/LocationScreen.h"
#include "ui/screens/market/MarketProductButton.h"
#include "ui/screens/market/MarketScreen.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/screens/worldmap/LocationButton.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/windows/BuildingInfoWindow.h"
#include "ui/windows/BuyLocationWindow.h"
#include "ui/windows/WindowInit.h"

#include <optional>

namespace {

using Target = TutorialWindow::EHelpArrowTargetId;
using LocationTypes = DatabaseIdentifiers::LocationTypes;

// A focus that cannot be handed over in this time (its screen never came) is dropped.
constexpr float kFocusPatience = 4.0f;
// Frames a screen is left to settle (and read its own name) before the focus moves on.
constexpr int kSettleFrames = 6;

// Where an arrow goes. `target` may return null for as long as its widget is missing; the arrow
// then stays hidden and appears once the widget does.
struct Placement {
    std::function<ui::Widget*()> target;
    ui::Vec2 pos;
    float angle = 0.0f;
    bool top = false;
    // HelpArrow halves this shift, so 170 moves the bubble 85 to the right of the target.
    float textShift = 0.0f;
    // The place the map is moved to before the arrow shows; None leaves the map where it is.
    LocationTypes centreOn = LocationTypes::None;
};

// The member pointer picks which of the screen system's window handles to look in, and T is the
// part wanted from that window. Gives null while there is no screen system.
template <class T> T* OpenWindow(ui::WidgetHandle<> ScreenSystem::*handle)
{
    ScreenSystem* system = ScreenSystem::Instance();
    return system != nullptr ? FindWindowPart<T>((system->*handle).Get()) : nullptr;
}

BuildingButton* FirstBuilding()
{
    const LocationScreen* screen = LocationScreen::Instance();
    // An existing LocationScreen is not enough: it must also be the current screen and have
    // buildings, or front() would be called on an empty list.
    if (screen == nullptr || screen->m_AllBuildings.empty() ||
        ScreenSystem::GetCurrentScreenID() != identifiers::ScreenId::Location) {
        return nullptr;
    }
    return screen->m_AllBuildings.front();
}

// Null on any screen but the map, so an arrow for a map place hides itself when the player leaves
// the map.
ui::Widget* MapButton(LocationTypes location)
{
    return ScreenSystem::GetCurrentScreenID() == identifiers::ScreenId::MapView
               ? GameWorld::GetLocationButton(location)
               : nullptr;
}

// Takes the anchor as a member pointer, so the arrows inside the building window share one lookup
// that is null while the window is not open.
ui::Widget* BuildingInfoTarget(ui::Widget* BuildingInfoWindow::*anchor)
{
    auto* window = OpenWindow<BuildingInfoWindow>(&ScreenSystem::m_BuildingInfoWindow);
    return window != nullptr ? window->*anchor : nullptr;
}

MarketProductButton* FirstMarketRow()
{
    const MarketScreen* market = MarketScreen::Instance();
    return market != nullptr && !market->m_AllProductButtons.empty()
               ? market->m_AllProductButtons.front()
               : nullptr;
}

// The location is used twice: the lookup captures it, and it is also the place the map is centred
// on. The bubble goes above the target.
Placement OnMap(LocationTypes location, ui::Vec2 pos, float angle)
{
    return {[location] { return MapButton(location); }, pos, angle, true, 0.0f, location};
}

// Gives nothing only when the request has no target. A target whose window or screen is not there
// still gets a placement, with a lookup that returns null for now.
std::optional<Placement> PlacementFor(const HelpArrowRequest& request)
{
    using Screen = identifiers::ScreenId;
    switch (request.target) {
    case Target::BackButton:
        // Init turns the offset by the angle: {42, -105} by 150 degrees gives about {16, 112} with
        // y up, which is above the button, so the arrow comes in from the top.
        return Placement{[] { return BottomMenu::GetBackButtonTransform(); }, {42, -105}, 150};
    case Target::Lumberyard:
        // The step's map arrow, or the buy button while the lumberyard's window is open.
        if (const auto* open = OpenWindow<BuyLocationWindow>(&ScreenSystem::m_BuyLocationWindow);
            open != nullptr && !open->IsClosing()) {
            // The window is looked up again inside the function and `open` is not captured, since
            // the window may be gone by the time the arrow next asks.
            return Placement{[] {
                                 auto* window = OpenWindow<BuyLocationWindow>(
                                     &ScreenSystem::m_BuyLocationWindow);
                                 return window ? window->m_ArrowTarget_BuyButtonGold : nullptr;
                             },
                             {105, -129},
                             30,
                             true};
        }
        return OnMap(LocationTypes::Lumberyard, {107, -101}, 30);
    case Target::Market:
        // On the market screen the arrow goes to the first row's slider; from elsewhere it goes to
        // the city on the map, which leads there.
        if (request.screen == Screen::Market) {
            return Placement{[]() -> ui::Widget* {
                                 MarketProductButton* row = FirstMarketRow();
                                 return row ? row->m_ArrowTargetSlider : nullptr;
                             },
                             {88, -92},
                             30,
                             false,
                             170};
        }
        return OnMap(LocationTypes::City, {100, -120}, 45);
    case Target::Castle:
        return OnMap(LocationTypes::Castle, {-30, -80}, 35);
    case Target::CastleBoostButton:
        // An offset of zero length has no direction, so HelpArrow falls back to coming in from the
        // lower right, whatever the angle.
        return Placement{[] {
                             const QuestsScreen* castle = QuestsScreen::Instance();
                             return castle ? castle->m_HelpArrowTarget : nullptr;
                         },
                         {0, 0},
                         30};
    case Target::LumberyardFirstBuilding:
        return Placement{[]() -> ui::Widget* {
                             BuildingButton* first = FirstBuilding();
                             return first ? first->m_ArrowTarget_EnterBuilding : nullptr;
                         },
                         {110, -80},
                         30,
                         false,
                         80};
    case Target::LumberyardFirstBuildingManualButton:
        return Placement{[]() -> ui::Widget* {
                             BuildingButton* first = FirstBuilding();
                             return first ? first->m_ArrowTarget_ManualProduction : nullptr;
                         },
                         {100, -100},
                         30,
                         false,
                         280};
    case Target::LumberyardFirstProduct:
        return Placement{
            [] { return BuildingInfoTarget(&BuildingInfoWindow::m_ArrowTarget_FirstProduct); },
            {109, -65},
            30,
            true};
    case Target::LumberyardBuildingInfoOKButton:
        // Turning {100, -85} by -45 degrees gives about {11, -131} with y up, so this arrow comes
        // in from below the button, while its bubble sits above.
        return Placement{
            [] { return BuildingInfoTarget(&BuildingInfoWindow::m_ArrowTarget_OKButton); },
            {100, -85},
            -45,
            true};
    case Target::LumberyardBuildingInfoAutomateButton:
        return Placement{
            [] { return BuildingInfoTarget(&BuildingInfoWindow::m_ArrowTarget_Automate); },
            {100, -100},
            130,
            true};
    case Target::None:
        break;
    }
    return std::nullopt;
}

// Searches depth first in child order: a child is tested before its own children, and those before
// its next sibling. The widget passed in is not tested; Focusable does that first.
ui::Widget* FocusableInside(ui::Widget& widget)
{
    for (const auto& child : widget.Children()) {
        if (child->IsVisible() && child->IsFocusable()) {
            return child.get();
        }
        if (ui::Widget* inner = FocusableInside(*child)) {
            return inner;
        }
    }
    return nullptr;
}

// What the keyboard takes where the target is for the pointer alone: the slider is swiped, and
// the row's sell-all button does the same from the keyboard.
std::function<ui::Widget*()> KeyboardStandIn(const HelpArrowRequest& request)
{
    if (request.target == Target::Market && request.screen == identifiers::ScreenId::Market) {
        return []() -> ui::Widget* {
            MarketProductButton* row = FirstMarketRow();
            return row ? row->m_SellButtons_Access[0] : nullptr;
        };
    }
    // Becomes an empty function, which tells ShowHelpArrow to use the arrow's own target for the
    // keyboard too.
    return nullptr;
}

// What the keyboard can land on: the widget itself, the first focusable inside it (a product
// card's toggle), else the nearest focusable around it (a building's card around its picture).
ui::Widget* Focusable(ui::Widget* widget)
{
    if (widget == nullptr) {
        return nullptr;
    }
    if (widget->IsFocusable()) {
        return widget;
    }
    if (ui::Widget* inner = FocusableInside(*widget)) {
        return inner;
    }
    // Inner widgets are tried before this climb, so a focusable container is taken only when the
    // target holds nothing focusable itself.
    for (ui::Widget* w = widget->Parent(); w != nullptr; w = w->Parent()) {
        if (w->IsFocusable()) {
            return w;
        }
    }
    return nullptr;
}

} // namespace

TipsScreen TipsScreens::CurrentScreen() const
{
    return ScreenSystem::Instance() != nullptr ? ScreenSystem::GetCurrentScreenID()
                                               : TipsScreen::None;
}

bool TipsScreens::IsConfirmationWindowOpen() const
{
    return ScreenSystem::IsConfirmationWindowOpen();
}

void TipsScreens::ShowHint(const std::string& heading, const std::string& hint)
{
    // The message window reads its heading and text itself while the reader is on.
    ScreenSystem::ShowConfirmationWindow(heading, hint, false, {}, {});
}

void TipsScreens::ShowHelpArrow(const HelpArrowRequest& request)
{
    const std::optional<Placement> placement = PlacementFor(request);
    if (!placement) {
        return;
    }
    // The arrow is not drawn while its target lies outside a clipping ancestor, so the map is
    // moved to the place first.
    if (placement->centreOn != LocationTypes::None) {
        GameWorld::CenterMapOn(placement->centreOn);
    }
    const std::string text = request.textKey.empty() ? "" : Localization::Get(request.textKey);
    // Must come before the arrow is shown: HelpArrow's Init runs the callback at once, and a reset
    // after it would throw away the new label.
    m_Progress.Reset();
    m_LastProgress.clear();
    std::function<void(ui::Widget*)> progress;
    if (request.showsProgress) {
        // Init calls this only when the bubble has text; without text m_Progress stays empty and
        // SetArrowProgress does nothing. A handle is kept because the label belongs to the arrow
        // and can go away with it.
        progress = [this](ui::Widget* label) {
            if (auto* shown = dynamic_cast<ui::Label*>(label)) {
                m_Progress = shown->Handle<ui::Label>();
            }
        };
    }
    ui::Widget* shown = ScreenSystem::ShowHelpArrow(true, placement->pos, placement->angle, nullptr,
                                                    text, placement->top, progress, request.swipe);
    if (auto* arrow = dynamic_cast<HelpArrow*>(shown)) {
        arrow->SetTarget(placement->target, placement->textShift);
    }
    // The arrow and the keyboard may have different targets: on the market screen the arrow shows
    // the slider while the focus goes to a sell button.
    m_FocusTarget = KeyboardStandIn(request);
    if (!m_FocusTarget) {
        m_FocusTarget = placement->target;
    }
    m_FocusText = text;
    m_FocusWait = kFocusPatience;
}

void TipsScreens::HideHelpArrow()
{
    ScreenSystem::ShowHelpArrow(false, {}, 0.0f, nullptr, "", false, {}, false);
    m_Progress.Reset();
    // Drops a focus that has not been handed over yet, so it does not jump to a target whose arrow
    // is gone.
    m_FocusTarget = nullptr;
}

void TipsScreens::SetArrowProgress(const std::string& text)
{
    ui::Label* label = m_Progress.Get();
    // Only a changed text goes on. The first one after ShowHelpArrow is shown without being
    // spoken: "0/5" appears silently, then "1/5" is both said and shown.
    if (label == nullptr || text == m_LastProgress) {
        return;
    }
    // Each step forward is news to a player who cannot see the bubble.
    if (!m_LastProgress.empty() && screen_speech::IsEnabled()) {
        screen_speech::Say(text);
    }
    m_LastProgress = text;
    label->SetText(text);
}

void TipsScreens::Frame(float dt)
{
    const TipsScreen screen = CurrentScreen();
    // The frame of a change counts as 0, so the focus can move from the sixth frame after it. Both
    // counters run even when no focus is waiting, so a request made on a screen that has long been
    // settled need not wait again.
    m_ScreenFrames = screen == m_LastScreen ? m_ScreenFrames + 1 : 0;
    m_LastScreen = screen;
    ui::Widget* overlay = ScreenSystem::GetOverlayLayer();
    const GameWindow* window = overlay != nullptr ? GameWindow::Topmost(*overlay) : nullptr;
    m_WindowFrames = window == m_LastWindow ? m_WindowFrames + 1 : 0;
    m_LastWindow = window;
    if (!m_FocusTarget) {
        return;
    }
    // The patience also runs down while a message is open or the screen settles, not only while
    // the target is missing.
    m_FocusWait -= dt;
    if (m_FocusWait < 0.0f) {
        m_FocusTarget = nullptr;
        return;
    }
    // A new screen or window first reads its name and takes its own first focus; the arrow's
    // target comes after it.
    if (ScreenSystem::IsConfirmationWindowOpen() || m_ScreenFrames < kSettleFrames ||
        m_WindowFrames < kSettleFrames) {
        return;
    }
    // Asked anew on each frame until the widget is there and has a size; until then the request
    // stays pending.
    ui::Widget* target = m_FocusTarget();
    // Laid out and in sight.
    if (target == nullptr || !target->IsVisibleInTree() || target->ActualSize().x <= 0.0f) {
        return;
    }
    // Cleared before the focus moves, so the text is spoken and the focus handed over at most
    // once, even if nothing focusable is found below. The arrow has its own copy of the function
    // and goes on following.
    m_FocusTarget = nullptr;
    if (!m_FocusText.empty() && screen_speech::IsEnabled()) {
        screen_speech::Say(m_FocusText);
    }
    // A place on the map is reached through its own element, not a focusable widget.
    if (auto* place = dynamic_cast<LocationButton*>(target);
        place != nullptr && place->m_BuyLocationButton_Access != nullptr) {
        if (screen_speech::IsEnabled()) {
            Orvane_AccessibilityManager::SelectElement(place->m_BuyLocationButton_Access.get(),
                                                       false);
        } else {
            // With speech off the element still becomes the current one, so that it agrees with
            // the widget focus set below.
            Orvane_AccessibilityManager::SetFocusSilently(place->m_BuyLocationButton_Access.get());
        }
        if (ui::UiRoot* root = place->Root()) {
            root->SetFocus(place);
        }
        return;
    }
    ui::Widget* focus = Focusable(target);
    if (focus == nullptr) {
        return;
    }
    // Rows a screen built late join the reader's elements before the focus lands on one, and so
    // do pooled cards whose element still belongs to the screen they were last shown on.
    const ui::WidgetElement* element = ui::AccessibleInterface::ElementOf(*focus);
    if (ui::AccessibleInterface::Instance() != nullptr &&
        (element == nullptr || element->Layer() == nullptr)) {
        // Climbs to the nearest ancestor that has a layer and attaches everything under it, which
        // brings in the late widget along with its neighbours. This has to happen before Select.
        for (ui::Widget* w = focus->Parent(); w != nullptr; w = w->Parent()) {
            if (ui::AccessibleInterface::LayerOf(*w) != nullptr) {
                ui::AccessibleInterface::AttachSubtree(*w);
                break;
            }
        }
    }
    screen_speech::Select(*focus);
}

// Null when there is no screen system, no arrow, or the widget held there is of another type.
HelpArrow* TipsScreens::Arrow()
{
    ScreenSystem* system = ScreenSystem::Instance();
    return system != nullptr ? dynamic_cast<HelpArrow*>(system->m_HelpArrow.Get()) : nullptr;
}

// Works the placement out afresh, so the answer fits the screen and windows of this moment. It
// gives the widget the arrow points at, not the one that stands in for the keyboard.
ui::Widget* TipsScreens::TargetOf(const HelpArrowRequest& request)
{
    const std::optional<Placement> placement = PlacementFor(request);
    return placement ? placement->target() : nullptr;
}
