// A part of an SVG picture as a document of its own shows what the whole picture shows there;
// documents whose frame cannot be narrowed plainly are refused, to be made whole and cut.
#include "ui/toolkit/SvgCrop.h"

#include "platform/SdlHandles.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace ui {
namespace {

// A file that cannot be opened gives an empty string, not an error, so the caller checks for
// emptiness before using the text.
std::string Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

SDL_Surface* Rasterise(const std::string& document, int width, int height)
{
    // The stream reads the document's own bytes without copying them, so `document` must outlive
    // it. The load leaves the stream open, hence the close below; the surface passes to the
    // caller, who must free it.
    SDL_RWops* rw = SDL_RWFromConstMem(document.data(), static_cast<int>(document.size()));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return surface;
}

TEST(SvgCrop, APartShowsWhatTheWholePictureShowsThere)
{
    const std::string landscape =
        Read(std::filesystem::path(HM_ASSETS_DIR) / "sprites" / "screens" / "title_background.svg");
    ASSERT_FALSE(landscape.empty());
    // The title on a phone: the middle of the landscape, its sides cut.
    const Rect part{0.1625f, 0.0f, 0.675f, 1.0f};
    const auto cropped = CropSvg(landscape, part);
    ASSERT_TRUE(cropped);
    // At 800 wide the part falls on whole pixels: 0.1625 * 800 = 130 for its left edge and 0.675 *
    // 800 = 540 for its width. Both pictures then have the same scale and compare pixel by pixel.
    const platform::SurfacePtr whole(Rasterise(landscape, 800, 960));
    const platform::SurfacePtr shown(Rasterise(*cropped, 540, 960));
    ASSERT_TRUE(whole && shown);
    ASSERT_EQ(shown->w, 540);
    ASSERT_EQ(shown->h, 960);
    int largest = 0;
    for (int y = 0; y < shown->h; ++y) {
        // Rows are stepped by pitch, which counts bytes and may exceed the width times four. The
        // 130 * 4 skips the columns left of the part.
        const auto* a = static_cast<const Uint8*>(whole->pixels) + y * whole->pitch + 130 * 4;
        const auto* b = static_cast<const Uint8*>(shown->pixels) + y * shown->pitch;
        for (int x = 0; x < shown->w * 4; ++x) {
            largest = std::max(largest, std::abs(a[x] - b[x]));
        }
    }
    EXPECT_LE(largest, 2);
}

TEST(SvgCrop, FramesThatCannotBeNarrowedPlainlyAreRefused)
{
    // Closes the svg element that the roots below open, so each case differs only in its root.
    const std::string circle = R"svg(<circle cx="20" cy="20" r="15" fill="#00ff00"/></svg>)svg";
    const std::pair<const char*, std::string> cases[] = {
        {"no view box", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"},
        {"other proportions",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="80" viewBox="0 0 40 40">)"},
        {"other units",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="4cm" height="4cm" viewBox="0 0 40 40">)"},
        {"no root", "<g>"},
    };
    // The part itself is valid, as the same one succeeds on `plain` below, so a refusal here comes
    // from the root.
    for (const auto& [what, root] : cases) {
        EXPECT_FALSE(CropSvg(root + circle, {0.25f, 0.25f, 0.5f, 0.5f})) << what;
    }
    const std::string plain =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">)" +
        circle;
    EXPECT_TRUE(CropSvg(plain, {0.25f, 0.25f, 0.5f, 0.5f}));
    // 0.75 + 0.5 = 1.25, past the right edge at 1.
    EXPECT_FALSE(CropSvg(plain, {0.75f, 0.0f, 0.5f, 1.0f})) << "reaches outside the picture";
    EXPECT_FALSE(CropSvg(plain, {0.0f, 0.0f, 0.0f, 1.0f})) << "empty";
}

} // namespace
} // namespace ui
