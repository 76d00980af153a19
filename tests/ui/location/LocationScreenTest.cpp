// The location screen around its buttons: columns on phones and tablets, scrolling to new
// slots, the refresh-all control, the back key with the building info window open, and the
// window on an automated building and with gems.
#include "LocationTestGame.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/toolkit/Sprite.h"

#include <gtest/gtest.h>

namespace {

using location_test::Game;
using LocationTypes = DatabaseIdentifiers::LocationTypes;
using Products = DatabaseIdentifiers::Products;

// The match is on a whole sentence, not on part of one, so a test has to give the exact wording
// the screen reader was handed.
bool Contains(const std::vector<std::string>& said, const std::string& text)
{
    return std::find(said.begin(), said.end(), text) != said.end();
}

struct Display {
    const char* name;
    int width;
    int height;
    int columns;
    // Buttons get the scroll view's width over this divisor, cut to whole pixels. It is a little
    // above the column count, which leaves room beside the buttons: a view 540 wide gives 540 /
    // 2.1 = 257, so two buttons take 514.
    float divisor;
};

class LocationColumns : public ::testing::TestWithParam<Display> {};

TEST_P(LocationColumns, ButtonsShareTheWidthByTheDisplaysAspect)
{
    const Display d = GetParam();
    Game game(d.width, d.height, false);
    LocationScreen& screen = game.OpenLocation();
    game.Play().m_Money = 100'000;
    // A new location starts with one slot, so three more make four, enough to fill a first row of
    // two or of three columns.
    for (int i = 0; i < 3; ++i) {
        screen.AddNewBuilding();
    }
    game.Step(5);
    const float view = screen.m_BuildingsScrollView->ActualSize().x;
    EXPECT_EQ(screen.m_BuildingGrid->Columns(), d.columns);
    EXPECT_EQ(screen.m_Buttonwidth, static_cast<int>(view / d.divisor));
    // Every button of the first row sits side by side inside the view.
    for (int i = 0; i < d.columns; ++i) {
        const ui::Rect b = game.Button(i).WorldBounds();
        const ui::Rect v = screen.m_BuildingsScrollView->WorldBounds();
        EXPECT_GE(b.x, v.x) << i;
        EXPECT_LE(b.Right(), v.Right()) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, LocationColumns,
                         ::testing::Values(Display{"phone", 540, 960, 2, 2.1f},
                                           Display{"tablet", 1536, 2048, 3, 3.3f}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// At the default 540 by 960 the grid has two columns, so slot five opens the third row. Each pass
// buys one slot by tapping, starting from the one the location comes with, and then checks the
// scroll offset.
TEST(LocationScreen, TheFifthAndLaterNewSlotsScrollIntoView)
{
    Game game;
    LocationScreen& screen = game.OpenLocation();
    game.Play().m_Money = 1'000'000;
    for (int slots = 2; slots <= 6; ++slots) {
        game.Tap(*screen.m_PriceLabel_Access);
        game.StepSeconds(1.5f);
        ASSERT_EQ(screen.m_AllBuildings.size(), static_cast<std::size_t>(slots));
        const float offset = screen.m_BuildingsScrollView->ScrollOffset().y;
        if (slots <= 4) {
            EXPECT_EQ(offset, 0.0f) << slots;
        } else {
            EXPECT_GT(offset, 0.0f) << slots;
            // The newest button is in view.
            const ui::Rect b = game.Button(slots - 1).WorldBounds();
            const ui::Rect v = screen.m_BuildingsScrollView->WorldBounds();
            // Nine tenths of the height is enough, so a few pixels cut off at the edge do not fail
            // the test.
            EXPECT_GT(b.Intersect(v).h, b.h * 0.9f) << slots;
        }
    }
    EXPECT_EQ(screen.m_BuildingCountLabel->Text(), "6");
}

TEST(LocationScreen, RefreshAllWhileLockedExplainsItself)
{
    Game game;
    LocationScreen& screen = game.OpenLocation();
    EXPECT_EQ(screen.m_RefreshAllIcon->GetColor(), location_test::Red());
    game.Tap(*screen.m_RefreshAllButton);
    EXPECT_TRUE(ScreenSystem::Instance()->m_RefreshAllInfoWindow);
}

TEST(LocationScreen, BackKeyDropsTheWindowWithoutApplyingItsChoice)
{
    Game game;
    game.OpenLocation();
    game.Play().BuyRecipe(Products::Timber);
    // The building belongs to the game and not to its button, so this reference can still be read
    // after the screen is gone.
    Building& building = *game.Button(0).GetBuilding();
    building.SelectProduct(Products::Logs);
    game.Tap(*game.Button(0).m_DetailsButton);
    game.Step(10);
    ASSERT_NE(game.Window(), nullptr);
    game.Tap(*game.Window()->m_Product_2->m_Toggle);
    // The tap changes only the window's pending choice; the building keeps Logs, which the check
    // after the back key confirms.
    EXPECT_EQ(game.Window()->m_ChosenProduct, Products::Timber);
    // The first press is the window's alone; the second leaves the screen.
    game.Back();
    EXPECT_EQ(game.Window(), nullptr);
    EXPECT_EQ(building.m_Product, Products::Logs);
    // The wait would expose a screen change that the first press had started and that only
    // finishes some frames later.
    game.StepSeconds(1.0f);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenSystem::ScreenId::Location);
    game.Back();
    game.StepSeconds(1.0f);
    EXPECT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenSystem::ScreenId::MapView);
    // The buttons went back to the pool and left the building alone.
    EXPECT_EQ(LocationScreen::Instance(), nullptr);
    EXPECT_EQ(building.m_Product, Products::Logs);
}

TEST(BuildingInfoWindow, AnAutomatedBuildingShowsItsWorkersTimeAndNoOffer)
{
    Game game;
    game.OpenLocation();
    Building& building = *game.Button(0).GetBuilding();
    building.SelectProduct(Products::Logs);
    building.MakeMachine();
    game.Tap(*game.Button(0).m_DetailsButton);
    game.Step(10);
    BuildingInfoWindow* window = game.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->m_AutomateForGoldButton->IsVisible());
    EXPECT_FALSE(window->m_AutomateForGemsButton->IsVisible());
    EXPECT_TRUE(window->m_AutomationText->IsVisible());
    EXPECT_EQ(window->m_AutomationText->Text(), "A worker runs this building");
    // The text is kept so that the label must both match the building's countdown and differ from
    // its old value; a time written once at opening would fail.
    const std::string before = window->m_AutomationTime->Text();
    game.StepSeconds(2.0f);
    EXPECT_EQ(window->m_AutomationTime->Text(), building.GetRemainingWakeTimeAsString());
    EXPECT_NE(window->m_AutomationTime->Text(), before);
}

TEST(BuildingInfoWindow, GemsAutomateOnlyWhenThePlayerHasThem)
{
    Game game;
    LocationScreen& screen = game.OpenLocation();
    Building& building = *game.Button(0).GetBuilding();
    building.SelectProduct(Products::Logs);
    // The test stands on both sides of the price: one gem short, then exactly enough. The price
    // has to be at least one, since the count is unsigned and zero minus one would wrap round.
    const std::uint32_t gems = game.Catalogue().GetAutomationPrice_Gems(LocationTypes::Lumberyard);
    game.Host().Wallet().SetGemCount(gems - 1);
    game.Tap(*game.Button(0).m_DetailsButton);
    game.Step(10);
    BuildingInfoWindow* window = game.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_AutomationPriceGems->GetColor(), location_test::Red());
    // Reading the speech also empties the recorder, so the next check cannot be met by a sentence
    // spoken while the window opened.
    game.Said();
    game.Tap(*window->m_AutomateForGemsButton);
    EXPECT_TRUE(Contains(game.Said(), "Not enough gems"));
    EXPECT_TRUE(building.m_Manual);

