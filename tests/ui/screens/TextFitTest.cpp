// Lays out the busiest screens and windows in every language at a phone and a tablet size and
// fails when a label's text runs past its box or off the screen, even at its smallest size.
// Set HM_FIT_SCREENSHOTS to also write each view as a PNG. Run again with larger text on.
#include "actions/PlayerActions.h"
#include "core/Localization.h"
#include "platform/OffscreenVideo.h"
#include "platform/Window.h"
#include "ui/GameActions.h"
#include "ui/ScreenshotSupport.h"
#include "ui/screens/location/LocationScreen.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/worldmap/WorldMapTestGame.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace {

using world_map_test::Game;
using world_map_test::LocationTypes;
using Products = DatabaseIdentifiers::Products;
using ScreenId = ScreenSystem::ScreenId;

struct Problem {
    std::string text;
    std::string why;
};

bool InsideClippingParent(const ui::Widget& widget)
{
    for (const ui::Widget* w = widget.Parent(); w != nullptr; w = w->Parent()) {
        if (w->ClipsChildren()) {
            return true;
        }
    }
    return false;
}

bool IsAncestor(const ui::Widget& ancestor, const ui::Widget& widget)
{
    for (const ui::Widget* w = widget.Parent(); w != nullptr; w = w->Parent()) {
        if (w == &ancestor) {
            return true;
        }
    }
    return false;
}

struct Scene {
    ui::Rect screen;
    std::vector<const ui::Button*> buttons; // visible ones, in drawing order
};

void CollectButtons(const ui::Widget& widget, Scene& scene)
{
    if (!widget.IsVisible() || widget.IsDestroying() || widget.Alpha() <= 0.01f) {
        return;
    }
    if (const auto* button = dynamic_cast<const ui::Button*>(&widget)) {
        scene.buttons.push_back(button);
    }
    for (const auto& child : widget.Children()) {
        CollectButtons(*child, scene);
    }
}

void Collect(const ui::Widget& widget, const Scene& scene, std::vector<Problem>& problems)
{
    const ui::Rect& screen = scene.screen;
    if (!widget.IsVisible() || widget.IsDestroying() || widget.Alpha() <= 0.01f) {
        return;
    }
    if (const auto* label = dynamic_cast<const ui::Label*>(&widget);
        label != nullptr && !label->Text().empty() && label->GetColor().a > 0.01f) {
        if (label->Overflows()) {
            problems.push_back({label->Text(), "runs past its box"});
        }
        // Where the text is drawn, in the same units as the screen.
        const ui::Rect box = label->WorldBounds();
        const ui::Vec2 size = label->ActualSize();
        const float scale = size.x > 0 ? box.w / size.x : 1.0f;
        const ui::Vec2 text = label->TextSize() * scale;
        const ui::Rect drawn{box.x + ui::AlignOffset(label->GetHAlign(), text.x, box.w),
                             box.y + ui::AlignOffset(label->GetVAlign(), text.y, box.h), text.x,
                             text.y};
        const bool onScreen = drawn.x >= screen.x - 1 && drawn.Right() <= screen.Right() + 1 &&
                              drawn.y >= screen.y - 1 && drawn.Bottom() <= screen.Bottom() + 1;
        if (!onScreen && !InsideClippingParent(*label) && text.x > 0) {
            problems.push_back({label->Text(), "leaves the screen"});
        }
        // Text that runs into a neighbouring button is hidden under it or covers it.
        for (const ui::Button* button : scene.buttons) {
            if (IsAncestor(*button, *label) || InsideClippingParent(*label)) {
                continue;
            }
            const ui::Rect overlap = drawn.Intersect(button->WorldBounds());
            if (overlap.w > 2 && overlap.h > 2 && label->Parent() == button->Parent()) {
                problems.push_back({label->Text(), "runs into the button " + button->Name()});
            }
        }
    }
    for (const auto& child : widget.Children()) {
        Collect(*child, scene, problems);
    }
}

using Param = std::tuple<std::string, ui_test::ScreenSize, bool>;

class TextFit : public ::testing::TestWithParam<Param> {
protected:
    static void SetUpTestSuite() { platform::testing::UseOffscreenVideo(); }
};

