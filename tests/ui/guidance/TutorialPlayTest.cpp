// A new player follows the tutorial in the window, by pointer at phone and tablet sizes and by
// keyboard with the reader: each step's arrow must point at the live widget it names, and doing
// what it points at must move the tutorial on, from the first plot to a running boost. A game
// quit in the middle of the tutorial goes on with it at the next start.
#include "../worldmap/ScreenshotRig.h"
#include "../worldmap/WorldMapTestGame.h"
#include "actions/EconomyActions.h"
#include "actions/PlayerActions.h"
#include "boosts/QuickBoostSlot.h"
#include "core/Localization.h"
#include "ui/KeyboardPlayer.h"
#include "ui/ScreenshotSupport.h"
#include "ui/guidance/HelpArrow.h"
#include "ui/guidance/TipsScreens.h"
#include "ui/menus/BottomMenu.h"
#include "ui/menus/MenuText.h"
#include "ui/screens/castle/BoostButton.h"
#include "ui/screens/castle/BoostsScreen.h"
#include "ui/screens/castle/QuestsScreen.h"
#include "ui/screens/location/AddBuildingButton.h"
#include "ui/screens/location/BuildingButton.h"
#include "ui/screens/market/MarketProductButton.h"
#include "ui/screens/market/MarketScreen.h"
#include "ui/screens/restart/RestartRewardsScreen.h"
#include "ui/toolkit/Slider.h"
#include "ui/windows/BuildingInfoWindow.h"
#include "ui/windows/BuyLocationWindow.h"
#include "ui/windows/ConfirmationWindow.h"
#include "ui/windows/ResetGameWindow.h"

#include <filesystem>
#include <functional>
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

// Money for the next purchase, as sales would bring it.
void Grant(Game& game, std::uint32_t amount)
{
    ASSERT_TRUE(actions::Perform(game.Host().Parts(), actions::Grant{amount}));
    game.Step(2);
}

ui::Widget* BoostSlot()
{
    QuestsScreen* castle = QuestsScreen::Instance();
    return castle != nullptr && ScreenSystem::GetCurrentScreenID() == ScreenId::Quests
               ? castle->m_BoostButtons[0]
               : nullptr;
}

BoostListEntry* FirstBoost()
{
    BoostsScreen* boosts = BoostsScreen::Instance();
    return boosts != nullptr && ScreenSystem::GetCurrentScreenID() == ScreenId::Boosts &&
                   !boosts->m_AllAvailableBoosts.empty()
               ? boosts->m_AllAvailableBoosts.front()
               : nullptr;
}

bool BoostRunsInFirstSlot(Game& game)
{
    const QuickBoostSlot* slot = game.Play().m_BoostsAndUpgrades.GetBoostSlot(0);
    return slot != nullptr && slot->HasQuickBoost();
}

// Steps 1 and 2 by pointer, each arrow checked: the plot bought, the lumberyard entered, logs
// chosen; it ends in step 3 with the arrow on the manual button.
void PlayToTheManualStep(
    Game& game, ui::Vec2 view, const std::function<void(const char*)>& shot = [](const char*) {})
{
    TipsManagement& tips = game.Host().Tips();
    // Step 1: the plot, then the window's buy button.
    EXPECT_EQ(tips.GetCurrentStep(), Step::Tut_01_WorldMap);
    ExpectArrowOn(GameWorld::GetLocationButton(LocationTypes::Lumberyard), "the plot", view);
    EXPECT_TRUE(TipsScreens::Arrow()->ShowsBubble());
    shot("1_plot");
    game.Tap(*GameWorld::GetLocationButton(LocationTypes::Lumberyard));
    game.Step(40);
    ExpectArrowOn(BuyButton(game), "the buy button", view);
    shot("1_buy");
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
    shot("2_building");
    game.Tap(*FirstBuilding()->m_ArrowTarget_EnterBuilding);
    game.Step(40);
    ASSERT_NE(InfoWindow(game), nullptr);
    ExpectArrowOn(InfoWindow(game)->m_ArrowTarget_FirstProduct, "the first product", view);
    shot("2_product");
    game.Tap(*InfoWindow(game)->m_ArrowTarget_FirstProduct);
    game.Step(10);
    ExpectArrowOn(InfoWindow(game)->m_ArrowTarget_OKButton, "the OK button", view);
    shot("2_ok");
    game.Tap(*InfoWindow(game)->m_ArrowTarget_OKButton);
    game.Step(60);

    ASSERT_EQ(tips.GetCurrentStep(), Step::Tut_03_ManualProduction);
    ExpectArrowOn(FirstBuilding()->m_ArrowTarget_ManualProduction, "the manual button", view);
}