    game.Host().Wallet().SetGemCount(gems);
    game.Tap(*window->m_AutomateForGemsButton);
    EXPECT_FALSE(building.m_Manual);
    EXPECT_EQ(game.Play().GetPlayerGemCount(), 0u);
    EXPECT_FALSE(window->m_WaitingForCallback);
    EXPECT_TRUE(Contains(game.Said(), "This slot is now automated"));
    EXPECT_EQ(screen.m_AutomationCountLabel->Text(), "1");
}

TEST(BuildingInfoWindow, KeyboardChoosesAProductAndClosesTheWindow)
{
    Game game;
    game.OpenLocation();
    Building& building = *game.Button(0).GetBuilding();
    game.Root().SetFocus(game.Button(0).m_ActionButton);
    // No product is set yet, so Return on the action button opens the window.
    game.Key(SDLK_RETURN);
    game.Step(10);
    BuildingInfoWindow* window = game.Window();
    ASSERT_NE(window, nullptr);
    // The keyboard starts on the first product.
    EXPECT_EQ(game.Root().Focus(), window->m_Product_1->m_Toggle);
    game.Key(SDLK_RETURN);
    // A building with no product takes the choice as soon as the toggle is pressed, before OK. In
    // the back key test, where Logs was already set, the choice waited.
    EXPECT_EQ(building.m_Product, Products::Logs);
    game.Root().SetFocus(window->m_OKButton);
    game.Key(SDLK_RETURN);
    game.StepSeconds(0.6f);
    EXPECT_EQ(game.Window(), nullptr);
    EXPECT_EQ(game.Button(0).m_ProductName->Text(), "Logs");
}

} // namespace
