// What a building button shows in each state of its building: the product, the problem icon and
// text, the worker row with its spinning cog, and the texts the screen reader reads.
#include "LocationTestGame.h"
#include "actions/PlayerActions.h"
#include "ui/screens/location/ProductPopup.h"
#include "ui/toolkit/DrawList.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ProgressBar.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

using location_test::Game;
using LocationTypes = DatabaseIdentifiers::LocationTypes;
using Products = DatabaseIdentifiers::Products;

// Checks a building button first through a table of states and then through single tests for the
// running cycle, the split into minutes and the flying products. A table row brings the building
// into its state with a function, and one parameterised test plays the given seconds and compares
// the button's widgets with the row. Where a product is set directly on the building,
// UpdateProductionInfo is called before the button is read. The tests that need a game create
// their own, so no state passes between them.
struct StateCase {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    LocationTypes location;
    // Runs once, after the location is open and before the button is refreshed.
    std::function<void(Game&, Building&)> setUp;
    float seconds;           // played after the set-up
    // Never null: the test reads the first character to see whether it is empty.
    const char* problemIcon; // empty: no problem shown
    const char* problemText; // shown under the picture; empty: none
    bool workerRow;          // the cog and the worker's time
    bool cogSpins;           // the cog turns exactly while the building produces
};

// Adds as much timber as there is room left, counting one timber as one unit: with 100 units and
// 30 used it adds 70.
void Fill(Game& game)
{
    Gameplay& play = game.Play();
    play.AddProduct(Products::Timber, play.GetStorage() - play.m_StorageUsed);
}

const StateCase kCases[] = {
    // The slot's own text names the missing product; the problem line stays for workers.
    {"Empty", LocationTypes::Lumberyard, [](Game&, Building&) {}, 0.2f, "icon_idle", "", false,
     false},
    {"ManualIdle", LocationTypes::Lumberyard,
     [](Game&, Building& b) { b.SelectProduct(Products::Logs); }, 0.2f, "", "", false, false},
    {"ManualProducing", LocationTypes::Lumberyard,
     [](Game& g, Building& b) {
         b.SelectProduct(Products::Logs);
         // A frame for the button to take up the product; a tap on a slot without one opens the
         // info window instead of starting a cycle.
         g.Step();
         g.Tap(*g.Button(0).m_ActionButton);
     },
     1.0f, "", "", false, true},
    {"AutomatedRunning", LocationTypes::Lumberyard,
     [](Game&, Building& b) {
         b.SelectProduct(Products::Logs);
         b.MakeMachine();
     },
     1.0f, "", "", true, true},
    {"AutomatedAsleep", LocationTypes::Lumberyard,
     [](Game&, Building& b) {
         b.SelectProduct(Products::Logs);
         b.MakeMachine();
         // The building stays a machine, so the worker row remains while the cog stands still.
         b.StopAutomation();
     },
     5.0f, "", "", true, false},
    {"BlockedByStorage", LocationTypes::Lumberyard,
     [](Game& g, Building& b) {
         b.SelectProduct(Products::Logs);
         b.MakeMachine();
         // The 5 seconds played afterwards are longer than the 4 second log cycle, so a whole
         // cycle has time to meet the full storage.
         Fill(g);
     },
     5.0f, "icon_storage_full", "Storage is full", false, false},
    {"WaitingForIngredients", LocationTypes::Furnace,
     [](Game&, Building& b) {
         b.SelectProduct(Products::Metal);
         // A machine as well, yet no worker row is expected: as with full storage, the problem is
         // shown instead.
         b.MakeMachine();
     },
     1.0f, "icon_ingredients", "Not enough ingredients", false, false},
};

class BuildingButtonStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(BuildingButtonStates, ShowTheBuildingsState)
{
    const StateCase& c = GetParam();
    Game game;
    game.OpenLocation(c.location);
    BuildingButton& button = game.Button(0);
    Building& building = *button.GetBuilding();
    c.setUp(game, building);
    button.UpdateProductionInfo();
    game.StepSeconds(c.seconds);

