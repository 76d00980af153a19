// Draws the lumberyard and the furnace with buttons in several states (producing, automated,
// blocked, waiting for ingredients, empty) and the building info window, at a phone and a
// tablet size, and writes each as a PNG for people to look at.
#include "LocationTestGame.h"
#include "platform/OffscreenVideo.h"
#include "platform/Window.h"
#include "ui/ScreenshotSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using location_test::Game;
using LocationTypes = DatabaseIdentifiers::LocationTypes;
using Products = DatabaseIdentifiers::Products;

using Size = ui_test::ScreenSize;

class LocationScreenshot : public ::testing::TestWithParam<Size> {
protected:
    static void SetUpTestSuite() { platform::testing::UseOffscreenVideo(); }
};

TEST_P(LocationScreenshot, BuildingStatesAndInfoWindow)
{
    const Size size = GetParam();
    std::string error;
    auto window = ui_test::OpenScreenshotWindow(size, error);
    ASSERT_TRUE(window) << error;
    {
        const SDL_Point pixels = window->OutputSize();
        Game game(pixels.x, pixels.y, false);
        Gameplay& play = game.Play();
        auto shot = [&](const std::string& what) {
            game.Root().Render(window->Renderer(), ui::Color::Rgb(0x10, 0x10, 0x24));
            ui_test::SaveShot(*window, "location_" + what, size);
        };

        // The lumberyard: two taps into a cycle, a worker, a sleeping worker, one empty slot.
        game.OpenLocation(LocationTypes::Lumberyard);
        play.m_Money = 100'000;
        // Four buttons: a fifth would scroll the grid to itself.
        for (int i = 0; i < 3; ++i) {
            game.Screen()->AddNewBuilding();
        }
        game.Step(30);
        ASSERT_NE(game.Screen(), nullptr) << static_cast<int>(ScreenSystem::GetCurrentScreenID());
        Location& yard = *play.GetLocation(LocationTypes::Lumberyard);
        play.BuyRecipe(Products::Timber);
        yard.GetBuilding(0)->SelectProduct(Products::Logs);
        yard.GetBuilding(1)->SelectProduct(Products::Timber);
        play.AddAutomation(LocationTypes::Lumberyard);
        yard.GetBuilding(1)->MakeMachine();
        yard.GetBuilding(2)->SelectProduct(Products::Logs);
        play.AddAutomation(LocationTypes::Lumberyard);
        yard.GetBuilding(2)->MakeMachine();
        yard.GetBuilding(3)->SelectProduct(Products::Timber);
        play.AddAutomation(LocationTypes::Lumberyard);
        yard.GetBuilding(3)->MakeMachine();
        yard.GetBuilding(3)->StopAutomation();
        ScreenSystem::GetUICamera()->Tree().Broadcast("UpdateProductionInfo");
        game.Tap(*game.Button(0).m_ActionButton);
        game.StepSeconds(1.6f);
        game.Tap(*game.Button(0).m_ActionButton);
        game.Step(20);
        shot("lumberyard");

        // A full storage blocks the workers.
        play.AddProduct(Products::Timber, play.GetStorage() - play.m_StorageUsed);
        game.StepSeconds(9.0f);
        shot("storage_full");

        game.Tap(*game.Button(1).m_DetailsButton);
        game.Step(30);
        shot("info_automated");
        game.Window()->Close();
        game.Step(40);

        // The furnace: ore is missing for metal; the window shows a recipe and its unlock.
        play.AddProduct(Products::Timber, -play.m_StorageUsed);
        game.OpenLocation(LocationTypes::Furnace);
        game.Step(30);
        play.m_Money = 20'000;
        Location& furnace = *play.GetLocation(LocationTypes::Furnace);
        furnace.GetBuilding(0)->SelectProduct(Products::Metal);
        furnace.GetBuilding(0)->MakeMachine();
        ScreenSystem::GetUICamera()->Tree().Broadcast("UpdateProductionInfo");
        play.AddProduct(Products::IronOre, 1);
        game.StepSeconds(1.0f);
        shot("furnace_waiting");
        game.Tap(*game.Button(0).m_DetailsButton);
        game.Step(30);
        game.Tap(*game.Window()->m_Product_2->m_Toggle);
        game.Step(10);
        shot("info_recipe");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LocationScreenshot,
                         ::testing::Values(ui_test::kPhone, ui_test::kTablet),
                         ui_test::ScreenSizeName);

} // namespace
