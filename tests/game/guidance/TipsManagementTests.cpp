/*
 * Plays the tutorial and the one-time hints against a whole GameHost, with a recording view in
 * place of the screens. The tests report player actions to the tips manager or change the game,
 * run frames where time has to pass, and then read what reached the view: hints, the current help
 * arrow and its progress text. The view's screen is set before the matching event is reported,
 * because the view is the manager's source for where the player is. Progress lives in the host's
 * records and store file, which the restart test carries over into a new host.
 */
#include "guidance/TipsManagement.h"
#include "host/GameHost.h"
#include "support/TempPath.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Step = TutorialWindow::ETutorialID;
using Target = TutorialWindow::EHelpArrowTargetId;
using L = Database::LocationTypes;
using P = Database::Products;
using Queue = TipsManagement::TipQueueAction;

// Stands in for the screens: which one is showing, whether a confirmation window is open, and
// what the tips manager asked to show.
class GuideView final : public TipsView {
public:
    TipsScreen CurrentScreen() const override { return screen; }
    bool IsConfirmationWindowOpen() const override { return confirmationOpen; }
    void ShowHint(const std::string& heading, const std::string& hint) override
    {
        // Checked inside the view so that a hint shown at any point of any test is held to the
        // same heading key.
        EXPECT_EQ(heading, "Tut_Hint");
        hints.push_back(hint);
    }
    void ShowHelpArrow(const HelpArrowRequest& request) override { arrow = request; }
    // An empty optional means that no arrow is on screen; a new request simply replaces the
    // previous one.
    void HideHelpArrow() override { arrow.reset(); }
    void SetArrowProgress(const std::string& text) override { progress = text; }

    TipsScreen screen = TipsScreen::MapView;
    bool confirmationOpen = false;
    std::vector<std::string> hints;
    std::optional<HelpArrowRequest> arrow;
    // Holds the last text received; hiding the arrow does not clear it.
    std::string progress;
};

// Gives each test its own folder and store file, so it begins as a new player. Start and Stop are
// separate from SetUp and TearDown so that a test can end the game and open it again on the same
// file.
class TipsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test_support::UniqueTempPath("hm_tips");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Start();
    }
    void TearDown() override
    {
        // The host goes before the folder, so no running game still uses the store file when it is
        // deleted.
        Stop();
        std::filesystem::remove_all(folder);
    }

    // A whole game on the store file, its tips shown to the stand-in view.
    void Start()
    {
        GameHostOptions options;
        options.storeFile = folder / "preferences.db";
        host = std::make_unique<GameHost>(options);
        tips = &host->Tips();
        tips->SetView(&view);
    }
    void Stop()
    {
        // The pointer refers to an object obtained from the host, so it is cleared before the host
        // is destroyed.
        tips = nullptr;
        host.reset();
    }
    void Restart()
    {
        Stop();
        // Back to the map with no hints and no arrow, so whatever a test sees after a restart
        // comes from the new host.
        view = GuideView{};
        Start();
    }

    Gameplay& game() { return host->Game(); }
    void Frames(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            // Time advances by 0.1 a frame, so Frames(6) amounts to 0.6.
            tips->Update(0.1f);
        }
    }
    void ExpectArrow(TipsScreen screen, Target target, const std::string& text = {})
    {
        // Protects the reads below from an empty optional. A fatal failure in a helper only leaves
        // the helper, so the calling test carries on.
        ASSERT_TRUE(view.arrow.has_value());
        EXPECT_EQ(view.arrow->screen, screen);
        EXPECT_EQ(view.arrow->target, target);
        // Compared even when the caller gives no text, so the short form demands an arrow without
        // a text key.
        EXPECT_EQ(view.arrow->textKey, text);
    }

    // The first steps as a new player takes them: the lumberyard bought, its first product
    // chosen, five logs made by hand.
    void StartTutorial()
    {
        // Entering the map and letting three frames pass is all it takes for a new player; step 1
        // is current afterwards.
        tips->GotoWorldMap();
        Frames(3);
    }
    void BuyLumberyard()
    {
        // Reports the window opening, buys, then reports it closing, in the order a player would
        // cause it. Step 2 is current afterwards.
        tips->OnBuyLocationWindowOpened(L::Lumberyard);
        // The balance is set outright so that no test has to earn the price first.
        game().m_Money = 1'000'000;
        game().BuyLocation(L::Lumberyard, true);
        tips->OnBuyLocationWindowClosed(L::Lumberyard);
    }
    void ChooseLogs()
    {
        // The view stays on the location screen after this helper, and the callers build on that.
        view.screen = TipsScreen::Location;
        tips->LocationEntered(L::Lumberyard);
        tips->LocationScreenOpened(L::Lumberyard);
        tips->OnBuildingInfoWindowOpened(L::Lumberyard);
        tips->OnProductSelected(L::Lumberyard, P::Logs);
        tips->OnBuildingInfoWindowClosed(L::Lumberyard);
    }
    void SellLogs(std::uint32_t count)
    {
        // The game makes the sale first, so its stock and sales are already up to date when the
        // manager hears of it.
        game().SellProduct(P::Logs, count);
        tips->SoldProduct(P::Logs);
    }

    // Members are destroyed in reverse order, so the host goes before the view whose address its
    // tips manager was given.
    std::filesystem::path folder;
    GuideView view;
    std::unique_ptr<GameHost> host;
    TipsManagement* tips = nullptr;
};

