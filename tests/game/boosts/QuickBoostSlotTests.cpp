/*
 * Runs boost slots against a fake game that records money, spoken keys, events and failures, and
 * checks the life of a boost from start or load through timed updates to its end. Time moves only
 * when a test calls UpdateQuickBoost with a number of seconds, so the tests decide the frame
 * length exactly. Money boosts pay out in shares during those updates, while price boosts act
 * through the percentage modifier as long as they run. Loading is the second way into a slot, and
 * it settles money owed by boosts that can't run.
 */
#include "FakeBoostGame.h"

#include <gtest/gtest.h>

using namespace boosts_test;

namespace {

class QuickBoostSlotTest : public ::testing::Test {
protected:
    QuickBoostSlotTest()
    {
        // The value is a percentage on top of the normal price: 50 gives a modifier of 1.5, and
        // 1.0 means no boost is acting.
        game.AddBoost(MakeBoost("Prices", Reward::SalesPrice, 50));
        game.AddBoost(MakeBoost("Bag", Reward::InstantMoney, 0));
    }
    // Dereferences without a check, so the index must be one of the four slots, 0 to 3.
    QuickBoostSlot& Slot(int i) { return *game.m_Boosts.GetBoostSlot(i); }

    FakeBoostGame game;
};

// Counting down from 900 in steps of 1.0 is exact in float, so the remaining time can be compared
// with 0.0 without a tolerance. A boost ends only when the time drops below zero, which the extra
// 0.01 s brings about. After that both durations read -1, the mark of an empty slot.
TEST_F(QuickBoostSlotTest, EndsOnTheFirstUpdatePastItsDuration)
{
    Slot(0).ActivateBoost("Prices");
    EXPECT_EQ(Slot(0).GetBoostDurationInSeconds(), 900.0f);
    for (int i = 0; i < 900; ++i) {
        Slot(0).UpdateQuickBoost(1.0f, 0);
    }
    // Exactly zero left: still running.
    EXPECT_TRUE(Slot(0).m_HasQuickBoost);
    EXPECT_EQ(Slot(0).GetRemainingDurationInSeconds(), 0.0f);
    EXPECT_EQ(game.m_Boosts.GetPercentageModifier(Reward::SalesPrice, Location::None), 1.5f);
    Slot(0).UpdateQuickBoost(0.01f, 0);
    EXPECT_FALSE(Slot(0).m_HasQuickBoost);
    EXPECT_EQ(Slot(0).GetBoostDurationInSeconds(), -1.0f);
    EXPECT_EQ(Slot(0).GetRemainingDurationInSeconds(), -1.0f);
    EXPECT_EQ(game.m_Boosts.GetPercentageModifier(Reward::SalesPrice, Location::None), 1.0f);
    ASSERT_EQ(game.m_Spoken.size(), 1u);
    EXPECT_EQ(game.m_Spoken[0], "Accessibility_BoostRunOut");
}

TEST_F(QuickBoostSlotTest, EndingDuringCatchUpSpeaksNothing)
{
    game.m_CatchingUp = true;
    Slot(0).ActivateBoost("Prices");
    // A single step longer than the whole 900 s ends the boost at once, the way a long absence
    // would.
    Slot(0).UpdateQuickBoost(901.0f, 0);
    EXPECT_FALSE(Slot(0).m_HasQuickBoost);
    EXPECT_TRUE(game.m_Spoken.empty());
}

// Frame lengths a bag of gold must pay the same total under, from 60 fps to catch-up steps.
class BagOfGoldPayout : public QuickBoostSlotTest, public ::testing::WithParamInterface<float> {};

TEST_P(BagOfGoldPayout, PaysExactlyTheFixedAmountWhateverTheFrames)
{
    const float step = GetParam();
    Slot(0).ActivateBoost("Bag");
    EXPECT_EQ(Slot(0).m_AmountOfMoneyRemaining, 3000u);
    EXPECT_TRUE(Slot(0).m_ReceiveMoneyOverTime);
    int guard = 0;
    // The guard keeps a boost that never ends from hanging the test. The shortest step, 1/60 s,
    // needs about 54000 updates for 900 s, well below the limit, so reaching it makes the check
    // after the loop fail.
    while (Slot(0).m_HasQuickBoost && guard++ < 200000) {
        Slot(0).UpdateQuickBoost(step, 0);
    }
    EXPECT_FALSE(Slot(0).m_HasQuickBoost);
    EXPECT_EQ(game.m_Money, 3000u);
    EXPECT_EQ(Slot(0).m_AmountOfMoneyRemaining, 0u);
}

// The steps cover awkward cases for the payout: 7.3 doesn't divide 900, so the last update
// overshoots the end, and 901 finishes the boost in one update, which must still pay the full
// 3000.
INSTANTIATE_TEST_SUITE_P(FrameLengths, BagOfGoldPayout,
                         ::testing::Values(1.0f / 60.0f, 0.1f, 0.98f, 1.0f, 7.3f, 60.0f, 901.0f));

TEST_F(QuickBoostSlotTest, BagOfGoldPaysAboutEverySecondInEvenShares)
{
    Slot(0).ActivateBoost("Bag");
    // The ticker starts spent, so the first update pays 3000 / 900 = 3.33 -> 3.
    Slot(0).UpdateQuickBoost(0.5f, 0);
    EXPECT_EQ(game.m_Money, 3u);
    const int paymentsAfterFirst = game.m_Payments;
    // Sixty updates of 0.5 s make 30 s, and 30 / 0.98 is about 30.6 payments. The accepted range
    // of 29 to 33 allows for payments falling only on whole updates.
    for (int i = 0; i < 60; ++i) {
        Slot(0).UpdateQuickBoost(0.5f, 0);
    }
    // About one payment per 0.98 s over 30 s.
    EXPECT_GE(game.m_Payments - paymentsAfterFirst, 29);
    EXPECT_LE(game.m_Payments - paymentsAfterFirst, 33);
}

TEST_F(QuickBoostSlotTest, CancelledBagOfGoldPaysNothingMore)
{
    Slot(0).ActivateBoost("Bag");
    for (int i = 0; i < 300; ++i) {
        Slot(0).UpdateQuickBoost(1.0f, 0);
    }
    const std::uint64_t paid = game.m_Money;
    // After 300 of 900 s roughly a third has been paid. Checking that the sum lies strictly
    // between nothing and 3000 proves that the cancel below really interrupts a payout.
    EXPECT_GT(paid, 0u);
    EXPECT_LT(paid, 3000u);
    Slot(0).CancelBoost();
    EXPECT_FALSE(Slot(0).m_HasQuickBoost);
    // Goes on for longer than the full 900 s, so a payout that was still running would show up.
    // The empty spoken list also shows that cancelling, unlike running out, isn't announced.
    for (int i = 0; i < 1000; ++i) {
        Slot(0).UpdateQuickBoost(1.0f, 0);
    }
    EXPECT_EQ(game.m_Money, paid);
    EXPECT_TRUE(game.m_Spoken.empty());
}

TEST_F(QuickBoostSlotTest, StartCountsAndReportsWithTheCountBeforeIt)
{
    Slot(0).ActivateBoost("Bag");
    Slot(1).ActivateBoost("Prices");
    EXPECT_EQ(game.m_QuickBoostsUsed, 2);
    EXPECT_EQ(game.m_Activated, (std::vector<std::string>{"Bag@0", "Prices@1"}));
    EXPECT_EQ(game.m_Events,
              (std::vector<std::string>{"BoostUsed Name=Bag", "BoostUsed Name=Prices"}));
}

TEST_F(QuickBoostSlotTest, UnknownBoostAndBusySlotAreRefused)
{
    Slot(0).ActivateBoost("Nope");
    EXPECT_FALSE(Slot(0).m_HasQuickBoost);
    EXPECT_EQ(game.m_Failures, (std::vector<std::string>{"Boost Not Found 'Nope'"}));

    Slot(0).ActivateBoost("Prices");
    Slot(0).ActivateBoost("Bag");
    EXPECT_EQ(Slot(0).m_BoostID, "Prices");
    // One start is counted out of three attempts: neither the unknown id nor the start in a busy
    // slot adds to the number that requirements are measured against.
    EXPECT_EQ(game.m_QuickBoostsUsed, 1);
}

TEST_F(QuickBoostSlotTest, AvailableUntilAllFourSlotsRun)
{
    for (int i = 0; i < 4; ++i) {
        // Asked before each start, so the last pass checks that one free slot among four is
        // enough.
        EXPECT_TRUE(game.m_Boosts.IsBoostAvailable()) << i;
        Slot(i).ActivateBoost("Prices");
    }
    EXPECT_FALSE(game.m_Boosts.IsBoostAvailable());
    // A slot loaded with a boost the catalogue does not know counts as free.
    Slot(2).LoadBoostSlot({true, "Removed", 900.0f, 100.0f, false, 0});
    EXPECT_TRUE(game.m_Boosts.IsBoostAvailable());
}

TEST_F(QuickBoostSlotTest, RunningBoostIsTheCatalogueEntryUntilItEnds)
{
    const QuickBoost* prices = game.GetQuickBoostByID("Prices");
    Slot(0).ActivateBoost("Prices");
    Slot(1).LoadBoostSlot({true, "Prices", 900.0f, 10.0f, false, 0});
    Slot(2).ActivateBoost("Prices");
    EXPECT_EQ(Slot(0).GetQuickBoost(), prices);
    EXPECT_EQ(Slot(1).GetQuickBoost(), prices);
    // Three ways out are covered: cancelling, running past the 10 s left in the loaded record, and
    // ending the effect directly. Each must clear the pointer to the catalogue entry, or the
    // modifier would stay raised.
    Slot(0).CancelBoost();
    Slot(1).UpdateQuickBoost(11.0f, 1);
    Slot(2).EndBoostEffect();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Slot(i).GetQuickBoost(), nullptr) << i;
    }
    EXPECT_EQ(game.m_Boosts.GetPercentageModifier(Reward::SalesPrice, Location::None), 1.0f);
}

