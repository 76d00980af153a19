// The market played as a person would: into the city through the top menu, half a stack sold by
// dragging the slider's thumb and the rest with "all", a row locked so that its slider refuses,
// storage bought with and without enough gold; after each step the game's state, the menus and
// what the screen reader said.
#include "core/Database.h"
#include "core/Localization.h"
#include "engine/PreferenceStore.h"
#include "ui/menus/GameUi.h"
#include "ui/menus/TopMenu.h"
#include "ui/screens/market/MarketProductButton.h"
#include "ui/screens/market/MarketScreen.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Products = DatabaseIdentifiers::Products;
using ScreenId = ScreenSystem::ScreenId;

bool Contains(const std::vector<std::string>& said, const std::string& text)
{
    return std::find(said.begin(), said.end(), text) != said.end();
}

class MarketPlay : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ui.ToMapView()); }

    // Through the top menu's storage counter, as a player reaches the market from anywhere.
    MarketScreen& EnterMarket()
    {
        ui.StepSeconds(0.6f); // the counters show the storage
        ui.Tap(*TopMenu::Instance()->m_StorageLabel_Access);
        ui.StepSeconds(0.5f);
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns one.
        EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Market);
        return *MarketScreen::Instance();
    }
    MarketProductButton& Row(Products product)
    {
        // With false the lookup does not make a missing row: a product without one gives null,
        // which the held-thumb test relies on.
        MarketProductButton* row = MarketScreen::Instance()->GetProductButton(product, false);
        EXPECT_NE(row, nullptr);
        return *row;
    }
    // Drags the row's thumb from where it rests to `value` along the slider and lets go.
    void DragThumbTo(MarketProductButton& row, float value)
    {
        // Both rectangles are read at call time. The pointer starts on the resting thumb and moves
        // only sideways, since the y of the start is kept. On a track at x 100 and 200 wide, a
        // value of 0.5 ends at x 200.
        const ui::Rect track = row.m_SaleSlider->WorldBounds();
        const ui::Vec2 from = row.m_SliderThumb->WorldBounds().Center();
        ui.Drag(from, {track.x + track.w * value, from.y});
    }
    std::string Earned(std::uint64_t money)
    {
        return "You earned " + Gameplay::FormatMoneyString(money, false) + " gold.";
    }

    // GoogleTest builds a new fixture for each test, so each starts with its own game. The member
    // may share its name with the ui namespace because a name before :: is looked up only among
    // namespaces, types and templates.
    ui_test::GameUi ui;
};