// One continuous walk in which each block starts from the state the block before it left, so the
// blocks cannot be reordered or cut out singly.
TEST_F(TipsTest, ANewPlayerIsLedFromTheMapToAnAutomatedBuilding)
{
    EXPECT_EQ(tips->GetCurrentStep(), Step::None);
    StartTutorial();
    EXPECT_EQ(tips->GetCurrentStep(), Step::Tut_01_WorldMap);
    ExpectArrow(TipsScreen::MapView, Target::Lumberyard, "BuyTheLumberyard");
    // Starting the tutorial writes the record at once.
    EXPECT_TRUE(host->Records().tutorialData.m_FirstGameEver_Shown);

    BuyLumberyard();
    EXPECT_EQ(tips->GetCurrentStep(), Step::Tut_02_SelectLogs);
    EXPECT_EQ(host->Recorder().CountEvents("TutorialStep"), 1);
    ExpectArrow(TipsScreen::MapView, Target::Lumberyard, "TapTheLumberyard");
    EXPECT_EQ(host->Recorder().m_Spoken.back(), "Accessibility_LumberyardInstruction");

    view.screen = TipsScreen::Location;
    tips->LocationScreenOpened(L::Lumberyard);
    ExpectArrow(TipsScreen::Location, Target::LumberyardFirstBuilding, "SelectProduct");
    tips->OnBuildingInfoWindowOpened(L::Lumberyard);
    ExpectArrow(TipsScreen::Location, Target::LumberyardFirstProduct);
    tips->OnProductSelected(L::Lumberyard, P::Logs);
    ExpectArrow(TipsScreen::Location, Target::LumberyardBuildingInfoOKButton);
    tips->OnBuildingInfoWindowClosed(L::Lumberyard);
    EXPECT_EQ(tips->GetCurrentStep(), Step::Tut_03_ManualProduction);
    ExpectArrow(TipsScreen::Location, Target::LumberyardFirstBuildingManualButton, "TapToProduce");

    // Three logs show as "3/5" and keep the step; two more make five and start the selling step. A
    // frame runs after each addition, before the result is read.
    game().AddProduct(P::Logs, 3);
    Frames();
    EXPECT_EQ(view.progress, "3/5");
    EXPECT_EQ(tips->GetCurrentStep(), Step::Tut_03_ManualProduction);
    game().AddProduct(P::Logs, 2);
    Frames();
    EXPECT_EQ(tips->GetCurrentStep(), Step::Tut_04_FirstSell);
    // The player is still inside the lumberyard and has to leave it to reach the market, so the
    // arrow points at the way out.
    ExpectArrow(TipsScreen::Location, Target::BackButton);

    view.screen = TipsScreen::Market;
    tips->OnMarketEntered();
    ExpectArrow(TipsScreen::Market, Target::Market, "SwipeToSell");
    EXPECT_TRUE(view.arrow->swipe);
    SellLogs(2);
    // No frame runs between the sale and this check: SoldProduct updates the progress itself. The
    // next three make 2 + 3 = 5, which completes selling and removes the arrow.
    EXPECT_EQ(view.progress, "2/5");
    SellLogs(3);
    EXPECT_TRUE(tips->IsSellTutorialComplete());
    EXPECT_FALSE(view.arrow.has_value());

    // With the automation affordable, the next frame starts the automation step.
    game().m_Money = 1'000'000;
    Frames();
    EXPECT_EQ(tips->GetCurrentStep(), Step::Tut_05_Automate);
    EXPECT_EQ(view.hints.back(), "Hint_Automate");
    ExpectArrow(TipsScreen::Market, Target::BackButton);

    // Any automation completes it, here one bought through the controller.
    game().AddAutomation(L::Lumberyard);
    // The walk goes from step 5 to step 7, because the boost step in between is started by a
    // second lumberyard building, which is not bought here.
    EXPECT_EQ(tips->GetCurrentStep(), Step::Tut_07_SpeedUpAutomation);
    EXPECT_EQ(host->Recorder().CountEvents("TutorialComplete"), 1);

    view.screen = TipsScreen::Location;
    // Opening the lumberyard is enough to finish the last step: its hint appears and no step is
    // current any more.
    tips->LocationScreenOpened(L::Lumberyard);
    EXPECT_EQ(view.hints.back(), "Hint_SpeedUp_Automated");
    EXPECT_EQ(tips->GetCurrentStep(), Step::None);
}

