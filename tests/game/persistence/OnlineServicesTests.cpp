/*
 * Tests the gem wallet kept in the OnlineServices statics and its adapter OnlineServicesGemWallet.
 * A balance lives in three places: the in-memory list, an OS_VC_ key in the store and m_Gems in
 * the save record; the tests check when each of them changes. Spends and grants answer through a
 * callback that runs before the call returns, and the flush of a spend comes after that callback.
 * A wallet must be enabled first, since OnEnable registers it as the instance and loads the
 * balances.
 */
#include "PersistenceFixture.h"
#include "engine/testing/LogCapture.h"
#include "persistence/OnlineServicesGemWallet.h"

#include <optional>

namespace {

using engine::log::Level;
using engine::testing::LogCapture;
using Purpose = identifiers::GemSpendPurpose;

class GemWalletTest : public PersistenceTest {
protected:
    void SetUp() override
    {
        // The base class replaces the store and resets the statics, so it has to run before the
        // save and the wallet are set up on them.
        PersistenceTest::SetUp();
        save = std::make_unique<SaveGame>();
        ASSERT_TRUE(wallet.OnEnable());
    }
    void TearDown() override
    {
        // The save is destroyed first, while the store and statics it was created with are still
        // in place.
        save.reset();
        PersistenceTest::TearDown();
    }

    // Setting an existing balance does not save it; the wallet's save does.
    void SetGems(std::uint32_t gems)
    {
        OnlineServices::SetVirtualCurrencyBalance("GE", gems);
        wallet.QuickSaveVirtualCurrency();
    }

    std::unique_ptr<SaveGame> save;
    OnlineServices wallet;
};

TEST_F(GemWalletTest, AFreshDeviceWritesZeroBalancesForEveryCode)
{
    EXPECT_EQ(OnlineServices::instance, &wallet);
    EXPECT_EQ(OnlineServices::GetVirtualCurrencyAmount("GE"), 0u);
    EXPECT_EQ(OnlineServices::GetVirtualCurrencyAmount("MQ"), 0u);
    // Asking for an unknown code gives 0 and adds no entry, as the size check below confirms.
    EXPECT_EQ(OnlineServices::GetVirtualCurrencyAmount("XX"), 0u);
    ASSERT_EQ(OnlineServices::m_VirtualCurrencyBalances.size(), 2u);
    EXPECT_EQ(OnlineServices::m_VirtualCurrencyBalances[0].CurrencyCode, "GE");
    // The keys exist although both balances are zero, and they were already flushed by OnEnable in
    // SetUp.
    EXPECT_TRUE(Store().HasKey("OS_VC_GE"));
    EXPECT_TRUE(Store().HasKey("OS_VC_MQ"));
    EXPECT_FALSE(Store().HasPendingChanges());

    // A second wallet steps aside and loads nothing.
    OnlineServices second;
    EXPECT_FALSE(second.OnEnable());
    EXPECT_EQ(OnlineServices::instance, &wallet);
}

// One spend: the balance before, the amount asked for, the expected answer and the balance after.
struct SpendCase {
    std::uint32_t balance;
    std::uint32_t amount;
    OnlineServices_ErrorCodes result;
    const char* message;
    std::uint32_t after;
};

class GemSpending : public GemWalletTest, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(GemSpending, ReportsThroughTheCallbackBeforeReturning)
{
    const SpendCase& c = GetParam();
    SetGems(c.balance);
    // Remembered because a refused spend must leave the record exactly as it was, whatever it
    // held.
    const std::uint32_t recordBefore = save->playerData_HighFrequency.m_Gems;
    // Starts empty, and the message starts as "unset", so a callback that never ran cannot pass
    // for a success with an empty message.
    std::optional<OnlineServices_ErrorCodes> result;
    std::string message = "unset";
    LogCapture log;
    OnlineServices::SpendGems(c.amount, Purpose::Boost,
                              [&](OnlineServices_ErrorCodes code, const std::string& text) {
                                  result = code;
                                  message = text;
                              });
    // Stops the test here if there was no answer, since the next line dereferences the optional.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.result);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(OnlineServices::GetVirtualCurrencyAmount("GE"), c.after);
    EXPECT_EQ(Store().GetInt("OS_VC_GE"), static_cast<int>(c.after));
    EXPECT_FALSE(Store().HasPendingChanges());
    EXPECT_EQ(save->playerData_HighFrequency.m_Gems,
              c.result == OnlineServices_ErrorCodes::NoError ? c.after : recordBefore);
    EXPECT_TRUE(log.Lines().empty());
}

// Spending nothing succeeds, spending the exact balance is allowed (7 - 7 = 0), and asking for 3
// out of 2 is refused with the balance left at 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, GemSpending,
    ::testing::Values(SpendCase{5, 0, OnlineServices_ErrorCodes::NoError, "", 5},
                      SpendCase{7, 7, OnlineServices_ErrorCodes::NoError, "", 0},
                      SpendCase{7, 3, OnlineServices_ErrorCodes::NoError, "", 4},
                      SpendCase{2, 3, OnlineServices_ErrorCodes::VC_InsufficientFunds,
                                "Not enough gems", 2}));