TEST_P(TextFit, EveryLabelStaysInItsBoxOnTheBusiestScreens)
{
    // Plain names: a lambda below uses them, and structured bindings cannot be captured
    // everywhere yet.
    const std::string& language = std::get<0>(GetParam());
    const auto& size = std::get<1>(GetParam());
    const bool largerText = std::get<2>(GetParam());
    std::string error;
    auto window = ui_test::OpenScreenshotWindow(size, error);
    ASSERT_TRUE(window) << error;
    const SDL_Point pixels = window->OutputSize();
    const bool screenshots = std::getenv("HM_FIT_SCREENSHOTS") != nullptr;
    Game game(pixels.x, pixels.y, false, window->Renderer(), language);
    ASSERT_EQ(Localization::GetLanguage(), language);
    if (largerText) {
        ASSERT_TRUE(game_actions::Done(
            game_actions::Perform(actions::SetComfortSetting{ComfortSetting::LargerText, true})));
    }
    const std::string variant = largerText ? "_larger" : "";

    auto check = [&](const std::string& view) {
        game.App().Render(window->Renderer());
        if (screenshots) {
            const auto file = ui_test::ScreenshotDir() /
                              ("fit_" + language + variant + "_" + view + "_" + size.name + ".png");
            EXPECT_TRUE(window->SaveScreenshot(file, error)) << error;
        }
        std::vector<Problem> problems;
        ui::Widget& tree = game.Root().Tree();
        Scene scene{tree.WorldBounds(), {}};
        CollectButtons(tree, scene);
        Collect(tree, scene, problems);
        for (const Problem& p : problems) {
            ADD_FAILURE() << language << variant << ", " << view << ", " << size.name << ": \""
                          << p.text << "\" " << p.why;
        }
    };

    game.Step(100);
    check("title");
    ASSERT_TRUE(game.ToMapView());
    check("map");

    game.Reveal(LocationTypes::Blacksmith);
    game.Tap(game.Button(LocationTypes::Blacksmith));
    game.Step(40);
    check("buy_location");
    ScreenSystem::ShowBuyLocationWindow(false);
    game.Step(30);

    Gameplay& play = game.Play();
    play.m_Money = 90'000'000'000;
    for (LocationTypes l :
         {LocationTypes::Lumberyard, LocationTypes::Farm, LocationTypes::Quarry,
          LocationTypes::Furnace, LocationTypes::Blacksmith, LocationTypes::Workshop}) {
        GameWorld::BuyLocation(l, true);
    }
    play.AddProduct(Products::Logs, play.GetStorage());
    game.Step(60);
    check("map_owned");

    ScreenSystem::ShowBuyExtraStorageWindow(true);
    game.Step(40);
    check("extend_storage");
    ScreenSystem::ShowBuyExtraStorageWindow(false);
    game.Step(30);

    for (LocationTypes l : {LocationTypes::Blacksmith, LocationTypes::Workshop}) {
        LocationScreen::Enter(l);
        game.Step(40);
        LocationScreen* screen = LocationScreen::Instance();
        ASSERT_NE(screen, nullptr);
        // Enough slots that the next one costs six figures.
        for (int i = 0; i < 6; ++i) {
            screen->AddNewBuilding();
        }
        game.Automate(l);
        game.Step(40);
        const std::string name(Database::GetLocationNameRaw(l));
        check("location_" + name);
        Location* owned = play.GetLocation(l);
        ScreenSystem::ShowBuildingInfoWindow(true, owned, owned->m_AllBuildings.front().get());
        game.Step(40);
        check("info_" + name);
        ScreenSystem::ShowBuildingInfoWindow(false, nullptr, nullptr);
        game.Step(30);
    }

    ScreenSystem::SwitchToScreen(ScreenId::Market, ScreenSystem::GetCurrentScreen());
    game.Step(60);
    check("market");
}

std::vector<Param> AllLanguagesAndSizes()
{
    std::vector<Param> params;
    for (const auto& language : Localization::SupportedLanguages()) {
        for (const auto& size : {ui_test::kPhone, ui_test::kTablet}) {
            for (const bool largerText : {false, true}) {
                params.emplace_back(language, size, largerText);
            }
        }
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::ValuesIn(AllLanguagesAndSizes()),
                         [](const auto& test) {
                             return std::get<0>(test.param) + "_" + std::get<1>(test.param).name +
                                    (std::get<2>(test.param) ? "_LargerText" : "");
                         });

} // namespace
