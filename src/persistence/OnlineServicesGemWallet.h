#pragma once
// The game controller's gem balance backed by the wallet: hand one of these to Gameplay so that
// every grant and payment goes through OnlineServices and its stored balances.
#include "persistence/GemWallet.h"
#include "persistence/OnlineServices.h"

class OnlineServicesGemWallet final : public GemWallet {
public:
    std::uint32_t GetGemCount() const override
    {
        return OnlineServices::GetVirtualCurrencyAmount(OnlineServices::kGems);
    }
    void SetGemCount(std::uint32_t gems) override
    {
        OnlineServices::SetVirtualCurrencyBalance(OnlineServices::kGems, gems);
    }
    void AddGems(std::uint32_t amount, GemSource source) override
    {
        OnlineServices::AddVirtualCurrency(
            amount, static_cast<OnlineServices::VC_Source>(static_cast<std::int32_t>(source)),
            nullptr);
    }
    void SpendGems(std::uint32_t amount, identifiers::GemSpendPurpose purpose,
                   const SpendCallback& callback) override
    {
        OnlineServices::SpendGems(
            amount, purpose, [&callback](OnlineServices_ErrorCodes code, const std::string&) {
                if (callback) {
                    callback(static_cast<GemSpendResult>(static_cast<std::int32_t>(code)));
                }
            });
    }
};
