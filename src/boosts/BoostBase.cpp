/*
 * Turns the data of a boost or quest definition into answers: its type names for the data files'
 * side, whether its requirement is met, and the reward text a player reads. Facts about the
 * running game come through BoostHooks, so without a registered game the neutral answers apply. A
 * requirement is packed into an SRequirement and judged by the free evaluator, which needs no
 * BoostBase of its own. Reward texts are built in steps that depend on their order: pick a
 * localized template by reward type, strip its enclosing characters, then fill the XX, PP and SS
 * placeholders.
 */
#include "boosts/BoostBase.h"

#include "boosts/BoostHooks.h"
#include "boosts/BoostManagement.h"
#include "boosts/QuickBoost.h"
#include "core/GameplayFormatters.h"
#include "core/Localization.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace {

using RewardType = BoostBase::RewardType;
using RequirementType = BoostBase::RequirementType;

// Pairs rather than a plain list, so that a lookup does not depend on the numbers behind
// RewardType. A new reward type needs an entry here, or its name comes back empty.
constexpr std::array<std::pair<RewardType, std::string_view>, 15> kRewardNames = {{
    {RewardType::None, "None"},
    {RewardType::ProductionOutput, "ProductionOutput"},
    {RewardType::ProductionInput, "ProductionInput"},
    {RewardType::QuickBoostSlots, "QuickBoostSlots"},
    {RewardType::QuickBoostDuration, "QuickBoostDuration"},
    {RewardType::InstantMoney, "InstantMoney"},
    {RewardType::AutomationDuration, "AutomationDuration"},
    {RewardType::ProductionSpeed, "ProductionSpeed"},
    {RewardType::SalesPrice, "SalesPrice"},
    {RewardType::BuildingCosts, "BuildingCosts"},
    {RewardType::StoragePrices, "StoragePrices"},
    {RewardType::AutomationCosts, "AutomationCosts"},
    {RewardType::RecipeCost, "RecipeCost"},
    {RewardType::TreasureChestValue, "TreasureChestValue"},
    {RewardType::RefreshAll, "RefreshAll"},
}};

// Indexed by the number of the RequirementType, so the order must follow the enum exactly: entry 5
// is "MinAutomationCount" because MinAutomationCount is 5.
constexpr std::array<std::string_view, 14> kRequirementNames = {
    "None",           "HaveDepartment",        "MinProduced",
    "MinSold",        "MinStationCount",       "MinAutomationCount",
    "MinResetCount",  "MinMoneyEarned",        "MinMoneyInBank",
    "QuestCompleted", "MinQuickBoostsUsed",    "MinStorage",
    "HaveRecipe",     "MinTreasureChestsFound"};

// The fallback of 200 equals what GetBagOfGoldBoostValue gives when no claimed quest raises it.
std::uint32_t BagOfGoldValue()
{
    const BoostManagement* boosts = BoostHooks::Get().GetBoostManagement();
    return boosts != nullptr ? boosts->GetBagOfGoldBoostValue() : 200u;
}

bool IsNone(DatabaseIdentifiers::LocationTypes location)
{
    return location == DatabaseIdentifiers::LocationTypes::None;
}

bool IsNone(DatabaseIdentifiers::Products product)
{
    return product == DatabaseIdentifiers::Products::None;
}

} // namespace

// A linear search through the pairs; a type without an entry gives an empty view, never a null
// text.
std::string_view BoostBase::RewardTypeName(RewardType type)
{
    for (const auto& [value, name] : kRewardNames) {
        if (value == type) {
            return name;
        }
    }
    return {};
}

// The match is exact, including case; an unknown name gives nullopt, which differs from the valid
// answer None.
std::optional<BoostBase::RewardType> BoostBase::RewardTypeFromName(std::string_view name)
{
    for (const auto& [value, text] : kRewardNames) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::string_view BoostBase::RequirementTypeName(RequirementType type)
{
    // A negative number turns into a huge index here, so the one bound check below rejects both
    // ends.
    const auto index = static_cast<std::size_t>(type);
    return index < kRequirementNames.size() ? kRequirementNames[index] : std::string_view{};
}

std::optional<BoostBase::RequirementType> BoostBase::RequirementTypeFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kRequirementNames.size(); ++i) {
        if (kRequirementNames[i] == name) {
            // The position in the table is the enum's value, the reverse of the lookup in
            // RequirementTypeName.
            return static_cast<RequirementType>(i);
        }
    }
    return std::nullopt;
}

// m_RequiredQuest is passed as it stands; until the catalogue has resolved m_RequiredQuestID it is
// null, and the evaluator treats a null quest as met.
BoostBase::SRequirement BoostBase::MakeRequirement() const
{
    return SRequirement(m_Requirement, m_RequiredDepartment, m_RequiredProduct, m_RequiredQuest,
                        m_RequiredValue);
}

bool BoostBase::AreRequirementsMet(bool countDoneAsComplete) const
{
    if (m_Requirement == RequirementType::None) {
        return true;
    }
    return EvaluateRequirement(MakeRequirement(), countDoneAsComplete);
}