// A game killed between the two must not keep the payment without what it bought.
TEST_F(GemWalletTest, APaymentAndWhatItBuysReachTheDiskInOneFlush)
{
    SetGems(10);
    // Starts as true so that the test also fails if the callback is never called.
    bool spendFlushedAlone = true;
    OnlineServices::SpendGems(4, Purpose::Location,
                              [&](OnlineServices_ErrorCodes, const std::string&) {
                                  // The reduced balance must already be in the store but still
                                  // pending, so that what the callback writes joins the same
                                  // flush.
                                  spendFlushedAlone = !Store().HasPendingChanges();
                                  Store().SetString("Purchase", "bought");
                              });
    EXPECT_FALSE(spendFlushedAlone);
    EXPECT_FALSE(Store().HasPendingChanges());
    // 10 - 4 = 6, flushed together with the purchase once SpendGems has returned.
    EXPECT_EQ(Store().GetInt("OS_VC_GE"), 6);
    EXPECT_EQ(Store().GetString("Purchase"), "bought");
}

TEST_F(GemWalletTest, ChangesClampAndOnlyAGrantCreatesABalance)
{
    SetGems(3);
    // 3 - 5 would be negative and stops at 0; an unsigned wraparound would give a huge balance
    // instead.
    OnlineServices::ModifyVirtualCurrency("GE", -5);
    EXPECT_EQ(OnlineServices::GetVirtualCurrencyAmount("GE"), 0u);
    // 2^40 is beyond 32 bits and stops at the largest unsigned value rather than being truncated.
    OnlineServices::ModifyVirtualCurrency("GE", 1ll << 40);
    EXPECT_EQ(OnlineServices::GetVirtualCurrencyAmount("GE"), UINT32_MAX);
    // The int key cannot hold that; it holds the largest int, the record the real balance.
    EXPECT_EQ(Store().GetInt("OS_VC_GE"), INT32_MAX);
    EXPECT_EQ(save->playerData_HighFrequency.m_Gems, UINT32_MAX);

    // A negative or zero change to an unknown code adds no entry; the grant of 4 further down
    // does.
    OnlineServices::ModifyVirtualCurrency("XX", -1);
    OnlineServices::ModifyVirtualCurrency("XX", 0);
    EXPECT_EQ(OnlineServices::m_VirtualCurrencyBalances.size(), 2u);
    OnlineServices::ModifyVirtualCurrency("XX", 4);
    EXPECT_EQ(OnlineServices::GetVirtualCurrencyAmount("XX"), 4u);
    EXPECT_FALSE(Store().HasKey("OS_VC_XX")) << "only the listed codes are stored";

    // Setting an existing balance writes nothing until the next save.
    OnlineServices::SetVirtualCurrencyBalance("MQ", 6);
    EXPECT_EQ(Store().GetInt("OS_VC_MQ"), 0);
}

