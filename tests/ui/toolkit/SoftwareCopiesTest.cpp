// Pictures drawn through the software renderer's prepared and turned copies, checked against
// what the renderer draws by itself and against known pixels (in the screenshots' hidden window).
#include "ui/toolkit/SoftwareCopies.h"

#include "platform/SdlHandles.h"
#include "ui/ScreenshotSupport.h"
#include "ui/toolkit/DrawList.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace ui {
namespace {

using Paint = std::function<SDL_Color(int x, int y)>;

class SoftwareCopiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        window = ui_test::OpenScreenshotWindow({"copies", 300, 300}, error);
        ASSERT_TRUE(window) << error;
    }
    void TearDown() override
    {
        copies.Release();
        textures.clear();
        window.reset();
    }
    SDL_Renderer* Renderer() { return window->Renderer(); }

    SDL_Texture* Make(int w, int h, const Paint& paint, SDL_ScaleMode mode = SDL_ScaleModeLinear)
    {
        platform::SurfacePtr surface(
            SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const SDL_Color c = paint(x, y);
                auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
                std::memcpy(row + x * 4, &c, 4);
            }
        }
        textures.emplace_back(SDL_CreateTextureFromSurface(Renderer(), surface.get()));
        SDL_SetTextureBlendMode(textures.back().get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(textures.back().get(), mode);
        return textures.back().get();
    }
    // Clears to `clear` and draws `commands`, through the copies or straight.
    void Draw(const std::vector<DrawCommand>& commands, bool throughCopies,
              SDL_Color clear = {0, 0, 0, 255})
    {
        DrawList list;
        for (const auto& cmd : commands) {
            list.Push(cmd);
        }
        SDL_SetRenderDrawColor(Renderer(), clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(Renderer());
        list.Render(Renderer(), throughCopies ? &copies : nullptr);
        SDL_RenderFlush(Renderer());
    }
    std::vector<SDL_Color> Pixels(const SDL_Rect& area)
    {
        std::vector<SDL_Color> out(static_cast<std::size_t>(area.w * area.h));
        SDL_RenderReadPixels(Renderer(), &area, SDL_PIXELFORMAT_RGBA32, out.data(), area.w * 4);
        return out;
    }
    SDL_Color PixelAt(int x, int y) { return Pixels({x, y, 1, 1}).front(); }

    std::optional<platform::Window> window;
    std::vector<platform::TexturePtr> textures;
    SoftwareCopies copies;
};

