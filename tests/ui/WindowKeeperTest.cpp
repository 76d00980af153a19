// The window kept across real starts of the game: each start opens a window, runs the whole
// game in it for a few frames and quits as the player would, on one store file. What the first
// start was resized to the second opens at, F11 there goes full screen (and says so), and the
// third opens full screen with the size of the window kept for when it ends.
#include "ui/WindowKeeper.h"

#include "core/Localization.h"
#include "engine/PreferenceStore.h"
#include "persistence/PreferenceKeys.h"
#include "platform/OffscreenVideo.h"
#include "platform/Window.h"
#include "support/TempPath.h"
#include "ui/GameApp.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class WindowKeeperStarts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::testing::UseOffscreenVideo(); }
    void SetUp() override
    {
        m_Dir = test_support::UniqueTempPath("hm_window_keeper");
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    struct Seen {
        int width = 0;
        int height = 0;
        bool fullscreen = false;
    };
    // One start of the game; `beforeRun` acts on the opened window as the player would.
    Seen Start(const std::function<void(SDL_Window*)>& beforeRun = {})
    {
        std::string error;
        platform::WindowOptions windowOptions;
        windowOptions.hidden = true;
        auto window = platform::Window::Open(windowOptions, error);
        EXPECT_TRUE(window) << error;
        if (!window) {
            return {};
        }
        GameAppOptions options;
        options.assetsDir = HM_ASSETS_DIR;
        options.deviceLocale = "en_US";
        options.language = "English";
        options.storeFile = m_Dir / "preferences.db";
        options.rememberWindow = true;
        // The first frame restores the window, the player's moves come after it.
        if (beforeRun) {
            beforeRun(window->Handle());
        }
        EXPECT_EQ(GameApp::RunInWindow(*window, std::move(options), 5, {}), 0);
        Seen seen;
        SDL_GetWindowSize(window->Handle(), &seen.width, &seen.height);
        seen.fullscreen = (SDL_GetWindowFlags(window->Handle()) & SDL_WINDOW_FULLSCREEN) != 0;
        return seen;
    }

    fs::path m_Dir;
};

void PressF11(SDL_Window* /*window*/)
{
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&press);
}

TEST_F(WindowKeeperStarts, SizeAndFullScreenAreKeptFromOneStartToTheNext)
{
    const Seen first = Start([](SDL_Window* w) { SDL_SetWindowSize(w, 480, 700); });
    EXPECT_EQ(first.width, 480);
    EXPECT_FALSE(first.fullscreen);

    // Opened at the default size, the window takes the size the last start left; F11.
    const Seen second = Start(PressF11);
    EXPECT_TRUE(second.fullscreen);

    const Seen third = Start();
    EXPECT_TRUE(third.fullscreen);
    {
        engine::PreferenceStore store(m_Dir / "preferences.db");
        const auto kept = WindowKeeper::FromJson(store.GetString(preference_keys::kWindowState));
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->fullscreen);
        EXPECT_EQ(kept->width, 480);
        EXPECT_EQ(kept->height, 700);
    }

    // F11 again: a window once more, of the kept size, at the next start too.
    Start(PressF11);
    const Seen fifth = Start();
    EXPECT_FALSE(fifth.fullscreen);
    EXPECT_EQ(fifth.width, 480);
    EXPECT_EQ(fifth.height, 700);
}

TEST(WindowKeeperText, ADamagedOrImpossibleEntryIsNoPlacement)
{
    const platform::WindowPlacement p{10, 20, 540, 960, true, false};
    EXPECT_EQ(WindowKeeper::FromJson(WindowKeeper::ToJson(p)), p);
    for (const char* text : {"", "not json", "[1,2]", R"({"x":"left"})", R"({"width":0})",
                             R"({"x":0,"y":0,"width":540,"height":99999})"}) {
        EXPECT_FALSE(WindowKeeper::FromJson(text)) << text;
    }
}

} // namespace
