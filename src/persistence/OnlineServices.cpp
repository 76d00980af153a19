/*
 * Holds the balances in a static list, so they can be read and changed without a registered
 * wallet, while the merchant quest text belongs to the instance. Enabling a wallet runs QuickLoad;
 * grants and spends then change the list through ModifyVirtualCurrency and
 * SetVirtualCurrencyBalance. WriteBalances copies the list to the store and the save record, and
 * SaveBalances adds the flush. Keeping these two apart lets SpendGems delay its flush until its
 * callback has run.
 */
#include "persistence/OnlineServices.h"

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/SaveGame.h"

#include <algorithm>
#include <limits>

namespace {

std::string KeyOf(std::string_view code)
{
    return std::string(OnlineServices::VC_Prefix) + std::string(code);
}

} // namespace

OnlineServices::~OnlineServices()
{
    // A wallet refused by OnEnable is destroyed while another one is registered, and must not
    // clear that one's pointer.
    if (instance == this) {
        instance = nullptr;
    }
}

void OnlineServices::ResetStatics()
{
    m_VirtualCurrencyBalances.clear();
    instance = nullptr;
}

bool OnlineServices::OnEnable()
{
    if (instance != nullptr && instance != this) {
        return false;
    }
    instance = this;
    QuickLoad();
    return true;
}

// Like the focus handler below, this acts only when the game is being left; coming back does not
// reload anything.
void OnlineServices::OnApplicationPause(bool paused)
{
    if (paused) {
        QuickSaveVirtualCurrency();
    }
}

void OnlineServices::OnApplicationFocus(bool focus)
{
    if (!focus) {
        QuickSaveVirtualCurrency();
    }
}

// The pointer leads into the vector, so it must not be kept across a call that may append a
// balance.
OnlineServices::SVirtualBalance* OnlineServices::Find(std::string_view currencyCode)
{
    auto it =
        std::find_if(m_VirtualCurrencyBalances.begin(), m_VirtualCurrencyBalances.end(),
                     [&](const SVirtualBalance& b) { return b.CurrencyCode == currencyCode; });
    return it == m_VirtualCurrencyBalances.end() ? nullptr : &*it;
}

std::uint32_t OnlineServices::GetVirtualCurrencyAmount(std::string_view currencyCode)
{
    const SVirtualBalance* balance = Find(currencyCode);
    return balance ? balance->Amount : 0;
}

void OnlineServices::SetVirtualCurrencyBalance(std::string_view currencyCode, std::uint32_t amount)
{
    if (SVirtualBalance* balance = Find(currencyCode)) {
        // Memory only: SpendGems depends on this path not flushing, and other callers must save
        // for themselves if the value has to last.
        balance->Amount = amount;
        return;
    }
    m_VirtualCurrencyBalances.push_back({std::string(currencyCode), amount});
    SaveBalances();
}

void OnlineServices::ModifyVirtualCurrency(std::string_view currencyCode, std::int64_t changeAmount)
{
    constexpr std::int64_t top = std::numeric_limits<std::uint32_t>::max();
    if (SVirtualBalance* balance = Find(currencyCode)) {
        // The sum is signed and 64 bits wide so that it can pass either end of the range before
        // the clamp. A balance of 5 with a change of -8 gives -3 and is stored as 0.
        const std::int64_t sum = static_cast<std::int64_t>(balance->Amount) + changeAmount;
        balance->Amount = static_cast<std::uint32_t>(std::clamp<std::int64_t>(sum, 0, top));
        SaveBalances();
        return;
    }
    // A missing balance counts as 0, so there is nothing to take away, and neither an entry nor a
    // save is made.
    if (changeAmount <= 0) {
        return;
    }
    m_VirtualCurrencyBalances.push_back(
        {std::string(currencyCode), static_cast<std::uint32_t>(std::min(changeAmount, top))});
    SaveBalances();
}

