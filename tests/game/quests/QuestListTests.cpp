// Offering five quests per round, rerolling and claiming.
#include "QuestFixture.h"

#include <algorithm>

namespace quests_test {
namespace {

using QuestList = QuestFixture;

// Checks how the quest list offers, exchanges, claims and saves quests. Tests start from the empty
// list left by SetUp, add quests, often set their states by hand, then call the catalogue and read
// back states, IDs and save records. Quests in progress, finished or claimed this round hold the
// five places, so claiming frees none until Restart clears the round marks and fills again. The
// two tests that depend on chance seed the generator just before the fill. The last two start the
// game through ContinueGame, and the final one uses the shipped quests in place of handmade ones.
TEST_F(QuestList, ANewGameOffersFiveAtRandomAndNeverAChestQuest)
{
    // Keeps IDs and not pointers, because the clear at the top of the next pass destroys the
    // quests.
    std::set<std::string> everOffered;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // Without this the same IDs would be added again for the next seed, and five places would
        // already be taken.
        db().EditQuests().clear();
        AddPlain(10);
        Add({.id = "Chest1", .task = Task::MinTreasureChestsFound, .target = 1});
        Add({.id = "Chest2", .task = Task::MinTreasureChestsFound, .target = 2});
        engine::Random::Seed(seed);
        db().FillQuestList(true);
        EXPECT_EQ(CountIn(State::Default), 5) << seed;
        EXPECT_EQ(db().GetQuestByID("Chest1")->GetQuestState(), State::Inactive);
        EXPECT_EQ(db().GetQuestByID("Chest2")->GetQuestState(), State::Inactive);
        for (Quest* quest : db().GetActiveQuests()) {
            everOffered.insert(quest->m_ID);
        }
    }
    // Chosen at random: over the seeds every plain quest comes up.
    EXPECT_EQ(everOffered.size(), 10u);
}

// Three candidates for five places are simply all taken. The second fill finds four more but only
// 5 - 3 = 2 free places, so two late quests stay out.
TEST_F(QuestList, FewCandidatesAreAllOfferedAndALaterFillTopsUp)
{
    AddPlain(3);
    db().FillQuestList(false);
    EXPECT_EQ(db().GetActiveQuestCount(), 3);
    AddPlain(4, "Late");
    db().FillQuestList(false);
    EXPECT_EQ(db().GetActiveQuestCount(), 5);
}

// A restart with two quests in progress and three claimed this round: the claimed ones leave
// the list, three of eight candidates are offered. The first RefreshAll candidate is drawn first
// in 30 % of fills, and otherwise has the same chance as the rest; a later one has no such draw.
TEST_F(QuestList, RestartRefillsThreePlacesAndPrefersTheFirstRefreshAll)
{
    constexpr int kSeeds = 1000;
    int firstRefresh = 0;
    int laterRefresh = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        db().EditQuests().clear();
        for (int i = 0; i < 2; ++i) {
            // Setting the state directly skips ActivateQuest, so no baseline is taken; this test
            // looks only at places in the list.
            Add({.id = "Running" + std::to_string(i)}).m_QuestState = State::Default;
        }
        for (int i = 0; i < 3; ++i) {
            Quest& claimed = Add({.id = "Claimed" + std::to_string(i)});
            // Both fields are needed: a claimed quest holds a place only while it also carries the
            // mark for this round.
            claimed.m_QuestState = State::Grandfathered;
            claimed.m_QuestGrandfatheredThisRound = true;
        }
        AddPlain(3, "A");
        // Position in the list matters here: this must be added before Refresh2 to be the first
        // RefreshAll candidate. The plain quests around them bring the candidates to 3 + 1 + 2 + 1
        // + 1 = 8.
        Add({.id = "Refresh1",
             .task = Task::MinAutomationCount,
             .location = Location::Farm,
             .reward = Reward::RefreshAll});
        AddPlain(2, "B");
        Add({.id = "Refresh2",
             .task = Task::MinAutomationCount,
             .location = Location::Mine,
             .reward = Reward::RefreshAll});
        AddPlain(1, "C");
        // Two running and three claimed quests fill the list, so the places offered later can come
        // only from the restart.
        ASSERT_EQ(db().GetActiveQuestCount(), 5);

        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        // Clearing the round marks has to come before the fill inside Restart; in the other order
        // the list would still be full and nothing would be drawn.
        Restart();
        ASSERT_EQ(db().GetActiveQuestCount(), 5) << seed;
        ASSERT_TRUE(db().GetQuestsClaimedThisRound().empty());
        // The two running quests keep their places and three new ones join them. The claimed
        // quests stay claimed and are not candidates again.
        ASSERT_EQ(CountIn(State::Default), 5);
        ASSERT_EQ(db().GetQuestByID("Claimed0")->GetQuestState(), State::Grandfathered);
        // The comparison adds 1 when the quest was offered and 0 when it was not.
        firstRefresh += db().GetQuestByID("Refresh1")->GetQuestState() == State::Default;
        laterRefresh += db().GetQuestByID("Refresh2")->GetQuestState() == State::Default;
    }
    // Expected shares: 0.3 + 0.7 * 3/8 = 0.5625 for the first, 0.3 * 2/7 + 0.7 * 3/8 = 0.348
    // for the later one; the bands are four standard deviations wide at these fixed seeds.
    const double first = static_cast<double>(firstRefresh) / kSeeds;
    const double later = static_cast<double>(laterRefresh) / kSeeds;
    // The band follows from the share and the number of seeds: sqrt(0.5625 * 0.4375 / 1000) is
    // about 0.0157, and four times that is 0.063. In the later share, 2/7 stands for the two
    // places left among seven candidates once the first RefreshAll has been drawn. Changing kSeeds
    // or the candidate counts means working out these numbers again.
    EXPECT_NEAR(first, 0.5625, 0.063);
    EXPECT_NEAR(later, 0.348, 0.061);
}

