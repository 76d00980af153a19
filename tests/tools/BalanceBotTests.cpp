#include "BalanceBot.h"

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