// The new balance is in memory and a flush has been requested before the callback runs, so the
// callback can already read the raised amount. The reported result is always success.
void OnlineServices::AddVirtualCurrency(std::uint32_t amount, VC_Source,
                                        const OnlineServicesResultCallbackType& resultCallback)
{
    ModifyVirtualCurrency(kGems, amount);
    SaveBalances();
    if (resultCallback) {
        resultCallback(true, std::string());
    }
}

void OnlineServices::SpendGems(std::uint32_t amount, identifiers::GemSpendPurpose,
                               const OnlineServicesGenericCallback& resultCallback)
{
    const std::uint32_t balance = GetVirtualCurrencyAmount(kGems);
    // Spending the exact balance is allowed: 20 gems pay a price of 20 and leave 0. The test also
    // keeps the unsigned subtraction below from wrapping round.
    if (balance < amount) {
        if (resultCallback) {
            resultCallback(OnlineServices_ErrorCodes::VC_InsufficientFunds, "Not enough gems");
        }
        return;
    }
    SetVirtualCurrencyBalance(kGems, balance - amount);
    // The spend and what the callback buys with it reach the disk in one flush: a game killed
    // in between must not keep the payment without the purchase.
    WriteBalances();
    // The lowered balance is already in memory and in the store here, so a callback that reads the
    // gems, or flushes the store itself, works with the amount after payment.
    if (resultCallback) {
        resultCallback(OnlineServices_ErrorCodes::NoError, std::string());
    }
    engine::PreferenceStore::Instance().Flush();
}

void OnlineServices::SetMerchantQuestJSON(std::string_view text)
{
    if (!instance) {
        return;
    }
    instance->m_MerchantQuestJSON = text;
    // Not flushed here; the text goes out with the next flush of the store, such as the one in
    // SaveBalances.
    engine::PreferenceStore::Instance().SetString(preference_keys::kMerchantQuest, text);
}

std::string OnlineServices::GetMerchantQuestJSON()
{
    return instance ? instance->m_MerchantQuestJSON : std::string();
}

void OnlineServices::Log(std::string_view message)
{
    if (instance && (instance->m_DebugOutput || engine::log::IsDebug("Online Services"))) {
        engine::log::Info("[Online Services] {}", message);
    }
}

void OnlineServices::LogWarning(std::string_view message)
{
    if (instance) {
        engine::log::Warning("[Online Services] {}", message);
    }
}

void OnlineServices::LogError(std::string_view message)
{
    if (instance) {
        engine::log::Error("[Online Services] {}", message);
    }
}

void OnlineServices::SaveBalances()
{
    WriteBalances();
    engine::PreferenceStore::Instance().Flush();
}

void OnlineServices::WriteBalances()
{
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    // The store holds signed ints, so a balance of 3000000000 is written as 2147483647 while the
    // list keeps the full amount.
    constexpr std::uint32_t intTop = std::numeric_limits<std::int32_t>::max();
    // Only the listed codes are written, so a balance under any other code lives in memory alone.
    for (std::string_view code : VIRTUAL_CURRENCY_CODES) {
        store.SetInt(KeyOf(code),
                     static_cast<std::int32_t>(std::min(GetVirtualCurrencyAmount(code), intTop)));
    }
    // The record object only; the next record save writes it.
    if (SaveGame::saveGame) {
        SaveGame::saveGame->playerData_HighFrequency.m_Gems = GetVirtualCurrencyAmount(kGems);
    }
}

void OnlineServices::QuickSaveVirtualCurrency()
{
    SaveBalances();
}

void OnlineServices::QuickLoadVirtualCurrency()
{
    const engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    for (std::string_view code : VIRTUAL_CURRENCY_CODES) {
        // A negative stored int cannot be a balance.
        const std::int32_t stored = store.GetInt(KeyOf(code), 0);
        SetVirtualCurrencyBalance(code, static_cast<std::uint32_t>(std::max(stored, 0)));
    }
}

void OnlineServices::QuickLoad()
{
    QuickLoadVirtualCurrency();
    // Assigned directly rather than through SetMerchantQuestJSON, which would write the text just
    // read back to the store.
    m_MerchantQuestJSON =
        engine::PreferenceStore::Instance().GetString(preference_keys::kMerchantQuest, "");
}
