#pragma once
// The gem wallet: named balances ("GE" gems, "MQ" merchant offers) kept in memory, written to the
// preference store under "OS_VC_" + code, with the gem balance mirrored into the high-frequency
// save record. Results of payments reach their callbacks before the payment returns.
#include "core/Identifiers.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class OnlineServices_ErrorCodes : std::int32_t {
    NoError = 0,
    VC_InsufficientFunds = 2,
    INV_NoSuchItem = 3, // not produced by the wallet
};

// Result of a spend.
using OnlineServicesGenericCallback =
    std::function<void(OnlineServices_ErrorCodes resultCode, const std::string& errorMessage)>;

class OnlineServices {
public:
    struct SVirtualBalance {
        std::string CurrencyCode;
        std::uint32_t Amount = 0;
    };

    // Why gems are granted; passed along, not stored.
    enum class VC_Source : std::int32_t {
        NotSet = 0,
        TreasureChest = 1,
        Princess = 2,
        Quest = 3,
        WatchedAd = 4,
        AccountMerge = 5,
    };

    // Result of a grant.
    using OnlineServicesResultCallbackType =
        std::function<void(bool success, const std::string& errorMessage)>;

    // At most one balance per code, in the order first set; outlives scene reloads.
    static inline std::vector<SVirtualBalance> m_VirtualCurrencyBalances;
    static constexpr std::array<std::string_view, 2> VIRTUAL_CURRENCY_CODES{"GE", "MQ"};
    static constexpr std::string_view VC_Prefix = "OS_VC_";
    static constexpr std::string_view kGems = "GE";
    // The one active wallet; not owned.
    static inline OnlineServices* instance = nullptr;

    bool m_DebugOutput = false;
    std::string m_MerchantQuestJSON;

    OnlineServices() = default;
    ~OnlineServices();
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    // Registers as instance and loads the balances (QuickLoad). False when another wallet is
    // already registered: this one must then be destroyed at once and does nothing else.
    bool OnEnable();
    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focus);

    static std::uint32_t GetVirtualCurrencyAmount(std::string_view currencyCode);
    // An existing balance is set without a save; a new one is appended and everything saved.
    static void SetVirtualCurrencyBalance(std::string_view currencyCode, std::uint32_t amount);
    // Adds a signed change and saves; a balance never goes below 0 nor past the top of its range.
    // Without a balance for the code only a positive change creates one.
    static void ModifyVirtualCurrency(std::string_view currencyCode, std::int64_t changeAmount);
    static void AddVirtualCurrency(std::uint32_t amount, VC_Source source,
                                   const OnlineServicesResultCallbackType& resultCallback);
    // Too few gems: VC_InsufficientFunds with "Not enough gems" and no change; else the balance
    // drops, is saved, and the result is NoError with an empty message.
    static void SpendGems(std::uint32_t amount, identifiers::GemSpendPurpose reason,
                          const OnlineServicesGenericCallback& resultCallback);

    // Kept in memory and written under "MerchantQuestJSON"; nothing without a wallet.
    static void SetMerchantQuestJSON(std::string_view text);
    // "" without a wallet.
    static std::string GetMerchantQuestJSON();

    // "[Online Services] " lines. Log needs a wallet with m_DebugOutput (or the "Online
    // Services" debug switch); the other two need a wallet.
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

    // Writes every code's balance to its key (an int: a balance past its top is written as the
    // largest int), flushes, and mirrors the gems into the high-frequency record object.
    void QuickSaveVirtualCurrency();
    void QuickLoadVirtualCurrency();
    void QuickLoad();

    // The statics back to their start values (tests, a new host).
    static void ResetStatics();

private:
    static SVirtualBalance* Find(std::string_view currencyCode);
    static void SaveBalances();
    // The balances into the store and the record, not yet flushed.
    static void WriteBalances();
};
