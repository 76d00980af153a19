/*
 * Checks how BotQuests turns the running quests into decisions: which slots to buy, which products
 * to sell and when to hold on to money. The fixture silences the quests of a new game, owns the
 * Lumberyard and starts with a million; Run then activates the quest under test. The BotQuests
 * object is made before Run is called, so it must see quests that start or finish during its
 * lifetime.
 */
#include "BotQuests.h"
#include "host/GameHost.h"
#include "quests/Quest.h"
#include "simulation/Location.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using L = Database::LocationTypes;
using P = Database::Products;

// A new game whose only running quest is the one a case names.
class BotQuestsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<GameHost>();
        // Quests left running from the start would bring goals of their own, and the checks for
        // nothing to buy or sell would fail.
        for (Quest* quest : host->Catalogue().GetActiveQuests()) {
            quest->DeactivateQuest();
        }
        host->Game().UnlockLocationForPlayer(L::Lumberyard);
        host->Game().m_Money = 1'000'000;
    }

    Quest& Run(const std::string& id)
    {
        Quest* quest = host->Catalogue().GetQuestByID(id);
        EXPECT_NE(quest, nullptr) << id;
        quest->ActivateQuest();
        return *quest;
    }

    int LumberyardSlots() { return host->Game().GetLocation(L::Lumberyard)->GetSlotCount(); }

    std::unique_ptr<GameHost> host;
};

TEST_F(BotQuestsTest, BuysTheSlotsARunningQuestAsksForAndNoMore)
{
    BotQuests quests(*host);
    // BuyFor hands a price to this function and spends the money if the answer is true.
    const auto always = [](std::uint64_t) { return true; };
    EXPECT_FALSE(quests.BuyFor(always)) << "no quest, nothing to buy";
    Run("Quest_Woodpile"); // two lumberyard slots
    ASSERT_EQ(LumberyardSlots(), 1);
    EXPECT_FALSE(quests.BuyFor([](std::uint64_t) { return false; })) << "too dear";
    EXPECT_EQ(LumberyardSlots(), 1);
    EXPECT_TRUE(quests.BuyFor(always));
    EXPECT_EQ(LumberyardSlots(), 2);
    EXPECT_FALSE(quests.BuyFor(always));
    EXPECT_EQ(LumberyardSlots(), 2);
}

// The slots go with the round: a goal whose whole rest is too dear is not started on, however
// cheap its next slot.
TEST_F(BotQuestsTest, StartsOnASlotGoalOnlyWhenAllOfItMayBeSpared)
{
    BotQuests quests(*host);
    Run("Slots_Lumberyard0"); // 25 lumberyard slots, some 400,000 in all
    const auto upTo = [](std::uint64_t limit) {
        return [limit](std::uint64_t price) { return price <= limit; };
    };
    // The limit of 100,000 lies below the roughly 400,000 the whole goal costs, so even the first
    // slot is refused.
    EXPECT_FALSE(quests.BuyFor(upTo(100'000)));
    EXPECT_EQ(LumberyardSlots(), 1);
    EXPECT_TRUE(quests.BuyFor(upTo(1'000'000)));
    // The million covers the whole goal, yet one call still buys a single slot.
    EXPECT_EQ(LumberyardSlots(), 2);
}

TEST_F(BotQuestsTest, AFinishedSellQuestNoLongerCountsSales)
{
    BotQuests quests(*host);
    EXPECT_TRUE(quests.Selling().empty());
    Quest& sale = Run("Quest_FirstSale");
    EXPECT_EQ(quests.Selling(), std::set<P>{P::Logs});
    sale.CompleteQuest();
    EXPECT_TRUE(quests.Selling().empty());
}

TEST_F(BotQuestsTest, SavesOnceAMoneyQuestAsksForAtMostThreeTimesTheMoney)
{
    BotQuests quests(*host);
    Run("Quest_NestEgg"); // 2,000 in the bank
    struct Case {
        std::uint64_t money;
        bool saving;
    };
    // Three times 600 is 1,800, short of the 2,000 asked for, while three times 667 is 2,001. With
    // 5,000 the goal is already covered, and the bot still saves as long as the quest runs.
    for (const Case c : {Case{600, false}, Case{667, true}, Case{5000, true}}) {
        host->Game().m_Money = c.money;
        EXPECT_EQ(quests.SavingUp(), c.saving) << c.money;
    }
}

} // namespace
