/*
 * Turns a merchant order into one JSON text and back, and draws new orders at random. The live
 * order belongs to the merchant registered last, and the static calls reach it through a file-wide
 * pointer. A new order is built task by task, kept in memory and handed to the online service as
 * text. A later update parses the service's text and replaces the order in memory as a whole.
 */
#include "progression/Merchant.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "persistence/OnlineServices.h"

#include <algorithm>

namespace {

Merchant* g_Merchant = nullptr;

using Json = engine::json::Json;
constexpr std::int32_t kLastProduct = DatabaseIdentifiers::sProductCount - 1;

// Reads through 64 bits so that a number too large for 32 is refused instead of cut: 3000000000
// gives false, not a negative amount. A fraction such as 5.0 is refused too, and `out` is written
// only on success.
bool ReadInt(const Json& object, const char* key, std::int32_t& out)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) {
        return false;
    }
    const auto value = it->get<std::int64_t>();
    if (value < INT32_MIN || value > INT32_MAX) {
        return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

} // namespace

std::string Merchant::MerchantQuest::ToJson() const
{
    Json tasks = Json::array();
    for (const MerchantTask& task : Tasks) {
        Json entry;
        entry["Product"] = static_cast<std::int32_t>(task.Product);
        entry["Amount"] = task.Amount;
        entry["Sold"] = task.Sold;
        tasks.push_back(entry);
    }
    Json rewards = Json::array();
    for (const MerchantReward& reward : Rewards) {
        Json entry;
        entry["rewardType"] = static_cast<std::int32_t>(reward.rewardType);
        entry["Amount"] = reward.Amount;
        rewards.push_back(entry);
    }
    Json quest;
    quest["Tasks"] = tasks;
    quest["Rewards"] = rewards;
    return engine::json::DumpLine(quest);
}

// All or nothing: one bad entry refuses the whole text, so a caller never sees half an order. A
// missing "Tasks" or "Rewards" key is no error and leaves that list empty, so "{}" gives an empty
// order rather than nullopt.
std::optional<Merchant::MerchantQuest> Merchant::MerchantQuest::FromJson(std::string_view text)
{
    // Returns before `refuse` can log, since having no stored order is an ordinary state.
    if (text.empty()) {
        return std::nullopt;
    }
    const auto parsed = engine::json::Parse(text);
    const auto refuse = [](const std::string& why) {
        engine::log::Warning("[Merchant] Stored order not read: {}", why);
        return std::nullopt;
    };
    if (!parsed) {
        return refuse(parsed.error);
    }
    const Json& root = *parsed.value;
    if (!root.is_object()) {
        return refuse("not an object");
    }
    MerchantQuest quest;
    if (const auto tasks = root.find("Tasks"); tasks != root.end()) {
        if (!tasks->is_array()) {
            return refuse("\"Tasks\" is not a list");
        }
        for (const Json& entry : *tasks) {
            MerchantTask task;
            std::int32_t product = 0;
            if (!entry.is_object() || !ReadInt(entry, "Product", product) ||
                !ReadInt(entry, "Amount", task.Amount) || !ReadInt(entry, "Sold", task.Sold)) {
                return refuse("a task is not {Product, Amount, Sold}");
            }
            // Checked while still a plain integer, so that no value outside the catalogue becomes
            // a Products.
            if (product < 0 || product > kLastProduct) {
                return refuse("unknown product " + std::to_string(product));
            }
            task.Product = static_cast<Products>(product);
            quest.Tasks.push_back(task);
        }
    }
    if (const auto rewards = root.find("Rewards"); rewards != root.end()) {
        if (!rewards->is_array()) {
            return refuse("\"Rewards\" is not a list");
        }
        for (const Json& entry : *rewards) {
            MerchantReward reward;
            std::int32_t type = 0;
            if (!entry.is_object() || !ReadInt(entry, "rewardType", type) ||
                !ReadInt(entry, "Amount", reward.Amount) || type < 0 || type > 1) {
                return refuse("a reward is not {rewardType, Amount}");
            }
            reward.rewardType = static_cast<ERewardType>(type);
            quest.Rewards.push_back(reward);
        }
    }
    return quest;
}

Merchant::Merchant()
{
    g_Merchant = this;
}

Merchant::~Merchant()
{
    // If a second merchant registered in the meantime, destroying the first must not unregister
    // it.
    if (g_Merchant == this) {
        g_Merchant = nullptr;
    }
}

Merchant* Merchant::instance()
{
    return g_Merchant;
}

const Merchant::MerchantQuest* Merchant::GetActiveQuest()
{
    if (g_Merchant == nullptr || !g_Merchant->m_ActiveQuest) {
        return nullptr;
    }
    // Points into the merchant's own optional, so callers must not keep it across an update, a new
    // order or the merchant's end.
    return &*g_Merchant->m_ActiveQuest;
}

void Merchant::UpdateFromServer()
{
    if (g_Merchant == nullptr) {
        return;
    }
    // An empty or refused text gives nullopt, which clears the order held so far.
    g_Merchant->m_ActiveQuest = MerchantQuest::FromJson(OnlineServices::GetMerchantQuestJSON());
}

Merchant::MerchantQuest Merchant::GenerateMerchantQuestForPlayer()
{
    m_ActiveQuest.reset();
    MerchantQuest quest;
    for (std::int32_t i = 0; i < kTaskCount; ++i) {
        Products product = GetRandomProduct();
        const auto taken = [&quest](Products p) {
            return std::any_of(quest.Tasks.begin(), quest.Tasks.end(),
                               [p](const MerchantTask& t) { return t.Product == p; });
        };
        // Redraws until the product is new to this order. Products 1 and 2 are drawn most often at
        // first, with 1/3 and 2/9 of the draws; with both taken, about 4 draws in 9 still find
        // another.
        while (taken(product)) {
            product = GetRandomProduct();
        }
        const std::int32_t amount = engine::Random::Range(kMinAmount, kMaxAmount);
        quest.Tasks.push_back({product, amount, 0});
    }
    m_ActiveQuest = quest;
    OnlineServices::SetMerchantQuestJSON(quest.ToJson());
    return quest;
}

Merchant::Products Merchant::GetRandomProduct()
{
    // Walks along slices of 0 to 100, each a third of what is left. For r = 50: it exceeds 33.3,
    // so r drops to 16.7, rest to 66.7 and share to 22.2; 16.7 fits, giving product 2. Counting
    // starts at 1, so product 0 is never drawn.
    float r = engine::Random::Range(0.0f, 100.0f);
    std::int32_t k = 1;
    float share = 100.0f / 3.0f;
    float rest = 100.0f;
    // Without the bound a draw near 100 could walk past the catalogue (or, with the share
    // rounding to 0, never stop).
    while (r > share && k < kLastProduct) {
        rest -= share;
        r -= share;
        ++k;
        share = rest / 3.0f;
    }
    return static_cast<Products>(k);
}
