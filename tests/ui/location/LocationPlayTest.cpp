// Plays the lumberyard as a person would: open its screen, choose a product, tap until goods
// arrive, buy a recipe, automate the building and buy a slot, checking the game and what the
// screen reader said after each step.
#include "LocationTestGame.h"
#include "core/Localization.h"
#include "ui/screens/location/ProductPopup.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"

#include <gtest/gtest.h>

namespace {

using location_test::Game;
using LocationTypes = DatabaseIdentifiers::LocationTypes;
using Products = DatabaseIdentifiers::Products;

bool Contains(const std::vector<std::string>& said, const std::string& text)
{
    return std::find(said.begin(), said.end(), text) != said.end();
}

std::string Joined(const std::vector<std::string>& said)
{
    std::string all;
    for (const auto& s : said) {
        all += "[" + s + "] ";
    }
    return all;
}

int PopupsInFlight(ui::UiRoot& root)
{
    int count = 0;
    if (ui::Widget* overlay = ScreenSystem::GetOverlayLayer()) {
        for (const auto& child : overlay->Children()) {
            count += dynamic_cast<ProductPopup*>(child.get()) != nullptr ? 1 : 0;
        }
    }
    (void)root;
    return count;
}

TEST(LocationPlay, LumberyardFromFirstTapToAutomatedSecondSlot)
{
    Game game;
    Gameplay& play = game.Play();
    play.m_Money = 0;
    LocationScreen::Enter(LocationTypes::Lumberyard);
    game.Step(1);
    // Entering an unowned location shows no buildings; buy it first, as the map would.
    game.Play().m_Money = 500;
    game.Play().BuyLocation(LocationTypes::Lumberyard, true);
    LocationScreen& screen = game.OpenLocation();
    ASSERT_EQ(screen.GetLocationType(), LocationTypes::Lumberyard);
    ASSERT_EQ(screen.m_AllBuildings.size(), 1u);
    EXPECT_EQ(screen.m_BuildingCountLabel->Text(), "1");
    EXPECT_EQ(screen.m_AutomationCountLabel->Text(), "0");
    EXPECT_EQ(screen.AccessibleText(), "Lumberyard");

    // An empty slot: tapping it opens the building info window.
    BuildingButton& slot = game.Button(0);
    EXPECT_TRUE(slot.m_ProblemSprite->IsVisible());
    EXPECT_EQ(slot.m_ProblemSprite->SpriteName(), "icon_idle");
    EXPECT_EQ(slot.m_ProblemLabel_Access->Text(), "No product selected");
    EXPECT_EQ(slot.m_ExpansionSlot_Access->AccessibleText(),
              "Production slot 1. No product selected");
    game.Tap(*slot.m_ActionButton);
    game.Step(10);
    BuildingInfoWindow* window = game.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_DepartmentName->Text(), "Lumberyard");
    EXPECT_EQ(window->m_Products_Access[1]->AccessibleText(), "Timber, unlock for 400 gold coins");
    EXPECT_EQ(window->m_Products_Access[2]->AccessibleText(),
              "Ladder: unlock the product before it first");

    // Logs need no recipe: choosing them sets the empty building's product at once.
    game.Tap(*window->m_Product_1->m_Toggle);
    Building* building = slot.GetBuilding();
    EXPECT_EQ(building->m_Product, Products::Logs);
    auto said = game.Said();
    EXPECT_TRUE(Contains(said, "This slot will now make Logs")) << Joined(said);
    game.Tap(*window->m_OKButton);
    game.Step(30);
    EXPECT_EQ(game.Window(), nullptr);
    EXPECT_EQ(slot.m_ProductName->Text(), "Logs");
    EXPECT_EQ(slot.m_ProductionCount->Text(), "x1");
    EXPECT_EQ(slot.m_ProductionTime_Access->AccessibleText(), "Makes 1 Logs every 4 seconds");
    EXPECT_FALSE(slot.m_ProblemSprite->IsVisible());

    // Tap until the logs arrive; taps on the running cycle shorten it.
    int taps = 0;
    while (play.GetProductCountInStorage(Products::Logs) < 1.0f && taps < 40) {
        game.Tap(*slot.m_ActionButton);
        ++taps;
    }
    EXPECT_GE(play.GetProductCountInStorage(Products::Logs), 1.0f);
    EXPECT_LT(taps, 40);
    // Fewer frames than a whole untouched cycle: the taps made it faster.
    EXPECT_LT(taps * 2, static_cast<int>(4.0f / ui_test::kFrame));
    game.Step(2);
    EXPECT_GE(PopupsInFlight(game.Root()), 1);
    game.StepSeconds(1.5f);
    EXPECT_EQ(PopupsInFlight(game.Root()), 0);

