// Draws the options menu, its accessibility and backups pages, the export window and a refused
// import over the map view, at a phone and a tablet size, into PNGs for people to look at.
#include "engine/Clock.h"
#include "platform/OffscreenVideo.h"
#include "ui/ScreenshotSupport.h"
#include "ui/menus/BottomMenu.h"
#include "ui/screens/options/OptionsMenuWindow.h"
#include "ui/worldmap/WorldMapTestGame.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using Size = ui_test::ScreenSize;

class OptionsScreenshot : public ::testing::TestWithParam<Size> {
protected:
    static void SetUpTestSuite() { platform::testing::UseOffscreenVideo(); }
};

TEST_P(OptionsScreenshot, TheMenuItsPageAndTheSaveWindowsAreDrawn)
{
    const Size size = GetParam();
    std::string error;
    auto window = ui_test::OpenScreenshotWindow(size, error);
    ASSERT_TRUE(window) << error;
    {
        const SDL_Point pixels = window->OutputSize();
        world_map_test::Game game(pixels.x, pixels.y, true, window->Renderer());
        ASSERT_TRUE(game.ToMapView());
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                game.Step();
                game.App().Render(window->Renderer());
                if (i + 1 < count) {
                    window->Present();
                }
            }
        };
        auto shot = [&](const std::string& what) { ui_test::SaveShot(*window, what, size); };
        auto menu = [&] { return game.Window<OptionsMenuWindow>(game.Screens().m_OptionsMenu); };

        game.Tap(*BottomMenu::Instance()->m_BackButtonTransform);
        frames(30);
        ASSERT_NE(menu(), nullptr);
        game.Tap(*menu()->m_MusicEnabled);
        frames(5);
        shot("options");

        game.Tap(*menu()->m_AccessibilityPageButton);
        frames(5);
        shot("options_accessibility");
        game.Tap(*menu()->m_BackToMainButton);

        // A second day's copy beside the start's, so the list has rows to draw.
        game.Play().m_Money = 123456;
        engine::Clock::Advance(std::chrono::hours(24));
        game.Play().SaveGame_Full();
        game.Tap(*menu()->m_BackupsButton);
        frames(5);
        shot("options_backups");
        game.Tap(*menu()->m_BackupsBackButton);

        game.Tap(*menu()->m_ExportButton);
        frames(30);
        shot("options_export");
        ScreenSystem::HideConfirmationWindow();
        frames(2);

        OptionsMenuWindow::TriggerLoadFromString("not a save???12");
        frames(30);
        shot("options_import_refused");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, OptionsScreenshot,
                         ::testing::Values(ui_test::kPhone, ui_test::kTablet),
                         ui_test::ScreenSizeName);

} // namespace