// Feeds the manager events that come close to completing a step without doing so: the wrong
// location's window, one log too few, too little stock to sell.
TEST_F(TipsTest, StepsThatMustNotAdvance)
{
    StartTutorial();
    BuyLumberyard();
    view.screen = TipsScreen::Location;
    tips->LocationScreenOpened(L::Lumberyard);
    tips->OnBuildingInfoWindowOpened(L::Lumberyard);
    tips->OnProductSelected(L::Lumberyard, P::Logs);
    // Another location's window closing leaves step 2 waiting for the lumberyard's OK.
    tips->OnBuildingInfoWindowClosed(L::Farm);
    EXPECT_EQ(tips->GetCurrentStep(), Step::Tut_02_SelectLogs);
    tips->OnBuildingInfoWindowClosed(L::Lumberyard);
    EXPECT_EQ(tips->GetCurrentStep(), Step::Tut_03_ManualProduction);

    // Five logs while on the map: straight to the city arrow.
    view.screen = TipsScreen::MapView;
    // Four logs are one short, so step 3 stays even after a frame; the single log added below
    // makes five.
    game().AddProduct(P::Logs, 4);
    Frames();
    EXPECT_EQ(tips->GetCurrentStep(), Step::Tut_03_ManualProduction);
    game().AddProduct(P::Logs, 1);
    Frames();
    ExpectArrow(TipsScreen::MapView, Target::Market, "TapTheCity");

    // Four items or fewer in the market: nothing to point at.
    game().SellProduct(P::Logs, 1);
    // 5 - 1 = 4 logs are left. The arrow is cleared by hand, so one found below could only come
    // from entering the market.
    view.arrow.reset();
    view.screen = TipsScreen::Market;
    tips->OnMarketEntered();
    EXPECT_FALSE(view.arrow.has_value());
}

TEST_F(TipsTest, ASaleBeforeTheStorageStepEndsTheChain)
{
    StartTutorial();
    BuyLumberyard();
    ChooseLogs();
    game().AddProduct(P::Logs, 2);
    // Sold during step 3 with only two logs made, before the five that would start the selling
    // step.
    SellLogs(1);
    // Now there are 1 + 10 = 11 logs and plenty of money, which would otherwise carry the tutorial
    // through storage and on to automation. Three frames later there is still no step and no hint.
    game().AddProduct(P::Logs, 10);
    game().m_Money = 1'000'000;
    Frames(3);
    EXPECT_EQ(tips->GetCurrentStep(), Step::None);
    EXPECT_FALSE(tips->IsSellTutorialComplete());
    EXPECT_TRUE(view.hints.empty());
}

