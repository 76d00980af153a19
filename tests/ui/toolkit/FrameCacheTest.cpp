// The kept frame: frames drawn through it (kept in the window's own pixels, or in a layer when
// drawing into a texture) look exactly like frames drawn whole, while only the tiles whose draw
// requests changed are drawn again (in the screenshots' hidden window).
#include "ui/toolkit/FrameCache.h"

#include "platform/SdlHandles.h"
#include "ui/ScreenshotSupport.h"
#include "ui/toolkit/DrawList.h"
#include "ui/toolkit/SoftwareCopies.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace ui {
namespace {

constexpr int kSize = 320;
constexpr SDL_Color kClear{16, 16, 36, 255};
constexpr int kAbove = 5; // requests at this depth are drawn over the layer each frame

class FrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        window = ui_test::OpenScreenshotWindow({"frames", kSize, kSize}, error);
        ASSERT_TRUE(window) << error;
        reference.reset(SDL_CreateTexture(Renderer(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, kSize, kSize));
        ASSERT_TRUE(reference) << SDL_GetError();
    }
    void TearDown() override
    {
        frames.Release();
        copies.Release();
        straight.Release();
        reference.reset();
        textures.clear();
        window.reset();
    }
    SDL_Renderer* Renderer() { return window->Renderer(); }

    // A picture with soft edges, so that blending shows in every pixel.
    SDL_Texture* Make(int w, int h, Uint8 r, Uint8 g, Uint8 b)
    {
        platform::SurfacePtr surface(
            SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const auto a = static_cast<Uint8>(std::min(255, 64 + 16 * std::min(x, y)));
                const SDL_Color c{r, static_cast<Uint8>(g + x), b, a};
                std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4, &c,
                            4);
            }
        }
        textures.emplace_back(SDL_CreateTextureFromSurface(Renderer(), surface.get()));
        SDL_SetTextureBlendMode(textures.back().get(), SDL_BLENDMODE_BLEND);
        return textures.back().get();
    }

    std::vector<SDL_Color> Pixels()
    {
        std::vector<SDL_Color> out(static_cast<std::size_t>(kSize) * kSize);
        SDL_RenderReadPixels(Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), kSize * 4);
        return out;
    }
    // The list drawn through the kept frame into `target` (null: the window), and drawn whole
    // into a texture of its own, which leaves the kept frame as it was: the pixels of both.
    std::pair<std::vector<SDL_Color>, std::vector<SDL_Color>>
    DrawBoth(DrawList& list, SDL_Texture* target = nullptr)
    {
        list.Sort();
        SDL_SetRenderTarget(Renderer(), target);
        frames.Render(Renderer(), list, copies, kClear, kAbove);
        SDL_RenderFlush(Renderer());
        auto kept = Pixels();
        SDL_SetRenderTarget(Renderer(), reference.get());
        SDL_SetRenderDrawColor(Renderer(), kClear.r, kClear.g, kClear.b, kClear.a);
        SDL_RenderClear(Renderer());
        list.Render(Renderer(), &straight);
        SDL_RenderFlush(Renderer());
        auto whole = Pixels();
        SDL_SetRenderTarget(Renderer(), nullptr);
        return {std::move(kept), std::move(whole)};
    }

    std::optional<platform::Window> window;
    platform::TexturePtr reference; // where frames are drawn whole to compare
    std::vector<platform::TexturePtr> textures;
    SoftwareCopies copies;
    SoftwareCopies straight;
    FrameCache frames;
};

DrawCommand Picture(SDL_Texture* texture, SDL_FRect target, int depth = 0, float angle = 0.0f)
{
    DrawCommand cmd;
    cmd.texture = texture;
    cmd.target = target;
    cmd.angle = angle;
    cmd.depth = depth;
    return cmd;
}

DrawCommand Fill(SDL_FRect target, SDL_Color color, int depth = 0)
{
    DrawCommand cmd;
    cmd.target = target;
    cmd.color = color;
    cmd.depth = depth;
    return cmd;
}

int Mismatches(const std::vector<SDL_Color>& a, const std::vector<SDL_Color>& b)
{
    int count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        count += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b ? 1 : 0;
    }
    return count;
}