// Step 3: taps on the manual button until five logs are in storage.
void MakeFiveLogs(Game& game)
{
    TipsManagement& tips = game.Host().Tips();
    for (int i = 0; i < 200 && tips.GetCurrentStep() == Step::Tut_03_ManualProduction; ++i) {
        game.Tap(*FirstBuilding()->m_ArrowTarget_ManualProduction);
        game.Step(4);
    }
}

// Step 6 from the map by pointer: the castle, its first boost slot, the first boost of the
// list, which then runs.
void StartABoostAtTheCastle(
    Game& game, ui::Vec2 view, const std::function<void(const char*)>& shot = [](const char*) {})
{
    ExpectArrowOn(GameWorld::GetLocationButton(LocationTypes::Castle), "the castle", view);
    shot("6_castle");
    game.Tap(*GameWorld::GetLocationButton(LocationTypes::Castle));
    game.Step(90);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Quests);
    ExpectArrowOn(BoostSlot(), "the first boost slot", view);
    shot("6_slot");
    game.Tap(*BoostSlot());
    game.Step(90);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Boosts);
    EXPECT_EQ(TipsScreens::Arrow(), nullptr);
    ASSERT_NE(FirstBoost(), nullptr);
    shot("6_boosts");
    game.Tap(*FirstBoost()->m_Container);
    game.Step(90);
    shot("6_running");
    EXPECT_TRUE(BoostRunsInFirstSlot(game));
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Quests);
    EXPECT_EQ(game.Host().Tips().GetCurrentStep(), Step::None);
}

class TutorialByPointer : public ::testing::TestWithParam<ui_test::ScreenSize> {};