    const bool problem = c.problemIcon[0] != '\0';
    // The icon's name is compared only when one is expected; a hidden sprite may keep any name.
    EXPECT_EQ(button.m_ProblemSprite->IsVisible(), problem);
    if (problem) {
        EXPECT_EQ(button.m_ProblemSprite->SpriteName(), c.problemIcon);
    }
    const bool text = c.problemText[0] != '\0';
    EXPECT_EQ(button.m_ProblemLabel_Access->IsVisible(), text);
    if (text) {
        EXPECT_EQ(button.m_ProblemLabel_Access->Text(), c.problemText);
    }
    EXPECT_EQ(button.m_AutomationSprite->IsVisible(), c.workerRow);
    EXPECT_EQ(button.m_AutomationTimerLabel->IsVisible(), c.workerRow);
    // Checked apart from the row's visibility: in ManualProducing the cog plays although its
    // sprite is hidden.
    EXPECT_EQ(button.m_AutomationSpriteRotation->IsPlaying(), c.cogSpins);
    if (c.workerRow) {
        // Dark while the worker produces, red once it stopped.
        const ui::Color dark{0.188f, 0.188f, 0.188f, 1};
        EXPECT_EQ(button.m_AutomationTimerLabel->GetColor(),
                  c.cogSpins ? dark : location_test::Red());
    }
}

