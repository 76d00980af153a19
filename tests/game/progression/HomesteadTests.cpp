/*
 * Tests the homestead, whose levels are bought one after another with goods and money or with
 * gems. UnlockNextLevel takes the payment, raises the level, tells the screen listener and updates
 * the save record; a rating prompt or the dialog for the won game follows later through the
 * scheduler, so those tests step time. m_CurrentLevel counts from 0, with -1 for nothing built,
 * and it also sets the storage factor. The last tests use a wallet that refuses payment and check
 * the shipped level table.
 */
#include "ProgressionFixture.h"
#include "engine/Routines.h"
#include "services/RateAppPrompt.h"

#include <cmath>

namespace progression_test {
namespace {

// Counts the calls instead of opening a window, so a test can tell one showing from two.
class CountingRatePresenter final : public RateAppPresenter {
public:
    void ShowRateWindow() override { ++shown; }
    int shown = 0;
};

// Keeps the texts of the last dialog besides the count, since the test checks what the player is
// told as well as how often.
class CountingHomesteadPresenter final : public HomesteadPresenter {
public:
    void ShowGameWonDialog(const std::string& heading, const std::string& text) override
    {
        ++gameWon;
        lastHeading = heading;
        lastText = text;
    }
    int gameWon = 0;
    std::string lastHeading, lastText;
};

class HomesteadTest : public ProgressionFixture {
protected:
    // The first level becomes 500 logs, 200 timber and 3000 money.
    void UseExampleLevel()
    {
        // The entry without a product is the money, counted in tens: 300 stands for 3000. Products
        // and counts belong together by index.
        HomesteadLevels level;
        level.m_Level = 1;
        level.m_Products = {Product::Logs, Product::Timber, Product::None};
        level.m_ProductCount = {500, 200, 300};
        // Index 0 is the level that is bought while m_CurrentLevel is -1.
        db().m_HomesteadLevels[0] = level;
    }
};

TEST_F(HomesteadTest, ANewGameHasNothingBuiltAndThePlainStorage)
{
    EXPECT_EQ(homestead().GetCurrentLevel(), -1);
    EXPECT_EQ(homestead().GetLevelCount(), 14);
    EXPECT_FALSE(homestead().IsBuildoutCompleted());
    EXPECT_EQ(homestead().GetCompletionPercent(), 0);
    EXPECT_FLOAT_EQ(game().GetStorageModifier(), 1.0f);
    // The bought storage starts at 100 and another 100 is always added to it.
    EXPECT_EQ(game().GetStorage(), 200);
}

TEST_F(HomesteadTest, GoodsAndMoneyPayExactlyWhatTheLevelAsks)
{
    UseExampleLevel();
    // A new game stores 200, less than the 500 logs this level asks for.
    game().m_Storage = 10'000;
    struct Case {
        std::int32_t logs, timber;
        std::uint64_t money;
        bool affordable;
    };
    // The exact price, more than enough, one unit short of each requirement in turn, and money
    // without goods.
    const Case cases[] = {
        {500, 200, 3000, true},  {600, 250, 5000, true},  {499, 200, 3000, false},
        {500, 199, 3000, false}, {500, 200, 2999, false}, {0, 0, 1'000'000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.logs << " logs, " << c.timber << " timber, " << c.money << " money");
        // Back to nothing built, or a case that paid would leave the next one buying the second
        // level.
        homestead().m_CurrentLevel = -1;
        // Takes out far more than is there to empty the storage. The counts stop at 0; a negative
        // rest would spoil the exact amounts checked below.
        game().AddProduct(Product::Logs, -100000);
        game().AddProduct(Product::Timber, -100000);
        game().AddProduct(Product::Logs, c.logs);
        game().AddProduct(Product::Timber, c.timber);
        game().m_Money = c.money;
        EXPECT_EQ(homestead().CanPlayerAffordBuildout(), c.affordable);

        // Called for the unaffordable cases too, where it must change nothing. No listener is
        // needed.
        homestead().UnlockNextLevel(false, nullptr);
        // Scales every expected change: 1 takes the whole price and ends at level 0, 0 leaves all
        // as it was and the level at -1.
        const std::int32_t paid = c.affordable ? 1 : 0;
        EXPECT_EQ(homestead().GetCurrentLevel(), paid - 1);
        EXPECT_EQ(game().GetProductCountInStorage(Product::Logs), c.logs - 500 * paid);
        EXPECT_EQ(game().GetProductCountInStorage(Product::Timber), c.timber - 200 * paid);
        EXPECT_EQ(game().GetMoney(), c.money - 3000u * static_cast<std::uint64_t>(paid));
    }
}

TEST_F(HomesteadTest, EachLevelAddsATenthOfTheBoughtStorage)
{
    game().m_Storage = 400;
    struct Case {
        std::int32_t level;
        float factor;
        std::int32_t completion, storage;
    };
    // The factor is 1 + (level + 1) / 10 and applies to the bought storage plus 100. Level 4 gives
    // 1.5 and (400 + 100) * 1.5 = 750. The percentage grows by 10 a level and is not held at 100:
    // the last level gives 140.
    for (const Case& c : {Case{-1, 1.0f, 0, 500}, Case{0, 1.1f, 10, 550}, Case{4, 1.5f, 50, 750},
                          Case{13, 2.4f, 140, 1200}}) {
        SCOPED_TRACE(c.level);
        homestead().m_CurrentLevel = c.level;
        EXPECT_FLOAT_EQ(game().GetStorageModifier(), c.factor);
        EXPECT_EQ(homestead().GetCompletionPercent(), c.completion);
        EXPECT_EQ(game().GetStorage(), c.storage);
    }
}

TEST_F(HomesteadTest, GemsBuyALevelAtTheTablePriceAndTooFewBuyNothing)
{
    // Three levels are built, so the price is that of the fourth.
    homestead().m_CurrentLevel = 2;
    const std::uint32_t price = homestead().GetNextLevelGemPrice();
    EXPECT_EQ(price, 150u);
    // One gem short: neither the level nor the gems may change.
    game().Wallet().SetGemCount(price - 1);
    EXPECT_FALSE(homestead().CanPlayerAffordBuildoutForGems());
    homestead().UnlockNextLevel(true, nullptr);
    EXPECT_EQ(homestead().GetCurrentLevel(), 2);
    EXPECT_EQ(game().GetPlayerGemCount(), price - 1);

    game().Wallet().SetGemCount(price);
    struct Screen final : HomesteadScreenListener {
        void OnLevelUpdated() override { ++updated; }
        int updated = 0;
    } screen;
    homestead().UnlockNextLevel(true, &screen);
    EXPECT_EQ(homestead().GetCurrentLevel(), 3);
    // The exact price is enough and leaves nothing over.
    EXPECT_EQ(game().GetPlayerGemCount(), 0u);
    EXPECT_EQ(screen.updated, 1);
    EXPECT_EQ(recorder().CountEvents("HomesteadUpgrade"), 1);
}

TEST_F(HomesteadTest, TwoBuildsWithinTwoSecondsAskForTheRatingOnce)
{
    MemoryRateAppRecord rateRecord;
    CountingRatePresenter ratePresenter;
    // Runs on the same scheduler as the game, so stepping the host moves the prompt's delay too.
    RateAppPrompt prompt(host().Scheduler(), rateRecord, {}, &ratePresenter);
    StockNextLevel();
    homestead().UnlockNextLevel(false, nullptr);
    host().StepSeconds(1.0);
    StockNextLevel();
    homestead().UnlockNextLevel(false, nullptr);
    EXPECT_EQ(homestead().GetCurrentLevel(), 1);
    // Now 2.9 seconds after the first build but only 1.9 after the second, so a prompt still timed
    // from the first would have shown.
    host().StepSeconds(1.9);
    EXPECT_EQ(ratePresenter.shown, 0) << "the second build moved the prompt on";
    // Long enough for a second prompt to appear if each build had started its own.
    host().StepSeconds(5.0);
    EXPECT_EQ(ratePresenter.shown, 1);
}

TEST_F(HomesteadTest, TheLastLevelWinsTheGameOnceAndAsksForNoRating)
{
    MemoryRateAppRecord rateRecord;
    CountingRatePresenter ratePresenter;
    RateAppPrompt prompt(host().Scheduler(), rateRecord, {}, &ratePresenter);
    CountingHomesteadPresenter presenter;
    homestead().SetPresenter(&presenter);
    // One before the last index, so the next purchase completes the buildout.
    homestead().m_CurrentLevel = homestead().GetLevelCount() - 2;
    StockNextLevel();
    homestead().UnlockNextLevel(false, nullptr);

    EXPECT_TRUE(homestead().IsBuildoutCompleted());
    // With no level left, neither way of paying is offered, whatever the player owns.
    EXPECT_FALSE(homestead().CanPlayerAffordBuildout());
    EXPECT_FALSE(homestead().CanPlayerAffordBuildoutForGems());
    EXPECT_EQ(recorder().CountEvents("HomesteadComplete"), 1);
    // The dialog comes between 1.9 and 2.4 seconds after the build, not at once.
    host().StepSeconds(1.9);
    EXPECT_EQ(presenter.gameWon, 0);
    host().StepSeconds(0.5);
    EXPECT_EQ(presenter.gameWon, 1);
    EXPECT_EQ(presenter.lastHeading, "Congratulations");
    EXPECT_EQ(presenter.lastText, "GameWon");
    // Ample time for a rating prompt or a repeated dialog, neither of which may come.
    host().StepSeconds(10.0);
    EXPECT_EQ(ratePresenter.shown, 0);
    EXPECT_EQ(presenter.gameWon, 1);
    // The presenter is local to this test while the homestead belongs to the fixture, so the
    // pointer is taken back before it dangles.
    homestead().SetPresenter(nullptr);
}

TEST_F(HomesteadTest, ABuiltLevelIsSavedAtOnceAndComesBackWithTheGame)
{
    StockNextLevel();
    homestead().UnlockNextLevel(false, nullptr);
    // The record already holds the new level, before any full save is asked for.
    EXPECT_EQ(records().playerData_LowFrequency.m_CurrentEstateLevel, 0);
    homestead().m_CurrentLevel = 5;
    game().SaveGame_Full();

    // Cleared after saving, so the 5 below can only come from the reload. Six levels built give
    // the factor 1 + 6 / 10 = 1.6.
    homestead().m_CurrentLevel = -1;
    game().SetNotActivelyPlaying();
    game().ContinueGame(false);
    host().FinishCatchup();
    EXPECT_EQ(homestead().GetCurrentLevel(), 5);
    EXPECT_FLOAT_EQ(game().GetStorageModifier(), 1.6f);
}

// A wallet that takes the request and answers that it failed.
class RefusingWallet final : public GemWallet {
public:
    // Plenty for any level's price, so the purchase gets past the check of the gem count and fails
    // in the payment itself.
    std::uint32_t GetGemCount() const override { return 100000; }
    void SetGemCount(std::uint32_t) override {}
    void AddGems(std::uint32_t, GemSource) override {}
    void SpendGems(std::uint32_t, identifiers::GemSpendPurpose,
                   const SpendCallback& callback) override
    {
        // Answers within the call, so the outcome is known as soon as UnlockNextLevel returns and
        // no time has to be stepped.
        callback(GemSpendResult::INV_NoSuchItem);
    }
};

TEST(HomesteadWalletTest, AFailedGemPaymentLeavesTheLevelAndFreesTheButton)
{
    // The wallet and the scheduler are declared before the objects that use them and are therefore
    // destroyed after them.
    RefusingWallet wallet;
    engine::RoutineScheduler scheduler;
    Gameplay game(&wallet);
    ASSERT_TRUE(game.OnEnable(Database::DefaultFolder()));
    Homestead homestead(game, scheduler);
    struct Screen final : HomesteadScreenListener {
        void OnLevelUpdated() override { ++updated; }
        void OnBuildoutFailed() override { ++failed; }
        int updated = 0, failed = 0;
    } screen;
    homestead.UnlockNextLevel(true, &screen);
    EXPECT_EQ(homestead.GetCurrentLevel(), -1);
    // The screen hears of the failure exactly once, which is its sign that the attempt is over.
    EXPECT_EQ(screen.failed, 1);
    EXPECT_EQ(screen.updated, 0);
}

} // namespace
} // namespace progression_test

