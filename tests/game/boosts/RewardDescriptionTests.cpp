/*
 * Checks the texts and icons that present a reward to the player. A description is made by
 * choosing a localization key from the reward type, the location, the product and whether a quick
 * boost describes itself, then filling the placeholders in the text found. The tests load a small
 * table of their own, so the expected strings don't depend on the game's shipped wording. Icons
 * follow from the reward type, except for boosts tied to a product.
 */
#include "FakeBoostGame.h"
#include "engine/NumberFormat.h"

#include <gtest/gtest.h>

using namespace boosts_test;

namespace {

// XX stands for the amount, SS for the location and PP for the product. Most texts are wrapped in
// brackets; the first one uses quotes, which CSV writes doubled inside a quoted field, so three in
// a row open the field and leave one in the text. The table has no entry for a product name, which
// is why the expected texts show Product_Logs.
constexpr const char* kTable = "KEY,English\n"
                               "XX_faster_SS_Production,\"\"\"XX% faster in SS\"\"\"\n"
                               "XX_higher_SalePrices,[+XX% everywhere]\n"
                               "XX_higher_SS_SalesPrice,[+XX% in SS]\n"
                               "XX_PP_Production,[+XX PP at SS]\n"
                               "Double_PrivateInvestor_Boost,[Bag: XX]\n"
                               "Quest_BagOfGold_Reward_XX,[Bag: XX]\n"
                               "XX_Cheaper_Buildings,[XX% cheaper]\n"
                               "XX_Cheaper_Buildings_Access,[XX percent cheaper]\n"
                               "XX_Cheaper_PP_Unlock,[XX% off PP]\n"
                               "XX_Cheaper_Recipes,[XX% off recipes]\n"
                               "Quest_RefreshAllButton_SS,[Refresh all in SS]\n"
                               "Extra_QuickBoost_Slot,[Slot]\n"
                               "Thousand_Short,K\n";

struct DescriptionCase {
    const char* name;
    Reward reward;
    std::int32_t value;
    Location location;
    Product product;
    bool describesItself; // a quick boost describing its own reward
    const char* expected;
};

class RewardDescription : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(RewardDescription, PicksTheKeyAndFillsThePlaceholders)
{
    const DescriptionCase& c = GetParam();
    // Fixes the number format, so the expected strings don't depend on the culture set on the
    // machine or by an earlier test.
    engine::NumberFormat::SetCulture("en_US");
    FakeBoostGame game;
    ASSERT_TRUE(Localization::LoadTableText(kTable, "test.csv", true));
    const QuickBoost boost = MakeBoost("Boost", c.reward, c.value, c.location, c.product);
    // The pointer matters only as a choice of wording and amount: the boost itself for a quick
    // boost's own reward, null for the general case.
    EXPECT_EQ(boost.GetRewardDescription(c.describesItself ? &boost : nullptr), c.expected);
}

// The bag amounts are computed, not copied from the value: 100 reads as 400 for a quest and 0
// reads as 200 for a boost. Both bag keys carry the same text in the table, so only the amount
// tells these two cases apart. A reward type with no key falls back to its type name, as
// ProductionInput and None do, so the result is never blank.
INSTANTIATE_TEST_SUITE_P(
    Rewards, RewardDescription,
    ::testing::Values(
        // Negative values read without their sign; the enclosing characters are dropped.
        DescriptionCase{"FasterFarm", Reward::ProductionSpeed, -20, Location::Farm, Product::None,
                        false, "20% faster in Farm"},
        DescriptionCase{"SalesEverywhere", Reward::SalesPrice, 10, Location::None, Product::None,
                        false, "+10% everywhere"},
        DescriptionCase{"SalesMine", Reward::SalesPrice, 10, Location::Mine, Product::None, false,
                        "+10% in Mine"},
        // Without a location the product's location fills SS.
        DescriptionCase{"OutputLogs", Reward::ProductionOutput, 2, Location::None, Product::Logs,
                        false, "+2 Product_Logs at Lumberyard"},
        DescriptionCase{"QuestBag", Reward::InstantMoney, 100, Location::None, Product::None, false,
                        "Bag: 400"},
        DescriptionCase{"BoostBag", Reward::InstantMoney, 0, Location::None, Product::None, true,
                        "Bag: 200"},
        DescriptionCase{"BuildingsEverywhere", Reward::BuildingCosts, -25, Location::None,
                        Product::None, false, "25% cheaper"},
        DescriptionCase{"RecipeOfProduct", Reward::RecipeCost, 30, Location::None, Product::Logs,
                        false, "30% off Product_Logs"},
        DescriptionCase{"AllRecipes", Reward::RecipeCost, 30, Location::None, Product::None, false,
                        "30% off recipes"},
        DescriptionCase{"RefreshAll", Reward::RefreshAll, 0, Location::Workshop, Product::None,
                        false, "Refresh all in Workshop"},
        DescriptionCase{"Slot", Reward::QuickBoostSlots, 1, Location::None, Product::None, false,
                        "Slot"},
        DescriptionCase{"NoKeyInput", Reward::ProductionInput, 5, Location::None, Product::None,
                        false, "ProductionInput"},
        DescriptionCase{"NoKeyNone", Reward::None, 0, Location::None, Product::None, false,
                        "None"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(RewardDescriptionReader, ScreenReaderWordingForGlobalBuildingCosts)
{
    engine::NumberFormat::SetCulture("en_US");
    FakeBoostGame game;
    ASSERT_TRUE(Localization::LoadTableText(kTable, "test.csv", true));
    // The first hook reports that a screen reader is active, which switches to the key ending in
    // _Access. The value and reward are those of the BuildingsEverywhere case, so only the wording
    // differs: "25 percent cheaper" in place of "25% cheaper".
    GameplayFormatters::SetScreenReaderHooks([] { return true; }, {});
    const QuickBoost boost = MakeBoost("Boost", Reward::BuildingCosts, -25);
    EXPECT_EQ(boost.GetRewardDescription(nullptr), "25 percent cheaper");
}

TEST(QuickBoostIcon, ByRewardType)
{
    FakeBoostGame game;
    // These boosts are made without a product, so the reward type alone decides the icon.
    // TreasureChestValue has none and must give an empty name, not a fallback picture.
    const std::pair<Reward, const char*> cases[] = {
        {Reward::QuickBoostDuration, "icon_stopwatch"},
        {Reward::ProductionSpeed, "icon_stopwatch"},
        {Reward::AutomationDuration, "icon_cog"},
        {Reward::AutomationCosts, "icon_cog"},
        {Reward::BuildingCosts, "icon_house"},
        {Reward::StoragePrices, "storage"},
        {Reward::RecipeCost, "gold"},
        {Reward::InstantMoney, "gold"},
        {Reward::SalesPrice, "gold"},
        {Reward::TreasureChestValue, ""},
    };
    for (const auto& [reward, icon] : cases) {
        // Streams the type name because the cases share one loop, and the line number alone
        // wouldn't tell which reward failed.
        EXPECT_EQ(MakeBoost("B", reward, 1).GetBoostIcon(), icon)
            << BoostBase::RewardTypeName(reward);
    }
    // Product boosts show the product's sprite (the fake catalogue has none).
    EXPECT_EQ(
        MakeBoost("B", Reward::ProductionOutput, 1, Location::None, Product::Logs).GetBoostIcon(),
        "ReplaceMe");
}

} // namespace
