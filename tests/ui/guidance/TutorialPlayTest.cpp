// A new player follows the tutorial in the window, by pointer at phone and tablet sizes and by
// keyboard with the reader: each step's arrow must point at the live widget it names, and doing
// what it points at must move the tutorial on, from the first plot to the first automation.
#include "../worldmap/WorldMapTestGame.h"
#include "actions/EconomyActions.h"
#include "actions/PlayerActions.h"
#include "core/Localization.h"
#include "ui/KeyboardPlayer.h"
#include "ui/ScreenshotSupport.h"
#include "ui/guidance/HelpArrow.h"
#include "ui/guidance/TipsScreens.h"
#include "ui/menus/BottomMenu.h"
#include "ui/screens/location/BuildingButton.h"
#include "ui/screens/market/MarketProductButton.h"
#include "ui/screens/market/MarketScreen.h"
#include "ui/toolkit/Slider.h"
#include "ui/windows/BuildingInfoWindow.h"
#include "ui/windows/BuyLocationWindow.h"
#include "ui/windows/ConfirmationWindow.h"

#include <gtest/gtest.h>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;
using Products = DatabaseIdentifiers::Products;
using ScreenId = ScreenSystem::ScreenId;
using Step = TutorialWindow::ETutorialID;
using Target = TutorialWindow::EHelpArrowTargetId;

// The widget the arrow points at now, if it shows.
ui::Widget* Pointed()
{
    HelpArrow* arrow = TipsScreens::Arrow();
    return arrow != nullptr ? arrow->CurrentTarget() : nullptr;
}

// The arrow shows on `expected` with its tip on the widget's edge, inside the view.
void ExpectArrowOn(ui::Widget* expected, const char* what, ui::Vec2 view)
{
    ASSERT_NE(expected, nullptr) << what << " is missing";
    ASSERT_EQ(Pointed(), expected) << "the arrow is not on " << what;
    const ui::Rect bounds = expected->WorldBounds();
    const ui::Vec2 tip = TipsScreens::Arrow()->TipPoint();
    const ui::Rect around{bounds.x - 1, bounds.y - 1, bounds.w + 2, bounds.h + 2};
    EXPECT_TRUE(around.Contains(tip)) << what << ": tip (" << tip.x << ", " << tip.y << ")";
    const ui::Rect screen{0, 0, view.x, view.y};
    EXPECT_TRUE(screen.Contains(tip)) << what;
}

ui::Widget* BuyButton(Game& game)
{
    auto* window = game.Window<BuyLocationWindow>(game.Screens().m_BuyLocationWindow);
    return window != nullptr ? window->m_ArrowTarget_BuyButtonGold : nullptr;
}

BuildingInfoWindow* InfoWindow(Game& game)
{
    return game.Window<BuildingInfoWindow>(game.Screens().m_BuildingInfoWindow);
}

BuildingButton* FirstBuilding()
{
    LocationScreen* screen = LocationScreen::Instance();
    return screen != nullptr && !screen->m_AllBuildings.empty() ? screen->m_AllBuildings.front()
                                                                : nullptr;
}

ui::Widget* Slider()
{
    MarketScreen* market = MarketScreen::Instance();
    return market != nullptr && !market->m_AllProductButtons.empty()
               ? market->m_AllProductButtons.front()->m_ArrowTargetSlider
               : nullptr;
}

// The hint window open now, answered with its OK button.
bool CloseHint(Game& game)
{
    auto* window = game.Window<ConfirmationWindow>(game.Screens().m_ConfirmationWindow);
    if (window == nullptr) {
        return false;
    }
    game.Tap(*window->m_OKButton_Center);
    game.Step(60);
    return true;
}

class TutorialByPointer : public ::testing::TestWithParam<ui_test::ScreenSize> {};

