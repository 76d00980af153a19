// The core loop played with the keyboard and the screen reader alone, no pointer at all: from the
// title onto the map, the lumberyard bought, goods made by hand, a recipe bought and chosen, a
// building automated, then the quarry and the furnace bought and automated until the furnace's
// metal, crafted from the quarry's coal and iron ore, arrives in the storage. Tab moves, Enter and
// Space activate, Escape is the back key; after each step the game and what was said are checked.
#include "accessibility/AccessibleWords.h"
#include "core/Formatting.h"
#include "core/Localization.h"
#include "ui/KeyboardPlayer.h"
#include "ui/screens/location/BuildingButton.h"
#include "ui/windows/BuildingInfoWindow.h"
#include "ui/windows/BuyLocationWindow.h"
#include "ui/worldmap/WorldMapTestGame.h"

#include <gtest/gtest.h>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;
using Products = DatabaseIdentifiers::Products;
using ScreenId = ScreenSystem::ScreenId;
using ui_test::Contains;
using ui_test::Joined;
using ui_test::StartsWith;

std::string Fill(const std::string& key, const std::string& value)
{
    return Localization::Fill(Localization::Get(key), "XX", value);
}

using ui_test::Contains;
using ui_test::Joined;
using ui_test::StartsWith;
using Player = ui_test::KeyboardPlayer<Game>;

BuildingInfoWindow* InfoWindow(Game& game)
{
    return game.Window<BuildingInfoWindow>(game.Screens().m_BuildingInfoWindow);
}

// Buys the location on the map by keyboard and enters it.
void BuyAndEnter(Game& game, Player& player, LocationTypes location)
{
    const std::string name = game.Catalogue().GetLocationName(location);
    ASSERT_TRUE(
        player.Activate(name + ": " + Localization::Get("Accessibility_YouDontOwnThisProperty")));
    game.Step(20);
    auto* window = game.Window<BuyLocationWindow>(game.Screens().m_BuyLocationWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_Location, location);
    // The window opens on its buy button and says so.
    const auto opened = player.Heard();
    EXPECT_TRUE(StartsWith(player.Focus(), window->m_BuyButton->AccessibleText()))
        << player.Focus();
    EXPECT_TRUE(Contains(opened, player.Focus())) << Joined(opened);

    const std::uint64_t money = game.Play().GetMoney();
    const auto price = static_cast<std::uint64_t>(game.Catalogue().GetLocationPrice(location));
    player.Press(SDLK_RETURN);
    game.Step(40);
    EXPECT_TRUE(game.Play().OwnsLocation(location));
    EXPECT_EQ(game.Play().GetMoney(), money - price);
    EXPECT_EQ(game.Window<BuyLocationWindow>(game.Screens().m_BuyLocationWindow), nullptr);
    // The focus is back on the map's button, which now names an owned place.
    const auto bought = player.Heard();
    EXPECT_TRUE(StartsWith(player.Focus(), name + ",")) << player.Focus();
    EXPECT_TRUE(Contains(bought, player.Focus())) << Joined(bought);

    player.Press(SDLK_RETURN);
    game.Step(30);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Location);
    ASSERT_NE(LocationScreen::Instance(), nullptr);
    EXPECT_EQ(LocationScreen::Instance()->GetLocationType(), location);
    EXPECT_TRUE(Contains(player.Heard(), name));
}

// Enter on a slot without a product opens its building info window.
void OpenEmptySlot(Game& game, Player& player, int slot)
{
    ASSERT_TRUE(player.Activate(Fill("Accessibility_ExpansionSlot_XX", std::to_string(slot)) +
                                ". " + Localization::Get("No_Product_Selected")));
    game.Step(20);
    ASSERT_NE(InfoWindow(game), nullptr);
}

// On a slot's card: opens its building info window through the details button.
void OpenDetails(Game& game, Player& player, int slot)
{
    ASSERT_TRUE(player.TabTo(Fill("Accessibility_ExpansionSlot_XX", std::to_string(slot))));
    ASSERT_TRUE(player.Activate(Localization::Get("Accessibility_BuildingDetails")));
    game.Step(20);
    ASSERT_NE(InfoWindow(game), nullptr);
}

