#pragma once
// The common definition of a quick boost and a quest: a reward (kind, strength, target) and the
// requirement the player must meet before the definition is offered.
#include "core/CatalogueModifiers.h"
#include "core/Identifiers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QuickBoost;

class BoostBase {
public:
    using LocationTypes = DatabaseIdentifiers::LocationTypes;
    using Products = DatabaseIdentifiers::Products;

    using RewardType = CatalogueModifiers::RewardType;
    // Reward-type indices 0..20 reserved by the modifier tables.
    static constexpr int sRewardTypeCounts = CatalogueModifiers::sRewardTypeCounts;

    // How far a quest has come; saved as its number.
    enum class QuestState : std::int32_t {
        Default = 0,       // active, in progress
        Done = 1,          // target reached, reward not yet claimed
        Grandfathered = 2, // reward claimed; lasting
        Inactive = 3,      // not offered
    };

    enum class RequirementType : std::int32_t {
        None = 0,
        HaveDepartment = 1,
        MinProduced = 2,
        MinSold = 3,
        MinStationCount = 4,
        MinAutomationCount = 5,
        MinResetCount = 6,
        MinMoneyEarned = 7,
        MinMoneyInBank = 8,
        QuestCompleted = 9,
        MinQuickBoostsUsed = 10,
        MinStorage = 11,
        HaveRecipe = 12,
        MinTreasureChestsFound = 13,
    };

    // What the requirement evaluator is handed.
    struct SRequirement {
        RequirementType m_Requirement = RequirementType::None;
        LocationTypes m_Department = LocationTypes::None;
        Products m_Product = Products::None;
        std::int32_t m_Value = 0;
        // The quest required done, for QuestCompleted.
        const BoostBase* m_Quest = nullptr;

        SRequirement() = default;
        SRequirement(RequirementType requirement, LocationTypes department, Products product,
                     const BoostBase* quest, std::int32_t value)
            : m_Requirement(requirement), m_Department(department), m_Product(product),
              m_Value(value), m_Quest(quest)
        {
        }
    };

    BoostBase() = default;
    virtual ~BoostBase() = default;
    BoostBase(const BoostBase&) = default;
    BoostBase& operator=(const BoostBase&) = default;
    BoostBase(BoostBase&&) = default;
    BoostBase& operator=(BoostBase&&) = default;

    const std::string& GetID() const { return m_ID; }
    // A quest answers with its state; a quick boost is never offered as a quest.
    virtual QuestState GetQuestState() const { return QuestState::Inactive; }

    // Quests keep this; quick boosts answer with IsUnlocked().
    virtual bool AreRequirementsMet(bool countDoneAsComplete) const;
    SRequirement MakeRequirement() const;

    // The player-facing reward text. `boost` is the quick boost describing itself, or null when a
    // quest's reward is described (a quest's bag of gold reads as twice the amount).
    std::string GetRewardDescription(const QuickBoost* boost) const;

    static std::string_view RewardTypeName(RewardType type);
    static std::optional<RewardType> RewardTypeFromName(std::string_view name);
    static std::string_view RequirementTypeName(RequirementType type);
    static std::optional<RequirementType> RequirementTypeFromName(std::string_view name);

    std::string m_ID;
    RewardType m_RewardType = RewardType::None;
    std::int32_t m_Value = 0;
    std::string m_ShortID;
    std::string m_GroupID;
    std::int32_t m_IndexInGroup = -1;
    Products m_AffectedProduct = Products::None;
    LocationTypes m_AffectedDepartment = LocationTypes::None;
    RequirementType m_Requirement = RequirementType::None;
    LocationTypes m_RequiredDepartment = LocationTypes::None;
    Products m_RequiredProduct = Products::None;
    // A quest, for QuestCompleted.
    const BoostBase* m_RequiredQuest = nullptr;
    // The data files name the required quest by identifier; the catalogue resolves it into
    // m_RequiredQuest once quests are loaded.
    std::string m_RequiredQuestID;
    std::int32_t m_RequiredValue = 0;
};

// The requirement evaluator: what Gameplay::AreRequirementsMet answers, given the facts the game
// holds (see BoostHooks).
bool EvaluateRequirement(const BoostBase::SRequirement& requirement, bool countDoneAsComplete);
