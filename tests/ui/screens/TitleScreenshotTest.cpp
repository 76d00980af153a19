// Draws the title screen, a window over it and the map view in a real (offscreen, software)
// window at a phone and a tablet size, and writes each as a PNG for people to look at.
#include "UiTestApp.h"
#include "platform/OffscreenVideo.h"
#include "platform/Window.h"
#include "ui/ScreenshotSupport.h"
#include "ui/screens/main/MainScreen.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using Size = ui_test::ScreenSize;

// Each size runs one scenario in which the app is started on a hidden window, stepped with fixed
// frames and saved as a picture at three points. The pictures are not compared with anything, so
// only a window that fails to open or a wrong first screen fails the test here. The three shots
// share one app, and each goes on from the state the one before left.
class TitleScreenshot : public ::testing::TestWithParam<Size> {
protected:
    // The video driver must be chosen before SDL opens its first window, so this runs once, ahead
    // of both sizes.
    static void SetUpTestSuite() { platform::testing::UseOffscreenVideo(); }
};

TEST_P(TitleScreenshot, TitleWindowAndMapAreDrawn)
{
    const Size size = GetParam();
    std::string error;
    auto window = ui_test::OpenScreenshotWindow(size, error);
    ASSERT_TRUE(window) << error;

    {
        GameAppOptions appOptions = ui_test::Options();
        // Options() empties the preload list, which makes this its only entry.
        appOptions.preload = {"UIElements/Screens/Screen_MapView"};
        GameApp app(appOptions);
        const SDL_Point pixels = window->OutputSize();
        // The app takes the window's real output size in pixels, and takes it before Start().
        app.Resize(pixels.x, pixels.y);
        app.Start(window->Renderer());
        auto* title = dynamic_cast<MainScreen*>(ScreenSystem::GetCurrentScreen());
        ASSERT_NE(title, nullptr);
        title->m_FadeOutTween->Stop();

        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                app.Frame({}, false, ui_test::kFrame);
                app.Render(window->Renderer());
                // SDL leaves the back buffer undefined after a present, so the last frame stays
                // unpresented for the shot that follows: of 30 frames, 29 are presented.
                if (i + 1 < count) {
                    window->Present();
                }
            }
        };
        auto shot = [&](const std::string& what) { ui_test::SaveShot(*window, what, size); };

        frames(90); // past the loading screen
        shot("title");

        ScreenSystem::ShowConfirmationWindow("Leave the kingdom?",
                                             "Your workers keep the fires burning until you "
                                             "return.",
                                             true, {}, {});
        frames(30);
        shot("confirmation");
        ScreenSystem::HideConfirmationWindow();

        ScreenSystem::SwitchToScreen(ScreenSystem::ScreenId::MapView, nullptr);
        frames(40);
        shot("mapview");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TitleScreenshot,
                         ::testing::Values(ui_test::kPhone, ui_test::kTablet),
                         ui_test::ScreenSizeName);

} // namespace