    // The details control opens the window; Timber's recipe costs 400, which the player has.
    play.m_Money = 450;
    game.Tap(*slot.m_DetailsButton);
    game.Step(10);
    window = game.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->m_Product_3->m_SecretIcon->IsVisible());
    game.Tap(*window->m_Product_2->m_Toggle);
    EXPECT_TRUE(window->m_UnlockInlay->IsVisible());
    EXPECT_FALSE(window->m_AutomationInlay->IsVisible());
    EXPECT_EQ(window->m_ChosenProduct, Products::Logs);
    game.Said();
    game.Tap(*window->m_UnlockButton);
    EXPECT_TRUE(play.HasRecipe(Products::Timber));
    EXPECT_EQ(play.GetMoney(), 50u);
    said = game.Said();
    EXPECT_TRUE(Contains(said, "You have unlocked Timber")) << Joined(said);
    // The next product turns from a secret into the next one to buy.
    EXPECT_FALSE(window->m_Product_3->m_SecretIcon->IsVisible());
    EXPECT_TRUE(window->m_Product_3->m_LockedIcon->IsVisible());
    EXPECT_EQ(window->m_ChosenProduct, Products::Timber);
    // The choice reaches the building only when the window closes.
    EXPECT_EQ(building->m_Product, Products::Logs);
    game.Tap(*window->m_OKButton);
    game.Step(30);
    EXPECT_EQ(building->m_Product, Products::Timber);
    EXPECT_EQ(slot.m_ProductName->Text(), "Timber");

    // Automate for money: too little first, then enough.
    const std::uint32_t automation = game.Catalogue().GetAutomationPrice(LocationTypes::Lumberyard);
    play.m_Money = automation - 1;
    game.Tap(*slot.m_DetailsButton);
    game.Step(10);
    window = game.Window();
    ASSERT_NE(window, nullptr);
    game.Said();
    game.Tap(*window->m_AutomateForGoldButton);
    said = game.Said();
    EXPECT_TRUE(Contains(said, "Not enough gold")) << Joined(said);
    EXPECT_TRUE(building->m_Manual);
    play.m_Money = automation + 10;
    game.Tap(*window->m_AutomateForGoldButton);
    EXPECT_FALSE(building->m_Manual);
    EXPECT_EQ(play.GetMoney(), 10u);
    said = game.Said();
    EXPECT_TRUE(Contains(said, "This slot is now automated")) << Joined(said);
    EXPECT_FALSE(window->m_AutomateForGoldButton->IsVisible());
    EXPECT_TRUE(window->m_AutomationTime->IsVisible());
    EXPECT_EQ(screen.m_AutomationCountLabel->Text(), "1");
    game.Tap(*window->m_OKButton);
    game.Step(40);
    EXPECT_TRUE(slot.m_AutomationSprite->IsVisible());
    EXPECT_FALSE(slot.m_AutomationTimerLabel->Text().empty());

    // A second slot: refused without money, bought with it.
    const std::int32_t price = game.Catalogue().GetBuildingPrice(LocationTypes::Lumberyard);
    play.m_Money = static_cast<std::uint64_t>(price) - 1;
    game.Step(40);
    EXPECT_EQ(screen.m_PriceLabel->GetColor(), location_test::Red());
    game.Said();
    game.Tap(*screen.m_PriceLabel_Access);
    said = game.Said();
    EXPECT_TRUE(Contains(said, "Not enough gold")) << Joined(said);
    EXPECT_EQ(play.GetSlotCountForLocation(LocationTypes::Lumberyard), 1);
    play.m_Money = static_cast<std::uint64_t>(price);
    game.Step(40);
    EXPECT_EQ(screen.m_PriceLabel->GetColor(), ui::Color::White());
    game.Tap(*screen.m_PriceLabel_Access);
    EXPECT_EQ(play.GetSlotCountForLocation(LocationTypes::Lumberyard), 2);
    EXPECT_EQ(play.GetMoney(), 0u);
    ASSERT_EQ(screen.m_AllBuildings.size(), 2u);
    EXPECT_EQ(screen.m_BuildingCountLabel->Text(), "2");
    EXPECT_EQ(game.Button(1).Name(), "BuildingButton_1");
    EXPECT_EQ(game.Button(1).GetBuilding(),
              play.GetLocation(LocationTypes::Lumberyard)->GetBuilding(1));
}

} // namespace