int RegionArea(const FrameCache& frames)
{
    int area = 0;
    for (const SDL_Rect& r : frames.LastRegions()) {
        area += r.w * r.h;
    }
    return area;
}

// Frame after frame of a screen whose parts move, change colour, turn, appear and go: every
// frame kept in the window, or in the layer when drawing into a texture, shows what the same
// frame drawn whole shows.
TEST_F(FrameCacheTest, FramesThroughTheKeptFrameLookLikeFramesDrawnWhole)
{
    SDL_Texture* back = Make(kSize, kSize, 40, 60, 90);
    SDL_Texture* card = Make(90, 120, 200, 150, 60);
    SDL_Texture* icon = Make(40, 40, 30, 200, 30);
    platform::TexturePtr canvas(SDL_CreateTexture(Renderer(), SDL_PIXELFORMAT_ARGB8888,
                                                  SDL_TEXTUREACCESS_TARGET, kSize, kSize));
    ASSERT_TRUE(canvas);
    for (int frame = 0; frame < 24; ++frame) {
        SDL_Texture* target = frame < 12 ? nullptr : canvas.get();
        DrawList list;
        list.Push(Picture(back, {0, 0, kSize, kSize}));
        list.Push(Picture(card, {20, 30, 90, 120}));
        // A card that slides, a fill that pulses, a turning icon cut by a clip.
        list.Push(Picture(card, {150.0f + 7.5f * frame, 40, 90, 120}));
        list.Push(Fill({30, 200, 120, 30},
                       {static_cast<Uint8>(20 * frame), 90, 40, static_cast<Uint8>(120 + frame)}));
        const int clip = list.AddClip({100, 150, 150, 100});
        DrawCommand turned = Picture(icon, {140, 170, 40, 40}, 0, 30.0f * frame);
        turned.clip = clip;
        list.Push(turned);
        if (frame % 4 < 2) {
            list.Push(Picture(icon, {250, 250, 40, 40})); // comes and goes
        }
        // Drawn over the layer every frame: an effect flying across it.
        list.Push(Picture(icon, {10.0f + 20 * frame, 260.0f - 15 * frame, 40, 40}, kAbove,
                          12.0f * frame));
        const auto [kept, whole] = DrawBoth(list, target);
        EXPECT_EQ(Mismatches(kept, whole), 0) << "frame " << frame;
        EXPECT_EQ(frames.KeptInWindow(), target == nullptr) << "frame " << frame;
    }
}

