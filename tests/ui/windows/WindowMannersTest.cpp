// Every window over the map holds the keys, the back key and the pointer while it is open: each
// key pressed with each kind of window open does one thing, inside that window; the away report
// does the same although it leaves the game running; and the focus ring marks what Enter acts
// on, with the reader on or off.
#include "../worldmap/WorldMapTestGame.h"
#include "core/Database.h"
#include "ui/GameWindow.h"
#include "ui/screens/worldmap/TreasureChestWidget.h"
#include "ui/windows/BuyLocationWindow.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;
using ScreenId = ScreenSystem::ScreenId;

// The name does more than label a failure trace: the key test below compares it with "options" to
// decide whether an open options menu counts as a failure, so renaming that entry changes what is
// checked.
struct WindowKind {
    const char* name;
    std::function<void()> open;
};

// Each entry opens its window through static calls that act on the running game, so a Game has to
// exist and be on the map before open() is called. Both forms of the confirmation are listed
// because they have different buttons to focus and close with.
const WindowKind kWindows[] = {
    {"buy location",
     [] {
         // The show call carries only a flag, so the place travels through the static
         // m_SelectedLocation and has to be set first.
         GameWorld::m_SelectedLocation = LocationTypes::Lumberyard;
         ScreenSystem::ShowBuyLocationWindow(true);
     }},
    {"extend storage", [] { ScreenSystem::ShowBuyExtraStorageWindow(true); }},
    {"confirmation", [] { ScreenSystem::ShowConfirmationWindow("H", "T", true, {}, {}); }},
    {"confirmation without cancel",
     [] { ScreenSystem::ShowConfirmationWindow("H", "T", false, {}, {}); }},
    {"options", [] { ScreenSystem::ShowOptionsMenu(true); }},
    {"help", [] { ScreenSystem::ShowHelpWindow(HelpWindowTopic::WORLDMAP, LocationTypes::None); }},
    {"quest", [] { ScreenSystem::ShowQuestWindow(true, nullptr); }},
    {"watch ad", [] { ScreenSystem::ShowWatchAdWindow(true, false); }},
    {"popup", [] { ScreenSystem::ShowPopupWindow("H", "T"); }},
    {"away report", [] { AwayReportWindow::Open(CatchupReport{}); }},
};

struct KeyCase {
    const char* name;
    SDL_Keycode key;
    std::uint16_t mods;
};

// Every key here is combined with every window above, so one new row adds a case for each window
// kind. Enter and Space can press the focused button and close the window, which is why the test
// excuses those two from the focus check.
const KeyCase kKeys[] = {
    {"Escape", SDLK_ESCAPE, 0}, {"Tab", SDLK_TAB, 0},     {"Shift+Tab", SDLK_TAB, KMOD_SHIFT},
    {"Down", SDLK_DOWN, 0},     {"Up", SDLK_UP, 0},       {"Left", SDLK_LEFT, 0},
    {"Right", SDLK_RIGHT, 0},   {"Home", SDLK_HOME, 0},   {"End", SDLK_END, 0},
    {"Enter", SDLK_RETURN, 0},  {"Space", SDLK_SPACE, 0}, {"Backspace", SDLK_BACKSPACE, 0},
};

// Gives null both when there is no overlay layer and when no window is left on it, so a null
// result is how the tests see that everything has closed.
GameWindow* TopWindow()
{
    ui::Widget* overlay = ScreenSystem::GetOverlayLayer();
    return overlay ? GameWindow::Topmost(*overlay) : nullptr;
}

// Climbs from the widget through its parents. The window itself counts as inside, and a null
// widget gives false, so a lost focus fails the checks that use this.
bool Inside(const ui::Widget* widget, const ui::Widget& window)
{
    for (; widget != nullptr; widget = widget->Parent()) {
        if (widget == &window) {
            return true;
        }
    }
    return false;
}