namespace progression_test {
namespace {

// Every shipped level: numbered in order at its gem price, one money and two goods requirements,
// money rising, and goods from locations no cheaper than the previous level's dearest.
TEST(HomesteadContentTest, TheShippedLevelsRiseFromRawGoodsToCrafts)
{
    Database db;
    // The error text is evaluated only when the assertion fails, so front() is not reached on the
    // empty list of a good load.
    ASSERT_TRUE(db.LoadFromFolder(Database::DefaultFolder())) << db.Errors().front();
    ASSERT_EQ(db.m_HomesteadLevels.size(), HomesteadLevels::gemPriceTable.size());
    // Starting at 0 makes the first level cost money as well, since each sum must be above the
    // last.
    std::uint64_t lastMoney = 0;
    std::int64_t lastUnlock = 0;
    for (std::size_t i = 0; i < db.m_HomesteadLevels.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const HomesteadLevels& level = db.m_HomesteadLevels[i];
        EXPECT_EQ(level.m_Level, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(level.GetGemPrice(), HomesteadLevels::gemPriceTable[i]);
        std::uint64_t money = 0;
        std::int32_t goods = 0;
        std::int64_t unlock = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_GT(level.m_ProductCount[k], 0);
            if (level.m_Products[k] == Product::None) {
                // The same rule as in UseExampleLevel: an entry without a product is money in
                // tens.
                money += static_cast<std::uint64_t>(level.m_ProductCount[k]) * 10u;
                continue;
            }
            ++goods;
            const Product product = level.m_Products[k];
            const auto* data = db.GetProductData(product);
            ASSERT_NE(data, nullptr);
            const auto* location = db.GetDepartmentData(data->m_Department);
            ASSERT_NE(location, nullptr);
            // What a product costs to reach is its location's price plus its recipe's, added in 64
            // bits so the sum cannot overflow. The dearer of the two goods stands for the level.
            unlock = std::max<std::int64_t>(unlock, std::int64_t{location->m_DepartmentPrice} +
                                                        data->m_RecipePrice);
        }
        EXPECT_EQ(goods, 2);
        EXPECT_GT(money, lastMoney);
        // Equal is allowed here, unlike for money: neighbouring levels may draw on goods that cost
        // the same to reach.
        EXPECT_GE(unlock, lastUnlock);
        lastMoney = money;
        lastUnlock = unlock;
    }
}

} // namespace
} // namespace progression_test