// The limit is applied when the candidates are gathered, not when they are drawn. If both boost
// quests were candidates, a single fill could draw the two together.
TEST_F(QuestList, OnlyOneQuickBoostQuestIsEverOfferedAtATime)
{
    Add({.id = "Boosts1", .task = Task::MinQuickBoostsUsed, .target = 1});
    Add({.id = "Boosts2", .task = Task::MinQuickBoostsUsed, .target = 2});
    AddPlain(6);
    // Asks the catalogue anew at each call, so the result follows the states set in between.
    auto candidateIDs = [&](bool countDone) {
        std::vector<std::string> ids;
        for (Quest* quest : db().CreateListOfPotentialQuests(countDone)) {
            ids.push_back(quest->m_ID);
        }
        return ids;
    };
    // Neither boost quest is active yet, and still just the one added first is a candidate.
    auto ids = candidateIDs(true);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "Boosts1"), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "Boosts2"), 0);

    // A finished but unclaimed boost quest blocks the second one just as a running one does.
    for (const State state : {State::Default, State::Done}) {
        db().GetQuestByID("Boosts1")->m_QuestState = state;
        EXPECT_TRUE(db().HasActiveBoostQuest());
        ids = candidateIDs(true);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "Boosts2"), 0);
    }
    // Claimed, it no longer holds the place.
    db().GetQuestByID("Boosts1")->m_QuestState = State::Grandfathered;
    ids = candidateIDs(true);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "Boosts2"), 1);
}

// Claimed quests keep their places for the rest of the round, so a player cannot go through more
// than five by claiming quickly.
TEST_F(QuestList, FiveClaimedQuestsStayListedAndNoFillHappensUntilTheRestart)
{
    for (int i = 0; i < 5; ++i) {
        // An empty setup gets its ID from the list size, here Q0 to Q4.
        Quest& quest = Add({});
        quest.m_QuestState = State::Done;
        ASSERT_TRUE(db().ClaimSingleQuestReward(quest));
    }
    AddPlain(5, "Waiting");
    // Five claimed quests leave 5 - 5 = 0 places, so the waiting quests stay inactive.
    db().FillQuestList(false);
    EXPECT_EQ(db().GetActiveQuests().size(), 5u);
    EXPECT_EQ(CountIn(State::Default), 0);
    EXPECT_EQ(db().GetQuestsClaimedThisRound().size(), 5u);
    Restart();
    // The five waiting quests take the freed places, while the old ones still count as claimed for
    // good.
    EXPECT_EQ(CountIn(State::Default), 5);
    EXPECT_EQ(db().GetGrandfatheredQuestCount(), 5);
}

// The fill itself claims a quest with this reward, without the round mark, so it takes no place:
// two plain quests give a count of 2.
TEST_F(QuestList, QuickBoostSlotQuestsAreClaimedSilentlyAndNeverOffered)
{
    Quest& slot = Add({.id = "Slot", .reward = Reward::QuickBoostSlots, .value = 1});
    AddPlain(2);
    db().FillQuestList(true);
    EXPECT_EQ(slot.GetQuestState(), State::Grandfathered);
    EXPECT_FALSE(slot.WasClaimedThisRound());
    EXPECT_EQ(db().GetActiveQuestCount(), 2);

    // Even when such a quest is found in progress, the call below claims it without a completion
    // event.
    slot.m_QuestState = State::Default;
    db().DeactivateBoostSlotQuests();
    EXPECT_EQ(slot.GetQuestState(), State::Grandfathered);
    EXPECT_EQ(recorder().CountEvents("Quest_Completed"), 0);
}

