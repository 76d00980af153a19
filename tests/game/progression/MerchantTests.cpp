/*
 * Tests the merchant's orders, each a list of products with amounts wanted and sold. The order in
 * force is static state shared by all callers: SetMerchantQuestJSON stores its text,
 * UpdateFromServer reads that text, and GetActiveQuest returns the result, or null for none.
 * Generating an order stores it and puts it in force in one step.
 */
#include "ProgressionFixture.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "persistence/OnlineServices.h"

#include <array>
#include <set>

namespace progression_test {
namespace {

using Task = Merchant::MerchantTask;

class MerchantTest : public ProgressionFixture {};

TEST_F(MerchantTest, AStoredOrderIsReadAndShowsWhatIsStillWanted)
{
    const std::string text = R"({"Tasks":[{"Product":1,"Amount":700,"Sold":0},)"
                             R"({"Product":13,"Amount":2500,"Sold":2500},)"
                             R"({"Product":32,"Amount":9000,"Sold":100}],"Rewards":[]})";
    OnlineServices::SetMerchantQuestJSON(text);
    // Setting the order only stores its text; the update below is what reads it.
    EXPECT_EQ(engine::PreferenceStore::Instance().GetString("MerchantQuestJSON", ""), text);
    Merchant::UpdateFromServer();
    const Merchant::MerchantQuest* order = Merchant::GetActiveQuest();
    ASSERT_NE(order, nullptr);
    ASSERT_EQ(order->Tasks.size(), 3u);
    // Amount less Sold: 700 - 0, 2500 - 2500 and 9000 - 100.
    const std::array<std::int32_t, 3> wanted{700, 0, 8900};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(order->Tasks[i].GetRemaining(), wanted[i]);
    }
    EXPECT_EQ(order->Tasks[2].Product, Product::Belt);
    EXPECT_EQ(order->ToJson(), text) << "written back member for member";
}

TEST_F(MerchantTest, AnEmptyOrUnreadableTextIsNoOrder)
{
    // Broken JSON, wrong types, product 33 just past the last one, 32, and an unknown reward type.
    // One bad entry rejects the whole order.
    for (const char* text :
         {"", "{", "[]", R"({"Tasks":5})", R"({"Tasks":[{"Product":"Logs","Amount":1,"Sold":0}]})",
          R"({"Tasks":[{"Product":33,"Amount":1,"Sold":0}]})",
          R"({"Tasks":[],"Rewards":[{"rewardType":7,"Amount":1}]})"}) {
        SCOPED_TRACE(text);
        // Clears the previous order first, so each text is judged alone.
        OnlineServices::SetMerchantQuestJSON("");
        Merchant::UpdateFromServer();
        OnlineServices::SetMerchantQuestJSON(text);
        Merchant::UpdateFromServer();
        EXPECT_EQ(Merchant::GetActiveQuest(), nullptr);
    }
    const auto rewards = Merchant::MerchantQuest::FromJson(
        R"({"Tasks":[],"Rewards":[{"rewardType":1,"Amount":5}]})");
    ASSERT_TRUE(rewards.has_value());
    EXPECT_EQ(rewards->Rewards.front().rewardType, Merchant::ERewardType::Gems);
}

TEST_F(MerchantTest, GeneratedOrdersNameThreeDifferentProductsWithinTheirAmounts)
{
    Merchant& merchant = features().GetMerchant();
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        // Seeded anew each time, so a failure can be repeated from its seed alone.
        engine::Random::Seed(seed);
        const Merchant::MerchantQuest order = merchant.GenerateMerchantQuestForPlayer();
        ASSERT_EQ(order.Tasks.size(), 3u);
        std::set<Product> products;
        for (const Task& task : order.Tasks) {
            products.insert(task.Product);
            EXPECT_GE(task.Amount, 500);
            EXPECT_LE(task.Amount, 9999);
            EXPECT_EQ(task.Sold, 0);
        }
        // The set drops duplicates, so three entries mean three different products.
        EXPECT_EQ(products.size(), 3u) << "seed " << seed;
        EXPECT_TRUE(order.Rewards.empty());
        EXPECT_EQ(OnlineServices::GetMerchantQuestJSON(), order.ToJson());
        EXPECT_EQ(*Merchant::GetActiveQuest(), order);
    }
}

TEST_F(MerchantTest, TheProductDrawFavoursEarlyProductsAndStaysInTheCatalogue)
{
    // Indexed by product value; 0 is no product and is never drawn.
    std::array<int, Database::sProductCount> drawn{};
    engine::Random::Seed(3);
    constexpr int kDraws = 30000;
    for (int i = 0; i < kDraws; ++i) {
        const auto product = static_cast<int>(Merchant::GetRandomProduct());
        ASSERT_GE(product, 1);
        ASSERT_LE(product, 32);
        ++drawn[static_cast<std::size_t>(product)];
    }
    // A third logs, two ninths timber, four twenty-sevenths ladders.
    EXPECT_NEAR(drawn[1] / double(kDraws), 1.0 / 3.0, 0.02);
    // Each share is two thirds of the one before. The tolerance is 600 of the 30000 draws, far
    // beyond chance variation.
    EXPECT_NEAR(drawn[2] / double(kDraws), 2.0 / 9.0, 0.02);
    EXPECT_NEAR(drawn[3] / double(kDraws), 4.0 / 27.0, 0.02);
}

} // namespace
} // namespace progression_test
