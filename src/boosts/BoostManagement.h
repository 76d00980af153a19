#pragma once
// Answers every modifier query of the game from the claimed quests (precalculated) and the quick
// boosts running in the slots (examined at every query); owns the slots.
#include "boosts/BoostBase.h"
#include "boosts/QuickBoostSlot.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class BoostManagement {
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
        std::vector<std::unique_ptr<SModifier>> m_RewardType;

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
    };

    BoostManagement() = default;
    // Slots point back at their manager, so it stays where it was made.
    BoostManagement(const BoostManagement&) = delete;
    BoostManagement& operator=(const BoostManagement&) = delete;

    void CalculateAllModifiers(bool cancelAllBoosts);
    float GetPercentageModifier(BoostBase::RewardType rewardType, LocationTypes department,
                                bool debugOutput = false) const;
    std::int32_t GetFlatModifier(BoostBase::RewardType rewardType, Products product) const;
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
};
