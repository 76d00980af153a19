// The sums the upgrades screen shows: a new game's general values, what a running boost, a claim
// or the princess's stamps change, with and without the green marks; and the slot button's
// spoken time.
#include "ui/screens/castle/UpgradeValues.h"

#include "boosts/QuickBoostSlot.h"
#include "core/Database.h"
#include "host/GameHost.h"
#include "quests/Quest.h"
#include "ui/menus/GameUi.h"
#include "ui/screens/castle/BoostButton.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using LocationTypes = DatabaseIdentifiers::LocationTypes;
using upgrade_values::Group;

// Builds the upgrade groups from a new host's game and catalogue and compares their texts with
// literal strings. Each test changes the game first and calls Groups() afterwards, since the list
// it returns does not follow later changes. googletest makes a new fixture for each test, so a
// boost or purchase ends with its own test. The speech test stands apart and needs only the texts
// loaded.
const Group* Find(const std::vector<Group>& groups, LocationTypes location)
{
    // The pointer returned leads into the caller's vector, so that vector must be a named variable
    // that outlives it.
    for (const Group& group : groups) {
        if (group.m_Location == location) {
            return &group;
        }
    }
    return nullptr;
}

std::vector<std::string> Values(const Group& group)
{
    std::vector<std::string> values;
    for (const auto& entry : group.m_Entries) {
        values.push_back(entry.m_Text);
    }
    return values;
}

class UpgradeValues : public ::testing::Test {
protected:
    std::vector<Group> Groups(bool markers = false)
    {
        return upgrade_values::BuildGroups(host.Game(), host.Catalogue(), markers);
    }
    GameHost host{ui_test::HostOptions()};
};

TEST_F(UpgradeValues, ANewGameShowsTheBaseValuesAndOnlyTheGeneralGroup)
{
    const auto groups = Groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].m_Location, LocationTypes::None);
    // Entries are told apart by position: 3 is the slot count, 4 the boost time, 6 the sale price.
    // An entry added in the middle shifts the indices used below.
    const std::vector<std::string> expected{
        std::to_string(host.Game().GetStorage()), "+0.00%", "10 min", "4",    "15 min (+50%)",
        Gameplay::FormatMoneyString(200, false),  "100%",   "100%",   "100%", "100%"};
    EXPECT_EQ(Values(groups[0]), expected);
    EXPECT_EQ(groups[0].m_Entries[3].m_Name, "Boost slots: ");

    // The marks are for the eyes only: the slot count and the boost time are always better.
    const auto marked = Groups(true);
    EXPECT_EQ(marked[0].m_Entries[3].m_Text, "[00FF00]4[-]");
    EXPECT_EQ(marked[0].m_Entries[4].m_Text, "[00FF00]15 min (+50%)[-]");
    // A value still at its base of 100% gets no mark, even with markers on.
    EXPECT_EQ(marked[0].m_Entries[6].m_Text, "100%");
}

TEST_F(UpgradeValues, BoostsClaimsAndOwnedLocationsEachShowWhereTheyAct)
{
    Gameplay& game = host.Game();
    struct Case {
        const char* what;
        std::function<void()> make;
        LocationTypes location;
        std::size_t entry;
        std::string value;
    };
    // The cases act on one game in this order and nothing is undone between them, so the two
    // boosts take different slots. Half the production time shows as twice the speed: 1 / 0.5 =
    // 200%.
    const std::vector<Case> cases{
        {"a bought farm shows plain values",
         [&] {
             game.m_Money = 1'000'000;
             game.BuyLocation(LocationTypes::Farm, true);
         },
         LocationTypes::Farm, 0, "100%"},
        {"a running lumberyard rush halves its production time",
         [&] { game.m_BoostsAndUpgrades.GetBoostSlot(0)->ActivateBoost("Boost_LumberjackRush"); },
         LocationTypes::Lumberyard, 0, "200%"},
        {"a market day raises every sale price",
         [&] { game.m_BoostsAndUpgrades.GetBoostSlot(1)->ActivateBoost("Boost_MarketDay"); },
         LocationTypes::None, 6, "125%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const auto groups = Groups();
        const Group* group = Find(groups, c.location);
        ASSERT_NE(group, nullptr);
        ASSERT_LT(c.entry, group->m_Entries.size());
        EXPECT_EQ(group->m_Entries[c.entry].m_Text, c.value);
    }
}

TEST_F(UpgradeValues, AClaimedQuestForALocationShowsItsGroupUnowned)
{
    Quest* quest = host.Catalogue().GetQuestByID("Sell_Logs00");
    ASSERT_NE(quest, nullptr);
    quest->m_QuestState = Quest::QuestState::Grandfathered;
    // The line above only writes a field, so the modifiers are recalculated here before the groups
    // are built.
    host.Game().m_BoostsAndUpgrades.CalculateAllModifiers(false);
    const auto groups = Groups();
    const Group* lumberyard = Find(groups, LocationTypes::Lumberyard);
    ASSERT_NE(lumberyard, nullptr);
    EXPECT_FALSE(host.Game().OwnsLocation(LocationTypes::Lumberyard));
    // The claim lifts one entry from 100% to 105% and leaves its neighbour alone.
    EXPECT_EQ(lumberyard->m_Entries[1].m_Text, "105%");
    EXPECT_EQ(lumberyard->m_Entries[2].m_Text, "100%");
}

// Minutes are cut down and the rest is rounded: 899.6 gives 14 minutes and 59.6 seconds, spoken as
// 60. Exactly 60 is not more than a minute, so it stays 0 minutes and 60 seconds.
TEST(BoostButtonSpeech, WholeMinutesOnlyWhileMoreThanAMinuteIsLeft)
{
    ui_test::GameUi ui; // loads the texts
    const std::pair<float, const char*> cases[] = {
        {61.0f, "Boost running, 1 minute and 1 second left, Market Day"},
        {60.0f, "Boost running, 0 minutes and 60 seconds left, Market Day"},
        {899.6f, "Boost running, 14 minutes and 60 seconds left, Market Day"},
        {0.4f, "Boost running, 0 minutes and 0 seconds left, Market Day"},
    };
    for (const auto& [remaining, spoken] : cases) {
        EXPECT_EQ(BoostButton::DurationSpeech(remaining, "Boost_MarketDay"), spoken) << remaining;
    }
}

} // namespace