TEST_F(QuestList, AFinishedButUnclaimedRequirementOpensAFillButNotAReroll)
{
    // This has to be added before Next, because Add looks up the required quest by ID. The
    // reference stays valid as the list grows, since the list owns the quest through a pointer.
    Quest& first = Add({.id = "First"});
    Add({.id = "Next", .requirement = Task::QuestCompleted, .requiredQuest = "First"});
    Quest& running = Add({.id = "Running"});
    running.m_QuestState = State::Default;
    first.m_QuestState = State::Done;

    // Next is the only possible replacement, and its requirement is finished but not claimed. The
    // reroll refuses that and leaves the running quest in place.
    EXPECT_EQ(db().RerollQuest(running), nullptr);
    EXPECT_EQ(running.GetQuestState(), State::Default);

    // The same requirement is good enough for a fill, so Next now gets a place.
    db().FillQuestList(false);
    EXPECT_EQ(db().GetQuestByID("Next")->GetQuestState(), State::Default);
}

TEST_F(QuestList, RerollExchangesTheQuestAndSavesAtOnce)
{
    Quest& running =
        Add({.id = "Running", .task = Task::MinSold, .target = 100, .taskProduct = Product::Logs});
    // Activation has to come before the sale, or the 30 logs would fall into the baseline and not
    // count.
    running.ActivateQuest();
    Add({.id = "Other"});
    Sell(Product::Logs, 30);
    running.UpdateProgress();
    ASSERT_EQ(running.m_CurrentTaskValue, 30u);

    Quest* replacement = db().RerollQuest(running);
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->m_ID, "Other");
    EXPECT_EQ(running.GetQuestState(), State::Inactive);
    // Kept in memory, but a rerolled-away quest is no longer saved.
    EXPECT_EQ(running.m_CurrentTaskValue, 30u);
    // No save is called for here, so the reroll itself must have written the records.
    EXPECT_EQ(records->questData.activeQuests, std::vector<std::string>{"Other"});
    EXPECT_EQ(records->activeQuestData.GetQuestProgressData("Running"), nullptr);

    // Resets the quest objects before loading, so the values below come from the records: the 30
    // still in memory is gone and reads 0.
    Reload();
    EXPECT_EQ(db().GetQuestByID("Running")->GetQuestState(), State::Inactive);
    EXPECT_EQ(db().GetQuestByID("Running")->m_CurrentTaskValue, 0u);
    EXPECT_EQ(db().GetQuestByID("Other")->GetQuestState(), State::Default);
}

TEST_F(QuestList, RerollWithoutCandidatesOrOfAQuestNotInProgressChangesNothing)
{
    Quest& running = Add({.id = "Running"});
    running.m_QuestState = State::Default;
    EXPECT_EQ(db().RerollQuest(running), nullptr);
    EXPECT_EQ(running.GetQuestState(), State::Default);

    // With a candidate now present, a null result can only come from the state of the quest being
    // rerolled.
    Add({.id = "Other"});
    for (const State state : {State::Done, State::Grandfathered}) {
        running.m_QuestState = state;
        EXPECT_EQ(db().RerollQuest(running), nullptr);
        EXPECT_EQ(running.GetQuestState(), state);
        EXPECT_EQ(db().GetQuestByID("Other")->GetQuestState(), State::Inactive);
    }
}

TEST_F(QuestList, ClaimingTakesEffectAtOnceAndIsSavedOncePerQuest)
{
    game().UnlockLocationForPlayer(Location::Lumberyard);
    // Read after the unlock, so that a later difference comes from the claim alone.
    const std::uint32_t before = db().GetProductSalePrice(Product::Timber);
    Quest& quest = Add({.id = "Prices",
                        .target = 10,
                        .location = Location::Lumberyard,
                        .reward = Reward::SalesPrice,
                        .value = 50});
    Quest& other = Add({.id = "Waiting"});
    quest.ActivateQuest();
    other.ActivateQuest();

    // A quest still in progress cannot be claimed, and the refused claim must leave the price
    // alone.
    EXPECT_FALSE(db().ClaimSingleQuestReward(quest));
    EXPECT_EQ(db().GetProductSalePrice(Product::Timber), before);
    quest.m_QuestState = State::Done;
    EXPECT_TRUE(db().IsAnyQuestReadyToClaim());
    EXPECT_TRUE(db().ClaimSingleQuestReward(quest));
    EXPECT_FALSE(db().IsAnyQuestReadyToClaim());
    // A value of 50 means 50 percent more, so the modifier is 1 + 50 / 100 = 1.5.
    EXPECT_FLOAT_EQ(
        game().m_BoostsAndUpgrades.GetPercentageModifier(Reward::SalesPrice, Location::Lumberyard),
        1.5f);
    EXPECT_GT(db().GetProductSalePrice(Product::Timber), before);

    // A second claim, and further claims of other quests, keep one entry per claimed quest.
    EXPECT_FALSE(db().ClaimSingleQuestReward(quest));
    other.m_QuestState = State::Done;
    EXPECT_TRUE(db().ClaimSingleQuestReward(other));
    // Saving again after both claims must rebuild the lists, not append to them, or Prices would
    // appear twice.
    db().SaveQuestData(*records, true);
    EXPECT_EQ(records->questData.grandfatheredThisRound,
              (std::vector<std::string>{"Prices", "Waiting"}));
    EXPECT_EQ(records->questData.grandFatheredQuests,
              (std::vector<std::string>{"Prices", "Waiting"}));
}

