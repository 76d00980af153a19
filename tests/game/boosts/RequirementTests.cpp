/*
 * Checks when a locked boost or a quest offer becomes available, by changing facts in the fake
 * game and asking again. The requirement calls take no game argument, yet they follow those facts,
 * so a FakeBoostGame has to exist before any of them is made. Answers are worked out afresh on
 * each call and can change in both directions, as the quest test shows.
 */
#include "FakeBoostGame.h"

#include <gtest/gtest.h>

using namespace boosts_test;

namespace {

TEST(BoostRequirements, LockedBoostOpensExactlyAtTheThirdStart)
{
    FakeBoostGame game;
    QuickBoost locked = MakeBoost("Locked", Reward::SalesPrice, 10);
    locked.m_Locked = true;
    locked.m_Requirement = Requirement::MinQuickBoostsUsed;
    locked.m_RequiredValue = 3;
    // The reference is kept across the next AddBoost, so the fake must store its boosts where
    // adding another doesn't move them.
    const QuickBoost& boost = game.AddBoost(locked);
    game.AddBoost(MakeBoost("Free", Reward::SalesPrice, 10));

    // Checks before each start, so the boost is seen locked at counts 0, 1 and 2, and open once
    // the third start makes it 3. Each start uses a new slot because a busy one refuses.
    for (int started = 0; started < 3; ++started) {
        EXPECT_FALSE(boost.IsUnlocked()) << started;
        game.m_Boosts.GetBoostSlot(started)->ActivateBoost("Free");
    }
    EXPECT_TRUE(boost.IsUnlocked());
    EXPECT_TRUE(boost.AreRequirementsMet(false));
}

TEST(BoostRequirements, UnlockedBoostIgnoresItsRequirement)
{
    FakeBoostGame game;
    QuickBoost boost = MakeBoost("Open", Reward::SalesPrice, 10);
    boost.m_Requirement = Requirement::HaveDepartment;
    boost.m_RequiredDepartment = Location::Mine;
    // The mine isn't owned yet, but a boost that isn't locked never gets as far as its
    // requirement. Setting m_Locked makes the same requirement count.
    EXPECT_TRUE(boost.IsUnlocked());
    boost.m_Locked = true;
    EXPECT_FALSE(boost.IsUnlocked());
    game.m_Owned.insert(Location::Mine);
    EXPECT_TRUE(boost.IsUnlocked());
}

TEST(BoostRequirements, FinishedQuestUnlocksABoostButNotAQuestOffer)
{
    FakeBoostGame game;
    Quest required;
    required.m_QuestState = Quest::QuestState::Done;

    QuickBoost boost = MakeBoost("AfterQuest", Reward::SalesPrice, 10);
    boost.m_Locked = true;
    boost.m_Requirement = Requirement::QuestCompleted;
    // Only a pointer is kept, so the required quest must outlive the boost and the offer. It also
    // lets the state changes below reach both of them.
    boost.m_RequiredQuest = &required;

    Quest offered;
    offered.m_Requirement = Requirement::QuestCompleted;
    offered.m_RequiredQuest = &required;

    EXPECT_TRUE(boost.IsUnlocked());
    EXPECT_TRUE(boost.AreRequirementsMet(false)); // the flag is ignored for boosts
    EXPECT_FALSE(offered.AreRequirementsMet(false));
    EXPECT_TRUE(offered.AreRequirementsMet(true));

    // A grandfathered quest satisfies the offer even with the flag false, whereas a quest that is
    // Done needs the flag to be true. In the Default state neither the flag nor the boost's more
    // lenient rule helps.
    required.m_QuestState = Quest::QuestState::Grandfathered;
    EXPECT_TRUE(offered.AreRequirementsMet(false));
    required.m_QuestState = Quest::QuestState::Default;
    EXPECT_FALSE(offered.AreRequirementsMet(true));
    EXPECT_FALSE(boost.IsUnlocked());
}

struct RequirementCase {
    const char* name;
    Requirement requirement;
    std::int32_t value;
    bool metBefore; // on a fresh game
    bool metAfter;  // after the fact below is reached
};

class RequirementEvaluator : public ::testing::TestWithParam<RequirementCase> {};

TEST_P(RequirementEvaluator, FollowsTheGameFacts)
{
    const RequirementCase& c = GetParam();
    FakeBoostGame game;
    // Fills in a department, a product and a number together, since each requirement type reads
    // only the part it needs. The object is built once and evaluated twice, so a changed answer
    // can only come from the game.
    const BoostBase::SRequirement requirement(c.requirement, Location::Farm, Product::Timber,
                                              nullptr, c.value);
    EXPECT_EQ(EvaluateRequirement(requirement, false), c.metBefore);

    game.m_Owned.insert(Location::Farm);
    game.m_Recipes.insert(Product::Timber);
    game.m_BuildingsAutomated = 2;
    game.m_QuickBoostsUsed = 2;
    game.m_ChestsOpened = 2;
    EXPECT_EQ(EvaluateRequirement(requirement, false), c.metAfter);
}

// Thresholds mean "at least": a count of 2 meets 2 but not 3, and a threshold of 0 is met on a
// fresh game. A quest requirement with no quest set counts as met, so it never blocks anything.
INSTANTIATE_TEST_SUITE_P(
    Types, RequirementEvaluator,
    ::testing::Values(
        RequirementCase{"HaveDepartment", Requirement::HaveDepartment, 0, false, true},
        RequirementCase{"HaveRecipe", Requirement::HaveRecipe, 0, false, true},
        RequirementCase{"AutomationAtThreshold", Requirement::MinAutomationCount, 2, false, true},
        RequirementCase{"AutomationAbove", Requirement::MinAutomationCount, 3, false, false},
        RequirementCase{"BoostsUsed", Requirement::MinQuickBoostsUsed, 2, false, true},
        RequirementCase{"ChestsFound", Requirement::MinTreasureChestsFound, 2, false, true},
        RequirementCase{"ZeroThreshold", Requirement::MinTreasureChestsFound, 0, true, true},
        // Counters that are not tested are met from the start, whatever the threshold.
        RequirementCase{"MinSold", Requirement::MinSold, 1000000, true, true},
        RequirementCase{"MinMoneyInBank", Requirement::MinMoneyInBank, 5, true, true},
        RequirementCase{"QuestWithoutQuest", Requirement::QuestCompleted, 0, true, true},
        RequirementCase{"None", Requirement::None, 0, true, true}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