TEST_F(GemWalletTest, GrantsSaveAndAnswerAtOnce)
{
    SetGems(10);
    bool answered = false;
    OnlineServices::AddVirtualCurrency(
        15, OnlineServices::VC_Source::TreasureChest,
        [&](bool success, const std::string& message) { answered = success && message.empty(); });
    // Checked straight after the call, so the answer has to come synchronously.
    EXPECT_TRUE(answered);
    // 10 + 15 = 25, and the key and the record must show the same amount without a separate save.
    EXPECT_EQ(OnlineServices::GetVirtualCurrencyAmount("GE"), 25u);
    EXPECT_EQ(Store().GetInt("OS_VC_GE"), 25);
    EXPECT_EQ(save->playerData_HighFrequency.m_Gems, 25u);
    EXPECT_FALSE(Store().HasPendingChanges());
}

TEST_F(GemWalletTest, LoadingReadsTheStoredBalancesAndTheMerchantOrder)
{
    SetGems(9);
    Store().SetString("MerchantQuestJSON", R"({"m_Product":3})");
    // A negative stored balance must load as 0, not be converted to a large unsigned number.
    Store().SetInt("OS_VC_MQ", -4);
    wallet.QuickLoad();
    EXPECT_EQ(OnlineServices::GetVirtualCurrencyAmount("GE"), 9u);
    EXPECT_EQ(OnlineServices::GetVirtualCurrencyAmount("MQ"), 0u);
    EXPECT_EQ(OnlineServices::GetMerchantQuestJSON(), R"({"m_Product":3})");

    OnlineServices::SetMerchantQuestJSON("{}");
    // The order text reaches the store at once, with no wallet save in between.
    EXPECT_EQ(Store().GetString("MerchantQuestJSON"), "{}");

    // Going to the background or losing focus saves the balances.
    OnlineServices::SetVirtualCurrencyBalance("GE", 12);
    wallet.OnApplicationPause(true);
    EXPECT_EQ(Store().GetInt("OS_VC_GE"), 12);
    // A different amount from the pause case, so the check proves that losing focus saved by
    // itself.
    OnlineServices::SetVirtualCurrencyBalance("GE", 13);
    wallet.OnApplicationFocus(false);
    EXPECT_EQ(Store().GetInt("OS_VC_GE"), 13);
}

TEST_F(GemWalletTest, LogLinesCarryThePrefixAndNeedAWallet)
{
    LogCapture log;
    // m_DebugOutput has not been switched on yet, so this plain line must not appear.
    OnlineServices::Log("quiet");
    wallet.m_DebugOutput = true;
    OnlineServices::Log("info");
    OnlineServices::LogWarning("warn");
    OnlineServices::LogError("err");
    EXPECT_FALSE(log.Contains("quiet"));
    EXPECT_EQ(log.Count(Level::Info, "[Online Services] info"), 1);
    EXPECT_EQ(log.Count(Level::Warning, "[Online Services] warn"), 1);
    EXPECT_EQ(log.Count(Level::Error, "[Online Services] err"), 1);

    log.Clear();
    // Without a registered wallet even warnings and errors are dropped. The pointer is put back
    // below so that teardown sees the state SetUp left.
    OnlineServices::instance = nullptr;
    OnlineServices::LogWarning("warn");
    OnlineServices::LogError("err");
    EXPECT_TRUE(log.Lines().empty());
    OnlineServices::instance = &wallet;
}

TEST_F(GemWalletTest, TheControllersWalletGoesThroughTheStoredBalances)
{
    // Is given no reference to the fixture's wallet; it reaches the same balances through the
    // OnlineServices statics.
    OnlineServicesGemWallet gems;
    gems.SetGemCount(10);
    gems.AddGems(5, GemSource::Princess);
    EXPECT_EQ(gems.GetGemCount(), 15u);
    EXPECT_EQ(Store().GetInt("OS_VC_GE"), 15);
    std::optional<GemSpendResult> result;
    gems.SpendGems(20, Purpose::Location, [&](GemSpendResult r) { result = r; });
    EXPECT_EQ(result, GemSpendResult::VC_InsufficientFunds);
    // The refused spend of 20 left all 15 gems in place, so this one takes the balance exactly to
    // 0.
    gems.SpendGems(15, Purpose::Location, [&](GemSpendResult r) { result = r; });
    EXPECT_EQ(result, GemSpendResult::NoError);
    EXPECT_EQ(gems.GetGemCount(), 0u);
}

} // namespace
