/*
 * Decides when a quick boost may be offered and which sprite stands for it. The availability query
 * goes through IsUnlocked, which consults the requirement only for a locked boost; the icon
 * follows from the reward type and, for some types, the affected product.
 */
#include "boosts/QuickBoost.h"

#include "boosts/BoostHooks.h"

namespace {

// The catalogue's icon names as a new catalogue sets them.
constexpr const char* kTimeSpeedIconName = "icon_stopwatch";
constexpr const char* kAutomationIconName = "icon_cog";
constexpr const char* kBuildingIconName = "icon_house";
constexpr const char* kStorageIconName = "storage";
constexpr const char* kPriceIconName = "gold";

} // namespace

// The flag is ignored because IsUnlocked passes true to EvaluateRequirement itself, so both
// settings give the same answer.
bool QuickBoost::AreRequirementsMet(bool /*countDoneAsComplete*/) const
{
    return IsUnlocked();
}

bool QuickBoost::IsUnlocked() const
{
    if (!m_Locked) {
        return true;
    }
    // A finished but unclaimed quest already unlocks a boost.
    return EvaluateRequirement(MakeRequirement(), true);
}

std::string QuickBoost::GetBoostIcon() const
{
    switch (m_RewardType) {
    case RewardType::ProductionOutput:
        return BoostHooks::Get().GetProductSpriteName(m_AffectedProduct);
    case RewardType::QuickBoostDuration:
    case RewardType::ProductionSpeed:
        return kTimeSpeedIconName;
    case RewardType::AutomationDuration:
    case RewardType::AutomationCosts:
        return kAutomationIconName;
    case RewardType::BuildingCosts:
        return kBuildingIconName;
    case RewardType::StoragePrices:
        return kStorageIconName;
    case RewardType::RecipeCost:
        // A recipe discount tied to one product shows that product's sprite; without a product it
        // falls back to the price icon.
        if (m_AffectedProduct != DatabaseIdentifiers::Products::None) {
            return BoostHooks::Get().GetProductSpriteName(m_AffectedProduct);
        }
        return kPriceIconName;
    case RewardType::InstantMoney:
    case RewardType::SalesPrice:
        return kPriceIconName;
    default:
        return {};
    }
}