struct LoadCase {
    const char* name;
    BoostSlotRecord record;
    bool runsAfterLoad;
    std::uint64_t paidAtLoad;
};

class BoostSlotLoading : public QuickBoostSlotTest,
                         public ::testing::WithParamInterface<LoadCase> {};

TEST_P(BoostSlotLoading, PaysOwedMoneyOnlyWhenTheBoostCannotRun)
{
    const LoadCase& c = GetParam();
    std::vector<BoostSlotRecord> records{c.record};
    game.m_Boosts.LoadBoostSlots(records);
    // The list is filled up in place: one record goes in and four come back, one for each slot.
    EXPECT_EQ(records.size(), 4u);
    EXPECT_EQ(Slot(0).m_HasQuickBoost, c.runsAfterLoad);
    EXPECT_EQ(game.m_Money, c.paidAtLoad);
    for (int i = 1; i < 4; ++i) {
        EXPECT_FALSE(Slot(i).m_HasQuickBoost);
    }
}

// Owed money is paid at load when the boost can't continue, whether it wasn't running, has no id
// or is unknown to the catalogue. RunningBag pays nothing at load because its 1500 will still
// arrive through updates; paying here too would hand it out twice.
INSTANTIATE_TEST_SUITE_P(
    Records, BoostSlotLoading,
    ::testing::Values(
        LoadCase{"RunningBag", {true, "Bag", 900.0f, 450.0f, true, 1500}, true, 0},
        LoadCase{"OwedButNotRunning", {false, "Bag", 900.0f, 450.0f, true, 1500}, false, 1500},
        LoadCase{"OwedWithoutId", {true, "", 900.0f, 450.0f, true, 700}, false, 700},
        LoadCase{"OwedForRemovedBoost", {true, "Gone", 900.0f, 450.0f, true, 42}, false, 42},
        // A removed boost that owes nothing keeps running down its saved time.
        LoadCase{"RemovedNothingOwed", {true, "Gone", 900.0f, 450.0f, false, 0}, true, 0},
        LoadCase{"Empty", {}, false, 0}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(QuickBoostSlotTest, SaveAndLoadRoundTripAndExtraRecordsAreIgnored)
{
    Slot(1).ActivateBoost("Bag");
    Slot(1).UpdateQuickBoost(10.0f, 1);
    std::vector<BoostSlotRecord> saved = game.m_Boosts.Save();
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_TRUE(saved[1].b);
    EXPECT_EQ(saved[1].id, "Bag");
    EXPECT_EQ(saved[1].d, 900.0f);
    EXPECT_EQ(saved[1].rd, 890.0f);
    EXPECT_TRUE(saved[1].m);
    // One update pays one share, however long it is: 3000 / 900 rounds down to 3, although 10 s
    // have passed.
    EXPECT_EQ(saved[1].rm, 3000u - 3u);
    // A fifth record for four slots. It must be dropped without adding a slot or disturbing the
    // others.
    saved.push_back({true, "Prices", 900.0f, 900.0f, false, 0});

    game.m_Boosts.CalculateAllModifiers(true);
    game.m_Boosts.LoadBoostSlots(saved);
    EXPECT_EQ(game.m_Boosts.GetBoostSlotCount(), 4);
    EXPECT_EQ(Slot(1).m_BoostID, "Bag");
    EXPECT_EQ(Slot(1).m_AmountOfMoneyRemaining, 2997u);
    // The ticker is not saved, so the loaded bag pays its first share on the first update.
    const std::uint64_t before = game.m_Money;
    Slot(1).UpdateQuickBoost(0.01f, 1);
    EXPECT_GT(game.m_Money, before);
}

} // namespace
