// What quests write into the save records, what they read back, and what a restart keeps.
#include "QuestFixture.h"

namespace quests_test {
namespace {

using QuestSave = QuestFixture;

// Each quest gets its state, claim flag and progress set by hand, so nothing but the save and the
// load can change them. The cases pair every state used here with a distinct progress number,
// which makes a mix-up between quests show.
TEST_F(QuestSave, EveryStateRoundTripsWithItsProgress)
{
    struct Case {
        const char* id;
        State state;
        bool claimedThisRound;
        std::uint64_t progress;
        std::uint64_t progressAfterLoad; // only active quests read theirs
    };
    const Case cases[] = {
        {"Offered", State::Default, false, 7, 7},
        {"Finished", State::Done, false, 10, 10},
        {"ClaimedNow", State::Grandfathered, true, 12, 12},
        {"ClaimedBefore", State::Grandfathered, false, 11, 0},
        {"NotOffered", State::Inactive, false, 4, 0},
    };
    for (const Case& c : cases) {
        Quest& quest = Add({.id = c.id, .task = Task::MinStorage, .target = 10});
        // Writing the fields directly skips activation and progress updates, so combinations such
        // as Default with 7 of 10 stay exactly as listed.
        quest.m_QuestState = c.state;
        quest.m_QuestGrandfatheredThisRound = c.claimedThisRound;
        quest.m_CurrentTaskValue = c.progress;
    }
    db().SaveQuestData(*records, true);
    const auto& lists = records->questData;
    EXPECT_EQ(lists.activeQuests, std::vector<std::string>{"Offered"});
    EXPECT_EQ(lists.finishedQuests, std::vector<std::string>{"Finished"});
    EXPECT_EQ(lists.grandFatheredQuests, (std::vector<std::string>{"ClaimedNow", "ClaimedBefore"}));
    // A quest claimed in this round stands in two lists: one restores the Grandfathered state, the
    // other restores only the flag. NotOffered is in none of the four and comes back as Inactive.
    EXPECT_EQ(lists.grandfatheredThisRound, std::vector<std::string>{"ClaimedNow"});
    // Three entries for five quests: ClaimedBefore and NotOffered store no progress, which is why
    // their 11 and 4 come back as 0.
    EXPECT_EQ(records->activeQuestData.questProgress.size(), 3u);

    Reload();
    for (const Case& c : cases) {
        const Quest* quest = db().GetQuestByID(c.id);
        EXPECT_EQ(quest->GetQuestState(), c.state) << c.id;
        EXPECT_EQ(quest->WasClaimedThisRound(), c.claimedThisRound) << c.id;
        EXPECT_EQ(quest->m_CurrentTaskValue, c.progressAfterLoad) << c.id;
    }
}

// LoadData has to settle on one state when the lists contradict each other, and Grandfathered wins
// over Done.
TEST_F(QuestSave, AnIdentifierInTwoListsLoadsAsTheLaterState)
{
    Quest& quest = Add({.id = "Twice"});
    records->questData.finishedQuests = {"Twice"};
    records->questData.grandFatheredQuests = {"Twice"};
    quest.LoadData(*records);
    EXPECT_EQ(quest.GetQuestState(), State::Grandfathered);

    // A full save writes each identifier once.
    db().SaveQuestData(*records, true);
    // The lists are rebuilt from the quests' current states, so the leftover finished entry goes
    // away.
    EXPECT_TRUE(records->questData.finishedQuests.empty());
    EXPECT_EQ(records->questData.grandFatheredQuests, std::vector<std::string>{"Twice"});
}

// The second argument of SaveQuestData selects a full save (true) or a quick one (false). The
// identifier lists therefore change through a full save or through the quest finishing, while a
// quick save touches the progress numbers.
TEST_F(QuestSave, AQuickSaveWritesProgressOnlyAndFinishingMovesTheIdentifierAtOnce)
{
    Quest& quest = Add({.id = "Money",
                        .task = Task::MinMoneyInBank,
                        .target = 2000,
                        .reward = Reward::StoragePrices,
                        .value = -10});
    quest.ActivateQuest();
    // This full save puts the identifier into activeQuests; the quick saves below would not add
    // it.
    db().SaveQuestData(*records, true);

    game().m_Money = 1500;
    db().UpdateQuestProgess();
    db().SaveQuestData(*records, false);
    EXPECT_EQ(records->questData.activeQuests, std::vector<std::string>{"Money"});
    // 1500 is short of the 2000 target, so the quest stays active and only its number is
    // refreshed.
    EXPECT_EQ(records->activeQuestData.GetQuestProgressData("Money")->p, 1500u);

    game().m_Money = 2500;
    db().UpdateQuestProgess();
    // Checked before any further save: the progress update that finishes the quest moves the
    // identifier itself.
    EXPECT_TRUE(records->questData.activeQuests.empty());
    EXPECT_EQ(records->questData.finishedQuests, std::vector<std::string>{"Money"});
    db().SaveQuestData(*records, false);
    // The stored progress is the real balance and is not cut down to the target of 2000.
    EXPECT_EQ(records->activeQuestData.GetQuestProgressData("Money")->p, 2500u);
}

// Across a restart a counting task keeps its progress and counts the new round from 0, while a
// level task reads the new round's value.
TEST_F(QuestSave, CountingAndLevelTasksAcrossARestart)
{
    Quest& timber =
        Add({.id = "Timber", .task = Task::MinSold, .target = 100, .taskProduct = Product::Timber});
    Quest& money = Add({.id = "Money",
                        .task = Task::MinMoneyInBank,
                        .target = 100000,
                        .reward = Reward::StoragePrices,
                        .value = -10});
    Quest& automate = Add({.id = "Automate",
                           .task = Task::MinAutomationCount,
                           .target = 10,
                           .reward = Reward::AutomationDuration,
                           .value = 5});
    // Sales and automations made before activation give both counting tasks a starting value that
    // must not count: 85 sold minus 25 is 60, and 7 automated minus 3 is 4. Money has no such
    // starting value and reads the full 50000.
    Sell(Product::Timber, 25);
    game().m_BuildingsAutomated = 3;
    for (Quest* quest : {&timber, &money, &automate}) {
        quest->ActivateQuest();
    }
    Sell(Product::Timber, 60);
    game().m_BuildingsAutomated = 7;
    game().m_Money = 50000;
    db().UpdateQuestProgess();
    ASSERT_EQ(timber.m_CurrentTaskValue, 60u);
    ASSERT_EQ(automate.m_CurrentTaskValue, 4u);
    ASSERT_EQ(money.m_CurrentTaskValue, 50000u);

    Restart();
    game().ResetToNewGame(); // the reloaded round: nothing sold, 1000 gold, no automation
    Reload();
    struct Case {
        const Quest* quest;
        std::uint64_t progress;
        std::int32_t baseline;
    };
    // The baseline drops to 0 because the new round's counters also begin at 0. Keeping the old 3
    // for Automate would eat into the progress carried over. Money still shows 50000 until the
    // next update.
    for (const Case& c : {Case{&timber, 60, 0}, Case{&automate, 4, 0}, Case{&money, 50000, 0}}) {
        EXPECT_EQ(c.quest->GetQuestState(), State::Default) << c.quest->m_ID;
        EXPECT_EQ(c.quest->m_CurrentTaskValue, c.progress) << c.quest->m_ID;
        EXPECT_EQ(c.quest->m_InitialGlobalTaskValue, c.baseline) << c.quest->m_ID;
    }

    // Kept progress and new counts add up: 60 + 40 reaches the target of 100, and 4 + 2 gives 6 of
    // 10.
    Sell(Product::Timber, 40);
    game().m_BuildingsAutomated = 2;
    db().UpdateQuestProgess();
    EXPECT_EQ(timber.GetQuestState(), State::Done);
    EXPECT_EQ(automate.m_CurrentTaskValue, 6u);
    // The level task drops its old 50000 and takes the balance of the new round, even though that
    // is lower.
    EXPECT_EQ(money.m_CurrentTaskValue, game().GetMoney());
}

TEST_F(QuestSave, AFinishedQuestCarriesOverAndAClaimedOneLeavesTheRound)
{
    Quest& finished = Add({.id = "Finished"});
    Quest& claimed = Add({.id = "Claimed"});
    finished.m_QuestState = State::Done;
    claimed.m_QuestState = State::Done;
    ASSERT_TRUE(db().ClaimSingleQuestReward(claimed));
    // With six more quests to choose from, the count of 5 below cannot come from running out of
    // quests.
    AddPlain(6);

    Restart();
    Reload();
    EXPECT_EQ(finished.GetQuestState(), State::Done);
    EXPECT_EQ(claimed.GetQuestState(), State::Grandfathered);
    EXPECT_FALSE(claimed.WasClaimedThisRound());
    EXPECT_TRUE(db().GetQuestsClaimedThisRound().empty());
    EXPECT_EQ(db().GetActiveQuestCount(), 5);
    // The claimed reward still counts after the reload.
    game().m_BoostsAndUpgrades.CalculateAllModifiers(true);
    // Only the claimed quest contributes its five percent. The finished one was built with the
    // same defaults but has not been claimed, so its reward must not appear here.
    EXPECT_FLOAT_EQ(
        game().m_BoostsAndUpgrades.GetPercentageModifier(Reward::SalesPrice, Location::None),
        1.05f);
}

} // namespace
} // namespace quests_test