// The reader's element that the ring's widget stands for, or null.
const Orvane_BaseElement* ElementUnderRing(ui::UiRoot& root)
{
    ui::Widget* focus = root.Focus();
    // A focus without a visible ring also gives null. Comparing the result with the reader's
    // focused element therefore fails when the ring is not drawn, not only when it is in the wrong
    // place.
    if (focus == nullptr || !root.FocusRingBounds()) {
        return nullptr;
    }
    // Places and chests on the map hold their accessible element in a member of their own, so they
    // are asked before the general lookup at the end.
    if (auto* place = dynamic_cast<LocationButton*>(focus)) {
        return place->m_BuyLocationButton_Access.get();
    }
    if (auto* chest = dynamic_cast<TreasureChestWidget*>(focus)) {
        return chest->m_Access.get();
    }
    // The status icon is a child of its place's button but has a separate element. Another child
    // of the same button fails the pointer comparison and falls through to the general lookup.
    if (auto* place = focus->Parent() ? dynamic_cast<LocationButton*>(focus->Parent()) : nullptr;
        place != nullptr && focus == place->m_StatusIcon) {
        return place->m_StatusIcon_Access.get();
    }
    if (auto* element = ui::AccessibleInterface::ElementOf(*focus)) {
        return element;
    }
    return nullptr;
}

// The parameter says whether the game runs with the reader on.
class WindowManners : public ::testing::TestWithParam<bool> {};

TEST_P(WindowManners, EachKeyWithEachWindowOpenStaysInThatWindow)
{
    const bool reader = GetParam();
    for (const WindowKind& kind : kWindows) {
        for (const KeyCase& key : kKeys) {
            SCOPED_TRACE(std::string(kind.name) + ", " + key.name);
            // A new game for each pair keeps one key's effect from reaching the next: 10 windows
            // times 12 keys make 120 games for each parameter value.
            Game game(540, 960, reader);
            ASSERT_TRUE(game.ToMapView());
            // Taken before the window opens, so that the later comparison notices a screen that
            // was swapped for another one, even one with the same ID.
            ui::Widget* below = ScreenSystem::GetCurrentScreen();
            kind.open();
            game.Step(30);
            GameWindow* window = TopWindow();
            ASSERT_NE(window, nullptr);

            game.Press(key.key, key.mods);
            // Leaves time for a closing window to go away; the Escape check below expects no
            // window at all by then.
            game.Step(60);

            // The screen underneath got nothing: no new screen, no options over the window.
            EXPECT_EQ(ScreenSystem::GetCurrentScreen(), below);
            EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
            // For the options entry the table itself has opened that menu, so finding it open
            // there says nothing about a stray key.
            if (std::string(kind.name) != "options") {
                EXPECT_FALSE(game.Screens().m_OptionsMenu);
            }
            // This applies to every kind in the table, including the confirmation that has no
            // cancel button.
            if (key.key == SDLK_ESCAPE) {
                EXPECT_EQ(TopWindow(), nullptr) << "the back key closes the window on top";
            } else if (TopWindow() == window && key.key != SDLK_RETURN && key.key != SDLK_SPACE) {
                // Moving keys keep the focus inside the open window.
                EXPECT_TRUE(Inside(game.Root().Focus(), *window));
            }
        }
    }
}

TEST_P(WindowManners, TheFocusRingMarksWhatEnterActsOnAcrossTheMap)
{
    Game game(540, 960, GetParam());
    ASSERT_TRUE(game.ToMapView());
    // The timer runs out within the next two steps, so a chest is on the map and the chest branch
    // of ElementUnderRing can be reached while tabbing.
    game.Play().m_ChestTimer = 0.01f;
    game.Step(2);
    ASSERT_NE(GameWorld::GetTreasureChest(), nullptr);
    bool reachedLumberyard = false;
    // The walk ends as soon as the lumberyard has the focus. The limit of 40 presses turns an
    // unreachable place into a failure at the assertion below instead of an endless loop.
    for (int i = 0; i < 40 && !reachedLumberyard; ++i) {
        game.Press(SDLK_TAB);
        const Orvane_BaseElement* focused = Orvane_AccessibilityManager::GetFocusedElement();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(ElementUnderRing(game.Root()), focused) << "after Tab " << i + 1;
        reachedLumberyard =
            focused == game.Button(LocationTypes::Lumberyard).m_BuyLocationButton_Access.get();
    }
    ASSERT_TRUE(reachedLumberyard);
    // Kept so that the checks after closing can ask for this very element again, not just for some
    // element of the map.
    const Orvane_BaseElement* place = Orvane_AccessibilityManager::GetFocusedElement();
    game.Press(SDLK_RETURN);
    game.Step(20);
    auto* window = game.Window<BuyLocationWindow>(game.Screens().m_BuyLocationWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_Location, LocationTypes::Lumberyard);

    // Closed again, the window hands the ring back to the place, and Enter opens it once more.
    game.Press(SDLK_ESCAPE);
    game.Step(60);
    ASSERT_EQ(game.Window<BuyLocationWindow>(game.Screens().m_BuyLocationWindow), nullptr);
    EXPECT_EQ(Orvane_AccessibilityManager::GetFocusedElement(), place);
    EXPECT_EQ(ElementUnderRing(game.Root()), place);
    game.Press(SDLK_RETURN);
    game.Step(20);
    EXPECT_NE(game.Window<BuyLocationWindow>(game.Screens().m_BuyLocationWindow), nullptr);
}