TEST_F(TipsTest, ASecondLumberyardBuildingQueuesTheBoostHintForTheNextManualWork)
{
    StartTutorial();
    BuyLumberyard();
    ChooseLogs();
    game().BuyBuilding(L::Lumberyard);
    EXPECT_EQ(tips->GetCurrentStep(), Step::Tut_06_Boosts);
    EXPECT_TRUE(tips->HasTriedBoosts());
    ASSERT_EQ(tips->GetQueuedTips().size(), 1u);
    view.screen = TipsScreen::Quests;
    tips->OnCastleEntered();
    ExpectArrow(TipsScreen::Quests, Target::CastleBoostButton, "TapBoostButton");

    // The queued hint waits while a confirmation window is open, then shows on manual work.
    view.confirmationOpen = true;
    // Work done while the window is open neither shows the hint nor uses it up.
    tips->ManualWorkDone(L::Lumberyard);
    Frames();
    EXPECT_TRUE(view.hints.empty());
    view.confirmationOpen = false;
    // Closing the window is not enough by itself: a frame passes and nothing appears until manual
    // work is reported again.
    Frames();
    EXPECT_TRUE(view.hints.empty());
    tips->ManualWorkDone(L::Lumberyard);
    // Comparing the whole list also proves that the hint came only once, despite two reports of
    // work.
    EXPECT_EQ(view.hints, std::vector<std::string>{"Hint_QuickBoosts"});
    EXPECT_TRUE(tips->GetQueuedTips().empty());

    tips->OnPlayerUsedBoost();
    EXPECT_EQ(tips->GetCurrentStep(), Step::None);
    EXPECT_FALSE(view.arrow.has_value());
}

// Off the map the castle cannot be pointed at: wherever the second building is bought, and on
// every location or market screen until the map, the arrow shows the way back to the map.
TEST_F(TipsTest, TheBoostStepPointsTheWayToTheMapFromEveryScreen)
{
    StartTutorial();
    BuyLumberyard();
    ChooseLogs();
    // The case depends on the building being bought away from the map, so the starting screen is
    // confirmed first.
    ASSERT_EQ(view.screen, TipsScreen::Location);
    game().BuyBuilding(L::Lumberyard);
    ASSERT_EQ(tips->GetCurrentStep(), Step::Tut_06_Boosts);
    ExpectArrow(TipsScreen::Location, Target::BackButton);

    view.screen = TipsScreen::Market;
    tips->OnMarketEntered();
    ExpectArrow(TipsScreen::Market, Target::BackButton);
    view.screen = TipsScreen::Location;
    // A location other than the lumberyard, which shows that the way back does not depend on where
    // the building was bought.
    tips->LocationScreenOpened(L::Farm);
    ExpectArrow(TipsScreen::Location, Target::BackButton);
    view.screen = TipsScreen::MapView;
    tips->GotoWorldMap();
    ExpectArrow(TipsScreen::MapView, Target::Castle, "TapTheCastle");
    // The pending arrow stays the castle's boost button throughout.
    EXPECT_EQ(tips->GetPendingScreen(), TipsScreen::Quests);
    EXPECT_EQ(tips->GetPendingTarget(), Target::CastleBoostButton);
}

