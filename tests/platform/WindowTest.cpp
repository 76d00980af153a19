/*
 * Opens real windows on SDL's offscreen driver and checks what they draw, save and release. The
 * fixtures choose the driver in SetUp, which has to come before the first Window::Open because SDL
 * reads the variable when its video part starts. The picture tests draw through the window's
 * renderer, save a PNG and read it back with ReadPng, so they judge the file and not the
 * renderer's own state. The small window tests share one window and one font for text, and the
 * last of them checks the clipboard and link services.
 */
#include "platform/Window.h"

#include "OffscreenVideo.h"
#include "platform/AssetPaths.h"
#include "platform/Font.h"
#include "platform/SystemServices.h"
#include "platform/TitlePlaceholder.h"

#include <SDL_image.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Colours are held as 0xRRGGBB. The zero defaults are what a caller gets when the file could not
// be read, so its size checks fail as well.
struct PixelSummary {
    int width = 0;
    int height = 0;
    std::size_t distinctColours = 0;
    Uint32 leftEdgeMiddle = 0;
    Uint32 centre = 0;
};

PixelSummary ReadPng(const fs::path& file)
{
    PixelSummary summary;
    SurfacePtr loaded(IMG_Load(file.string().c_str()));
    if (!loaded) {
        ADD_FAILURE() << "not a readable PNG: " << IMG_GetError();
        return summary;
    }
    // Whatever format the PNG was stored in, this gives four bytes per pixel, which the Uint32
    // read below relies on.
    SurfacePtr rgb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB888, 0));
    summary.width = rgb->w;
    summary.height = rgb->h;
    std::set<Uint32> colours;
    const auto at = [&](int x, int y) {
        // Rows may be padded, so y steps by the pitch in bytes before the pointer is read as
        // pixels. The mask drops the unused top byte, which could otherwise make equal colours
        // differ.
        const auto* row = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch;
        return reinterpret_cast<const Uint32*>(row)[x] & 0xFFFFFF;
    };
    // Every third pixel both ways is enough: 540 x 960 takes 180 * 320 = 57600 lookups instead of
    // 518400. The count is therefore a lower bound on the colours in the picture.
    for (int y = 0; y < rgb->h; y += 3) {
        for (int x = 0; x < rgb->w; x += 3) {
            colours.insert(at(x, y));
        }
    }
    summary.distinctColours = colours.size();
    summary.leftEdgeMiddle = at(0, rgb->h / 2);
    summary.centre = at(rgb->w / 2, rgb->h / 2);
    return summary;
}

// Gives each test a folder of its own for screenshots and removes it afterwards, also when an
// assertion ended the test early.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::UseOffscreenVideo();
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id and test name keep tests that run at the same time from overwriting or
        // deleting each other's pictures.
        m_Dir = fs::temp_directory_path() /
                ("hm_window_test_" + std::to_string(::getpid()) + "_" + name);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    fs::path File(const std::string& name) const { return m_Dir / name; }

    WindowOptions Options(int width, int height) const
    {
        WindowOptions options;
        options.width = width;
        options.height = height;
        return options;
    }

    fs::path m_Dir;
};

TEST_F(WindowTest, TitleScreenIsCapturedAsAPictureOfManyColours)
{
    std::string error;
    auto window = Window::Open(Options(540, 960), error);
    ASSERT_TRUE(window) << error;
    // Headless, the software renderer is chosen: same pixels everywhere, no GPU driver loaded.
    EXPECT_TRUE(window->IsSoftware()) << window->RendererName();
    const auto assets = FindAssetsDir();
    ASSERT_TRUE(assets);
    auto title = TitlePlaceholder::Create(*assets, error);
    ASSERT_TRUE(title) << error;

    // The picture is compared with the size the window reports, not the one asked for, since the
    // output may differ from the request.
    const SDL_Point size = window->OutputSize();
    ASSERT_GT(size.x, 0);
    ASSERT_GT(size.y, 0);
    title->Draw(window->Renderer(), size.x, size.y);
    const fs::path png = File("title.png");
    // The screenshot comes before Present: SDL does not promise that the drawn frame can still be
    // read once it was presented.
    ASSERT_TRUE(window->SaveScreenshot(png, error)) << error;
    window->Present();

    const PixelSummary pixels = ReadPng(png);
    EXPECT_EQ(pixels.width, size.x);
    EXPECT_EQ(pixels.height, size.y);
    EXPECT_GT(pixels.distinctColours, 50u); // a gradient, a sun and text, not a flat fill
}

TEST_F(WindowTest, WideWindowFillsTheBarsBesideThePortraitScreen)
{
    std::string error;
    auto window = Window::Open(Options(1280, 720), error);
    ASSERT_TRUE(window) << error;
    auto title = TitlePlaceholder::Create(*FindAssetsDir(), error);
    ASSERT_TRUE(title) << error;

    const SDL_Point size = window->OutputSize();
    // Starts from plain black so that a bar Draw leaves out reads back as exactly 0. At 1280 x 720
    // the scale is 0.75 and the screen 405 pixels wide, so the left edge lies well inside a bar.
    SDL_SetRenderDrawColor(window->Renderer(), 0, 0, 0, 255);
    SDL_RenderClear(window->Renderer());
    title->Draw(window->Renderer(), size.x, size.y);
    const fs::path png = File("wide.png");
    ASSERT_TRUE(window->SaveScreenshot(png, error)) << error;

    const PixelSummary pixels = ReadPng(png);
    EXPECT_EQ(pixels.width, size.x);
    EXPECT_NE(pixels.leftEdgeMiddle, 0u) << "the bar beside the screen was left black";
}