TEST_P(TutorialByPointer, LeadsFromThePlotToTheFirstAutomation)
{
    const ui_test::ScreenSize size = GetParam();
    Game game(size.width, size.height, false, nullptr, {}, std::nullopt, true);
    TipsManagement& tips = game.Host().Tips();
    ASSERT_TRUE(game.ToMapView());
    const ui::Vec2 view = game.Root().VirtualSize();

    // Step 1: the plot, then the window's buy button.
    EXPECT_EQ(tips.GetCurrentStep(), Step::Tut_01_WorldMap);
    ExpectArrowOn(GameWorld::GetLocationButton(LocationTypes::Lumberyard), "the plot", view);
    EXPECT_TRUE(TipsScreens::Arrow()->ShowsBubble());
    game.Tap(*GameWorld::GetLocationButton(LocationTypes::Lumberyard));
    game.Step(40);
    ExpectArrowOn(BuyButton(game), "the buy button", view);
    game.Tap(*BuyButton(game));
    game.Step(60);

    // Step 2: into the lumberyard, its first building, logs, OK.
    EXPECT_EQ(tips.GetCurrentStep(), Step::Tut_02_SelectLogs);
    ExpectArrowOn(GameWorld::GetLocationButton(LocationTypes::Lumberyard), "the lumberyard", view);
    game.Tap(*GameWorld::GetLocationButton(LocationTypes::Lumberyard));
    game.Step(90);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Location);
    ASSERT_NE(FirstBuilding(), nullptr);
    ExpectArrowOn(FirstBuilding()->m_ArrowTarget_EnterBuilding, "the first building", view);
    game.Tap(*FirstBuilding()->m_ArrowTarget_EnterBuilding);
    game.Step(40);
    ASSERT_NE(InfoWindow(game), nullptr);
    ExpectArrowOn(InfoWindow(game)->m_ArrowTarget_FirstProduct, "the first product", view);
    game.Tap(*InfoWindow(game)->m_ArrowTarget_FirstProduct);
    game.Step(10);
    ExpectArrowOn(InfoWindow(game)->m_ArrowTarget_OKButton, "the OK button", view);
    game.Tap(*InfoWindow(game)->m_ArrowTarget_OKButton);
    game.Step(60);

    // Step 3: five logs by hand, the progress in the bubble.
    EXPECT_EQ(tips.GetCurrentStep(), Step::Tut_03_ManualProduction);
    ExpectArrowOn(FirstBuilding()->m_ArrowTarget_ManualProduction, "the manual button", view);
    EXPECT_EQ(TipsScreens::Arrow()->m_TutorialText_TapLogsProgress->Text(), "0/5");
    for (int i = 0; i < 200 && tips.GetCurrentStep() == Step::Tut_03_ManualProduction; ++i) {
        game.Tap(*FirstBuilding()->m_ArrowTarget_ManualProduction);
        game.Step(4);
    }

    // Step 4: back to the map, the city, the slider swiped.
    ASSERT_EQ(tips.GetCurrentStep(), Step::Tut_04_FirstSell);
    ExpectArrowOn(BottomMenu::GetBackButtonTransform(), "the back button", view);
    game.Tap(*BottomMenu::GetBackButtonTransform());
    game.Step(90);
    ExpectArrowOn(GameWorld::GetLocationButton(LocationTypes::City), "the city", view);
    game.Tap(*GameWorld::GetLocationButton(LocationTypes::City));
    game.Step(90);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Market);
    ExpectArrowOn(Slider(), "the sale slider", view);
    EXPECT_TRUE(TipsScreens::Arrow()->IsSwiping());
    const ui::Rect track = Slider()->WorldBounds();
    game.Drag({track.x + 10, track.Center().y}, {track.Right() - 2, track.Center().y});
    game.Step(10);
    EXPECT_TRUE(tips.IsSellTutorialComplete());
    EXPECT_EQ(TipsScreens::Arrow(), nullptr);

    // Step 5: with the automation's price in hand, the hint, then the arrow leads back to the
    // lumberyard's automate button.
    ASSERT_TRUE(actions::Perform(
        game.Host().Parts(),
        actions::Grant{game.Catalogue().GetAutomationPrice(LocationTypes::Lumberyard)}));
    game.Step(60);
    EXPECT_EQ(tips.GetCurrentStep(), Step::Tut_05_Automate);
    ASSERT_TRUE(CloseHint(game));
    ExpectArrowOn(BottomMenu::GetBackButtonTransform(), "the back button", view);
    game.Tap(*BottomMenu::GetBackButtonTransform());
    game.Step(90);
    ExpectArrowOn(GameWorld::GetLocationButton(LocationTypes::Lumberyard), "the lumberyard", view);
    game.Tap(*GameWorld::GetLocationButton(LocationTypes::Lumberyard));
    game.Step(90);
    ExpectArrowOn(FirstBuilding()->m_ArrowTarget_EnterBuilding, "the building to automate", view);
    game.Tap(*FirstBuilding()->m_ArrowTarget_EnterBuilding);
    game.Step(40);
    ExpectArrowOn(InfoWindow(game)->m_ArrowTarget_Automate, "the automate button", view);
    game.Tap(*InfoWindow(game)->m_ArrowTarget_Automate);
    game.Step(30);
    EXPECT_EQ(tips.GetCurrentStep(), Step::Tut_07_SpeedUpAutomation);
    EXPECT_EQ(game.Play().GetAutomationCount(LocationTypes::Lumberyard), 1);
    EXPECT_EQ(TipsScreens::Arrow(), nullptr);
}