TEST_P(TutorialByPointer, LeadsFromThePlotToARunningBoost)
{
    const ui_test::ScreenSize size = GetParam();
    // Drawn at each step into tutorial_<step>_<size>.png.
    world_map_test::ScreenshotRig rig(size, "tutorial_", true);
    ASSERT_TRUE(rig) << rig.Error();
    Game& game = rig.Play();
    const auto shot = [&rig](const char* what) { rig.Shot(what); };
    TipsManagement& tips = game.Host().Tips();
    ASSERT_TRUE(game.ToMapView());
    const ui::Vec2 view = game.Root().VirtualSize();
    PlayToTheManualStep(game, view, shot);
    if (HasFatalFailure()) {
        return;
    }

    // Step 3: five logs by hand, the progress in the bubble.
    EXPECT_EQ(TipsScreens::Arrow()->m_TutorialText_TapLogsProgress->Text(), "0/5");
    shot("3_manual");
    MakeFiveLogs(game);

    // Step 4: back to the map, the city, the slider swiped.
    ASSERT_EQ(tips.GetCurrentStep(), Step::Tut_04_FirstSell);
    ExpectArrowOn(BottomMenu::GetBackButtonTransform(), "the back button", view);
    shot("4_back");
    game.Tap(*BottomMenu::GetBackButtonTransform());
    game.Step(90);
    ExpectArrowOn(GameWorld::GetLocationButton(LocationTypes::City), "the city", view);
    shot("4_city");
    game.Tap(*GameWorld::GetLocationButton(LocationTypes::City));
    game.Step(90);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Market);
    ExpectArrowOn(Slider(), "the sale slider", view);
    EXPECT_TRUE(TipsScreens::Arrow()->IsSwiping());
    shot("4_slider");
    const ui::Rect track = Slider()->WorldBounds();
    game.Drag({track.x + 10, track.Center().y}, {track.Right() - 2, track.Center().y});
    game.Step(10);
    EXPECT_TRUE(tips.IsSellTutorialComplete());
    EXPECT_EQ(TipsScreens::Arrow(), nullptr);

    // Step 5: with the automation's price in hand, the hint, then the arrow leads back to the
    // lumberyard's automate button.
    Grant(game, game.Catalogue().GetAutomationPrice(LocationTypes::Lumberyard));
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
    shot("5_automate");
    game.Tap(*InfoWindow(game)->m_ArrowTarget_Automate);
    game.Step(30);
    EXPECT_EQ(tips.GetCurrentStep(), Step::Tut_07_SpeedUpAutomation);
    EXPECT_EQ(game.Play().GetAutomationCount(LocationTypes::Lumberyard), 1);
    EXPECT_EQ(TipsScreens::Arrow(), nullptr);

    // Step 7: back in the lumberyard, the hint on speeding the machine up.
    if (BuildingInfoWindow* window = InfoWindow(game)) {
        game.Tap(*window->m_OKButton);
        game.Step(40);
    }
    ASSERT_TRUE(CloseHint(game));
    EXPECT_EQ(tips.GetCurrentStep(), Step::None);

    // Step 6: a second building; the arrow leads out of the lumberyard to the castle, onto the
    // first boost slot, and the boost tapped in the list runs.
    Grant(game,
          static_cast<std::uint32_t>(game.Catalogue().GetBuildingPrice(LocationTypes::Lumberyard)));
    game.Step(70);
    ASSERT_NE(LocationScreen::Instance(), nullptr);
    game.Tap(*LocationScreen::Instance()->m_AddBuildingCard->m_BuyButton);
    game.Step(30);
    ASSERT_EQ(game.Play().GetLocation(LocationTypes::Lumberyard)->GetSlotCount(), 2);
    ASSERT_EQ(tips.GetCurrentStep(), Step::Tut_06_Boosts);
    ExpectArrowOn(BottomMenu::GetBackButtonTransform(), "the way out to the castle", view);
    shot("6_back");
    game.Tap(*BottomMenu::GetBackButtonTransform());
    game.Step(90);
    StartABoostAtTheCastle(game, view, shot);
    EXPECT_TRUE(tips.HasTriedBoosts());
}

// Quit in step 3 with two logs made: the next start on the same data folder points at the
// lumberyard again, then at the same manual button, and the five logs finish the step.
TEST(TutorialAcrossStarts, AGameQuitInTheManualStepGoesOnWithItAtTheNextStart)
{
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "tutorial_across_starts";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path store = folder / "preferences.db";
    {
        Game game(ui_test::kPhone.width, ui_test::kPhone.height, false, nullptr, {}, store, true);
        ASSERT_TRUE(game.ToMapView());
        PlayToTheManualStep(game, game.Root().VirtualSize());
        if (HasFatalFailure()) {
            return;
        }
        for (int i = 0; i < 200 && game.Play().GetProductCountInStorage(Products::Logs) < 2.0f;
             ++i) {
            game.Tap(*FirstBuilding()->m_ArrowTarget_ManualProduction);
            game.Step(4);
        }
        // The window closed as the player closes it.
        game.Play().OnApplicationPause(true);
        game.Play().OnApplicationQuit();
    }

    Game game(ui_test::kPhone.width, ui_test::kPhone.height, false, nullptr, {}, store, true);
    TipsManagement& tips = game.Host().Tips();
    ASSERT_TRUE(game.ToMapView());
    const ui::Vec2 view = game.Root().VirtualSize();
    ASSERT_EQ(tips.GetCurrentStep(), Step::Tut_03_ManualProduction);
    ExpectArrowOn(GameWorld::GetLocationButton(LocationTypes::Lumberyard), "the lumberyard", view);
    EXPECT_TRUE(TipsScreens::Arrow()->ShowsBubble());
    game.Tap(*GameWorld::GetLocationButton(LocationTypes::Lumberyard));
    game.Step(90);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Location);
    ExpectArrowOn(FirstBuilding()->m_ArrowTarget_ManualProduction, "the manual button", view);
    game.Step(2);
    EXPECT_EQ(TipsScreens::Arrow()->m_TutorialText_TapLogsProgress->Text(), "2/5");
    MakeFiveLogs(game);
    EXPECT_EQ(tips.GetCurrentStep(), Step::Tut_04_FirstSell);
    ExpectArrowOn(BottomMenu::GetBackButtonTransform(), "the back button", view);
    std::filesystem::remove_all(folder);
}

