/*
 * Checks what the player's statistics count and how long the numbers last. The tests play through
 * player actions, then go on after a save and a new start, an absence, a restart or an import and
 * compare the totals. MoneyPerHour is tested with a clock set by hand, and the stored record is
 * loaded on its own with hours that are out of order, repeated or too many.
 */
#include "actions/PlayerActions.h"
#include "engine/PreferenceStore.h"
#include "game/simulation/SaveLoadFixture.h"
#include "persistence/PreferenceKeys.h"
#include "quests/Quest.h"

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

class StatisticsTest : public SaveLoadFixture {
protected:
    GameStatistics& stats() { return host->Features().GetStatistics(); }

    template <class Action> void Do(const Action& action)
    {
        // A refused action fails with its own message. The assertion ends only Do, so the test
        // runs on after it.
        const auto outcome = actions::Perform(host->Parts(), action);
        ASSERT_TRUE(outcome) << (outcome.Refused() ? outcome.Refused()->message : "");
    }

    // A short round as a player plays it: a lumberyard tapped for logs, some sold, a chest
    // opened, gems granted and one spent on a reroll.
    void PlayALittle()
    {
        Do(actions::BuyLocation{L::Lumberyard});
        Do(actions::SelectProduct{L::Lumberyard, 0, P::Logs});
        // Forty taps a second apart make the 40 seconds that the play time is later compared with.
        for (int i = 0; i < 40; ++i) {
            Do(actions::Tap{L::Lumberyard, 0});
            host->StepSeconds(1.0);
        }
        Do(actions::Sell{P::Logs, 5u});
        host->Features().GetTreasureChests().SpawnTreasureChest();
        Do(actions::OpenChest{});
        // No money and three gems. It comes before the reroll, which costs one gem.
        Do(actions::Grant{0, 3});
        Do(actions::RerollQuest{db().GetActiveQuests().front()->GetID()});
    }
};

TEST_F(StatisticsTest, PlayIsCountedAsItHappensAndKeptAcrossARealRestartOfTheGame)
{
    Start();
    const std::uint64_t moneyAtStart = game().GetMoney();
    const std::uint32_t gemsAtStart = game().GetPlayerGemCount();
    PlayALittle();

    const std::uint64_t logs = stats().GetGoodsMade(P::Logs);
    EXPECT_GT(logs, 5u);
    // Every log made went to the storage, and five of them were sold.
    EXPECT_EQ(logs, static_cast<std::uint64_t>(game().GetProductCountInStorage(P::Logs)) + 5u);
    EXPECT_EQ(stats().GetGoodsMade(P::Grain), 0u);
    EXPECT_NEAR(stats().GetTimePlayed(), 40.0, 1.0);
    // Money in: the sale and what the chest held, whatever was spent meanwhile.
    const std::uint64_t spentOnLumberyard = db().GetLocationPrice(L::Lumberyard);
    // Earned money is the change in the balance with the spending added back. With a start of
    // 1000, a price of 400 and a balance of 650 at the end, 250 came in.
    EXPECT_EQ(stats().GetMoneyEarned(), game().GetMoney() + spentOnLumberyard - moneyAtStart);
    EXPECT_GT(stats().GetMoneyEarned(), 0u);
    EXPECT_EQ(stats().GetGemsSpent(), 1u);
    EXPECT_EQ(stats().GetGemsEarned(), game().GetPlayerGemCount() + 1u - gemsAtStart);
    EXPECT_EQ(stats().GetChestsOpened(), 1);
    EXPECT_EQ(stats().GetRestarts(), 0);
    // The last column is the current clock hour. It equals the whole sum only while the round
    // stays within one hour.
    EXPECT_EQ(stats().MoneyPerHour(engine::Clock::UtcNow(), 24).back(), stats().GetMoneyEarned());

    const double played = stats().GetTimePlayed();
    const std::uint64_t earned = stats().GetMoneyEarned();
    const std::uint64_t gems = stats().GetGemsEarned();
    game().SaveGame_Full();
    Stop();
    Start();
    EXPECT_EQ(stats().GetGoodsMade(P::Logs), logs);
    EXPECT_NEAR(stats().GetTimePlayed(), played, 0.01);
    EXPECT_EQ(stats().GetMoneyEarned(), earned);
    EXPECT_EQ(stats().GetGemsEarned(), gems);
    EXPECT_EQ(stats().GetGemsSpent(), 1u);
    EXPECT_EQ(stats().GetChestsOpened(), 1);
    EXPECT_EQ(stats().MoneyPerHour(engine::Clock::UtcNow(), 24).back(), earned);
}

