#include "BalanceBot.h"

#include <gtest/gtest.h>
#include <sstream>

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

} // namespace