TEST_P(WindowManners, TheFocusRingMarksTheFocusOnEveryScreen)
{
    for (const LocationTypes place :
         {LocationTypes::City, LocationTypes::Lumberyard, LocationTypes::Castle,
          LocationTypes::Princess, LocationTypes::Homestead}) {
        SCOPED_TRACE(Database::GetLocationNameRaw(place));
        Game game(540, 960, GetParam());
        ASSERT_TRUE(game.ToMapView());
        // A place that is already owned is entered as it is. The others are bought first, with the
        // money set high enough beforehand.
        if (!game.Play().OwnsLocation(place)) {
            game.Play().m_Money = 100'000'000;
            GameWorld::BuyLocation(place, true);
        }
        GameWorld::EnterLocation(place);
        game.Step(90);
        // Without this check a failed entry would leave the map on screen, and the Tab presses
        // below would pass there without ever testing the place's own screen.
        ASSERT_NE(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
        for (int i = 0; i < 15; ++i) {
            game.Press(SDLK_TAB);
            const Orvane_BaseElement* focused = Orvane_AccessibilityManager::GetFocusedElement();
            ASSERT_NE(focused, nullptr);
            EXPECT_EQ(ElementUnderRing(game.Root()), focused) << "after Tab " << i + 1;
        }
    }
}

// Bool() runs the suite with false and then true, which the names show as Keyboard and Reader.
INSTANTIATE_TEST_SUITE_P(ReaderOnAndOff, WindowManners, ::testing::Bool(),
                         [](const auto& testInfo) {
                             return testInfo.param ? "Reader" : "Keyboard";
                         });

TEST(AwayReportManners, HoldsThePointerAndTheKeysUntilDismissed)
{
    Game game(540, 960, false);
    ASSERT_TRUE(game.ToMapView());
    game.Reveal(LocationTypes::Lumberyard);
    // The pointer is kept to check later that Current() is still this same report and not a second
    // one.
    AwayReportWindow* report = AwayReportWindow::Open(CatchupReport{});
    game.Step(30);
    ASSERT_FALSE(report->IsWaiting());

    // A touch beside the report opens nothing under it.
    game.Tap(game.Button(LocationTypes::Lumberyard));
    game.Step(20);
    EXPECT_EQ(game.Window<BuyLocationWindow>(game.Screens().m_BuyLocationWindow), nullptr);
    EXPECT_EQ(AwayReportWindow::Current(), report);

    // Tab past its OK comes round to it again; Enter there dismisses it.
    for (int i = 0; i < 12; ++i) {
        game.Press(SDLK_TAB);
        EXPECT_TRUE(Inside(game.Root().Focus(), *report));
    }
    // The focus is tested before each press, so no Tab is sent if the OK button already has it.
    // The limit of 12 hands an unreachable button to the assertion below.
    for (int i = 0; i < 12 && game.Root().Focus() != report->m_OKButton; ++i) {
        game.Press(SDLK_TAB);
    }
    ASSERT_EQ(game.Root().Focus(), report->m_OKButton);
    game.Press(SDLK_RETURN);
    game.Step(40);
    EXPECT_EQ(AwayReportWindow::Current(), nullptr);
    // The Enter that dismissed the report must not also act on the place beneath it.
    EXPECT_EQ(game.Window<BuyLocationWindow>(game.Screens().m_BuyLocationWindow), nullptr);

    // Once it is gone the map takes touches again.
    game.Tap(game.Button(LocationTypes::Lumberyard));
    game.Step(20);
    EXPECT_NE(game.Window<BuyLocationWindow>(game.Screens().m_BuyLocationWindow), nullptr);
}

} // namespace