// The expected amounts follow from 40 logs at 10 gold: the slider at 0.5 sells 20 for 200 gold,
// and the all button sells the other 20, for 400 in total.
TEST_F(MarketPlay, HalfAStackByTheSliderAndTheRestWithAll)
{
    Gameplay& game = ui.Game();
    game.AddProduct(Products::Logs, 40);
    const std::uint64_t price = Database::Instance()->GetProductSalePrice(Products::Logs);
    const std::uint64_t before = game.m_Money;

    EnterMarket();
    EXPECT_TRUE(Contains(ui.Said(), "City"));
    MarketProductButton& logs = Row(Products::Logs);
    EXPECT_EQ(logs.m_CurrentProductAmount->Text(), "40");
    // One sentence for the row, with the price and its unit.
    EXPECT_EQ(logs.m_ProductName_Access->AccessibleText(),
              "Logs, 40 in storage, sells for 10 gold each");
    EXPECT_FALSE(logs.m_SellButtons[1]->IsEnabled()); // 50 needs 50
    EXPECT_TRUE(logs.m_SellButtons[2]->IsEnabled());

    DragThumbTo(logs, 0.5f);
    EXPECT_EQ(game.GetProductCountInStorage(Products::Logs), 20.0f);
    EXPECT_EQ(game.m_Money, before + 20 * price);
    EXPECT_EQ(game.GetProductSold(Products::Logs), 20);
    // Comparing the whole list shows that the sale spoke one sentence and nothing else. It works
    // because the Said call after entering the market emptied the recorder.
    EXPECT_EQ(ui.Said(), std::vector<std::string>{Earned(20 * price)});
    EXPECT_FALSE(logs.m_SalePriceInaly->IsVisible());
    EXPECT_EQ(logs.m_SaleSlider->Value(), 0.0f);
    EXPECT_FALSE(MarketScreen::Instance()->m_Locked);

    ui.Tap(*logs.m_SellButtons[0]);
    EXPECT_EQ(game.GetProductCountInStorage(Products::Logs), 0.0f);
    EXPECT_EQ(game.m_Money, before + 40 * price);
    EXPECT_EQ(ui.Said(), std::vector<std::string>{Earned(20 * price)});

    // The row stays, empty, with nothing left to sell; the top menu follows.
    ui.StepSeconds(0.6f);
    // A row whose count reaches zero stays in the list, so the logs reference is still good for
    // the checks below.
    ASSERT_EQ(MarketScreen::Instance()->m_AllProductButtons.size(), 1u);
    EXPECT_EQ(logs.m_CurrentProductAmount->Text(), "0");
    for (ui::Button* button : logs.m_SellButtons) {
        EXPECT_FALSE(button->IsEnabled()) << button->Name();
    }
    const TopMenu& top = *TopMenu::Instance();
    EXPECT_EQ(top.m_MoneyLabel->Text(), Gameplay::FormatMoneyString(game.m_Money, true));
    EXPECT_EQ(top.m_StorageLabel->Text(), "0/200");
    EXPECT_EQ(top.m_MoneyLabel_Access->AccessibleText(),
              "Your gold: " + Gameplay::FormatMoneyString(game.m_Money, false));
}

// The press, move and release are sent one by one so that the game can change in between. The list
// lock must hold new rows back, and the sale must use the count at release.
TEST_F(MarketPlay, WhileTheThumbIsHeldTheListWaitsAndTheReleaseSellsWhatIsLeft)
{
    Gameplay& game = ui.Game();
    game.AddProduct(Products::Logs, 10);
    EnterMarket();
    MarketProductButton& logs = Row(Products::Logs);
    const ui::Rect track = logs.m_SaleSlider->WorldBounds();
    const ui::Vec2 from = logs.m_SliderThumb->WorldBounds().Center();
    ui.Pointer(ui::PointerEvent::Type::Down, from);
    ui.Pointer(ui::PointerEvent::Type::Move, {track.Right(), from.y});
    ui.Step();
    EXPECT_TRUE(MarketScreen::Instance()->m_Locked);
    EXPECT_TRUE(logs.m_SalePriceInaly->IsVisible());
    EXPECT_EQ(logs.m_CurrentProductAmount->Text(), "0");

    // Grain arrives and logs are used elsewhere during the drag.
    game.AddProduct(Products::Grain, 5);
    // Logs fall from 10 to 6 under the held thumb. At the right end the release sells all 6, not
    // the 10 counted when the drag began.
    game.AddProduct(Products::Logs, -4);
    // Other tests wait the same 0.6 seconds for rows to follow the storage, so a missing Grain row
    // here is due to the lock.
    ui.StepSeconds(0.6f);
    EXPECT_EQ(MarketScreen::Instance()->GetProductButton(Products::Grain, false), nullptr);

    ui.Pointer(ui::PointerEvent::Type::Up, {track.Right(), from.y});
    ui.Step(2);
    EXPECT_EQ(game.GetProductCountInStorage(Products::Logs), 0.0f);
    EXPECT_EQ(game.GetProductSold(Products::Logs), 6);
    EXPECT_NE(MarketScreen::Instance()->GetProductButton(Products::Grain, false), nullptr);
}