TEST_F(StatisticsTest, ASaveWrittenBeforeStatisticsExistedLoadsWithNone)
{
    Start();
    PlayALittle();
    const std::uint64_t money = game().GetMoney();
    game().SaveGame_Full();
    // Deleted after the full save, which would write it again, and flushed so that the store lacks
    // it before the game stops.
    Store().DeleteKey(preference_keys::kStatistics);
    ASSERT_TRUE(Store().Flush());
    Stop();

    Start();
    EXPECT_EQ(game().GetMoney(), money);
    EXPECT_EQ(stats().GetGoodsMade(P::Logs), 0u);
    EXPECT_EQ(stats().GetMoneyEarned(), 0u);
    EXPECT_EQ(stats().GetTimePlayed(), 0.0);
    // A record with nothing in it still gives all 24 columns, filled with zeros.
    EXPECT_TRUE(stats().MoneyPerHour(engine::Clock::UtcNow(), 24) ==
                std::vector<std::uint64_t>(24, 0));
    // The chest count was always part of the save.
    EXPECT_EQ(stats().GetChestsOpened(), 1);
}

TEST_F(StatisticsTest, GoodsMadeWhileAwayCountButTheTimeAwayIsNotPlayed)
{
    Start();
    Do(actions::BuyLocation{L::Lumberyard});
    Do(actions::SelectProduct{L::Lumberyard, 0, P::Logs});
    Do(actions::Grant{100000, 0});
    Do(actions::Automate{L::Lumberyard, 0});
    host->StepSeconds(2.0);
    const double played = stats().GetTimePlayed();
    const std::uint64_t before = stats().GetGoodsMade(P::Logs);
    // The hour away adds logs through the automation. Play time has half a second of slack, so
    // counting the 3600 seconds as played would fail.
    Away(3600s);
    EXPECT_GT(stats().GetGoodsMade(P::Logs), before);
    EXPECT_NEAR(stats().GetTimePlayed(), played, 0.5);
}

TEST_F(StatisticsTest, TheRestartKeepsTheHistoryAndCountsTheRound)
{
    Start();
    PlayALittle();
    const std::uint64_t logs = stats().GetGoodsMade(P::Logs);
    const std::uint64_t earned = stats().GetMoneyEarned();
    Do(actions::RestartWithRewards{});
    host->StepSeconds(4.0);
    EXPECT_EQ(stats().GetRestarts(), 1);
    EXPECT_EQ(stats().GetGoodsMade(P::Logs), logs);
    EXPECT_GE(stats().GetMoneyEarned(), earned);
}

TEST_F(StatisticsTest, TheExportLeavesThemOutAndAnImportKeepsThisDevicesHistory)
{
    Start();
    PlayALittle();
    game().SaveGame_Full();
    const std::string text = records().SaveToExportString();
    const std::uint64_t logs = stats().GetGoodsMade(P::Logs);
    // A text with an entry the importer does not know would be refused by older games.
    std::string why;
    EXPECT_TRUE(SaveGame::IsImportStringValid(text, why)) << why;

    Do(actions::ImportSave{text});
    host->StepSeconds(4.0);
    // Stopping and starting again makes the count come from what was stored, not from statistics
    // still in memory.
    Stop();
    Start();
    EXPECT_EQ(stats().GetGoodsMade(P::Logs), logs);
}

