#include "boosts/QuickBoostSlot.h"

#include "boosts/BoostHooks.h"
#include "boosts/BoostManagement.h"
#include "boosts/QuickBoost.h"
#include "core/Localization.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

QuickBoostSlot::QuickBoostSlot(BoostManagement* owner, std::string name)
    : m_Owner(owner), m_Name(std::move(name))
{
}

void QuickBoostSlot::ActivateBoost(const std::string& boostID)
{
    if (m_HasQuickBoost) {
        return;
    }
    BoostHooks& game = BoostHooks::Get();
    const QuickBoost* boost = game.GetQuickBoostByID(boostID);
    if (boost == nullptr) {
        game.BoostAdFailed("Boost Not Found '" + boostID + "'");
        return;
    }
    // Asked before the boost is in the slot, so a duration boost does not lengthen itself.
    const std::int32_t minutes = m_Owner != nullptr ? m_Owner->GetBoostDurationInMin() : 15;
    m_QuickBoostDuration = static_cast<float>(minutes) * 60.0f;
    m_QuickBoostDurationRemaining = m_QuickBoostDuration;

    game.QuickBoostActivated(*boost);

    if (boost->m_RewardType == BoostBase::RewardType::InstantMoney) {
        const std::uint32_t perMinute =
            m_Owner != nullptr ? m_Owner->GetBagOfGoldBoostValue() : 200;
        const std::int64_t total = std::int64_t{minutes} * std::int64_t{perMinute};
        m_ReceiveMoneyOverTime = true;
        m_AmountOfMoneyRemaining = static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(total, 0, std::numeric_limits<std::uint32_t>::max()));
    }

    m_BoostID = boostID;
    m_QuickBoost = boost;
    m_HasQuickBoost = true;
    BoostChanged();
    game.ActivatedBoost();
    game.SendAnalyticsEvent("BoostUsed", {{"Name", boostID}});
}

void QuickBoostSlot::UpdateQuickBoost(float deltaTime, int /*slotIndex*/)
{
    if (!m_HasQuickBoost) {
        return;
    }
    if (m_ReceiveMoneyOverTime) {
        if (m_AmountOfMoneyRemaining == 0) {
            m_ReceiveMoneyOverTime = false;
        } else {
            m_MoneyTicker -= deltaTime;
            if (m_MoneyTicker <= 0.0f && m_QuickBoostDurationRemaining > 0.0f) {
                // An even share of what is left per remaining second; the end pays the rest.
                const float share =
                    static_cast<float>(m_AmountOfMoneyRemaining) / m_QuickBoostDurationRemaining;
                std::uint32_t amount = m_AmountOfMoneyRemaining;
                if (share < 4294967296.0f) {
                    amount = std::min(static_cast<std::uint32_t>(share), amount);
                }
                m_AmountOfMoneyRemaining -= amount;
                BoostHooks::Get().ReceiveInvestment(amount);
                m_MoneyTicker += 0.98f;
            }
        }
    }
    m_QuickBoostDurationRemaining -= deltaTime;
    if (m_QuickBoostDurationRemaining < 0.0f) {
        EndBoostEffect();
    }
}

void QuickBoostSlot::EndBoostEffect()
{
    BoostHooks& game = BoostHooks::Get();
    if (m_ReceiveMoneyOverTime && m_AmountOfMoneyRemaining > 0) {
        game.ReceiveInvestment(m_AmountOfMoneyRemaining);
        m_AmountOfMoneyRemaining = 0;
    }
    if (!game.IsCatchingUp() && m_HasQuickBoost) {
        game.Say(Localization::Get("Accessibility_BoostRunOut"));
    }
    m_BoostID.clear();
    m_QuickBoost = nullptr;
    m_HasQuickBoost = false;
    m_ReceiveMoneyOverTime = false;
    m_QuickBoostDuration = -1.0f;
    m_QuickBoostDurationRemaining = -1.0f;
    BoostChanged();
}

void QuickBoostSlot::CancelBoost()
{
    if (!m_HasQuickBoost) {
        return;
    }
    // What the bag of gold still owed is forfeited.
    m_BoostID.clear();
    m_QuickBoost = nullptr;
    m_HasQuickBoost = false;
    m_ReceiveMoneyOverTime = false;
    m_QuickBoostDuration = -1.0f;
    m_QuickBoostDurationRemaining = -1.0f;
    BoostChanged();
}

BoostSlotRecord QuickBoostSlot::SaveBoostSlot() const
{
    BoostSlotRecord record;
    record.b = m_HasQuickBoost;
    record.id = m_BoostID;
    record.d = m_QuickBoostDuration;
    record.rd = m_QuickBoostDurationRemaining;
    record.m = m_ReceiveMoneyOverTime;
    record.rm = m_AmountOfMoneyRemaining;
    return record;
}

void QuickBoostSlot::LoadBoostSlot(const BoostSlotRecord& data)
{
    m_BoostID = data.id;
    m_HasQuickBoost = data.b;
    m_QuickBoostDuration = data.d;
    m_QuickBoostDurationRemaining = data.rd;
    m_ReceiveMoneyOverTime = data.m;
    m_AmountOfMoneyRemaining = data.rm;
    m_QuickBoost =
        data.b && !data.id.empty() ? BoostHooks::Get().GetQuickBoostByID(data.id) : nullptr;
    BoostChanged();
    // Money owed by a boost that cannot run is paid at once.
    if (data.rm != 0 && m_QuickBoost == nullptr) {
        EndBoostEffect();
    }
}

void QuickBoostSlot::BoostChanged()
{
    if (m_Owner != nullptr) {
        m_Owner->SlotsChanged();
    }
}
