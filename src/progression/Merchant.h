#pragma once
// The merchant's order: three products with the units wanted, kept as one JSON text in the
// preference store, and the generator that makes a new one. Nothing in the game fills or pays an
// order yet; the merchant screen only shows it.
#include "core/Identifiers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Merchant {
public:
    using Products = DatabaseIdentifiers::Products;

    enum class ERewardType : std::int32_t { Coins = 0, Gems = 1 };

    struct MerchantTask {
        Products Product = Products::None;
        std::int32_t Amount = 0;
        std::int32_t Sold = 0;
        // Units still wanted (never below 0); the screen marks 0 with a check mark.
        std::int32_t GetRemaining() const { return Amount > Sold ? Amount - Sold : 0; }
        friend bool operator==(const MerchantTask&, const MerchantTask&) = default;
    };

    struct MerchantReward {
        ERewardType rewardType = ERewardType::Coins;
        std::int32_t Amount = 0;
        friend bool operator==(const MerchantReward&, const MerchantReward&) = default;
    };

    struct MerchantQuest {
        std::vector<MerchantTask> Tasks;
        std::vector<MerchantReward> Rewards;

        // One line without white space, members in field order.
        std::string ToJson() const;
        // nullopt for an empty text, one that is not such an object, or a product outside the
        // catalogue (logged).
        static std::optional<MerchantQuest> FromJson(std::string_view text);
        friend bool operator==(const MerchantQuest&, const MerchantQuest&) = default;
    };

    static constexpr std::int32_t kTaskCount = 3;
    static constexpr std::int32_t kMinAmount = 500;
    static constexpr std::int32_t kMaxAmount = 10000; // exclusive

    // Registers as instance (cleared by the destructor).
    Merchant();
    ~Merchant();
    Merchant(const Merchant&) = delete;
    Merchant& operator=(const Merchant&) = delete;
    static Merchant* instance();

    // The current order; null without a merchant or an order.
    static const MerchantQuest* GetActiveQuest();
    // Reads the stored text into the active order; nothing without a merchant.
    static void UpdateFromServer();
    // Makes three tasks of different products, stores the order and returns it.
    MerchantQuest GenerateMerchantQuestForPlayer();
    // Product k with chance (1/3) x (2/3)^(k-1); the far tail folds into the last product.
    static Products GetRandomProduct();

    std::optional<MerchantQuest> m_ActiveQuest;
};