// In the building info window: chooses the product, buying its recipe when needed.
void ChooseProduct(Game& game, Player& player, Products product)
{
    BuildingInfoWindow* window = InfoWindow(game);
    ASSERT_NE(window, nullptr);
    const std::string name = game.Catalogue().GetProductName(product);
    const Products before = window->m_Building->m_Product;
    // The name and the comma before its role: a Japanese name can begin another ("金" and "金属").
    ASSERT_TRUE(player.Activate(name + ",", SDLK_SPACE));
    if (!game.Play().HasRecipe(product)) {
        EXPECT_TRUE(window->m_UnlockInlay->IsVisible());
        const std::uint64_t money = game.Play().GetMoney();
        const auto price =
            static_cast<std::uint64_t>(game.Catalogue().GetProductRecipePrice(product));
        ASSERT_TRUE(player.Activate(window->m_UnlockButton->AccessibleText()));
        EXPECT_TRUE(game.Play().HasRecipe(product));
        EXPECT_EQ(game.Play().GetMoney(), money - price);
        const auto said = player.Heard();
        EXPECT_TRUE(Contains(said, Fill("Accessibility_YouHaveUnlockedProdcut_XX", name)))
            << Joined(said);
        // Only the new product is announced, not the one the slot made before the purchase.
        if (before != Products::None) {
            EXPECT_FALSE(Contains(said, Fill("Accessibility_ThisExpansionWillNowProduce_XX",
                                             game.Catalogue().GetProductName(before))))
                << Joined(said);
        }
    } else {
        const auto said = player.Heard();
        if (window->m_Building->m_Product != product) {
            EXPECT_TRUE(Contains(said, Fill("Accessibility_ThisExpansionWillNowProduce_XX", name)))
                << Joined(said);
        }
    }
    EXPECT_EQ(window->m_ChosenProduct, product);
}

// In the building info window: automates the building for money.
void AutomateForGold(Game& game, Player& player)
{
    BuildingInfoWindow* window = InfoWindow(game);
    ASSERT_NE(window, nullptr);
    const std::uint64_t money = game.Play().GetMoney();
    const std::uint32_t price = game.Catalogue().GetAutomationPrice(window->m_LocationType);
    ASSERT_TRUE(player.Activate(window->m_AutomateForGoldButton->AccessibleText()));
    EXPECT_FALSE(window->m_Building->m_Manual);
    EXPECT_EQ(game.Play().GetMoney(), money - price);
    const auto said = player.Heard();
    EXPECT_TRUE(Contains(said, Localization::Get("Accessibility_SlotIsAutomated"))) << Joined(said);
}

void CloseWindow(Game& game, Player& player)
{
    ASSERT_TRUE(player.Activate(Localization::Get("OK")));
    game.Step(40);
    EXPECT_EQ(InfoWindow(game), nullptr);
}

// Played in English, in German (longer words, the design's own number words) and in Japanese
// (another script, no plural forms): every spoken text is the language's own.
class KeyboardPlay : public ::testing::TestWithParam<std::string> {};