INSTANTIATE_TEST_SUITE_P(States, BuildingButtonStates, ::testing::ValuesIn(kCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(BuildingButton, ProgressAndTimesFollowTheCycle)
{
    Game game;
    game.OpenLocation();
    BuildingButton& button = game.Button(0);
    Building& building = *button.GetBuilding();
    building.SelectProduct(Products::Logs);
    button.UpdateProductionInfo();
    EXPECT_EQ(button.m_ProductionTime->Text(), "4s");
    game.Tap(*button.m_ActionButton);
    game.StepSeconds(2.0f);
    EXPECT_NEAR(button.m_ProductProgress->Value(), building.m_ProgressValue, 0.05f);
    // Two of four seconds is about half. The lower bound keeps the comparison above from passing
    // with both values near zero.
    EXPECT_GT(button.m_ProductProgress->Value(), 0.3f);
    EXPECT_EQ(button.m_ProductionTime->Text(), building.GetRemainingActionTimeAsString());

    // Automated: the worker's time is shown and spoken in minutes and seconds.
    building.MakeMachine();
    game.StepSeconds(1.0f);
    EXPECT_EQ(button.m_AutomationTimerLabel->Text(), building.GetRemainingWakeTimeAsString());
    // The expected words come from the same split the button offers, so this checks the sentence;
    // the numbers are checked in the next test.
    const auto [minutes, seconds] = BuildingButton::SplitMinutes(building.GetRemainingWakeTime());
    EXPECT_EQ(button.m_AutomationTimerLabel_Access->AccessibleText(),
              "Worker awake for " + std::to_string(minutes) + " minutes and " +
                  std::to_string(seconds) + " seconds");
}

TEST(BuildingButton, MinutesAreCountedWhileMoreThanAMinuteIsLeft)
{
    struct Case {
        float seconds;
        int minutes;
        int rest;
    };
    // A minute is split off only while more than 60 seconds are left, so 120 gives 1 and 60, not 2
    // and 0. Halves go to the even second: 121.5 leaves 1.5 after two minutes and gives 2, and
    // 62.5 leaves 2.5 after one and also gives 2.
    const Case cases[] = {{0.4f, 0, 0},    {59.6f, 0, 60}, {60.0f, 0, 60},
                          {120.0f, 1, 60}, {121.5f, 2, 2}, {62.5f, 1, 2}};
    for (const Case& c : cases) {
        const auto [minutes, rest] = BuildingButton::SplitMinutes(c.seconds);
        EXPECT_EQ(minutes, c.minutes) << c.seconds;
        EXPECT_EQ(rest, c.rest) << c.seconds;
    }
}

TEST(BuildingButton, ProductsFinishedTogetherFlyAsOneBurst)
{
    Game game;
    game.OpenLocation();
    BuildingButton& button = game.Button(0);
    button.GetBuilding()->SelectProduct(Products::Logs);
    button.UpdateProductionInfo();
    // Counts children of the overlay, visible or not, so a count of zero means the popups were
    // removed and not merely hidden.
    auto popups = [] {
        int n = 0;
        for (const auto& child : ScreenSystem::GetOverlayLayer()->Children()) {
            n += child->Name() == "ProductPopup" ? 1 : 0;
        }
        return n;
    };
    button.OnProductionFinished(Products::Logs, 3, 0);
    button.OnProductionFinished(Products::Logs, 2, 0);
    game.Step();
    // Five logs finished before the same frame, 3 and then 2, but only three popups fly.
    EXPECT_EQ(popups(), 3);
    game.StepSeconds(0.6f);
    button.OnProductionFinished(Products::Logs, 1, 0);
    game.Step();
    // Only a lower bound, as popups of the first burst may still be in flight.
    EXPECT_GE(popups(), 1);
    game.StepSeconds(2.0f);
    EXPECT_EQ(popups(), 0);
}

TEST(BuildingButton, WithStillPicturesNoProductFlies)
{
    Game game;
    // Asserted, because with the setting refused the products would fly as usual and the test
    // would say nothing about still pictures.
    ASSERT_FALSE(actions::Perform(game.Host().Parts(),
                                  actions::SetComfortSetting{ComfortSetting::ReducedMotion, true})
                     .Refused());
    game.OpenLocation();
    BuildingButton& button = game.Button(0);
    button.GetBuilding()->SelectProduct(Products::Logs);
    button.UpdateProductionInfo();
    button.OnProductionFinished(Products::Logs, 2, 0);
    game.Step(2);
    for (const auto& child : ScreenSystem::GetOverlayLayer()->Children()) {
        EXPECT_NE(child->Name(), "ProductPopup");
    }
}

// The products fly over the screen they come from (whose background hides everything under it)
// and under the menu bars.
TEST(BuildingButton, FlyingProductsDrawOverTheScreenAndUnderTheMenuBars)
{
    Game game;
    game.OpenLocation();
    BuildingButton& button = game.Button(0);
    button.GetBuilding()->SelectProduct(Products::Logs);
    button.UpdateProductionInfo();
    button.OnProductionFinished(Products::Logs, 1, 0);
    game.Step();
    const ProductPopup* popup = nullptr;
    for (const auto& child : ScreenSystem::GetOverlayLayer()->Children()) {
        // Keeps the first popup found; the cast gives null for other children of the overlay.
        popup = popup ? popup : dynamic_cast<const ProductPopup*>(child.get());
    }
    ASSERT_NE(popup, nullptr);

    ui::DrawList list;
    // The list is taken in drawing order, so a later command lies over an earlier one. The
    // comparisons below rest on that.
    game.Root().BuildDrawList(list, nullptr);
    const auto& commands = list.Commands();
    // The popup's picture, found by where it is drawn (one pixel per unit in this window): the
    // command centred where it is.
    const ui::Vec2 centre = popup->m_ProductTexture->WorldBounds().Center();
    const auto drawn = std::find_if(commands.begin(), commands.end(), [&](const auto& cmd) {
        return std::fabs(cmd.target.x + cmd.target.w / 2 - centre.x) < 0.5f &&
               std::fabs(cmd.target.y + cmd.target.h / 2 - centre.y) < 0.5f;
    });
    ASSERT_NE(drawn, commands.end());
    const auto last = [&](int depth) {
        return std::find_if(commands.rbegin(), commands.rend(),
                            [depth](const auto& cmd) { return cmd.depth == depth; });
    };
    const auto first = [&](int depth) {
        return std::find_if(commands.begin(), commands.end(),
                            [depth](const auto& cmd) { return cmd.depth == depth; });
    };
    const auto screenEnd = last(ScreenSystem::kScreenDepth);
    // Needed before the arithmetic: with no command found the index below would be -1, and any
    // popup would pass.
    ASSERT_NE(screenEnd, commands.rend());
    // Turns the reverse iterator into an index from the front. With 10 commands and the screen's
    // last one at index 6, rend is 7 steps away, and 7 - 1 = 6.
    EXPECT_GT(drawn - commands.begin(), commands.rend() - screenEnd - 1);
    const auto menus = first(ScreenSystem::kMenuDepth);
    // Without a menu command the end iterator would lie behind the popup, and the last check would
    // pass without comparing anything.
    ASSERT_NE(menus, commands.end());
    EXPECT_LT(drawn, menus);
}

} // namespace
