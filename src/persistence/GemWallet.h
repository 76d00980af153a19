#pragma once
// The gem balance as the economy sees it. The full wallet (stored balances, the save records)
// replaces the in-memory one; payments answer through their callback before they return.
#include "core/Identifiers.h"

#include <cstdint>
#include <functional>

enum class GemSource : std::int32_t {
    NotSet = 0,
    TreasureChest = 1,
    Princess = 2,
    Quest = 3,
    WatchedAd = 4,
    AccountMerge = 5,
};

enum class GemSpendResult : std::int32_t {
    NoError = 0,
    VC_InsufficientFunds = 2,
    INV_NoSuchItem = 3,
};

class GemWallet {
public:
    using SpendCallback = std::function<void(GemSpendResult)>;
    virtual ~GemWallet() = default;
    virtual std::uint32_t GetGemCount() const = 0;
    virtual void SetGemCount(std::uint32_t gems) = 0;
    virtual void AddGems(std::uint32_t amount, GemSource source) = 0;
    // Too few gems: VC_InsufficientFunds and no change. The callback runs before this returns.
    virtual void SpendGems(std::uint32_t amount, identifiers::GemSpendPurpose purpose,
                           const SpendCallback& callback) = 0;
};

class InMemoryGemWallet final : public GemWallet {
public:
    std::uint32_t GetGemCount() const override { return m_Gems; }
    void SetGemCount(std::uint32_t gems) override { m_Gems = gems; }
    void AddGems(std::uint32_t amount, GemSource) override
    {
        // The balance is unsigned 32-bit; a grant past the top stops there.
        const std::uint64_t sum = static_cast<std::uint64_t>(m_Gems) + amount;
        m_Gems = sum > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(sum);
    }
    void SpendGems(std::uint32_t amount, identifiers::GemSpendPurpose,
                   const SpendCallback& callback) override
    {
        GemSpendResult result = GemSpendResult::VC_InsufficientFunds;
        if (m_Gems >= amount) {
            m_Gems -= amount;
            result = GemSpendResult::NoError;
        }
        if (callback) {
            callback(result);
        }
    }

private:
    std::uint32_t m_Gems = 0;
};