TEST_F(MarketPlay, ALockedRowRefusesItsSliderKeepsItsButtonsAndIsRemembered)
{
    Gameplay& game = ui.Game();
    game.AddProduct(Products::Logs, 30);
    EnterMarket();
    ui.Said();
    MarketProductButton& logs = Row(Products::Logs);
    EXPECT_EQ(logs.m_LockButton->AccessibleText(), "Lock the sale slider of Logs");

    ui.Tap(*logs.m_LockButton);
    EXPECT_TRUE(logs.m_ButtonLocked);
    // The fallback is the opposite of the expected value, here and in the unlock check below, so a
    // key that was never written fails the test.
    EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("ButtonLocked_Logs", 0), 1);
    EXPECT_TRUE(Contains(ui.Said(), "Sale slider of Logs locked"));
    EXPECT_TRUE(logs.m_LockSprite->IsVisible());
    EXPECT_EQ(logs.m_ProductTexture->GetColor().r, 0.5f);

    DragThumbTo(logs, 0.8f);
    EXPECT_EQ(game.GetProductCountInStorage(Products::Logs), 30.0f);
    // A refused drag is silent as well as without a sale.
    EXPECT_TRUE(ui.Said().empty());

    ui.Tap(*logs.m_SellButtons[2]);
    EXPECT_EQ(game.GetProductCountInStorage(Products::Logs), 20.0f);

    // A fresh market reads the lock back.
    ScreenSystem::SwitchToScreen(ScreenId::MapView, nullptr);
    ui.StepSeconds(0.5f);
    MarketScreen& again = EnterMarket();
    // The row is looked up again because the earlier reference belongs to the market that was
    // left.
    MarketProductButton& reread = Row(Products::Logs);
    EXPECT_EQ(&again, MarketScreen::Instance());
    EXPECT_TRUE(reread.m_ButtonLocked);
    EXPECT_FALSE(reread.m_SaleSlider->IsEnabled());

    ui.Tap(*reread.m_LockButton);
    EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("ButtonLocked_Logs", 1), 0);
    DragThumbTo(reread, 0.5f);
    EXPECT_EQ(game.GetProductCountInStorage(Products::Logs), 10.0f);
}

