#pragma once
// What the catalogue's price and time formulas ask of the modifiers. The boosts answer; the
// catalogue sits below them, so the kinds of reward it asks by are defined here.
#include "core/Identifiers.h"

#include <cstdint>

class CatalogueModifiers {
public:
    using LocationTypes = DatabaseIdentifiers::LocationTypes;
    using Products = DatabaseIdentifiers::Products;

    enum class RewardType : std::int32_t {
        None = 0,
        ProductionOutput = 1,
        ProductionInput = 2,
        QuickBoostSlots = 3,
        QuickBoostDuration = 4,
        InstantMoney = 5,
        AutomationDuration = 6,
        ProductionSpeed = 10,
        SalesPrice = 11,
        BuildingCosts = 12,
        StoragePrices = 13,
        AutomationCosts = 14,
        RecipeCost = 15,
        TreasureChestValue = 16,
        RefreshAll = 20,
    };
    // Reward-type indices 0..20 reserved by the modifier tables.
    static constexpr int sRewardTypeCounts = 21;

    CatalogueModifiers() = default;
    virtual ~CatalogueModifiers() = default;
    CatalogueModifiers(const CatalogueModifiers&) = default;
    CatalogueModifiers& operator=(const CatalogueModifiers&) = default;
    CatalogueModifiers(CatalogueModifiers&&) = default;
    CatalogueModifiers& operator=(CatalogueModifiers&&) = default;

    // The factor of a percentage modifier (1 when none applies) and the sum of a flat one.
    virtual float GetPercentageModifier(RewardType rewardType, LocationTypes department,
                                        bool debugOutput) const = 0;
    virtual std::int32_t GetFlatModifier(RewardType rewardType, Products product) const = 0;
    // The two that every production cycle asks.
    virtual float GetProductionSpeedModifier(LocationTypes location) const = 0;
    virtual std::int32_t GetProductionOutputModifier(Products product) const = 0;
};
