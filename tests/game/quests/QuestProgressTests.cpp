// One quest's progress, finishing and claiming against a running headless game.
#include "QuestFixture.h"
#include "core/Localization.h"

namespace quests_test {
namespace {

using QuestProgress = QuestFixture;

// Follows single quests from activation through progress to finishing and claiming, then checks
// the texts shown for them. ActivateQuest takes the baseline of a counting task, UpdateProgress
// reads the game and finishes a quest in progress once its target is reached, and Grandfather
// claims it. The tests change the game's counters themselves and call UpdateProgress by hand, so
// progress moves at known points. LevelTasks runs one body over a table of tasks, and QuestTexts
// loads the text tables that the wording checks need.
TEST_F(QuestProgress, SellingCountsOnlyWhatIsSoldWhileTheQuestIsActive)
{
    Sell(Product::Timber, 40);
    Quest& quest = Add({.task = Task::MinSold, .target = 100, .taskProduct = Product::Timber});
    quest.ActivateQuest();
    // The 40 sold before activation become the baseline, so the target of 100 is reached at 140
    // sold in total.
    EXPECT_EQ(quest.m_InitialGlobalTaskValue, 40);

    // One short of the target: 139 sold in total minus 40 gives 99, and the quest must stay in
    // progress.
    Sell(Product::Timber, 99);
    quest.UpdateProgress();
    EXPECT_EQ(quest.m_CurrentTaskValue, 99u);
    EXPECT_EQ(quest.GetQuestState(), State::Default);

    Sell(Product::Timber, 1); // the 140th
    quest.UpdateProgress();
    EXPECT_EQ(quest.GetQuestState(), State::Done);
    EXPECT_EQ(recorder().CountEvents("Quest_Completed"), 1);
    ASSERT_EQ(recorder().m_AnalyticsEvents.back().parameters.at("questID"), quest.m_ID);
}

// Level tasks read the game's current value at each step; counting tasks add what happened.
struct LevelCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    const char* name;
    Task task;
    Location location;
    std::int32_t target;
    // Runs after activation and before the single progress step, so it decides what that step
    // sees.
    std::function<void(Gameplay&)> act;
    std::uint64_t progress;
    State state;
};

// The fixture's SetUp runs for each case, so a case starts with a fresh game and no case sees
// another's changes.
class LevelTasks : public QuestFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelTasks, ReadTheCurrentValue)
{
    const LevelCase& c = GetParam();
    Quest& quest = Add({.task = c.task,
                        .target = c.target,
                        .location = c.location,
                        .reward = Reward::BuildingCosts,
                        .value = -5});
    quest.ActivateQuest();
    c.act(game());
    quest.UpdateProgress();
    EXPECT_EQ(quest.m_CurrentTaskValue, c.progress);
    // Level tasks take no baseline. Boosts used before activation would therefore count, unlike
    // goods sold before it.
    EXPECT_EQ(quest.m_InitialGlobalTaskValue, 0);
    EXPECT_EQ(quest.GetQuestState(), c.state);
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, LevelTasks,
    ::testing::Values(
        // 1200 reached and spent again before the step: not finished.
        LevelCase{"MoneySpentBeforeTheStep", Task::MinMoneyInBank, Location::None, 1000,
                  [](Gameplay& g) {
                      g.m_Money = 1200;
                      g.m_Money = 900;
                  },
                  900, State::Default},
        LevelCase{"MoneyHeldAtTheStep", Task::MinMoneyInBank, Location::None, 1000,
                  [](Gameplay& g) { g.m_Money = 1000; }, 1000, State::Done},
        LevelCase{"SlotsOfALocationNotOwned", Task::MinStationCount, Location::Farm, 2,
                  [](Gameplay&) {}, 0, State::Default},
        LevelCase{"SlotsOfAnOwnedLocation", Task::MinStationCount, Location::Lumberyard, 2,
                  [](Gameplay& g) {
                      // The location has to be owned before its slots count, as the case above
                      // shows with 0. With the added slot the total is 2, which just meets the
                      // target.
                      g.UnlockLocationForPlayer(Location::Lumberyard);
                      g.AddNewSlot(Location::Lumberyard);
                  },
                  2, State::Done},
        LevelCase{"QuickBoostsUsedAllTime", Task::MinQuickBoostsUsed, Location::None, 3,
                  [](Gameplay& g) { g.m_QuickBoostsUsed = 3; }, 3, State::Done},
        LevelCase{"ChestsOpened", Task::MinTreasureChestsFound, Location::None, 5,
                  [](Gameplay& g) { g.m_TreasureChestOpenedCount = 2; }, 2, State::Default},
        LevelCase{"StorageCapacity", Task::MinStorage, Location::None, 300,
                  [](Gameplay& g) { g.m_Storage += 100; }, 300, State::Done}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(QuestProgress, AutomationCountsFromItsBaselineAndSurvivesACounterThatStartsOver)
{
    // A baseline other than 0 is needed to tell a difference from a plain reading: at 6 the
    // progress is 6 - 4 = 2.
    game().m_BuildingsAutomated = 4;
    Quest& quest = Add({.task = Task::MinAutomationCount,
                        .target = 5,
                        .reward = Reward::AutomationDuration,
                        .value = 5});
    quest.ActivateQuest();
    game().m_BuildingsAutomated = 6;
    quest.UpdateProgress();
    EXPECT_EQ(quest.m_CurrentTaskValue, 2u);

    // The counter starts again at 0 (a new round) without a new baseline: the progress must not
    // wrap around and finish the quest.
    game().m_BuildingsAutomated = 0;
    quest.UpdateProgress();
    EXPECT_EQ(quest.m_CurrentTaskValue, 2u);
    EXPECT_EQ(quest.GetQuestState(), State::Default);
    // One automation after the counter started over adds to the 2 already kept, giving 3. Against
    // the old baseline of 4 it would have been 1 - 4, below zero.
    game().m_BuildingsAutomated = 1;
    quest.UpdateProgress();
    EXPECT_EQ(quest.m_CurrentTaskValue, 3u);
}

// A finished quest must not be stepped again either, or it would report its completion a second
// time.
TEST_F(QuestProgress, OnlyAQuestInProgressMoves)
{
    for (const State state : {State::Inactive, State::Done, State::Grandfathered}) {
        Quest& quest = Add({.task = Task::MinMoneyInBank,
                            .target = 10,
                            .reward = Reward::StoragePrices,
                            .value = -5});
        quest.m_QuestState = state;
        // The 3 serves as a marker: a step that ran would replace it with the money in the bank.
        quest.m_CurrentTaskValue = 3;
        quest.UpdateProgress();
        EXPECT_EQ(quest.GetQuestState(), state);
        EXPECT_EQ(quest.m_CurrentTaskValue, 3u);
    }
    EXPECT_EQ(recorder().CountEvents("Quest_Completed"), 0);
}

TEST_F(QuestProgress, ATargetOfZeroOrBelowIsMetAtTheFirstStep)
{
    for (const std::int32_t target : {0, -5}) {
        Quest& quest = Add({.target = target});
        quest.ActivateQuest();
        EXPECT_FLOAT_EQ(quest.GetProgressValue(), 1.0f);
        quest.UpdateProgress();
        EXPECT_EQ(quest.GetQuestState(), State::Done) << target;
    }
}

// Forcing skips the need for a finished quest but also leaves out the round mark, so a forced
// claim takes no place in the list. The silent claim of boost slot quests ends in this same state.
TEST_F(QuestProgress, ClaimingNeedsAFinishedQuestUnlessForced)
{
    struct Case {
        State before;
        bool force;
        State after;
        bool claimedThisRound;
    };
    const Case cases[] = {
        {State::Default, false, State::Default, false},
        {State::Inactive, false, State::Inactive, false},
        {State::Done, false, State::Grandfathered, true},
        {State::Inactive, true, State::Grandfathered, false},
        {State::Default, true, State::Grandfathered, false},
    };
    for (const Case& c : cases) {
        // A quest outside the list is enough, because only its own state and round mark are
        // checked.
        Quest quest;
        quest.m_QuestState = c.before;
        quest.Grandfather(c.force);
        EXPECT_EQ(quest.GetQuestState(), c.after);
        EXPECT_EQ(quest.WasClaimedThisRound(), c.claimedThisRound);
    }
}

TEST_F(QuestProgress, ActiveMeansInProgressFinishedOrClaimedThisRound)
{
    Quest quest;
    quest.m_TaskType = Task::MinQuickBoostsUsed;
    // A new quest starts inactive and holds no place.
    EXPECT_FALSE(quest.IsActiveQuest());
    for (const State state : {State::Default, State::Done}) {
        quest.m_QuestState = state;
        EXPECT_TRUE(quest.IsActiveQuest());
        EXPECT_TRUE(quest.IsActiveBoostQuest());
    }
    // Claimed without the mark means claimed in an earlier round, which holds no place. Setting
    // the mark makes the same quest count again.
    quest.m_QuestState = State::Grandfathered;
    EXPECT_FALSE(quest.IsActiveQuest());
    quest.m_QuestGrandfatheredThisRound = true;
    EXPECT_TRUE(quest.IsActiveQuest());
    // The two checks part here: a boost quest claimed this round still fills a list place but no
    // longer keeps another boost quest out.
    EXPECT_FALSE(quest.IsActiveBoostQuest());
}

// Adds the text tables to the fixture, since descriptions and names are looked up in them.
class QuestTexts : public QuestFixture {
protected:
    void SetUp() override
    {
        // This override replaces the base version, so without the call there would be no host and
        // db() would use a null pointer.
        QuestFixture::SetUp();
        // A failed assertion in SetUp keeps the test body from running, so a missing table shows
        // up here and not as wrong texts.
        ASSERT_TRUE(
            Localization::LoadTable(LocalizationLoader::DefaultFolder() / "Quests.csv", true));
        ASSERT_TRUE(
            Localization::LoadTable(LocalizationLoader::DefaultFolder() / "Catalogue.csv", false));
    }
};

TEST_F(QuestTexts, DescriptionNamesTargetProductAndLocation)
{
    const std::string timber = db().GetProductName(Product::Timber);
    const std::string farm = db().GetLocationName(Location::Farm);
    // The expected text is built from this same name. If the lookup gave back the bare key, both
    // sides would agree and the comparison would prove nothing.
    ASSERT_NE(timber, "Product_Timber");
    struct Case {
        QuestSetup setup;
        std::string text;
    };
    // The targets also cover number format: 250 stays as it is, while 5000 is shown with a
    // thousands separator as 5,000.
    const Case cases[] = {
        {{.task = Task::MinSold, .target = 250, .taskProduct = Product::Timber},
         "Sell 250 " + timber},
        {{.task = Task::MinStationCount,
          .target = 4,
          .location = Location::Farm,
          .reward = Reward::BuildingCosts,
          .value = -5},
         "Have 4 production slots in " + farm},
        {{.task = Task::MinMoneyInBank, .target = 5000}, "Have 5,000 gold in the bank"},
        {{.task = Task::MinQuickBoostsUsed, .target = 3}, "Use 3 quick boosts"},
        {{.task = Task::MinTreasureChestsFound, .target = 2}, "Find 2 treasure chests"},
        {{.task = Task::MinAutomationCount, .target = 5}, "Automate 5 buildings"},
        {{.task = Task::MinStorage, .target = 400}, "Have room for 400 goods in storage"},
        // No text for the task: its name.
        {{.task = Task::MinProduced, .target = 5}, "MinProduced"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Add(c.setup).GetQuestDescription(), c.text);
    }
}

// States and values are set by hand with no progress step between, so combinations can be shown
// that play would not leave standing.
TEST_F(QuestTexts, ProgressTextAndBarByState)
{
    Quest& quest = Add({.target = 200});
    struct Case {
        State state;
        std::uint64_t progress;
        const char* text;
        const char* spoken;
        float bar;
    };
    // The bar is value divided by target: 50 / 200 = 0.25, and 230 / 200 = 1.15, which is not cut
    // off at 1. An inactive quest shows 0 although 50 is stored.
    const Case cases[] = {
        {State::Inactive, 50, "0%", "0%", 0.0f},
        {State::Default, 50, "50 / 200", "50 of 200", 0.25f},
        {State::Done, 200, "Completed!", "Completed!", 1.0f},
        {State::Grandfathered, 230, "Active", "Active", 1.15f},
    };
    for (const Case& c : cases) {
        quest.m_QuestState = c.state;
        quest.m_CurrentTaskValue = c.progress;
        EXPECT_EQ(quest.GetProgressString(), c.text);
        // The spoken form differs from the shown one only in progress, where the slash becomes a
        // word.
        EXPECT_EQ(quest.GetProgressString_Access(), c.spoken);
        EXPECT_FLOAT_EQ(quest.GetProgressValue(), c.bar);
    }
}

} // namespace
} // namespace quests_test
