#pragma once
// Answers every modifier query of the game from the claimed quests (precalculated) and the quick
// boosts running in the slots (examined at every query); owns the slots.
#include "boosts/BoostBase.h"
#include "boosts/QuickBoostSlot.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class BoostManagement final : public CatalogueModifiers {
public:
    using LocationTypes = DatabaseIdentifiers::LocationTypes;
    using Products = DatabaseIdentifiers::Products;

    static constexpr int kQuickBoostSlotCount = 4;

    struct SModifier {
        std::vector<std::int32_t> m_FlatModifier;
        std::vector<float> m_PercentModifier;

        SModifier();
        void AddFlatModifier(Products product, std::int32_t value);
        void AddPercentageModifier(LocationTypes location, std::int32_t value);
        std::int32_t GetFlatModifier(Products product) const;
        float GetPercentageModifier(LocationTypes location) const;
    };

    struct SPreCalculatedModifiers {
        // Indexed by the reward type's value; an entry exists once a modifier of its type is added.
        // Change the tables through the operations below: they count the changes that the
        // production answers of BoostManagement are kept by.
        std::vector<std::unique_ptr<SModifier>> m_RewardType;
        std::uint64_t m_Changes = 0;

        SPreCalculatedModifiers();
        void ClearAllModifiers();
        void AddModifier(const BoostBase& boost);
        void AddFlatModifier(BoostBase::RewardType rewardType, Products product,
                             std::int32_t value);
        void AddPercentageModifier(BoostBase::RewardType rewardType, LocationTypes location,
                                   std::int32_t value);
        std::int32_t GetFlatModifier(BoostBase::RewardType rewardType, Products product) const;
        float GetPercentageModifier(BoostBase::RewardType rewardType,
                                    LocationTypes department) const;

    private:
        // The type's table, made on first use; null for a type out of range. Counts a change.
        SModifier* TableToChange(BoostBase::RewardType rewardType);
    };

    BoostManagement() = default;
    ~BoostManagement() override = default;
    // Slots point back at their manager, so it stays where it was made.
    BoostManagement(const BoostManagement&) = delete;
    BoostManagement& operator=(const BoostManagement&) = delete;

    void CalculateAllModifiers(bool cancelAllBoosts);
    float GetPercentageModifier(BoostBase::RewardType rewardType, LocationTypes department,
                                bool debugOutput = false) const override;
    std::int32_t GetFlatModifier(BoostBase::RewardType rewardType, Products product) const override;
    // GetPercentageModifier(ProductionSpeed, location) and GetFlatModifier(ProductionOutput,
    // product): every cycle that starts asks them, so the answers are kept until a boost starts,
    // ends or is cancelled or the claimed rewards change.
    float GetProductionSpeedModifier(LocationTypes location) const override;
    std::int32_t GetProductionOutputModifier(Products product) const override;
    // A slot's running boost changed; kept answers are asked afresh.
    void SlotsChanged() { ++m_SlotChanges; }
    std::int32_t GetExtraQuickBoostSlots() const { return m_ExtraQuickBoostSlots; }
    bool HasRefreshAllUnlocked(LocationTypes location) const;
    void AddDailyReward(int day);

    // Values derived from the modifiers, for Database and Gameplay to forward to.
    std::int32_t GetBoostDurationInMin() const;   // 15 + QuickBoostDuration
    float GetAutomationDurationInSecs() const;    // 600 + 60 x AutomationDuration + 0.5
    std::uint32_t GetBagOfGoldBoostValue() const; // 200 x InstantMoney factor, ties to even

    // Slots.
    void CreateQuickBoostSlot(int c);
    QuickBoostSlot* GetBoostSlot(int index);
    const QuickBoostSlot* GetBoostSlot(int index) const;
    int GetBoostSlotCount() const { return static_cast<int>(m_QuickBoostSlots.size()); }
    void UpdateQuickBoosts(float deltaTime);
    bool IsBoostAvailable() const;
    // The full save's slot list, one record per slot in order.
    std::vector<BoostSlotRecord> Save() const;
    // Pads `records` with empty ones up to the slot count, then loads slot i from record i.
    void LoadBoostSlots(std::vector<BoostSlotRecord>& records);

    std::vector<std::unique_ptr<QuickBoostSlot>> m_QuickBoostSlots;
    std::map<LocationTypes, bool> m_RefreshAllUnlocked;
    std::int32_t m_ExtraQuickBoostSlots = 0;
    SPreCalculatedModifiers m_PrecalculatedRewards;

private:
    // Answers kept for production, valid while both change counts are the ones they were kept at.
    struct ProductionAnswers {
        std::uint64_t slotChanges = ~std::uint64_t{0};
        std::uint64_t rewardChanges = ~std::uint64_t{0};
        std::uint64_t speedKnown = 0;
        std::uint64_t outputKnown = 0;
        std::array<float, DatabaseIdentifiers::sLocationCount> speed{};
        std::array<std::int32_t, DatabaseIdentifiers::sProductCount> output{};
    };
    ProductionAnswers& CurrentProductionAnswers() const;

    std::uint64_t m_SlotChanges = 0;
    mutable ProductionAnswers m_ProductionAnswers;
};
