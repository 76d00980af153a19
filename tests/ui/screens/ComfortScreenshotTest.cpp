// Draws a busy location (six buildings, some automated) and the market at phone size with each
// comfort setting, into PNGs for people to look at: comfort_<setting>_<view>_phone.png.
#include "actions/PlayerActions.h"
#include "platform/OffscreenVideo.h"
#include "platform/Window.h"
#include "ui/GameActions.h"
#include "ui/ScreenshotSupport.h"
#include "ui/screens/location/LocationScreen.h"
#include "ui/worldmap/ScreenshotRig.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;
using Products = DatabaseIdentifiers::Products;
using ScreenId = ScreenSystem::ScreenId;

struct ShotCase {
    const char* name;
    // Empty leaves the comfort settings as the game starts with them, which gives the picture to
    // compare the others with.
    std::optional<ComfortSetting> setting;
};

class ComfortScreenshot : public ::testing::TestWithParam<ShotCase> {
protected:
    static void SetUpTestSuite() { platform::testing::UseOffscreenVideo(); }
};

TEST_P(ComfortScreenshot, ABusyLocationAndTheMarket)
{
    const ShotCase& c = GetParam();
    const ui_test::ScreenSize size = ui_test::kPhone;
    // The case's name goes into the prefix and the view is added for each shot: "larger_text"
    // gives "comfort_larger_text_", then "location" or "market".
    world_map_test::ScreenshotRig rig(size, std::string("comfort_") + c.name + "_");
    ASSERT_TRUE(rig) << rig.Error();
    Game& game = rig.Play();
    // Applied before the map view and the later screens are opened, so they come up with the
    // setting already on.
    if (c.setting) {
        ASSERT_TRUE(game_actions::Done(
            game_actions::Perform(actions::SetComfortSetting{*c.setting, true})));
    }
    const auto shot = [&rig](const std::string& view) { rig.Shot(view); };
    ASSERT_TRUE(game.ToMapView());

    using LocationTypes::Lumberyard;
    // Reduces an action's result to true or false, so that each step can be asserted and the test
    // stops at the first refusal.
    auto done = [](const auto& action) {
        return game_actions::Done(game_actions::Perform(action));
    };
    // The money comes first, as the location, recipe, buildings and automation below follow from
    // it.
    ASSERT_TRUE(done(actions::Grant{90'000'000, 0}));
    ASSERT_TRUE(done(actions::BuyLocation{Lumberyard}));
    // Needed before slots 1 and 3 are set to Timber.
    ASSERT_TRUE(done(actions::BuyRecipe{Products::Timber}));
    LocationScreen::Enter(Lumberyard);
    game.Step(40);
    LocationScreen* screen = LocationScreen::Instance();
    // The buildings are added through the screen itself, so it must exist by now.
    ASSERT_NE(screen, nullptr);
    // Four buildings: a fifth would scroll the grid to itself.
    for (int i = 0; i < 3; ++i) {
        screen->AddNewBuilding();
    }
    // One product for each slot from 0 to 3; the array and the loop's limit must change together
    // with the number of buildings.
    const Products products[] = {Products::Logs, Products::Timber, Products::Logs,
                                 Products::Timber};
    for (std::int32_t slot = 0; slot < 4; ++slot) {
        ASSERT_TRUE(done(actions::SelectProduct{Lumberyard, slot, products[slot]}));
    }
    // Slots 1 and 2 make Timber and Logs, so the picture has an automated and a manual building
    // for both products.
    ASSERT_TRUE(done(actions::Automate{Lumberyard, 1}));
    ASSERT_TRUE(done(actions::Automate{Lumberyard, 2}));
    game.Play().AddProduct(Products::Logs, 40);
    // The screen's own handlers would have told the buttons.
    ScreenSystem::GetUICamera()->Tree().Broadcast("UpdateProductionInfo");
    game.Step(20);
    // Slot 0 is not automated, so it is tapped by hand; the shot follows one second later.
    ASSERT_TRUE(done(actions::Tap{Lumberyard, 0}));
    game.StepSeconds(1.0f);
    shot("location");

    // Gives the market a second good to show beside the logs.
    game.Play().AddProduct(Products::Timber, 12);
    ScreenSystem::SwitchToScreen(ScreenId::Market, ScreenSystem::GetCurrentScreen());
    // Sixty frames let the change of screen finish before the shot.
    game.Step(60);
    shot("market");
}

// Each name becomes part of a file name and is also the test's name, so it must be unique and use
// only letters, digits and underscores.
const ShotCase kShots[] = {
    {"plain", std::nullopt},
    {"reduced_motion", ComfortSetting::ReducedMotion},
    {"larger_text", ComfortSetting::LargerText},
    {"high_contrast", ComfortSetting::HighContrast},
};

INSTANTIATE_TEST_SUITE_P(Comfort, ComfortScreenshot, ::testing::ValuesIn(kShots),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