// The castle's restart in the middle of the boost step: the new round starts on the map with the
// arrow on the castle again, and the step ends with a boost as before.
TEST(TutorialAcrossStarts, ARestartAtTheCastleGoesOnWithTheBoostStep)
{
    Game game(ui_test::kPhone.width, ui_test::kPhone.height, false, nullptr, {}, std::nullopt,
              true);
    TipsManagement& tips = game.Host().Tips();
    ASSERT_TRUE(game.ToMapView());
    const ui::Vec2 view = game.Root().VirtualSize();
    // A second building (bought without the first steps' screens) starts the boost step.
    const GameParts parts = game.Host().Parts();
    ASSERT_TRUE(actions::Perform(parts, actions::BuyLocation{LocationTypes::Lumberyard}));
    Grant(game,
          static_cast<std::uint32_t>(game.Catalogue().GetBuildingPrice(LocationTypes::Lumberyard)));
    ASSERT_TRUE(actions::Perform(parts, actions::BuyBuilding{LocationTypes::Lumberyard}));
    game.Step(30);
    ASSERT_EQ(tips.GetCurrentStep(), Step::Tut_06_Boosts);
    ExpectArrowOn(GameWorld::GetLocationButton(LocationTypes::Castle), "the castle", view);
    game.Tap(*GameWorld::GetLocationButton(LocationTypes::Castle));
    game.Step(90);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Quests);

    // Restart, yes, and on from the rewards.
    game.Tap(*QuestsScreen::Instance()->m_RestartButton);
    game.Step(30);
    auto* reset = game.Window<ResetGameWindow>(game.Screens().m_ResetGameWindow);
    ASSERT_NE(reset, nullptr);
    game.Tap(*reset->m_OKButton);
    game.Step(30);
    auto* question = game.Window<ConfirmationWindow>(game.Screens().m_ConfirmationWindow);
    ASSERT_NE(question, nullptr);
    game.Tap(*question->m_OKButton_Right);
    for (int i = 0; i < 240 && ScreenSystem::GetCurrentScreenID() != ScreenId::RestartRewards;
         ++i) {
        game.Step();
    }
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::RestartRewards);
    game.StepSeconds(RestartRewardsScreen::kOkButtonSeconds + 0.5f);
    game.Tap(*RestartRewardsScreen::Instance()->m_OkButton);
    for (int i = 0; i < 600 && ScreenSystem::GetCurrentScreenID() != ScreenId::MapView; ++i) {
        game.Step();
    }
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
    game.StepSeconds(3.0f);
    ASSERT_FALSE(game.Play().OwnsLocation(LocationTypes::Lumberyard));

    ASSERT_EQ(tips.GetCurrentStep(), Step::Tut_06_Boosts);
    StartABoostAtTheCastle(game, view);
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
    EXPECT_FALSE(player.Focus().empty()) << what << ": the focus is on " << focus->Name();
}

// The focus is on the arrow's target, its text heard, and Enter does what it points at.
void EnterOnArrow(Game& game, Player& player, const char* what, const char* textKey, int frames)
{
    ExpectFocusOnArrow(game, player, what, textKey);
    player.Press(SDLK_RETURN);
    game.Step(frames);
}

