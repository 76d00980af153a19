// Pictures packed into atlas pages: what a page holds and draws, when pages are made and freed,
// and labels on an accelerated renderer moving into the atlas without a visible change.
#include "ui/toolkit/TextureAtlas.h"

#include "platform/SdlHandles.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/UiRoot.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace ui {
namespace {

// A picture whose every pixel tells where it is, so a misplaced copy shows.
platform::SurfacePtr Picture(int w, int h, Uint8 tag)
{
    platform::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            row[x] = 0xff000000u | Uint32{tag} << 16 | static_cast<Uint32>(x) << 8 |
                     static_cast<Uint32>(y);
        }
    }
    return s;
}

class TextureAtlasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // As the game's window: the software renderer's frame is not shown through GL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window.reset(SDL_CreateWindow("atlas", 0, 0, 300, 300, SDL_WINDOW_HIDDEN));
        ASSERT_TRUE(window);
        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
        ASSERT_TRUE(renderer);
    }
    void TearDown() override
    {
        atlas.Release();
        renderer.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The pixels of `part` of `texture`, copied unblended to the window and read back.
    std::vector<Uint32> Read(SDL_Texture* texture, const SDL_Rect& part)
    {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        const SDL_Rect to{0, 0, part.w, part.h};
        SDL_RenderCopy(renderer.get(), texture, &part, &to);
        std::vector<Uint32> pixels(static_cast<std::size_t>(part.w) * part.h);
        SDL_RenderReadPixels(renderer.get(), &to, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             part.w * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return pixels;
    }
    // Both pictures added in one frame, whose end makes their page.
    std::pair<std::optional<TextureAtlas::Slot>, std::optional<TextureAtlas::Slot>>
    AddInOneFrame(SDL_Surface* a, SDL_Surface* b)
    {
        auto first = atlas.Add(renderer.get(), a);
        auto second = atlas.Add(renderer.get(), b);
        atlas.EndFrame();
        return {std::move(first), std::move(second)};
    }
    // Frames go by until the atlas takes pictures again.
    void WaitForOpen()
    {
        for (int i = 0; i < TextureAtlas::kFramesBetweenPages && !atlas.Open(); ++i) {
            atlas.EndFrame();
        }
        ASSERT_TRUE(atlas.Open());
    }

    platform::WindowPtr window;
    platform::RendererPtr renderer;
    TextureAtlas atlas;
};

TEST_F(TextureAtlasTest, PicturesOfOneFrameShareAPageThatHoldsThemExactly)
{
    const auto a = Picture(20, 12, 1);
    const auto b = Picture(33, 40, 2);
    auto slotA = atlas.Add(renderer.get(), a.get());
    auto slotB = atlas.Add(renderer.get(), b.get());
    ASSERT_TRUE(slotA && slotB);
    EXPECT_EQ(slotA->Texture(), nullptr) << "the page is made at the end of the frame";
    atlas.EndFrame();
    ASSERT_NE(slotA->Texture(), nullptr);
    EXPECT_EQ(slotA->Texture(), slotB->Texture());
    EXPECT_EQ(atlas.PageCount(), 1u);
    for (const auto& [slot, picture] : {std::pair{&*slotA, a.get()}, std::pair{&*slotB, b.get()}}) {
        ASSERT_EQ(slot->Rect().w, picture->w);
        ASSERT_EQ(slot->Rect().h, picture->h);
        const auto pixels = Read(slot->Texture(), slot->Rect());
        for (int y = 0; y < picture->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(picture->pixels) + y * picture->pitch);
            for (int x = 0; x < picture->w; ++x) {
                ASSERT_EQ(pixels[static_cast<std::size_t>(y * picture->w + x)], row[x])
                    << x << "," << y;
            }
        }
        // Around it its edge repeats, as a texture of its own clamps filtered copies.
        const SDL_Rect r = slot->Rect();
        const auto around = Read(slot->Texture(), {r.x - 1, r.y - 1, r.w + 2, r.h + 2});
        const auto at = [&](int x, int y) {
            return around[static_cast<std::size_t>(y * (r.w + 2) + x)];
        };
        EXPECT_EQ(at(0, 0), at(1, 1));
        EXPECT_EQ(at(r.w + 1, r.h + 1), at(r.w, r.h));
        EXPECT_EQ(at(0, r.h / 2), at(1, r.h / 2));
        EXPECT_EQ(at(r.w / 2, r.h + 1), at(r.w / 2, r.h));
    }
    // No more pixels than the pictures need with their borders and the shelves' rounding.
    EXPECT_LE(atlas.PagePixels(), (22 + 35) * 48);
}

TEST_F(TextureAtlasTest, ANewPageIsMadeOnlyOnceInAWhileAndLargePicturesStayOut)
{
    const auto small = Picture(8, 8, 3);
    const auto other = Picture(8, 8, 6);
    const auto large = Picture(TextureAtlas::kMaxSide + 1, 4, 4);
    EXPECT_FALSE(atlas.Add(renderer.get(), large.get()));
    auto first = atlas.Add(renderer.get(), small.get());
    ASSERT_TRUE(first);
    atlas.EndFrame();
    EXPECT_FALSE(atlas.Open());
    EXPECT_FALSE(atlas.Add(renderer.get(), other.get())) << "the next frame waits";
    WaitForOpen();
    auto second = atlas.Add(renderer.get(), other.get());
    ASSERT_TRUE(second);
    atlas.EndFrame();
    EXPECT_EQ(atlas.PageCount(), 2u);
    EXPECT_NE(first->Texture(), second->Texture());
}