// A frame like the last redraws nothing; a small change redraws only the tiles around it, where
// it was and where it is now, also when it lies over the screen's depth (the window keeps it
// all); a new output size redraws everything.
TEST_F(FrameCacheTest, OnlyTheTilesThatChangedAreDrawnAgain)
{
    SDL_Texture* back = Make(kSize, kSize, 40, 60, 90);
    SDL_FRect flying{0, 0, 50, 50};
    const auto frame = [&](SDL_FRect moving) {
        DrawList list;
        list.Push(Picture(back, {0, 0, kSize, kSize}));
        list.Push(Fill(moving, {250, 200, 0, 255}));
        list.Push(Fill(flying, {0, 0, 0, 255}, kAbove)); // over the screen
        return DrawBoth(list);
    };
    frame({40, 40, 20, 20});
    EXPECT_EQ(RegionArea(frames), kSize * kSize);
    frame({40, 40, 20, 20});
    EXPECT_TRUE(frames.LastRegions().empty());

    const auto [kept, whole] = frame({200, 220, 20, 20});
    EXPECT_EQ(Mismatches(kept, whole), 0);
    const int area = RegionArea(frames);
    EXPECT_GT(area, 0);
    EXPECT_LE(area, 4 * 2 * FrameCache::kTile * FrameCache::kTile);
    const auto covers = [&](int x, int y) {
        const SDL_Point p{x, y};
        for (const SDL_Rect& r : frames.LastRegions()) {
            if (SDL_PointInRect(&p, &r)) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(covers(45, 45)) << "where it was";
    EXPECT_TRUE(covers(205, 225)) << "where it is";
    EXPECT_FALSE(covers(300, 10));

    flying = {250, 0, 50, 50};
    const auto [keptAbove, wholeAbove] = frame({200, 220, 20, 20});
    EXPECT_EQ(Mismatches(keptAbove, wholeAbove), 0);
    EXPECT_LE(RegionArea(frames), 2 * 3 * 3 * FrameCache::kTile * FrameCache::kTile);
    EXPECT_TRUE(covers(10, 10)) << "where the effect was";
    EXPECT_TRUE(covers(260, 10)) << "where it is";
    EXPECT_FALSE(covers(150, 150));

    SDL_SetWindowSize(SDL_RenderGetWindow(Renderer()), kSize, kSize - 40);
    SDL_PumpEvents();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(Renderer(), &w, &h);
    if (h == kSize - 40) {
        frame({200, 220, 20, 20});
        EXPECT_EQ(RegionArea(frames), w * h);
    }
}

// A label's new text may get a texture at the address of the old one: the tile still changes.
TEST_F(FrameCacheTest, ANewTextureAtAFreedOnesAddressIsDrawn)
{
    SDL_Texture* back = Make(kSize, kSize, 40, 60, 90);
    SDL_Texture* first = Make(60, 30, 250, 0, 0);
    DrawList list;
    list.Push(Picture(back, {0, 0, kSize, kSize}));
    list.Push(Picture(first, {100, 100, 60, 30}));
    DrawBoth(list);
    for (int i = 0; i < 8; ++i) {
        textures.pop_back();
        SDL_Texture* next = Make(60, 30, static_cast<Uint8>(30 * i), 250, 0);
        DrawList again;
        again.Push(Picture(back, {0, 0, kSize, kSize}));
        again.Push(Picture(next, {100, 100, 60, 30}));
        const auto [kept, whole] = DrawBoth(again);
        ASSERT_EQ(Mismatches(kept, whole), 0) << "texture " << i;
    }
}

// What something else draws over the window (a finger marker, a boxed screen) is drawn over
// again in the next frame: the part it names, or all of it.
TEST_F(FrameCacheTest, WhatIsDrawnOverTheWindowIsDrawnAgain)
{
    SDL_Texture* back = Make(kSize, kSize, 40, 60, 90);
    DrawList list;
    list.Push(Picture(back, {0, 0, kSize, kSize}));
    list.Push(Fill({100, 100, 40, 40}, {250, 200, 0, 255}));
    DrawBoth(list);
    ASSERT_TRUE(frames.KeptInWindow());
    const auto scribble = [&](const SDL_Rect& area) {
        SDL_SetRenderDrawColor(Renderer(), 255, 0, 255, 255);
        SDL_RenderFillRect(Renderer(), &area);
        SDL_RenderFlush(Renderer());
    };
    const SDL_Rect marker{200, 40, 32, 32};
    scribble(marker);
    frames.DrawnOver(&marker);
    auto [kept, whole] = DrawBoth(list);
    EXPECT_EQ(Mismatches(kept, whole), 0);
    EXPECT_GT(RegionArea(frames), 0);
    EXPECT_LE(RegionArea(frames), 4 * FrameCache::kTile * FrameCache::kTile);

    scribble({0, 0, kSize, kSize});
    frames.DrawnOver(nullptr);
    std::tie(kept, whole) = DrawBoth(list);
    EXPECT_EQ(Mismatches(kept, whole), 0);
    EXPECT_EQ(RegionArea(frames), kSize * kSize);
}

// Without any request under the kept depth, the frame is drawn straight, as before.
TEST_F(FrameCacheTest, WithNothingUnderTheDepthEverythingIsDrawnStraight)
{
    SDL_Texture* icon = Make(40, 40, 30, 200, 30);
    DrawList list;
    list.Push(Picture(icon, {10, 10, 40, 40}, kAbove));
    list.Push(Fill({100, 100, 30, 30}, {200, 0, 0, 128}, kAbove));
    const auto [kept, whole] = DrawBoth(list);
    EXPECT_EQ(Mismatches(kept, whole), 0);
    EXPECT_TRUE(frames.LastRegions().empty());
}

} // namespace
} // namespace ui