TEST_F(WindowTest, ScreenshotIntoAMissingFolderFailsWithAReason)
{
    std::string error;
    auto window = Window::Open(Options(200, 300), error);
    ASSERT_TRUE(window) << error;
    SDL_RenderClear(window->Renderer());
    // The missing folders are not created on the way; the call returns false and leaves its reason
    // in the error text.
    EXPECT_FALSE(window->SaveScreenshot(m_Dir / "no" / "such" / "folder" / "x.png", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(WindowTest, MovedWindowKeepsWorkingAndReleasesOnce)
{
    std::string error;
    auto first = Window::Open(Options(300, 400), error);
    ASSERT_TRUE(first) << error;
    Window moved = std::move(*first);
    // Destroys the moved-from window while the new one is in use. If the move had left the
    // renderer behind in both, this would destroy it under the window that still draws with it.
    first.reset();
    EXPECT_NE(moved.Renderer(), nullptr);
    SDL_RenderClear(moved.Renderer());
    EXPECT_TRUE(moved.SaveScreenshot(File("moved.png"), error)) << error;

    // SDL is still usable after the last window went away, for the next one.
    auto again = Window::Open(Options(300, 400), error);
    EXPECT_TRUE(again) << error;
}

// Holds a small software-rendered window and a font at size 20. The font is declared last and so
// is destroyed first, before the window.
class SmallWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::UseOffscreenVideo();
        std::string error;
        WindowOptions options;
        options.width = 200;
        options.height = 200;
        options.softwareRenderer = true;
        m_Window = Window::Open(options, error);
        // A fatal failure in SetUp keeps the test body from running, so the tests may dereference
        // both optionals without asking.
        ASSERT_TRUE(m_Window) << error;
        m_Font = Font::Open(*FindAssetsDir() / "fonts" / "DejaVuSans.ttf", 20, error);
        ASSERT_TRUE(m_Font) << error;
    }

    std::optional<Window> m_Window;
    std::optional<Font> m_Font;
};

TEST_F(SmallWindowTest, MissingFontIsReportedNotFatal)
{
    std::string error;
    EXPECT_FALSE(Font::Open("/nonexistent/None.ttf", 20, error));
    EXPECT_NE(error.find("None.ttf"), std::string::npos) << error;
}

TEST_F(SmallWindowTest, TextTextureRendersAgainOnlyWhenTextOrSizeChanges)
{
    // A local, so it is gone before the fixture's window and the renderer it was prepared with.
    TextTexture text;
    EXPECT_EQ(text.Prepare(m_Window->Renderer(), *m_Font).x, 0); // empty text draws nothing

    text.SetText("Hollowmere");
    const SDL_Point small = text.Prepare(m_Window->Renderer(), *m_Font);
    EXPECT_GT(small.x, 0);
    EXPECT_EQ(small.x, m_Font->Measure("Hollowmere").x);

    // The text stays the same and just the font's size changes, so Prepare has to notice the size
    // by itself; a texture kept from before would still have the small width.
    ASSERT_TRUE(m_Font->SetSize(40));
    const SDL_Point large = text.Prepare(m_Window->Renderer(), *m_Font);
    EXPECT_GT(large.x, small.x);

    text.SetText("Hollow");
    EXPECT_LT(text.Prepare(m_Window->Renderer(), *m_Font).x, large.x);
    text.Draw(m_Window->Renderer(), *m_Font, 0, 0, {255, 0, 0, 255});
}

TEST_F(SmallWindowTest, InstalledServicesReachTheSystemClipboardUntilTheyLeave)
{
    // The umlauts take more than one byte in UTF-8, so the round trip also shows that the text is
    // neither cut nor converted.
    const std::string text = "Hollowmere-1|Zwölf Äpfel";
    {
        const InstalledSdlServices services;
        ASSERT_TRUE(engine::Services::GetClipboard().SetText(text));
        // Read from SDL directly, so that a service which merely remembered the text would fail.
        // The string belongs to the caller and has to go back through SDL_free.
        char* raw = SDL_GetClipboardText();
        EXPECT_EQ(std::string(raw), text);
        SDL_free(raw);
        EXPECT_EQ(engine::Services::GetClipboard().GetText(), text);
        EXPECT_FALSE(engine::Services::GetUrlOpener().Open("file:///etc/passwd"));
    }
    // Leaving the scope has to take the SDL clipboard out again. The cast is done on a pointer
    // because a failed cast then gives null instead of throwing.
    EXPECT_EQ(dynamic_cast<SdlClipboard*>(&engine::Services::GetClipboard()), nullptr);
}

} // namespace
} // namespace platform