TEST(TutorialByKeyboard, TheReaderFollowsTheArrowFromThePlotToARunningBoost)
{
    Game game(540, 960, true, nullptr, {}, std::nullopt, true);
    Player player(game);
    TipsManagement& tips = game.Host().Tips();
    ASSERT_TRUE(game.ToMapView());
    game.Step(30);
    ASSERT_EQ(tips.GetCurrentStep(), Step::Tut_01_WorldMap);
    ASSERT_NE(TipsScreens::Arrow(), nullptr);

    // Each arrow takes the focus with it: Enter does what it points at.
    EnterOnArrow(game, player, "the plot", "BuyTheLumberyard", 40);
    EnterOnArrow(game, player, "the buy button", nullptr, 60);
    ASSERT_TRUE(game.Play().OwnsLocation(LocationTypes::Lumberyard));
    ASSERT_EQ(tips.GetCurrentStep(), Step::Tut_02_SelectLogs);
    const auto bought = player.Heard();
    EXPECT_TRUE(Contains(bought, Localization::Get("Accessibility_LumberyardInstruction")))
        << Joined(bought);
    EXPECT_TRUE(Contains(bought, Localization::Get("TapTheLumberyard"))) << Joined(bought);
    EnterOnArrow(game, player, "the lumberyard", nullptr, 90);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Location);
    EnterOnArrow(game, player, "the first building", "SelectProduct", 40);
    ASSERT_NE(InfoWindow(game), nullptr);
    ExpectFocusOnArrow(game, player, "the first product", nullptr);
    player.Press(SDLK_SPACE);
    game.Step(10);
    EnterOnArrow(game, player, "the OK button", nullptr, 60);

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
    EnterOnArrow(game, player, "the back button", nullptr, 90);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
    EnterOnArrow(game, player, "the city", "TapTheCity", 90);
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

    // Step 5: the hint is read after its delay and answered with Enter; the focus follows the
    // arrow back to the lumberyard and onto the automate button.
    Grant(game, game.Catalogue().GetAutomationPrice(LocationTypes::Lumberyard));
    game.Step(60);
    ASSERT_EQ(tips.GetCurrentStep(), Step::Tut_05_Automate);
    const auto hint = player.Heard();
    EXPECT_TRUE(Contains(hint, Localization::Get("Hint_Automate"))) << Joined(hint);
    player.Press(SDLK_RETURN);
    game.Step(60);
    ASSERT_FALSE(ScreenSystem::IsConfirmationWindowOpen());
    EnterOnArrow(game, player, "the back button", nullptr, 90);
    EnterOnArrow(game, player, "the lumberyard", "TapTheLumberyard", 90);
    EnterOnArrow(game, player, "the building to automate", "AutomateThisSlot", 40);
    ASSERT_NE(InfoWindow(game), nullptr);
    EnterOnArrow(game, player, "the automate button", nullptr, 30);
    ASSERT_EQ(tips.GetCurrentStep(), Step::Tut_07_SpeedUpAutomation);

    // Step 7: leaving the window, the speed-up hint is read after its delay.
    if (InfoWindow(game) != nullptr) {
        player.Press(SDLK_ESCAPE);
    }
    game.Step(60);
    const auto speedUp = player.Heard();
    EXPECT_TRUE(Contains(speedUp, Localization::Get("Hint_SpeedUp_Automated"))) << Joined(speedUp);
    player.Press(SDLK_RETURN);
    game.Step(30);
    ASSERT_FALSE(ScreenSystem::IsConfirmationWindowOpen());

    // Step 6: the new building bought from the keyboard; the focus goes out to the castle, onto
    // the first boost slot, and Enter on the first boost of the list starts it.
    Grant(game,
          static_cast<std::uint32_t>(game.Catalogue().GetBuildingPrice(LocationTypes::Lumberyard)));
    game.Step(70);
    ASSERT_TRUE(player.Activate(Localization::Get("NewProductionSlot")));
    game.Step(30);
    ASSERT_EQ(tips.GetCurrentStep(), Step::Tut_06_Boosts);
    EnterOnArrow(game, player, "the way out to the castle", nullptr, 90);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
    EnterOnArrow(game, player, "the castle", "TapTheCastle", 90);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Quests);
    EnterOnArrow(game, player, "the first boost slot", "TapBoostButton", 90);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Boosts);
    ASSERT_NE(FirstBoost(), nullptr);
    // No arrow here: the list is the choice, the first boost one Tab away.
    ASSERT_TRUE(player.Activate(FirstBoost()->m_Title->Text()));
    game.Step(90);
    EXPECT_TRUE(BoostRunsInFirstSlot(game));
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Quests);
    // The reader says for how long it runs.
    const std::string duration =
        menu_text::Replace(Localization::Get("Accessibility_BoostActiveDuration_XX"), "XX",
                           std::to_string(game.Catalogue().GetBoostDurationInMin()));
    const auto started = player.Heard();
    EXPECT_TRUE(Contains(started, duration)) << Joined(started);
}

} // namespace