// A window over the map, such as the options, hides the arrow and its bubble until it closes.
TEST(TutorialArrow, HidesUnderAWindowThatCoversItsTarget)
{
    Game game(ui_test::kPhone.width, ui_test::kPhone.height, false, nullptr, {}, std::nullopt,
              true);
    ASSERT_TRUE(game.ToMapView());
    ASSERT_NE(TipsScreens::Arrow(), nullptr);
    EXPECT_TRUE(TipsScreens::Arrow()->ShowsBubble());
    ScreenSystem::ShowOptionsMenu(true);
    game.Step(30);
    EXPECT_FALSE(TipsScreens::Arrow()->ShowsBubble());
    EXPECT_FALSE(TipsScreens::Arrow()->IsVisibleInTree() &&
                 TipsScreens::Arrow()->m_Container->IsVisible());
    ScreenSystem::ShowOptionsMenu(false);
    game.Step(60);
    EXPECT_TRUE(TipsScreens::Arrow()->ShowsBubble());
}

constexpr ui_test::ScreenSize kLargePhone{"large_phone", 1080, 1920};

INSTANTIATE_TEST_SUITE_P(Sizes, TutorialByPointer,
                         ::testing::Values(ui_test::kPhone, kLargePhone, ui_test::kTablet),
                         ui_test::ScreenSizeName);

} // namespace

