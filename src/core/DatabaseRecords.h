#pragma once
// The catalogue's static records: one per production location, per product, per location price
// table and per homestead level. Content data; the game reads them and never changes them.
#include "core/Identifiers.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct DepartmentData {
    DatabaseIdentifiers::LocationTypes m_DepartmentType = DatabaseIdentifiers::LocationTypes::None;
    // Buildings the price table does not count; the one given with a bought location is one.
    std::int32_t m_DefaultBuildingCount = 1;
    std::int32_t m_DepartmentPrice = 0;
    bool m_RequiresRecipes = false;
};

struct ProductData {
    DatabaseIdentifiers::Products m_Product = DatabaseIdentifiers::Products::None;
    // Base sale value; the sale price before modifiers is ten times this.
    std::int32_t m_ProductSalePrice = 0;
    DatabaseIdentifiers::LocationTypes m_Department = DatabaseIdentifiers::LocationTypes::None;
    std::int32_t m_RecipePrice = 0;
    std::int32_t m_ProductionTime = 10;
    std::string m_IconName;
    // Parallel lists: units of each ingredient per cycle.
    std::vector<std::int32_t> m_IngredientCount;
    std::vector<DatabaseIdentifiers::Products> m_Ingredients;
};

struct DepartmentPriceTable {
    DatabaseIdentifiers::LocationTypes m_Location = DatabaseIdentifiers::LocationTypes::None;
    std::vector<std::int32_t> m_BuildingPrices;
    std::vector<std::int32_t> m_AutomationPrices;
    std::int32_t m_BuildingPrices_LastDelta = 0;
    std::int32_t m_AutomationPrices_LastDelta = 0;

    // Once, when the table becomes active: the step used past the end of each list.
    void ComputeLastDeltas();
    std::int32_t GetBuildingPrice(std::int32_t index) const;
    std::int32_t GetAutomationPrice(std::int32_t index) const;
    // i < 0: 0; within the list: the entry; past it: last + lastDelta x (i - length + 1).
    static std::int32_t Lookup(const std::vector<std::int32_t>& prices, std::int32_t lastDelta,
                               std::int32_t index);
};

struct HomesteadLevels {
    std::int32_t m_Level = -1;
    std::array<std::int32_t, 3> m_ProductCount{0, 0, 0};
    // None means money, amount x 10.
    std::array<DatabaseIdentifiers::Products, 3> m_Products{DatabaseIdentifiers::Products::None,
                                                            DatabaseIdentifiers::Products::None,
                                                            DatabaseIdentifiers::Products::None};
    static constexpr std::array<std::uint32_t, 14> gemPriceTable{
        50, 75, 100, 150, 200, 250, 350, 450, 550, 650, 750, 1000, 1250, 1500};

    std::uint32_t GetGemPrice() const;
};
