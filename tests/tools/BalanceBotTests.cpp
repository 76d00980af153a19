#include "BalanceBot.h"
#include "BotMeasures.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <vector>

namespace {

TEST(BalanceBotTest, AShortSessionReachesTheFirstMilestonesInOrder)
{
    BotOptions options;
    options.days = 0.4; // about an hour and a half of active play
    options.seed = 3;
    const auto milestones = BalanceBot(options).Run();
    ASSERT_GE(milestones.size(), 2u);
    EXPECT_EQ(milestones.front().what, "owns the Lumberyard");
    for (std::size_t i = 1; i < milestones.size(); ++i) {
        EXPECT_LE(milestones[i - 1].playSeconds, milestones[i].playSeconds);
    }
    std::ostringstream table;
    BalanceBot::PrintTable(milestones, table);
    EXPECT_NE(table.str().find("| owns the Lumberyard | 0:00 | day 1, 0:00 |"), std::string::npos)
        << table.str();
}

// A seed plays one game: a second run, on a heap left in another shape, reaches every
// milestone at the same second.
TEST(BalanceBotTest, ASeedPlaysTheSameGameWhereverTheHeapPutsThings)
{
    BotOptions options;
    options.days = 0.4;
    options.seed = 1;
    const auto first = BalanceBot(options).Run();
    std::vector<std::unique_ptr<char[]>> clutter;
    for (std::size_t size = 16; size < 4096; size += 24) {
        clutter.push_back(std::make_unique<char[]>(size));
    }
    const auto second = BalanceBot(options).Run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].what, second[i].what);
        EXPECT_EQ(first[i].playSeconds, second[i].playSeconds) << first[i].what;
        EXPECT_EQ(first[i].clockSeconds, second[i].clockSeconds) << first[i].what;
    }
}

} // namespace

namespace {

// Only the player who takes every offer watches videos, the double-up ones too.
TEST(BalanceBotTest, OnlyThePlayerWhoTakesEveryOfferWatchesVideos)
{
    for (const bool videos : {false, true}) {
        BotOptions options;
        options.days = 0.05; // twelve minutes: the first offer comes after two
        options.seed = 2;
        options.watchVideos = videos;
        BalanceBot bot(options);
        bot.Run();
        if (videos) {
            EXPECT_GE(bot.Measures().videos, 2u);
        } else {
            EXPECT_EQ(bot.Measures().videos, 0u);
        }
        // What the first hour brought is counted once: the lumberyard at least.
        EXPECT_GE(bot.Measures().newPerHour.front(), 1);
    }
}

// Runs in any order make one table per kind of player, seeds in order, with the median and the
// spread of what was reached and a count of what was not.
TEST(BalanceBotTest, TheTablesShowEverySeedWithMedianAndSpread)
{
    std::istringstream lines("noise before the runs\n"
                             "bot seed=2 videos=0 farm_min=12.000 won_day=-\n"
                             "bot seed=1 videos=0 farm_min=8.000 won_day=30.000\n"
                             "bot seed=3 videos=0 farm_min=10.000 won_day=40.000\n"
                             "bot seed=1 videos=1 farm_min=9.000 won_day=25.000\n");
    std::ostringstream out;
    PrintBotTables(lines, out);
    const std::string text = out.str();
    const auto never = text.find("Never watches a video");
    const auto every = text.find("Takes every video offered");
    ASSERT_NE(never, std::string::npos) << text;
    ASSERT_NE(every, std::string::npos) << text;
    EXPECT_LT(never, every);
    const std::string first = text.substr(never, every - never);
    EXPECT_LT(first.find("| 1 | 8 |"), first.find("| 2 | 12 |")) << first;
    EXPECT_LT(first.find("| 2 | 12 |"), first.find("| 3 | 10 |")) << first;
    EXPECT_NE(first.find("| median | 10 |"), std::string::npos) << first;
    EXPECT_NE(first.find("| spread | 8–12 |"), std::string::npos) << first;
    // The median of the won day leaves out the seed that never won, and says so.
    EXPECT_NE(first.find("35.0 |"), std::string::npos) << first;
    EXPECT_NE(first.find("30.0–40.0 (1 not reached)"), std::string::npos) << first;
    EXPECT_NE(text.substr(every).find("| 1 | 9 |"), std::string::npos) << text;
}

} // namespace