int Difference(SDL_Color a, SDL_Color b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

DrawCommand Copy(SDL_Texture* texture, SDL_FRect target, SDL_Color color = {255, 255, 255, 255})
{
    DrawCommand cmd;
    cmd.texture = texture;
    cmd.target = target;
    cmd.color = color;
    return cmd;
}

struct PreparedCase {
    const char* name;
    SDL_FRect target;
    SDL_Color color;
};

// Copies that stay put are made once and then copied pixel for pixel: the picture must stay
// what the renderer draws by itself.
TEST_F(SoftwareCopiesTest, PreparedCopiesLookLikeTheRenderersOwn)
{
    const Paint stripes = [](int x, int y) {
        return SDL_Color{static_cast<Uint8>(x * 16), static_cast<Uint8>(y * 16),
                         static_cast<Uint8>((x + y) % 3 * 100),
                         static_cast<Uint8>(x == 0 ? 0 : 255)};
    };
    const PreparedCase cases[] = {
        {"stretched", {10.0f, 20.0f, 150.0f, 90.0f}, {255, 255, 255, 255}},
        {"shrunk", {5.5f, 7.25f, 9.0f, 11.0f}, {255, 255, 255, 255}},
        {"tinted", {30.0f, 30.0f, 16.0f, 16.0f}, {200, 120, 40, 255}},
        {"stretched, tinted and faded", {0.0f, 0.0f, 120.0f, 64.0f}, {90, 255, 160, 128}},
        {"large, with a see-through edge", {10.0f, 10.0f, 280.0f, 280.0f}, {255, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        SDL_Texture* texture = Make(16, 16, stripes);
        const std::vector<DrawCommand> commands{Copy(texture, c.target, c.color)};
        Draw(commands, false);
        const auto expected = Pixels({0, 0, 300, 300});
        for (int frame = 0; frame < 3; ++frame) {
            Draw(commands, true);
            const auto drawn = Pixels({0, 0, 300, 300});
            int worst = 0;
            for (std::size_t i = 0; i < drawn.size(); ++i) {
                worst = std::max(worst, Difference(drawn[i], expected[i]));
            }
            EXPECT_LE(worst, 2) << c.name << ", frame " << frame;
        }
        EXPECT_GE(copies.PreparedCount(), 1u) << c.name;
    }
}

// A bar growing a few pixels every few frames, or a picture fading through a colour tween, asks
// for a copy at every step; only the copies still drawn are kept. One picture shown at two sizes
// every frame keeps both.
TEST_F(SoftwareCopiesTest, CopiesOfEarlierStepsAreNotKept)
{
    SDL_Texture* bar = Make(16, 4, [](int, int) { return SDL_Color{40, 200, 40, 255}; });
    SDL_Texture* icon = Make(16, 16, [](int, int) { return SDL_Color{200, 40, 40, 255}; });
    for (int step = 0; step < 30; ++step) {
        const auto width = static_cast<float>(20 + step * 4);
        const auto fade = static_cast<Uint8>(255 - step * 4);
        for (int frame = 0; frame < 3; ++frame) {
            Draw({Copy(bar, {0, 0, width, 8}), Copy(icon, {0, 100, 32, 32}, {255, fade, fade, 255}),
                  Copy(icon, {100, 100, 48, 48}), Copy(icon, {200, 100, 64, 64})},
                 true);
        }
    }
    // The bar's last step, the tint's last step, the icon at its two steady sizes.
    EXPECT_LE(copies.PreparedCount(), 6u);
    EXPECT_GE(copies.PreparedCount(), 4u);
    EXPECT_EQ(PixelAt(20 + 29 * 4 - 2, 4).g, 200) << "the bar is drawn at its last width";
    EXPECT_EQ(PixelAt(124, 124).r, 200);
    EXPECT_EQ(PixelAt(232, 132).r, 200);
}

// The renderer reads a texture's filtering only when it draws its queue; a texture shown at its
// own size and stretched in the same frame must still be stretched smoothly.
TEST_F(SoftwareCopiesTest, ATextureAtItsSizeAndStretchedInOneFrameKeepsItsFiltering)
{
    SDL_Texture* texture = Make(2, 1, [](int x, int) {
        return x == 0 ? SDL_Color{0, 0, 0, 255} : SDL_Color{255, 255, 255, 255};
    });
    Draw({Copy(texture, {0, 0, 100, 10}), Copy(texture, {0, 50, 2, 1})}, true);
    const SDL_Color middle = PixelAt(50, 5);
    EXPECT_GT(middle.r, 60);
    EXPECT_LT(middle.r, 195);
}

struct TurnCase {
    const char* name;
    float angle;
    SDL_RendererFlip flip;
    int alpha;
    SDL_Color below; // what shows under the centre of the picture
    SDL_Color above;
};

// A picture red on its left and blue on its right, turned about its centre.
TEST_F(SoftwareCopiesTest, TurnedPicturesTurnClockwiseMirrorAndFade)
{
    SDL_Texture* texture = Make(40, 40, [](int x, int) {
        return x < 20 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 255, 255};
    });
    const TurnCase cases[] = {
        {"a quarter clockwise", 90.0f, SDL_FLIP_NONE, 255, {0, 0, 255, 255}, {255, 0, 0, 255}},
        {"a quarter back", -90.0f, SDL_FLIP_NONE, 255, {255, 0, 0, 255}, {0, 0, 255, 255}},
        {"mirrored, then turned",
         90.0f,
         SDL_FLIP_HORIZONTAL,
         255,
         {255, 0, 0, 255},
         {0, 0, 255, 255}},
        {"half faded", 90.0f, SDL_FLIP_NONE, 128, {0, 0, 128, 255}, {128, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        DrawCommand cmd = Copy(texture, {80, 80, 40, 40}, {255, 255, 255, Uint8(c.alpha)});
        cmd.angle = c.angle;
        cmd.flip = c.flip;
        Draw({cmd}, true);
        EXPECT_LE(Difference(PixelAt(100, 110), c.below), 2) << c.name;
        EXPECT_LE(Difference(PixelAt(100, 90), c.above), 2) << c.name;
        EXPECT_EQ(PixelAt(70, 100).r, 0) << c.name << ": nothing beside the picture";
    }
}

struct StraightCase {
    const char* name;
    float left; // of the picture, 120 x 80 pixels
    float angle;
    SDL_RendererFlip flip;
    SDL_Color color;
    std::optional<SDL_Rect> clip;
    std::optional<SDL_Rect> viewport; // a boxed screen draws in a part of the window
};

// Drawn into the window, turned copies are blended straight into its pixels; they must come out
// as they do through a texture copied by the renderer, to the bit.
TEST_F(SoftwareCopiesTest, TurnedCopiesInTheWindowMatchThoseDrawnThroughATexture)
{
    SDL_Texture* texture = Make(48, 32, [](int x, int y) {
        return SDL_Color{static_cast<Uint8>(x * 5), static_cast<Uint8>(y * 7), 200,
                         static_cast<Uint8>(std::min(255, (x + y) * 6))};
    });
    platform::TexturePtr canvas(SDL_CreateTexture(Renderer(), SDL_PIXELFORMAT_ARGB8888,
                                                  SDL_TEXTUREACCESS_TARGET, 300, 300));
    ASSERT_TRUE(canvas);
    const StraightCase cases[] = {
        {"a little", 70.0f, 7.5f, SDL_FLIP_NONE, {255, 255, 255, 255}, {}, {}},
        {"far round, tinted and faded", 70.0f, 211.0f, SDL_FLIP_NONE, {90, 255, 160, 128}, {}, {}},
        {"mirrored both ways",
         70.0f,
         33.0f,
         static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL),
         {255, 255, 255, 255},
         {},
         {}},
        {"cut by a clip",
         70.0f,
         60.0f,
         SDL_FLIP_NONE,
         {255, 255, 255, 255},
         SDL_Rect{0, 0, 90, 300},
         {}},
        {"over the edge", -20.0f, -45.0f, SDL_FLIP_NONE, {255, 255, 255, 255}, {}, {}},
        {"in a boxed view",
         70.0f,
         120.0f,
         SDL_FLIP_NONE,
         {200, 200, 255, 230},
         {},
         SDL_Rect{40, 10, 200, 260}},
    };
    for (const auto& c : cases) {
        const auto draw = [&](SDL_Texture* target) {
            SDL_SetRenderTarget(Renderer(), target);
            SDL_RenderSetViewport(Renderer(), nullptr);
            SDL_SetRenderDrawColor(Renderer(), 30, 60, 90, 255);
            SDL_RenderClear(Renderer());
            SDL_RenderSetViewport(Renderer(), c.viewport ? &*c.viewport : nullptr);
            DrawList list;
            // Something queued before the turned copy, which must lie under it.
            list.Push(Copy(texture, {60, 70, 48, 32}));
            DrawCommand cmd = Copy(texture, {c.left, 80, 120, 80}, c.color);
            cmd.angle = c.angle;
            cmd.flip = c.flip;
            if (c.clip) {
                cmd.clip = list.AddClip(*c.clip);
            }
            list.Push(cmd);
            list.Render(Renderer(), &copies);
            SDL_RenderFlush(Renderer());
            SDL_RenderSetViewport(Renderer(), nullptr);
            auto pixels = Pixels({0, 0, 300, 300});
            SDL_SetRenderTarget(Renderer(), nullptr);
            return pixels;
        };
        const auto straight = draw(nullptr);
        ASSERT_NE(copies.Output(), nullptr) << "the window's pixels can be written";
        const auto through = draw(canvas.get());
        int differ = 0;
        for (std::size_t i = 0; i < straight.size(); ++i) {
            differ += Difference(straight[i], through[i]) != 0 ? 1 : 0;
        }
        EXPECT_EQ(differ, 0) << c.name;
    }
}

// Turned copies are clipped like every other copy.
TEST_F(SoftwareCopiesTest, TurnedPicturesStayInsideTheirClip)
{
    SDL_Texture* texture = Make(8, 8, [](int, int) { return SDL_Color{255, 255, 255, 255}; });
    DrawCommand cmd = Copy(texture, {50, 50, 100, 100});
    cmd.angle = 30.0f;
    DrawList list;
    cmd.clip = list.AddClip({0, 0, 100, 200});
    list.Push(cmd);
    SDL_SetRenderDrawColor(Renderer(), 0, 0, 0, 255);
    SDL_RenderClear(Renderer());
    list.Render(Renderer(), &copies);
    SDL_RenderFlush(Renderer());
    EXPECT_EQ(PixelAt(95, 100).r, 255);
    EXPECT_EQ(PixelAt(105, 100).r, 0);
}

// A texture made after another was freed may get its address; it must not be drawn with the
// other's prepared copy, nor be taken for opaque because the other was.
TEST_F(SoftwareCopiesTest, ANewTextureIsNotTakenForAFreedOneAtTheSameAddress)
{
    const SDL_FRect view{0, 0, 300, 300};
    SDL_Texture* red = Make(50, 50, [](int, int) { return SDL_Color{255, 0, 0, 255}; });
    for (int frame = 0; frame < 3; ++frame) {
        Draw({Copy(red, view, {255, 255, 255, 255}), Copy(red, {0, 0, 10, 10}, {255, 255, 0, 255})},
             true);
    }
    textures.clear();
    SDL_Texture* holed = Make(50, 50, [](int x, int y) {
        const bool hole = x > 20 && x < 30 && y > 20 && y < 30;
        return SDL_Color{0, 255, 0, static_cast<Uint8>(hole ? 0 : 255)};
    });
    const DrawCommand whole = Copy(holed, view);
    EXPECT_FALSE(copies.Hides(Renderer(), whole, 300, 300));
    Draw({whole, Copy(holed, {0, 0, 10, 10}, {255, 255, 0, 255})}, true, {0, 0, 0, 255});
    EXPECT_EQ(PixelAt(150, 150).r, 0);
    EXPECT_EQ(PixelAt(150, 150).g, 0); // the hole shows the clear colour
    EXPECT_EQ(PixelAt(30, 250).g, 255);
    EXPECT_GT(PixelAt(5, 5).g, 200);
    EXPECT_EQ(PixelAt(5, 5).r, 0);
}

// Only a picture that covers the whole view with no see-through pixel lets the clear be skipped.
TEST_F(SoftwareCopiesTest, OnlyAnOpaquePictureOverTheWholeViewHidesWhatWasThere)
{
    SDL_Texture* solid = Make(100, 100, [](int, int) { return SDL_Color{9, 9, 9, 255}; });
    SDL_Texture* full = Make(300, 300, [](int, int) { return SDL_Color{9, 9, 9, 255}; });
    SDL_Texture* edged = Make(100, 100, [](int x, int) {
        return SDL_Color{9, 9, 9, static_cast<Uint8>(x == 99 ? 254 : 255)};
    });
    const SDL_FRect view{0, 0, 300, 300};
    struct Case {
        const char* name;
        DrawCommand cmd;
        bool hides;
    };
    DrawCommand fill;
    fill.target = view;
    DrawCommand faded = Copy(solid, view, {255, 255, 255, 200});
    const Case cases[] = {
        {"opaque, stretched over the view", Copy(solid, view), true},
        {"opaque, at its size", Copy(full, view), true},
        {"an opaque fill", fill, true},
        {"one pixel see-through", Copy(edged, view), false},
        {"faded", faded, false},
        {"short of the bottom", Copy(solid, {0, 0, 300, 299}), false},
    };
    std::vector<DrawCommand> all;
    for (const auto& c : cases) {
        all.push_back(c.cmd);
    }
    for (int frame = 0; frame < 3; ++frame) {
        Draw(all, true);
    }
    for (const auto& c : cases) {
        EXPECT_EQ(copies.Hides(Renderer(), c.cmd, 300, 300), c.hides) << c.name;
    }
}

} // namespace
} // namespace ui