// The button named for 50 sells 100 units of storage for 1,750 gold, so 1,000 gold is refused,
// while 2,000 leaves 250 and lifts the storage from 200 to 300.
TEST_F(MarketPlay, StorageIsBoughtOnlyWithEnoughGold)
{
    Gameplay& game = ui.Game();
    game.m_Money = 1'000;
    MarketScreen& market = EnterMarket();
    ui.Said();
    EXPECT_EQ(market.m_Buy50CostLabel->Text(), "1,750");
    // The reader hears the price written out.
    EXPECT_EQ(market.m_Buy50Button->AccessibleText(),
              "Buy 100 more storage for One Thousand Seven Hundred Fifty gold");

    ui.Tap(*market.m_Buy50Button);
    EXPECT_EQ(game.GetStorage(), 200);
    EXPECT_EQ(game.m_Money, 1'000u);
    EXPECT_TRUE(market.m_Buy50NoMoneyTween->IsPlaying());
    EXPECT_TRUE(Contains(ui.Said(), Localization::Get("Accessibility_NotEnoughGold")));

    game.m_Money = 2'000;
    ui.Tap(*market.m_Buy50Button);
    EXPECT_EQ(game.GetStorage(), 300);
    EXPECT_EQ(game.m_Money, 250u);
    EXPECT_TRUE(Contains(ui.Said(), "Storage extended. It now holds 300."));
    EXPECT_EQ(market.m_StorageUsageLabel->Text(), "0/300");
    EXPECT_EQ(market.m_StorageSize_Access->AccessibleText(), "Storage, 0 of 300 used");
    ui.StepSeconds(0.6f);
    EXPECT_EQ(TopMenu::Instance()->m_StorageLabel->Text(), "0/300");
    EXPECT_EQ(TopMenu::Instance()->m_MoneyLabel->Text(), "250");

    // The other button opens the extend-storage window.
    ui.Tap(*market.m_Buy100Button);
    EXPECT_TRUE(ui.App().Screens().m_BuyExtraStorageWindow);
}

// The product of slider value and count is rounded, and an exact half goes to the even neighbour:
// 0.5 of 5 is 2.5 and gives 2, 0.5 of 7 is 3.5 and gives 4. std::round would give 3 for the first.
TEST(MarketSlider, AmountsRoundToTheNearestWholeUnitAndHalvesToEven)
{
    struct Case {
        float value;
        std::int32_t count;
        std::int32_t amount;
    };
    const Case cases[] = {
        {0.5f, 3, 2}, {0.5f, 5, 2},   {0.5f, 7, 4},   {0.25f, 10, 2}, {0.0f, 9, 0},
        {1.0f, 9, 9}, {0.04f, 10, 0}, {0.06f, 10, 1}, {0.5f, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarketProductButton::AmountForSliderValue(c.value, c.count), c.amount)
            << c.value << " of " << c.count;
    }
    // These keys name stored preferences, so a change in their form would leave locks saved
    // earlier unread.
    EXPECT_EQ(MarketProductButton::LockKey(Products::Logs), "ButtonLocked_Logs");
    EXPECT_EQ(MarketProductButton::LockKey(Products::DiamondRing), "ButtonLocked_DiamondRing");
}

// Counts on both sides of 10 and of 50 show that a fixed button opens when the stock reaches its
// amount, not one unit later.
TEST_F(MarketPlay, FixedButtonsFollowTheCountAtTheirThresholds)
{
    struct Case {
        std::int32_t count;
        std::array<bool, 4> enabled; // all, 50, 10, 1
    };
    const Case cases[] = {
        {9, {true, false, false, true}},
        {10, {true, false, true, true}},
        {49, {true, false, true, true}},
        {50, {true, true, true, true}},
    };
    Gameplay& game = ui.Game();
    // One unit gives Grain a row before the loop starts.
    game.AddProduct(Products::Grain, 1);
    EnterMarket();
    MarketProductButton& grain = Row(Products::Grain);
    for (const Case& c : cases) {
        // AddProduct takes a difference, so the target count is reached from the current one: 8,
        // 1, 39 and 1 units are added in turn.
        game.AddProduct(
            Products::Grain,
            c.count - static_cast<std::int32_t>(game.GetProductCountInStorage(Products::Grain)));
        ui.StepSeconds(0.6f);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(grain.m_SellButtons[i]->IsEnabled(), c.enabled[i])
                << c.count << " units, button " << i;
        }
    }
}

} // namespace

namespace {

TEST_F(MarketPlay, KeysWalkTheMenusAndTheMarketAndSell)
{
    Gameplay& game = ui.Game();
    game.AddProduct(Products::Logs, 12);
    EnterMarket();
    // The reader starts on the screen's name, then the menus, then the market itself; the
    // sell-50 button is out of reach with 12 logs.
    const std::vector<std::string> expected = {
        "ScreenName_Access",  "MoneyCounter",    "StorageButton", "GemCounter",
        "BoostBar",           "ScreenNameLabel", "BackButton",    "HelpButton",
        "StorageSize_Access", "Buy50Button",     "Buy100Button",  "ProductName",
        "LockButton",         "SellButton0",     "SellButton2",   "SellButton3"};
    std::vector<std::string> order;
    // The focus is recorded before Tab is pressed, and no Tab follows the last entry, so the focus
    // rests on SellButton3 for the sale below.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        order.push_back(ui.Root().Focus() ? ui.Root().Focus()->Name() : "-");
        if (i + 1 < expected.size()) {
            ui.Key(SDLK_TAB);
        }
    }
    EXPECT_EQ(order, expected);
    EXPECT_EQ(ui.Root().Focus()->AccessibleText(), "Sell 1");

    ui.Said();
    ui.Key(SDLK_RETURN);
    EXPECT_EQ(game.GetProductCountInStorage(Products::Logs), 11.0f);
    const std::uint64_t price = Database::Instance()->GetProductSalePrice(Products::Logs);
    EXPECT_TRUE(Contains(ui.Said(), Earned(price)));
}

} // namespace
