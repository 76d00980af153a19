// A game killed right after a gem purchase keeps both the purchase and the payment: the gems
// and every record the purchase touched reach the disk together. Gems granted are kept as well.
#include "host/GameHost.h"
#include "support/ChildProcess.h"
#include "support/TempPath.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using L = Database::LocationTypes;

struct GemPurchase {
    const char* name;
    // True when the loaded game holds the purchase.
    std::function<bool(GameHost&)> bought;
    // Gems the purchase took (negative: gems it gave).
    std::function<std::int64_t(GameHost&)> price;
};

class GemKill : public ::testing::TestWithParam<GemPurchase> {};

TEST_P(GemKill, AKillAfterThePurchaseKeepsThePurchaseAndThePayment)
{
    const GemPurchase& purchase = GetParam();
    const fs::path folder =
        test_support::UniqueTempPath(std::string("hm_gem_kill_") + purchase.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        test_support::ChildProcess child({HM_GEM_KILL_CHILD, folder.string(), purchase.name});
        ASSERT_TRUE(child.WaitForLine()) << "the child ended before its purchase";
        const auto [acknowledged, wasRunning] = child.Kill();
        ASSERT_EQ(acknowledged, 1);
        ASSERT_TRUE(wasRunning);
    }
    GameHostOptions options;
    options.storeFile = folder / "preferences.db";
    options.finishStartupCatchup = true;
    GameHost loaded(options);
    EXPECT_TRUE(purchase.bought(loaded)) << "the purchase was lost";
    // The child had 10 gems of a new game and was granted 500.
    EXPECT_EQ(static_cast<std::int64_t>(loaded.Game().GetPlayerGemCount()),
              510 - purchase.price(loaded))
        << "the payment was lost or taken twice";
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Purchases, GemKill,
    ::testing::Values(
        GemPurchase{"grant", [](GameHost&) { return true; },
                    [](GameHost&) { return std::int64_t{-25}; }},
        GemPurchase{"location", [](GameHost& g) { return g.Game().OwnsLocation(L::Farm); },
                    [](GameHost& g) { return g.Catalogue().GetLocationPrice_Gems(L::Farm); }},
        GemPurchase{"worker",
                    [](GameHost& g) {
                        return !g.Game().GetLocation(L::Lumberyard)->GetBuilding(0)->IsManual();
                    },
                    // The price of the first worker; the loaded game has one already.
                    [](GameHost&) { return std::int64_t{1}; }},
        GemPurchase{
            "homestead",
            [](GameHost& g) { return g.Features().GetHomestead().GetCurrentLevel() == 0; },
            [](GameHost& g) { return g.Catalogue().GetHomesteadLevelPrice(0)->GetGemPrice(); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
