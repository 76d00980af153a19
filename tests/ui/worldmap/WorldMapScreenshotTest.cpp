// Draws the world map in a real (offscreen, software) window at a phone and a tablet size: the
// title, the map of a new game, the buy-location window, the map with several places owned and a
// chest, the extend-storage window and the report after a time away. Each is written as a PNG
// for people to look at.
#include "platform/OffscreenVideo.h"
#include "platform/Window.h"
#include "ui/ScreenshotSupport.h"
#include "ui/screens/worldmap/TreasureChestWidget.h"
#include "ui/worldmap/ScreenshotRig.h"

#include <gtest/gtest.h>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;

using Size = ui_test::ScreenSize;

class WorldMapScreenshot : public ::testing::TestWithParam<Size> {
protected:
    static void SetUpTestSuite() { platform::testing::UseOffscreenVideo(); }
};

TEST_P(WorldMapScreenshot, MapWindowsAndReportAreDrawn)
{
    const Size size = GetParam();
    world_map_test::ScreenshotRig rig(size, "worldmap_");
    ASSERT_TRUE(rig) << rig.Error();
    {
        Game& game = rig.Play();
        const auto shot = [&rig](const std::string& what) { rig.Shot(what); };
        game.Step(100);
        shot("title");
        ASSERT_TRUE(game.ToMapView());
        shot("map_new_game");

        game.Reveal(LocationTypes::Lumberyard);
        game.Tap(game.Button(LocationTypes::Lumberyard));
        game.Step(30);
        shot("buy_location");

        Gameplay& play = game.Play();
        ScreenSystem::ShowBuyLocationWindow(false);
        play.m_Money = 5'000'000;
        for (LocationTypes l : {LocationTypes::Lumberyard, LocationTypes::Farm,
                                LocationTypes::Quarry, LocationTypes::Furnace}) {
            GameWorld::BuyLocation(l, true);
        }
        // The city's icon: the storage is full.
        play.AddProduct(DatabaseIdentifiers::Products::Logs, play.GetStorage());
        play.m_ChestTimer = 0.01f;
        game.Step(2);
        game.World().Centring().CenterOn({330, 720});
        game.Step(90);
        shot("map_owned");
        if (TreasureChestWidget* chest = GameWorld::GetTreasureChest()) {
            game.World().Centring().CenterOn(chest->Position());
            game.Step(90);
            shot("map_chest");
        }

        ScreenSystem::ShowBuyExtraStorageWindow(true);
        game.Step(30);
        shot("extend_storage");
        ScreenSystem::ShowBuyExtraStorageWindow(false);
        game.Step(20);

        play.AddProduct(DatabaseIdentifiers::Products::Logs, -play.GetStorage());
        game.Automate(LocationTypes::Lumberyard);
        game.Automate(LocationTypes::Farm);
        game.Automate(LocationTypes::Quarry);
        game.BeAway(3 * 3600);
        game.Step(30);
        shot("away_report");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorldMapScreenshot,
                         ::testing::Values(ui_test::kPhone, ui_test::kTablet),
                         ui_test::ScreenSizeName);

} // namespace