namespace {

using Player = ui_test::KeyboardPlayer<Game>;
using ui_test::Contains;
using ui_test::Joined;

// The keyboard's focus is on the widget the arrow points at (or on the part of it that takes
// the keyboard), and the arrow's text was heard.
void ExpectFocusOnArrow(Game& game, Player& player, const char* what, const char* textKey,
                        ui::Widget* keyboardStandIn = nullptr)
{
    ui::Widget* target = keyboardStandIn != nullptr ? keyboardStandIn : Pointed();
    ASSERT_NE(target, nullptr) << what;
    ui::Widget* focus = game.Root().Focus();
    ASSERT_NE(focus, nullptr) << what;
    bool related = false;
    for (ui::Widget* w = focus; w != nullptr && !related; w = w->Parent()) {
        related = w == target;
    }
    for (ui::Widget* w = target; w != nullptr && !related; w = w->Parent()) {
        related = w == focus;
    }
    EXPECT_TRUE(related) << what << ": the focus is on " << focus->Name();
    const auto heard = player.Heard();
    if (textKey != nullptr) {
        EXPECT_TRUE(Contains(heard, Localization::Get(textKey))) << what << ": " << Joined(heard);
    }
    EXPECT_FALSE(player.Focus().empty()) << what;
}

TEST(TutorialByKeyboard, TheReaderFollowsTheArrowFromThePlotToTheFirstSale)
{
    Game game(540, 960, true, nullptr, {}, std::nullopt, true);
    Player player(game);
    TipsManagement& tips = game.Host().Tips();
    ASSERT_TRUE(game.ToMapView());
    game.Step(30);
    ASSERT_EQ(tips.GetCurrentStep(), Step::Tut_01_WorldMap);
    ASSERT_NE(TipsScreens::Arrow(), nullptr);

    // Each arrow takes the focus with it: Enter does what it points at.
    ExpectFocusOnArrow(game, player, "the plot", "BuyTheLumberyard");
    player.Press(SDLK_RETURN);
    game.Step(40);
    ExpectFocusOnArrow(game, player, "the buy button", nullptr);
    player.Press(SDLK_RETURN);
    game.Step(60);
    ASSERT_TRUE(game.Play().OwnsLocation(LocationTypes::Lumberyard));
    ASSERT_EQ(tips.GetCurrentStep(), Step::Tut_02_SelectLogs);
    const auto bought = player.Heard();
    EXPECT_TRUE(Contains(bought, Localization::Get("Accessibility_LumberyardInstruction")))
        << Joined(bought);
    EXPECT_TRUE(Contains(bought, Localization::Get("TapTheLumberyard"))) << Joined(bought);
    ExpectFocusOnArrow(game, player, "the lumberyard", nullptr);
    player.Press(SDLK_RETURN);
    game.Step(90);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Location);
    ExpectFocusOnArrow(game, player, "the first building", "SelectProduct");
    player.Press(SDLK_RETURN);
    game.Step(40);
    ASSERT_NE(InfoWindow(game), nullptr);
    ExpectFocusOnArrow(game, player, "the first product", nullptr);
    player.Press(SDLK_SPACE);
    game.Step(10);
    ExpectFocusOnArrow(game, player, "the OK button", nullptr);
    player.Press(SDLK_RETURN);
    game.Step(60);

    ASSERT_EQ(tips.GetCurrentStep(), Step::Tut_03_ManualProduction);
    ExpectFocusOnArrow(game, player, "the manual button", "TapToProduce");
    std::vector<std::string> heard;
    for (int i = 0; i < 200 && tips.GetCurrentStep() == Step::Tut_03_ManualProduction; ++i) {
        player.Press(SDLK_RETURN);
        game.Step(4);
        for (const auto& said : player.Heard()) {
            heard.push_back(said);
        }
    }
    // The bubble's count is read as it grows.
    EXPECT_TRUE(Contains(heard, "2/5")) << Joined(heard);

    ASSERT_EQ(tips.GetCurrentStep(), Step::Tut_04_FirstSell);
    game.Step(30);
    ExpectFocusOnArrow(game, player, "the back button", nullptr);
    player.Press(SDLK_RETURN);
    game.Step(90);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
    ExpectFocusOnArrow(game, player, "the city", "TapTheCity");
    player.Press(SDLK_RETURN);
    game.Step(90);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Market);
    // The slider is for the pointer; the keyboard lands on the row's sell-all button.
    ASSERT_NE(Pointed(), nullptr);
    ExpectFocusOnArrow(
        game, player, "the sale slider", "SwipeToSell",
        MarketScreen::Instance()->m_AllProductButtons.front()->m_SellButtons_Access[0]);
    player.Press(SDLK_RETURN);
    game.Step(10);
    EXPECT_TRUE(tips.IsSellTutorialComplete());
    EXPECT_EQ(TipsScreens::Arrow(), nullptr);
}

} // namespace