// The controller's loop runs a progress step every 2 seconds and after each quick-boost start;
// a new game fills its list and saves it.
TEST_F(QuestList, TheGameLoopDrivesProgressAndANewGameGetsItsQuests)
{
    Quest& money = Add({.id = "Money",
                        .task = Task::MinMoneyInBank,
                        .target = 5000,
                        .reward = Reward::StoragePrices,
                        .value = -10});
    Quest& boosts = Add({.id = "Boosts",
                         .task = Task::MinQuickBoostsUsed,
                         .target = 1,
                         .reward = Reward::QuickBoostDuration,
                         .value = 5});
    game().ContinueGame(false);
    ASSERT_EQ(db().GetActiveQuestCount(), 2);
    EXPECT_EQ(records->questData.activeQuests, (std::vector<std::string>{"Money", "Boosts"}));
    // Play runs once the start's catch-up has ended.
    host->FinishCatchup();

    // The first progress step falls within this half second, so the quest already shows the
    // current money.
    host->StepSeconds(0.5);
    EXPECT_EQ(money.m_CurrentTaskValue, game().GetMoney());
    game().m_Money = 6000;
    // Only 0.5 + 1.0 = 1.5 seconds have passed, so the new money has not been looked at yet. The
    // next 1.5 seconds cross the 2 second mark and finish the quest.
    host->StepSeconds(1.0);
    EXPECT_EQ(money.GetQuestState(), State::Default);
    host->StepSeconds(1.5);
    EXPECT_EQ(money.GetQuestState(), State::Done);
    EXPECT_EQ(records->questData.finishedQuests, std::vector<std::string>{"Money"});
    EXPECT_EQ(records->questData.activeQuests, std::vector<std::string>{"Boosts"});

    // No time is stepped here; the boost start alone has to run the progress step.
    game().ActivatedBoost();
    EXPECT_EQ(boosts.GetQuestState(), State::Done);
}

} // namespace
} // namespace quests_test

namespace quests_test {
namespace {

// The shipped quests through a new game, a round of claims and a restart.
TEST_F(QuestList, ShippedQuestsCarryANewGameThroughItsFirstRestart)
{
    ASSERT_TRUE(db().LoadQuestsFromFolder(Database::DefaultFolder()));
    game().ContinueGame(false);
    // These pointers are compared again after the restart, which works because the list is not
    // cleared in between.
    std::vector<Quest*> first = db().GetActiveQuests();
    ASSERT_EQ(first.size(), 5u);
    for (const Quest* quest : first) {
        EXPECT_EQ(quest->m_Requirement, Task::None) << quest->m_ID;
        EXPECT_NE(quest->m_TaskType, Task::MinTreasureChestsFound) << quest->m_ID;
        // A quest that starts at 1.0 or more would be finished without the player doing anything.
        EXPECT_LT(quest->GetProgressValue(), 1.0f) << quest->m_ID;
    }

    game().UnlockLocationForPlayer(Location::Lumberyard);
    for (Quest* quest : first) {
        quest->m_QuestState = State::Done;
        ASSERT_TRUE(db().ClaimSingleQuestReward(*quest));
    }
    EXPECT_EQ(db().GetQuestsClaimedThisRound().size(), 5u);
    Restart();
    const std::vector<Quest*> second = db().GetActiveQuests();
    ASSERT_EQ(second.size(), 5u);
    for (const Quest* quest : second) {
        EXPECT_EQ(quest->GetQuestState(), State::Default) << quest->m_ID;
        // After the claims, quests with a requirement may be offered too, so the check is that it
        // is met, not that there is none.
        EXPECT_TRUE(quest->AreRequirementsMet(true)) << quest->m_ID;
        // A quest claimed in the first round must not come back in the second.
        EXPECT_EQ(std::find(first.begin(), first.end(), quest), first.end()) << quest->m_ID;
    }
}

} // namespace
} // namespace quests_test
