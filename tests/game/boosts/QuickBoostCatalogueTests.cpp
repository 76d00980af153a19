/*
 * Loads the quick boost catalogue from JSON in three ways: the shipped file as a whole, a
 * two-entry text checked field by field, and a table of broken texts that must be refused. A load
 * gives a result that tests as true or false and writes the reason for a refusal into the error
 * string passed in. The shipped file test also needs the global Localization table, so it resets
 * that table before filling it and again at the end, which keeps its entries from reaching later
 * tests.
 */
#include "boosts/QuickBoostCatalogue.h"
#include "core/Localization.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Reward = BoostBase::RewardType;

TEST(QuickBoostCatalogue, ShippedFileLoadsWithLockedAndFreeBoostsAndNames)
{
    std::string error;
    const auto catalogue =
        QuickBoostCatalogue::LoadFromFile(QuickBoostCatalogue::DefaultFile(), error);
    // Has to be an ASSERT: the next line dereferences the result, which a failed load leaves
    // empty. The error text is streamed so that a failure says why the file was refused.
    ASSERT_TRUE(catalogue) << error;
    const auto& boosts = catalogue->All();
    EXPECT_GE(boosts.size(), 12u);
    const auto locked =
        std::count_if(boosts.begin(), boosts.end(), [](const QuickBoost& b) { return b.m_Locked; });
    EXPECT_GT(locked, 0);
    // count_if returns a signed number, hence the cast before comparing it with the unsigned size.
    // Strictly less leaves room for at least one free boost: with 12 entries, 11 locked ones pass
    // and 12 fail.
    EXPECT_LT(static_cast<std::size_t>(locked), boosts.size());
    EXPECT_TRUE(std::any_of(boosts.begin(), boosts.end(), [](const QuickBoost& b) {
        return b.m_RewardType == Reward::InstantMoney && !b.m_Locked;
    }));

    Localization::Reset();
    ASSERT_TRUE(Localization::LoadTable(LocalizationLoader::DefaultFolder() / "Game.csv", true));
    for (const QuickBoost& boost : boosts) {
        EXPECT_TRUE(Localization::Find(boost.m_ID, "English")) << boost.m_ID;
        EXPECT_TRUE(Localization::Find(boost.m_ID, "German")) << boost.m_ID;
        // Passing the boost itself asks for the wording of a quick boost describing its own
        // reward; a null argument gives the general wording.
        const std::string description = boost.GetRewardDescription(&boost);
        EXPECT_FALSE(description.empty()) << boost.m_ID;
        EXPECT_EQ(description.find('"'), std::string::npos) << boost.m_ID;
        // Compares addresses, not contents: the lookup must hand out the entry stored in the
        // catalogue, because callers hold and compare such pointers.
        EXPECT_EQ(catalogue->GetQuickBoostByID(boost.m_ID), &boost);
    }
    Localization::Reset();
}

TEST(QuickBoostCatalogue, ReadsEveryField)
{
    std::string error;
    // The two entries share the optional fields between them: A has a location and a department
    // requirement, B has a product and a counted requirement. A also shows that a negative value
    // is kept with its sign.
    const auto catalogue = QuickBoostCatalogue::LoadFromText(R"({"quickBoosts": [
        {"id": "A", "reward": "ProductionSpeed", "value": -50, "location": "Farm",
         "locked": true, "requirement": {"type": "HaveDepartment", "location": "Farm"}},
        {"id": "B", "reward": "ProductionOutput", "value": 1, "product": "Logs",
         "locked": true, "requirement": {"type": "MinQuickBoostsUsed", "value": 3}}
    ]})",
                                                             "boosts.json", error);
    ASSERT_TRUE(catalogue) << error;
    const QuickBoost& a = catalogue->All()[0];
    EXPECT_EQ(a.m_RewardType, Reward::ProductionSpeed);
    EXPECT_EQ(a.m_Value, -50);
    EXPECT_EQ(a.m_AffectedDepartment, DatabaseIdentifiers::LocationTypes::Farm);
    EXPECT_TRUE(a.m_Locked);
    EXPECT_EQ(a.m_Requirement, BoostBase::RequirementType::HaveDepartment);
    EXPECT_EQ(a.m_RequiredDepartment, DatabaseIdentifiers::LocationTypes::Farm);
    const QuickBoost& b = catalogue->All()[1];
    EXPECT_EQ(b.m_AffectedProduct, DatabaseIdentifiers::Products::Logs);
    EXPECT_EQ(b.m_RequiredValue, 3);
    // An id the catalogue doesn't hold gives null, so callers must check before using the result.
    EXPECT_EQ(catalogue->GetQuickBoostByID("C"), nullptr);
}

struct BrokenCase {
    const char* name;
    const char* text;
    const char* fragment; // what the error must name
};

class BrokenBoostFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenBoostFile, IsRefusedNamingTheFileAndEntry)
{
    const BrokenCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(QuickBoostCatalogue::LoadFromText(c.text, "boosts.json", error));
    EXPECT_NE(error.find("boosts.json"), std::string::npos) << error;
    // Matches only a part of the message, so the wording around the fragment may change without
    // touching the table.
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
}

// Entry positions in the messages count from zero, and a duplicate is blamed on the later entry:
// the second "X" is reported as quickBoosts[1]. The speed limit excludes its own bound, so -100 is
// refused while -50 loads in ReadsEveryField. The case names become part of the test names, where
// gtest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenBoostFile,
    ::testing::Values(
        BrokenCase{"NotJson", "{", "not valid JSON"},
        BrokenCase{"NoList", R"({"boosts": []})", "quickBoosts"},
        BrokenCase{"MissingId", R"({"quickBoosts": [{"reward": "SalesPrice", "value": 5}]})",
                   "quickBoosts[0]"},
        BrokenCase{"UnknownReward",
                   R"({"quickBoosts": [{"id": "X", "reward": "Speedy", "value": 5}]})",
                   "quickBoosts[0] \"X\": unknown reward"},
        BrokenCase{"UnknownLocation",
                   R"({"quickBoosts": [{"id": "X", "reward": "SalesPrice", "value": 5,
                       "location": "Moon"}]})",
                   "unknown location"},
        BrokenCase{"OutputWithoutProduct",
                   R"({"quickBoosts": [{"id": "X", "reward": "ProductionOutput", "value": 1}]})",
                   "needs a \"product\""},
        BrokenCase{"DuplicateId",
                   R"({"quickBoosts": [{"id": "X", "reward": "SalesPrice", "value": 5},
                                       {"id": "X", "reward": "SalesPrice", "value": 6}]})",
                   "quickBoosts[1] \"X\": the id is used twice"},
        BrokenCase{"LockedWithoutRequirement",
                   R"({"quickBoosts": [{"id": "X", "reward": "SalesPrice", "value": 5,
                       "locked": true}]})",
                   "no requirement"},
        BrokenCase{"ValueAsText",
                   R"({"quickBoosts": [{"id": "X", "reward": "SalesPrice", "value": "5"}]})",
                   "whole number"},
        BrokenCase{"SpeedBelowNothing",
                   R"({"quickBoosts": [{"id": "X", "reward": "ProductionSpeed",
                       "value": -100}]})",
                   "above -100"},
        BrokenCase{"QuestOnlyReward",
                   R"({"quickBoosts": [{"id": "X", "reward": "RefreshAll", "value": 1}]})",
                   "cannot be a quick boost"},
        BrokenCase{"UnknownRequirement",
                   R"({"quickBoosts": [{"id": "X", "reward": "SalesPrice", "value": 5,
                       "locked": true, "requirement": {"type": "MinFame"}}]})",
                   "unknown requirement"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