// Money per clock hour: what falls into which column, and what a week later is dropped.
TEST_F(StatisticsTest, MoneyFallsIntoItsClockHourAndAWeekIsKept)
{
    Start();
    GameStatistics& s = stats();
    // Rounded down to the full hour, so the minutes added below decide the column.
    const auto hourStart = std::chrono::floor<std::chrono::hours>(engine::Clock::UtcNow());
    engine::Clock::SetNow(hourStart + 10min);
    s.AddMoneyEarned(100);
    engine::Clock::SetNow(hourStart + 50min);
    s.AddMoneyEarned(20);
    engine::Clock::SetNow(hourStart + 3h + 1min);
    s.AddMoneyEarned(7);

    // Oldest hour first: 100 and 20 share the first hour and give 120, two hours stay empty, and
    // the 7 at one minute past falls into the current one.
    const std::vector<std::uint64_t> lastFour = s.MoneyPerHour(engine::Clock::UtcNow(), 4);
    EXPECT_EQ(lastFour, (std::vector<std::uint64_t>{120, 0, 0, 7}));
    EXPECT_EQ(s.MoneyPerHour(engine::Clock::UtcNow(), 2), (std::vector<std::uint64_t>{0, 7}));

    // A week on, the first hour has gone from the record; the total stays.
    engine::Clock::SetNow(hourStart + std::chrono::hours(GameStatistics::kHoursKept) + 30min);
    s.AddMoneyEarned(1);
    game().SaveGame_Full();
    // The hour of 120 is now kHoursKept hours old and is dropped; the hours holding 7 and 1
    // remain. The total still counts 100 + 20 + 7 + 1 = 128.
    EXPECT_EQ(records().statisticsData.m_MoneyPerHour.size(), 2u);
    EXPECT_EQ(s.GetMoneyEarned(), 128u);

    // The clock set back: the hour goes in its place, and no column shows the future.
    engine::Clock::SetNow(hourStart + 3h + 5min);
    s.AddMoneyEarned(3);
    // The 3 joins the 7 already recorded in that hour. The 1 lies in a later hour and does not
    // appear.
    EXPECT_EQ(s.MoneyPerHour(engine::Clock::UtcNow(), 1), (std::vector<std::uint64_t>{10}));
}

struct HoursCase {
    const char* name;
    std::vector<save_records::SMoneyHour> stored;
    std::vector<save_records::SMoneyHour> loaded;
};

class StatisticsRecordTest : public ::testing::TestWithParam<HoursCase> {};

TEST_P(StatisticsRecordTest, StoredHoursLoadInOrderOnceEachAndAtMostAWeek)
{
    save_records::StatisticsData stored;
    stored.m_MoneyPerHour = GetParam().stored;
    // A goods list stored with only 3 entries must come back with kProducts of them.
    stored.m_GoodsMade.resize(3);
    save_records::StatisticsData loaded;
    ASSERT_TRUE(loaded.Load(stored.ToJsonText()));
    EXPECT_EQ(loaded.m_MoneyPerHour, GetParam().loaded);
    EXPECT_EQ(loaded.m_GoodsMade.size(), save_records::StatisticsData::kProducts);
}

// Consecutive hours holding 1 each: Hours(100, 3) is {100, 1}, {101, 1}, {102, 1}.
std::vector<save_records::SMoneyHour> Hours(std::uint64_t first, std::size_t count)
{
    std::vector<save_records::SMoneyHour> hours;
    for (std::size_t i = 0; i < count; ++i) {
        hours.push_back({first + i, 1});
    }
    return hours;
}

// Repeated hours are added: 1 + 2 = 3. At the top of the range the sum stays at UINT64_MAX, where
// plain unsigned addition would wrap to 1. Two hours too many cost the oldest two, so the list
// begins at 102 instead of 100.
INSTANTIATE_TEST_SUITE_P(
    Hours, StatisticsRecordTest,
    ::testing::Values(HoursCase{"InOrder", {{5, 1}, {6, 2}}, {{5, 1}, {6, 2}}},
                      HoursCase{"OutOfOrder", {{9, 1}, {5, 2}}, {{5, 2}, {9, 1}}},
                      HoursCase{"Twice", {{5, 1}, {5, 2}}, {{5, 3}}},
                      HoursCase{"TwiceAtTheTop", {{5, UINT64_MAX}, {5, 2}}, {{5, UINT64_MAX}}},
                      HoursCase{"MoreThanAWeek",
                                Hours(100, save_records::StatisticsData::kHoursKept + 2),
                                Hours(102, save_records::StatisticsData::kHoursKept)}),
    [](const auto& param) { return std::string(param.param.name); });

// A negative play time is replaced by zero and the load goes on, while a negative sum of money
// makes the whole load fail.
TEST(StatisticsRecord, AnImpossiblePlayTimeLoadsAsNone)
{
    save_records::StatisticsData loaded;
    ASSERT_TRUE(loaded.Load(R"({"m_TimePlayed":-5})"));
    EXPECT_EQ(loaded.m_TimePlayed, 0.0);
    EXPECT_FALSE(loaded.Load(R"({"m_MoneyEarned":-5})"));
}

} // namespace