TEST_F(TipsTest, PlaceHintsShowOnceAndWaitForReaderDelay)
{
    struct Case {
        L location;
        TipsScreen screen;
        const char* hint;
    };
    for (const Case& c : {Case{L::Castle, TipsScreen::Quests, "Hint_Castle"},
                          Case{L::Homestead, TipsScreen::Homestead, "Hint_Homestead"},
                          Case{L::Princess, TipsScreen::Princess, "Hint_Princess"}}) {
        SCOPED_TRACE(c.hint);
        view.hints.clear();
        view.screen = c.screen;
        // A visit while a confirmation window is open must not mark the hint as shown; otherwise
        // the next visit would stay silent.
        view.confirmationOpen = true;
        tips->LocationEntered(c.location);
        EXPECT_TRUE(view.hints.empty());
        view.confirmationOpen = false;
        tips->LocationEntered(c.location);
        tips->LocationEntered(c.location);
        // Two unhindered visits leave exactly one hint.
        EXPECT_EQ(view.hints, std::vector<std::string>{c.hint});
    }

    // With the reader on, the hint opens only after its delay.
    const EventSubscription reader =
        game().Questions().IsScreenReaderActive.Install([] { return true; });
    view.hints.clear();
    tips->UpgradesScreenEntered();
    EXPECT_TRUE(view.hints.empty());
    // The first visit shows nothing. After six frames, 0.6 in all, and a second visit, exactly one
    // hint has been shown.
    Frames(6);
    tips->UpgradesScreenEntered();
    EXPECT_EQ(view.hints, std::vector<std::string>{"Hint_Upgrades"});
}

TEST_F(TipsTest, TheTutorialContinuesAfterReloadAndRestart)
{
    StartTutorial();
    BuyLumberyard();
    ChooseLogs();
    tips->QueueTip(Queue::EnterDepartment, "Visit the farm");
    // Only the all-tips-done path sets this one; the restart clears it.
    tips->Save(host->Records());
    host->Records().tutorialData.m_TimeToClaimQuests_Shown = true;
    tips->Load(host->Records());
    game().SaveGame_Full();

    Restart();
    EXPECT_EQ(tips->GetCurrentStep(), Step::Tut_03_ManualProduction);
    EXPECT_EQ(tips->GetPendingScreen(), TipsScreen::Location);
    EXPECT_EQ(tips->GetPendingTarget(), Target::LumberyardFirstBuildingManualButton);
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(tips->GetQueuedTips().size(), 1u);
    EXPECT_EQ(tips->GetQueuedTips()[0].m_TipText, "Visit the farm");
    // The map does not start the tutorial over.
    tips->GotoWorldMap();
    // These are the same calls that start step 1 for a new player in StartTutorial.
    Frames(3);
    EXPECT_EQ(tips->GetCurrentStep(), Step::Tut_03_ManualProduction);

    // A game reset before the second restart: the step, the first-game mark and the queued tip
    // must survive it, while the claim-quests mark must be gone.
    Gameplay::PerformReset();
    Restart();
    EXPECT_EQ(tips->GetCurrentStep(), Step::Tut_03_ManualProduction);
    EXPECT_TRUE(host->Records().tutorialData.m_FirstGameEver_Shown);
    EXPECT_FALSE(host->Records().tutorialData.m_TimeToClaimQuests_Shown);
    EXPECT_EQ(tips->GetQueuedTips().size(), 1u);
}

TEST_F(TipsTest, AllTipsDoneLeavesNothingToShow)
{
    tips->QueueTip(Queue::None, "Queued");
    tips->SaveAllTipsAsDone();
    const auto& record = host->Records().tutorialData;
    for (bool flag :
         {record.m_FirstGameEver_Shown, record.m_HasTriedBoosts, record.m_HasAutomatedBuildings,
          record.m_MarketHallTip_Shown, record.m_HasSoldSomething, record.m_TimeToClaimQuests_Shown,
          record.m_HowToHarvest_Shown, record.m_CastleScreen_Shown, record.m_UpgradesScreen_Shown,
          record.m_Princess_Shown, record.m_Homestead_Shown}) {
        EXPECT_TRUE(flag);
    }
    EXPECT_EQ(record.m_CurrentHelpArrowScreen, 14);
    // For a new player these calls would start the tutorial and show the castle hint; with all
    // tips done the view must receive neither.
    tips->GotoWorldMap();
    tips->LocationEntered(L::Castle);
    Frames(3);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_FALSE(view.arrow.has_value());
}

} // namespace