TEST_F(TextureAtlasTest, TheSamePictureIsHeldOnce)
{
    const auto p = Picture(30, 20, 7);
    const auto copy = Picture(30, 20, 7);
    auto [one, two] = AddInOneFrame(p.get(), copy.get());
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->Rect().x, two->Rect().x);
    EXPECT_EQ(one->Rect().y, two->Rect().y);
    EXPECT_EQ(atlas.PagePixels(), 32 * 22);
    // Later frames share it too, and it stays while anyone holds it.
    WaitForOpen();
    auto three = atlas.Add(renderer.get(), p.get());
    atlas.EndFrame();
    ASSERT_TRUE(three);
    EXPECT_EQ(three->Texture(), one->Texture());
    one.reset();
    two.reset();
    EXPECT_NE(three->Texture(), nullptr);
    EXPECT_EQ(atlas.PageCount(), 1u);
}

TEST_F(TextureAtlasTest, APageGoesWithItsLastPictureAndSlotsOutliveTheAtlas)
{
    const auto p = Picture(10, 10, 5);
    const auto q = Picture(10, 10, 8);
    auto [one, two] = AddInOneFrame(p.get(), q.get());
    ASSERT_EQ(atlas.PageCount(), 1u);
    one.reset();
    EXPECT_EQ(atlas.PageCount(), 1u);
    EXPECT_NE(two->Texture(), nullptr);
    two.reset();
    EXPECT_EQ(atlas.PageCount(), 0u);
    EXPECT_EQ(atlas.PagePixels(), 0);

    // Dropped in the frame it was added in: no page is made for it.
    WaitForOpen();
    atlas.Add(renderer.get(), p.get()).reset();
    atlas.EndFrame();
    EXPECT_EQ(atlas.PageCount(), 0u);

    WaitForOpen();
    auto kept = atlas.Add(renderer.get(), p.get());
    atlas.EndFrame();
    atlas.Release();
    EXPECT_EQ(kept->Texture(), nullptr);
    kept.reset(); // frees nothing of the new state
    EXPECT_EQ(atlas.PageCount(), 0u);
}

// On an accelerated renderer, when the machine has one: a label's text moves into the atlas once
// it has stayed put, labels share the page, and the screen looks the same.
TEST(TextureAtlasLabelTest, SteadyTextsMoveIntoOnePageUnseen)
{
#if defined(__SANITIZE_ADDRESS__)
    // SDL unloads the GL driver with the renderer, and the leak checker then counts the
    // driver's own allocations as leaks.
    GTEST_SKIP() << "the GL driver is not leak-checked";
#endif
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    platform::WindowPtr window(SDL_CreateWindow("atlas", 0, 0, 240, 160, SDL_WINDOW_HIDDEN));
    platform::RendererPtr renderer(
        window ? SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED) : nullptr);
    if (!renderer || !TextureAtlas::Pays(renderer.get())) {
        renderer.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no accelerated renderer";
    }
    std::vector<Uint32> before(240 * 160);
    std::vector<Uint32> after(240 * 160);
    {
        UiRoot root(UiResources::FromAssets(HM_ASSETS_DIR), {240, 160});
        auto& a = root.Tree().Add<Label>("Logs", 28.0f);
        a.Place(Anchor::TopLeft(), {10, 10}, {200, 40});
        auto& b = root.Tree().Add<Label>("12:34", 28.0f);
        b.Place(Anchor::TopLeft(), {10, 80}, {200, 40});
        const auto frame = [&](std::vector<Uint32>& pixels) {
            root.Render(renderer.get());
            SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                 240 * 4);
            SDL_RenderPresent(renderer.get());
        };
        frame(before);
        const auto textures = [&] {
            std::vector<SDL_Texture*> out;
            for (const DrawCommand& cmd : root.LastDrawList().Commands()) {
                out.push_back(cmd.texture);
            }
            return out;
        };
        const auto own = textures();
        ASSERT_EQ(own.size(), 2u);
        EXPECT_NE(own[0], own[1]);
        for (int i = 0; i < TextureAtlas::kSettleFrames + TextureAtlas::kFramesBetweenPages + 2;
             ++i) {
            frame(after);
        }
        const auto packed = textures();
        ASSERT_EQ(packed.size(), 2u);
        EXPECT_EQ(packed[0], packed[1]);
        EXPECT_EQ(root.Resources().sprites.Atlas().PageCount(), 1u);
        int worst = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = static_cast<int>((before[i] >> shift) & 0xff) -
                              static_cast<int>((after[i] >> shift) & 0xff);
                worst = std::max(worst, std::abs(d));
            }
        }
        EXPECT_LE(worst, 2) << "filtering from the page differs from a texture of its own";
    }
    renderer.reset();
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
} // namespace ui
