// Small pure pieces of the platform layer: frame pacing, letterboxing, locale tags, link checks,
// the assets folder search.
#include "platform/AssetPaths.h"
#include "platform/DeviceLanguage.h"
#include "platform/FrameLimiter.h"
#include "platform/SystemServices.h"
#include "platform/VirtualScreen.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// PlanFrame takes the last frame's end, the present time and the frame length as plain numbers, so
// the schedule is checked without a clock or a real sleep. In the early case the frame ends at
// 1000 + 16 = 1016, which leaves 1016 - 1004 = 12 to wait.
TEST(FrameLimiterTest, WaitsForTheRestOfAFrameButNeverToCatchUp)
{
    struct Case {
        std::uint64_t last, now, frame, wait, end;
    };
    const std::vector<Case> cases{
        {1000, 1004, 16, 12, 1016}, // early: sleep until the frame's end
        {1000, 1016, 16, 0, 1016},  // exactly on time
        {1000, 1100, 16, 0, 1100},  // a long stall restarts the schedule from now
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        const auto plan = FrameLimiter::PlanFrame(c.last, c.now, c.frame);
        EXPECT_EQ(plan.wait, c.wait);
        EXPECT_EQ(plan.frameEnd, c.end);
    }
}

// The scale is the smaller of the two ratios to a 540 x 960 screen, and what is left over is split
// evenly. For 1920 x 1080 that is 1080 / 960 = 1.125, a screen 607.5 pixels wide, and (1920 -
// 607.5) / 2 = 656.25 on each side.
TEST(VirtualScreenTest, FitsThePortraitScreenAndCentresIt)
{
    struct Case {
        int w, h;
        float scale, offsetX, offsetY;
    };
    const std::vector<Case> cases{
        {540, 960, 1.0f, 0, 0},
        {1080, 1920, 2.0f, 0, 0},
        {1920, 1080, 1.125f, 656.25f, 0}, // wide: bars left and right
        {540, 1200, 1.0f, 0, 120},        // tall phone: bars above and below
        {0, 0, 1.0f, 0, 0},               // minimised
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Letterbox box = ComputeLetterbox(c.w, c.h);
        EXPECT_FLOAT_EQ(box.scale, c.scale);
        EXPECT_FLOAT_EQ(box.offsetX, c.offsetX);
        EXPECT_FLOAT_EQ(box.offsetY, c.offsetY);
        // Pixel and virtual coordinates have to undo each other, since input comes in pixels and
        // drawing goes out in them. The 0 x 0 window is held to this too, which is why its scale
        // is expected to be 1 and not 0.
        EXPECT_FLOAT_EQ(box.ToVirtualX(box.ToPixelX(123)), 123);
        EXPECT_FLOAT_EQ(box.ToVirtualY(box.ToPixelY(456)), 456);
    }
}

TEST(DeviceLanguageTest, TagsInIcuForm)
{
    struct Case {
        const char* language;
        const char* country;
        const char* tag;
    };
    // Case is normalised on both sides and a script subtag such as Hans is dropped. Without a
    // language the tag is empty even if the country is known.
    const std::vector<Case> cases{
        {"de", "DE", "de_DE"}, {"pt", "br", "pt_BR"},      {"EN", "", "en"},
        {"", "US", ""},        {"zh-Hans", "CN", "zh_CN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocaleTag(c.language, c.country), c.tag) << c.language << "/" << c.country;
    }
}

TEST(DeviceLanguageTest, SystemLocaleBecomesTheEngineLanguage)
{
    // On Linux SDL takes the first preferred locale from LANG.
    const char* saved = std::getenv("LANG");
    // Copied before setenv runs, because the pointer from getenv may no longer hold the old value
    // afterwards.
    const std::string previous = saved ? saved : "";
    ::setenv("LANG", "de_DE.UTF-8", 1);
    const std::string tag = PreferredLocaleTag();
    const engine::DeviceLocale locale = DeviceLocale();
    // LANG belongs to the whole process, so it is put back for later tests. If it was unset
    // before, it is unset again, not left as an empty string.
    if (saved) {
        ::setenv("LANG", previous.c_str(), 1);
    } else {
        ::unsetenv("LANG");
    }
    EXPECT_EQ(tag, "de_DE");
    EXPECT_EQ(locale.language, "German");
    EXPECT_EQ(locale.locale, "de_DE");
}

TEST(UrlOpenerTest, OnlyWebLinksAreOpened)
{
    // The scheme is matched without regard to case, something has to follow it, and a space or
    // line break anywhere rejects the link even behind a good scheme.
    const std::vector<std::pair<std::string, bool>> cases{
        {"https://example.org/game", true},
        {"HTTP://example.org", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"", false},
    };
    for (const auto& [url, openable] : cases) {
        EXPECT_EQ(SdlUrlOpener::IsOpenableUrl(url), openable) << url;
    }
    // Open has to refuse by itself, so a caller that never asks IsOpenableUrl cannot get a file
    // opened.
    EXPECT_FALSE(SdlUrlOpener().Open("file:///etc/passwd"));
}

TEST(AssetPathsTest, FirstCandidateWithFontsWins)
{
    const fs::path root = test_support::UniqueTempPath("hm_assets_test");
    fs::remove_all(root);
    fs::create_directories(root / "empty");
    fs::create_directories(root / "second" / "fonts");
    fs::create_directories(root / "third" / "fonts");
    const std::vector<fs::path> candidates{root / "missing", root / "empty", root / "second",
                                           root / "third"};
    // The first candidate does not exist and the second has no fonts folder, so the third wins
    // although the fourth would do as well. Paths compare by their text, hence the normalised
    // form.
    EXPECT_EQ(FindAssetsDir(candidates), (root / "second").lexically_normal());
    EXPECT_FALSE(FindAssetsDir(std::span(candidates).first(2)));
    fs::remove_all(root);

    // The game as built finds its own assets.
    const auto found = FindAssetsDir();
    ASSERT_TRUE(found);
    EXPECT_TRUE(fs::exists(*found / "fonts" / "DejaVuSans-Bold.ttf"));
}

} // namespace
} // namespace platform