TEST_P(KeyboardPlay, FromTheTitleToAnAutomatedChainOfCraftedGoods)
{
    Game game(540, 960, true, nullptr, GetParam());
    ASSERT_EQ(Localization::GetLanguage(), GetParam());
    Player player(game);
    Gameplay& play = game.Play();
    game.Step(90);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Main);

    // The title: Play by keyboard goes on to the map, which says its name.
    ASSERT_TRUE(player.Activate(Localization::Get("Play")));
    game.Step(120);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
    EXPECT_TRUE(Contains(player.Heard(), Localization::Get("WorldMap")));
    EXPECT_EQ(play.GetMoney(), 1000u);

    // The lumberyard bought on the map and entered.
    BuyAndEnter(game, player, LocationTypes::Lumberyard);
    LocationScreen& lumberyard = *LocationScreen::Instance();
    ASSERT_EQ(lumberyard.m_AllBuildings.size(), 1u);
    // The counters of the top menu are in the focus order: the money left is heard.
    EXPECT_TRUE(player.TabTo(
        Fill("Accessibility_YourMoney_XX", Gameplay::FormatMoneyString(play.GetMoney(), false))));
    Building& sawmill = *lumberyard.m_AllBuildings.front()->GetBuilding();

    // An empty slot opens its window on Enter; Space on Logs chooses them at once.
    const std::string slot1 = Fill("Accessibility_ExpansionSlot_XX", "1");
    OpenEmptySlot(game, player, 1);
    ChooseProduct(game, player, Products::Logs);
    EXPECT_EQ(sawmill.m_Product, Products::Logs);
    CloseWindow(game, player);
    EXPECT_EQ(player.Focus(), lumberyard.m_AllBuildings.front()->m_ActionButton->AccessibleText() +
                                  ", " + accessibility::Word(accessibility::EWord::Button));

    // By hand: Enter on the slot starts a cycle and each press shortens it, until logs arrive.
    const std::string logsSlot = slot1 + ". " + game.Catalogue().GetProductName(Products::Logs);
    ASSERT_TRUE(player.TabTo(logsSlot));
    for (int presses = 0; presses < 60 && play.GetProductCountInStorage(Products::Logs) < 1.0f;
         ++presses) {
        player.Press(SDLK_RETURN);
    }
    EXPECT_GE(play.GetProductCountInStorage(Products::Logs), 1.0f);

    // Timber's recipe bought in the building's window and chosen for the slot.
    OpenDetails(game, player, 1);
    ChooseProduct(game, player, Products::Timber);
    EXPECT_EQ(sawmill.m_Product, Products::Logs); // the choice lands when the window closes
    CloseWindow(game, player);
    EXPECT_EQ(sawmill.m_Product, Products::Timber);

    // Automation costs more than a new player has; the grind to it is granted.
    const std::uint32_t automation = game.Catalogue().GetAutomationPrice(LocationTypes::Lumberyard);
    play.m_Money += automation;
    OpenDetails(game, player, 1);
    // Prices are heard as the reader speaks them: written out in English and German.
    ASSERT_GE(automation, 1000u);
    const std::string spokenPrice = Gameplay::FormatMoneyString(automation, false);
    if (GetParam() == "English") {
        EXPECT_EQ(spokenPrice, HumanFriendlyInteger::IntegerToWritten(automation));
    } else if (GetParam() == "German") {
        EXPECT_EQ(spokenPrice, HumanFriendlyInteger::IntegerToWritten_German(automation));
    }
    EXPECT_NE(InfoWindow(game)->m_AutomateForGoldButton->AccessibleText().find(spokenPrice),
              std::string::npos)
        << InfoWindow(game)->m_AutomateForGoldButton->AccessibleText();
    AutomateForGold(game, player);
    CloseWindow(game, player);
    EXPECT_EQ(lumberyard.m_AutomationCountLabel->Text(), "1");
    const float timber = play.GetProductCountInStorage(Products::Timber);
    game.StepSeconds(20.0f);
    EXPECT_GT(play.GetProductCountInStorage(Products::Timber), timber);

    // Escape leads back to the map, and its ribbon to the market, where the timber is sold.
    player.Press(SDLK_ESCAPE);
    game.Step(60);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
    EXPECT_TRUE(Contains(player.Heard(), Localization::Get("WorldMap")));
    ASSERT_TRUE(
        player.Activate(game.Root().Tree().Find<ui::Widget>("MarketButton")->AccessibleText()));
    game.Step(60);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::Market);
    // The worker goes on making timber, so the count is taken at the moment of the sale.
    // The row is one sentence that begins with the product's name.
    const std::string row = Localization::Get("Accessibility_MarketRow_PP_XX_YY");
    ASSERT_TRUE(player.TabTo(Localization::Fill(
        row.substr(0, row.find("XX")), "PP", game.Catalogue().GetProductName(Products::Timber))));
    ASSERT_TRUE(player.TabTo(Localization::Get("Accessibility_SellAll")));
    const auto sold = static_cast<std::int32_t>(play.GetProductCountInStorage(Products::Timber));
    ASSERT_GT(sold, 0);
    const std::uint64_t beforeSale = play.GetMoney();
    const auto earned =
        static_cast<std::uint64_t>(sold) *
        static_cast<std::uint64_t>(game.Catalogue().GetProductSalePrice(Products::Timber));
    player.Heard();
    player.Press(SDLK_RETURN);
    EXPECT_EQ(play.GetProductCountInStorage(Products::Timber), 0.0f);
    EXPECT_EQ(play.GetMoney(), beforeSale + earned);
    const auto saleSaid = player.Heard();
    EXPECT_TRUE(Contains(
        saleSaid, Fill("Accessibility_EarnedMoney_XX", Gameplay::FormatMoneyString(earned, false))))
        << Joined(saleSaid);
    player.Press(SDLK_ESCAPE);
    game.Step(60);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);

    // The long grind to the crafting chain, granted: the quarry, its recipes, a second slot and
    // automation for both ends, and the furnace.
    play.m_Money += 1'000'000;

    // The quarry: coal in its first slot, iron ore in a second one bought by keyboard.
    BuyAndEnter(game, player, LocationTypes::Quarry);
    LocationScreen& quarry = *LocationScreen::Instance();
    OpenEmptySlot(game, player, 1);
    ChooseProduct(game, player, Products::Coal);
    AutomateForGold(game, player);
    CloseWindow(game, player);

    const auto slotPrice =
        static_cast<std::uint64_t>(game.Catalogue().GetBuildingPrice(LocationTypes::Quarry));
    const std::uint64_t beforeSlot = play.GetMoney();
    ASSERT_TRUE(player.Activate(
        Fill("Accessibility_AddProductionSlot_XX", Gameplay::FormatMoneyString(slotPrice, false))));
    game.Step(10);
    EXPECT_EQ(play.GetSlotCountForLocation(LocationTypes::Quarry), 2);
    EXPECT_EQ(play.GetMoney(), beforeSlot - slotPrice);
    ASSERT_EQ(quarry.m_AllBuildings.size(), 2u);
    EXPECT_EQ(quarry.m_BuildingCountLabel->Text(), "2");
    // The reader goes to the new slot, which is how the purchase is heard, and the keys go on
    // from there: one step back and forth lands on it again.
    const std::string slot2 = Fill("Accessibility_ExpansionSlot_XX", "2");
    const std::string emptySlot2 = slot2 + ". " + Localization::Get("No_Product_Selected");
    const auto slotBought = player.Heard();
    EXPECT_TRUE(Contains(slotBought, emptySlot2)) << Joined(slotBought);
    player.Press(SDLK_TAB);
    player.Press(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_TRUE(StartsWith(player.Focus(), emptySlot2)) << player.Focus();
    player.Press(SDLK_RETURN);
    game.Step(20);
    // Iron ore's recipe needs the stone's before it.
    ChooseProduct(game, player, Products::Stone);
    ChooseProduct(game, player, Products::IronOre);
    AutomateForGold(game, player);
    CloseWindow(game, player);
    EXPECT_EQ(quarry.m_AllBuildings[1]->GetBuilding()->m_Product, Products::IronOre);
    EXPECT_EQ(quarry.m_AutomationCountLabel->Text(), "2");

    // The bottom menu's back control leads to the map as well.
    ASSERT_TRUE(player.Activate(Localization::Get("Back")));
    game.Step(60);
    ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenId::MapView);
    // The furnace smelts metal from two iron ore and a coal.
    ASSERT_TRUE(game.Catalogue().DepartmentRequiresRecipes(LocationTypes::Furnace));
    BuyAndEnter(game, player, LocationTypes::Furnace);
    LocationScreen& furnace = *LocationScreen::Instance();
    OpenEmptySlot(game, player, 1);
    // The recipe is read as its ingredients, without the signs between their pictures.
    ChooseProduct(game, player, Products::Metal);
    for (const char* sign : {"+", "→"}) {
        for (const Orvane_BaseElement* e : Orvane_AccessibilityManager::NavigableElements()) {
            EXPECT_NE(e->SpokenText(), sign);
        }
    }
    AutomateForGold(game, player);
    CloseWindow(game, player);
    EXPECT_EQ(furnace.m_AllBuildings.front()->GetBuilding()->m_Product, Products::Metal);

    // Left to run: the quarry's goods go into the furnace and metal comes out.
    ASSERT_EQ(play.GetProductCountInStorage(Products::Metal), 0.0f);
    for (int second = 0; second < 120 && play.GetProductCountInStorage(Products::Metal) < 1.0f;
         ++second) {
        game.StepSeconds(1.0f);
    }
    EXPECT_GE(play.GetProductCountInStorage(Products::Metal), 1.0f);
    // The lumberyard's worker has gone on making timber all along.
    EXPECT_GT(play.GetProductCountInStorage(Products::Timber), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Languages, KeyboardPlay,
                         ::testing::Values("English", "German", "Japanese"),
                         [](const auto& test) { return test.param; });

} // namespace