// Each case asks the hooks for one current fact and compares it with the field that belongs to its
// type; the other fields are ignored. Minimums are inclusive: with m_Value 3, the third automated
// building meets the requirement.
bool EvaluateRequirement(const BoostBase::SRequirement& requirement, bool countDoneAsComplete)
{
    const BoostHooks& game = BoostHooks::Get();
    switch (requirement.m_Requirement) {
    case RequirementType::HaveDepartment:
        return game.OwnsLocation(requirement.m_Department);
    case RequirementType::MinAutomationCount:
        return game.GetBuildingsAutomated() >= requirement.m_Value;
    case RequirementType::QuestCompleted:
        if (requirement.m_Quest == nullptr) {
            return true;
        }
        // A claimed quest counts in either mode. One that is finished but unclaimed counts only
        // when the caller passes countDoneAsComplete, and an active or inactive one does not
        // count.
        switch (requirement.m_Quest->GetQuestState()) {
        case BoostBase::QuestState::Grandfathered:
            return true;
        case BoostBase::QuestState::Done:
            return countDoneAsComplete;
        default:
            return false;
        }
    case RequirementType::MinQuickBoostsUsed:
        return game.GetUsedQuickBoostCount() >= requirement.m_Value;
    case RequirementType::HaveRecipe:
        return game.HasRecipe(requirement.m_Product);
    case RequirementType::MinTreasureChestsFound:
        return game.GetTreasureChestFoundCount() >= requirement.m_Value;
    default:
        // The production, sales, money and storage counters are not tested here.
        return true;
    }
}

// Types without a case, such as ProductionInput, leave the template empty and are answered with
// their plain type name. The returned text is a copy with its placeholders filled.
std::string BoostBase::GetRewardDescription(const QuickBoost* boost) const
{
    std::string text;
    switch (m_RewardType) {
    case RewardType::ProductionOutput:
        text = Localization::Get("XX_PP_Production");
        break;
    case RewardType::ProductionSpeed:
        text = Localization::Get("XX_faster_SS_Production");
        break;
    case RewardType::AutomationDuration:
        text = Localization::Get("XX_min_AutomationDuration");
        break;
    case RewardType::QuickBoostDuration:
        text = Localization::Get("XX_min_QuickBoostDuration");
        break;
    case RewardType::QuickBoostSlots:
        text = Localization::Get("Extra_QuickBoost_Slot");
        break;
    case RewardType::StoragePrices:
        text = Localization::Get("XX_Cheaper_Storage");
        break;
    case RewardType::AutomationCosts:
        text = Localization::Get("XX_Cheaper_Automation");
        break;
    case RewardType::TreasureChestValue:
        text = Localization::Get("Quest_TreasureChestValue_XX");
        break;
    case RewardType::RefreshAll:
        text = Localization::Get("Quest_RefreshAllButton_SS");
        break;
    case RewardType::RecipeCost:
        text = Localization::Get(IsNone(m_AffectedProduct) ? "XX_Cheaper_Recipes"
                                                           : "XX_Cheaper_PP_Unlock");
        break;
    case RewardType::InstantMoney:
        // A quest's bag of gold is shown at twice the value a running boost pays.
        if (boost == nullptr) {
            text = Localization::Get("Double_PrivateInvestor_Boost");
            // The 2ull widens the product to 64 bits, so doubling a value near the 32-bit limit
            // cannot wrap. With the base value of 200 the quest text shows 400.
            text = Localization::Fill(
                text, "XX", GameplayFormatters::FormatMoneyString(2ull * BagOfGoldValue(), false));
        } else {
            text = Localization::Get("Quest_BagOfGold_Reward_XX");
            text = Localization::Fill(
                text, "XX", GameplayFormatters::FormatMoneyString(BagOfGoldValue(), false));
        }
        break;
    case RewardType::BuildingCosts:
        if (!IsNone(m_AffectedDepartment)) {
            text = Localization::Get("XX_Cheaper_SS_Buildings");
        } else if (GameplayFormatters::IsScreenReaderEnabled()) {
            text = Localization::Get("XX_Cheaper_Buildings_Access");
        } else {
            text = Localization::Get("XX_Cheaper_Buildings");
        }
        break;
    case RewardType::SalesPrice:
        text = Localization::Get(IsNone(m_AffectedDepartment) ? "XX_higher_SalePrices"
                                                              : "XX_higher_SS_SalesPrice");
        break;
    default:
        break;
    }

    // Tested before the ends are cut off, so the type name is returned whole and not shortened by
    // a character on each side.
    if (text.empty()) {
        return std::string(RewardTypeName(m_RewardType));
    }
    // The texts carry one enclosing character at each end that is never shown.
    text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string{};

    if (text.find("XX") != std::string::npos) {
        // The templates word the direction themselves ("cheaper", "higher"), so only the size is
        // shown: a value of -20 reads as 20. Widening first keeps the absolute value of the lowest
        // 32-bit number in range.
        const auto magnitude =
            static_cast<std::uint64_t>(std::llabs(static_cast<long long>(m_Value)));
        text =
            Localization::Fill(text, "XX", GameplayFormatters::FormatMoneyString(magnitude, false));
    }
    const BoostHooks& game = BoostHooks::Get();
    if (text.find("PP") != std::string::npos) {
        text = Localization::Fill(text, "PP", game.GetProductName(m_AffectedProduct));
    }
    if (text.find("SS") != std::string::npos) {
        DatabaseIdentifiers::LocationTypes location = m_AffectedDepartment;
        // A reward that names only a product still needs a place for SS, so the location that
        // makes the product stands in.
        if (IsNone(location) && !IsNone(m_AffectedProduct)) {
            location = game.GetProductLocation(m_AffectedProduct);
        }
        text = Localization::Fill(text, "SS", game.GetLocationName(location));
    }
    return text;
}
