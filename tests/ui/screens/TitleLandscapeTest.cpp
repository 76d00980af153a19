// The first start after installing keeps no picture from before: the title may draw a quick
// landscape while the sharp one is made, but always exactly one of them, and the sharp one for
// good once it is there.
#include "UiTestApp.h"
#include "engine/store/StoreTestSupport.h"
#include "ui/screens/main/MainScreen.h"
#include "ui/toolkit/Sprite.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(TitleLandscape, OneLandscapeInEveryFrameAndTheSharpOneForGoodOnceMade)
{
    store_test::TempDir cache;
    GameAppOptions options = ui_test::Options();
    options.pictureCache = cache.Path();
    options.startPixels = SDL_Point{540, 960};
    ui_test::App app(options);
    auto* title = dynamic_cast<MainScreen*>(ScreenSystem::GetCurrentScreen());
    ASSERT_NE(title, nullptr);
    title->m_FadeOutTween->Stop();
    const auto* sharp = title->Find<ui::Sprite>("Background");
    const auto* quick = title->Find<ui::Sprite>("QuickBackground");
    ASSERT_NE(sharp, nullptr);
    ASSERT_NE(quick, nullptr);
    bool sharpShown = false;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        // Frames at about a player's pace, so that the sharp picture is usually made meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        app.Step();
        ASSERT_NE(sharp->IsVisible(), quick->IsVisible()) << "frame " << frame;
        ASSERT_FALSE(sharpShown && quick->IsVisible()) << "back to the quick one at " << frame;
        sharpShown = sharpShown || sharp->IsVisible();
    }
    EXPECT_TRUE(sharpShown);
}

} // namespace
