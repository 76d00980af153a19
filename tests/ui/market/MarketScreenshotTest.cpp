// Draws the market with a few goods and a slider held half way, and the menus over the map view
// with a boost running and gems flying in, at a phone and a tablet size, into PNGs for people to
// look at.
#include "boosts/QuickBoostSlot.h"
#include "platform/OffscreenVideo.h"
#include "platform/Window.h"
#include "ui/ScreenshotSupport.h"
#include "ui/menus/GameUi.h"
#include "ui/screens/market/MarketProductButton.h"
#include "ui/screens/market/MarketScreen.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using Products = DatabaseIdentifiers::Products;
using ScreenId = ScreenSystem::ScreenId;

using Size = ui_test::ScreenSize;

class MarketScreenshot : public ::testing::TestWithParam<Size> {
protected:
    // Runs once before the first test of the suite, so the offscreen video is chosen before any
    // window is opened.
    static void SetUpTestSuite() { platform::testing::UseOffscreenVideo(); }
};

TEST_P(MarketScreenshot, MarketAndMenusAreDrawn)
{
    const Size size = GetParam();
    std::string error;
    auto window = ui_test::OpenScreenshotWindow(size, error);
    ASSERT_TRUE(window) << error;
    {
        const SDL_Point pixels = window->OutputSize();
        // The interface is given this window's renderer, so the inner block makes it end before
        // the window does.
        ui_test::GameUi ui(pixels.x, pixels.y, window->Renderer());
        ASSERT_TRUE(ui.ToMapView());
        Gameplay& game = ui.Game();
        game.m_Money = 4'250;
        game.AddGems(12, GemSource::Quest);
        game.AddProduct(Products::Logs, 46);
        game.AddProduct(Products::Grain, 63);
        game.AddProduct(Products::Timber, 8);
        game.AddProduct(Products::Tools, 3);
        game.m_BoostsAndUpgrades.GetBoostSlot(1)->ActivateBoost("Boost_MarketDay");

        // Frames are drawn and presented as in a running game, except that the last stays
        // unpresented. SDL treats the back buffer as invalid after a present, and the picture is
        // taken straight after this call.
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                ui.Step();
                ui.App().Render(window->Renderer());
                if (i + 1 < count) {
                    window->Present();
                }
            }
        };
        auto shot = [&](const std::string& what) { ui_test::SaveShot(*window, what, size); };

        frames(2);
        ScreenSystem::SwitchToScreen(ScreenId::Market, nullptr);
        frames(50);
        shot("market");

        // A finger holds the first row's thumb half way along.
        MarketScreen* market = MarketScreen::Instance();
        ASSERT_NE(market, nullptr);
        // The first row is used below, so an empty list has to stop the test here; front() on an
        // empty container is undefined.
        ASSERT_FALSE(market->m_AllProductButtons.empty());
        MarketProductButton& row = *market->m_AllProductButtons.front();
        const ui::Rect track = row.m_SaleSlider->WorldBounds();
        const ui::Vec2 from = row.m_SliderThumb->WorldBounds().Center();
        ui.Pointer(ui::PointerEvent::Type::Down, from);
        // The thumb travels in five steps with a frame after each, as a finger would: 0.11 of the
        // track, then 0.22, up to 0.55.
        for (int i = 1; i <= 5; ++i) {
            ui.Pointer(ui::PointerEvent::Type::Move,
                       {track.x + track.w * 0.55f * static_cast<float>(i) / 5.0f, from.y});
            frames(1);
        }
        frames(5);
        shot("market_slider");
        // The release is at the last move's position, so the sale uses the amount seen in the
        // picture before it.
        ui.Pointer(ui::PointerEvent::Type::Up, {track.x + track.w * 0.55f, from.y});
        frames(20);
        shot("market_sold");

        ScreenSystem::SwitchToScreen(ScreenId::MapView, nullptr);
        frames(40);
        ScreenSystem::PlayGemPopupAnimation(false);
        // At 60 frames a second this is 0.4 seconds, which catches the gems while they are still
        // in the air.
        frames(24);
        shot("menus_gems");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MarketScreenshot,
                         ::testing::Values(ui_test::kPhone, ui_test::kTablet),
                         ui_test::ScreenSizeName);

} // namespace
