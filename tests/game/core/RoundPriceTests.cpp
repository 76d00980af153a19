/*
 * Pins price arithmetic and identifier lookups with fixed pairs of input and result. Two tables
 * drive parameterised tests, one for rounding a price to a step and one for reading a price list
 * past its end; two plain tests cover gem prices by level and the conversion between enum values
 * and names. The tests share no state, so they can run in any order.
 */
#include "core/Database.h"

#include <gtest/gtest.h>

namespace {

struct RoundCase {
    std::int32_t price;
    bool roundDown;
    std::int32_t expected;
};

class RoundPriceTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundPriceTest, StepsBySize)
{
    const RoundCase c = GetParam();
    EXPECT_EQ(Database::RoundPrice(c.price, c.roundDown), c.expected)
        << c.price << (c.roundDown ? " down" : " up");
}

// The step grows with the price: 5 at 123, 50 at 500, 1000 at 10000, 10000 at 123456. Rounding up
// moves an exact multiple on to the next one (100 gives 105), while rounding down leaves it alone
// (500 stays 500). 49 and -7 come back unchanged, and the largest 32-bit value is returned as it
// is instead of overflowing.
INSTANTIATE_TEST_SUITE_P(
    Table, RoundPriceTest,
    ::testing::Values(RoundCase{49, false, 49}, RoundCase{-7, false, -7}, RoundCase{50, false, 55},
                      RoundCase{100, false, 105}, RoundCase{123, false, 125},
                      RoundCase{123, true, 120}, RoundCase{499, true, 495},
                      RoundCase{500, true, 500}, RoundCase{500, false, 550},
                      RoundCase{4999, true, 4950}, RoundCase{5000, true, 5000},
                      RoundCase{9999, false, 10000}, RoundCase{10000, false, 11000},
                      RoundCase{99999, true, 99000}, RoundCase{123456, true, 120000},
                      RoundCase{2147483647, false, 2147483647}));

struct LookupCase {
    std::vector<std::int32_t> prices;
    std::int32_t index;
    std::int32_t expected;
};

class PriceTableLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(PriceTableLookupTest, ExtendsByTheLastStep)
{
    DepartmentPriceTable table;
    table.m_BuildingPrices = GetParam().prices;
    table.m_AutomationPrices = GetParam().prices;
    // Has to follow the filling of both lists, because the last step is taken from them: index 4
    // of {100, 200, 350} costs 350 + 2 * 150 = 650. The same sum for index 2000000000 no longer
    // fits 32 bits and is capped at the largest value.
    table.ComputeLastDeltas();
    EXPECT_EQ(table.GetBuildingPrice(GetParam().index), GetParam().expected);
    EXPECT_EQ(table.GetAutomationPrice(GetParam().index), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PriceTableLookupTest,
    ::testing::Values(LookupCase{{100, 200, 350}, -1, 0}, LookupCase{{100, 200, 350}, 0, 100},
                      LookupCase{{100, 200, 350}, 2, 350}, LookupCase{{100, 200, 350}, 4, 650},
                      // Two entries: no last step, every index past the end costs the last one.
                      LookupCase{{100, 200}, 5, 200}, LookupCase{{}, 3, 0},
                      LookupCase{{100, 200, 350}, 2000000000, 2147483647}));

TEST(HomesteadLevelsTest, GemPriceClampsTheLevel)
{
    HomesteadLevels level;
    // Levels 0 and 40 take the prices of levels 1 and 14. Only the first element spells out
    // std::pair, which fixes the element type for the rest of the list.
    for (const auto& [number, gems] :
         {std::pair{0, 50u}, {1, 50u}, {2, 75u}, {14, 1500u}, {40, 1500u}}) {
        level.m_Level = number;
        EXPECT_EQ(level.GetGemPrice(), gems) << number;
    }
}

TEST(IdentifiersTest, NamesRoundTripAndCountsSizeTheLists)
{
    for (std::int32_t v = 0; v < Database::sProductCount; ++v) {
        const auto product = static_cast<Database::Products>(v);
        EXPECT_EQ(Database::ProductFromName(Database::ProductTypeName(product)), product);
    }
    // Runs up to and including 13, so 14 location values are checked although sLocationCount is
    // 13.
    for (std::int32_t v = 0; v <= 13; ++v) {
        const auto location = static_cast<Database::LocationTypes>(v);
        EXPECT_EQ(Database::LocationTypeFromName(Database::LocationTypeName(location)), location);
    }
    EXPECT_EQ(Database::ProductTypeName(Database::Products::Belt), "Belt");
    EXPECT_EQ(Database::LocationTypeName(Database::LocationTypes::Merchant), "Merchant");
    // Products run from 0 to 32, so 33 is the first value without a name.
    EXPECT_EQ(Database::ProductTypeName(static_cast<Database::Products>(33)), "");
    EXPECT_FALSE(Database::ProductFromName("logs").has_value());
    EXPECT_EQ(Database::sProductCount, 33);
    EXPECT_EQ(Database::sLocationCount, 13);
}

} // namespace
