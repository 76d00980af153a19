// Requests that share a texture are drawn together where that changes nothing: the picture stays
// the same to the pixel, and the texture switches go down (in the screenshots' hidden window).
#include "ui/toolkit/DrawList.h"

#include "platform/SdlHandles.h"
#include "ui/ScreenshotSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace ui {
namespace {

constexpr int kSize = 320; // the window is at least 320 pixels high

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        window = ui_test::OpenScreenshotWindow({"drawlist", kSize, kSize}, error);
        ASSERT_TRUE(window) << error;
    }
    void TearDown() override
    {
        textures.clear();
        window.reset();
    }
    SDL_Renderer* Renderer() { return window->Renderer(); }

    // A half see-through square of one colour, so that any change of order shows.
    SDL_Texture* Make(Uint8 r, Uint8 g, Uint8 b)
    {
        platform::SurfacePtr surface(
            SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, r, g, b, 160));
        textures.emplace_back(SDL_CreateTextureFromSurface(Renderer(), surface.get()));
        SDL_SetTextureBlendMode(textures.back().get(), SDL_BLENDMODE_BLEND);
        return textures.back().get();
    }
    std::vector<Uint32> Draw(const DrawList& list)
    {
        SDL_SetRenderDrawColor(Renderer(), 0, 0, 0, 255);
        SDL_RenderClear(Renderer());
        list.Render(Renderer());
        SDL_RenderFlush(Renderer());
        std::vector<Uint32> out(static_cast<std::size_t>(kSize) * kSize);
        SDL_RenderReadPixels(Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kSize * 4);
        return out;
    }

    std::optional<platform::Window> window;
    std::vector<platform::TexturePtr> textures;
};

DrawCommand Copy(SDL_Texture* texture, SDL_FRect target, int depth = 0)
{
    DrawCommand cmd;
    cmd.texture = texture;
    cmd.target = target;
    cmd.depth = depth;
    return cmd;
}

int Switches(const DrawList& list)
{
    int switches = 0;
    SDL_Texture* last = nullptr;
    for (const DrawCommand& cmd : list.Commands()) {
        if (cmd.texture != nullptr && cmd.texture != last) {
            ++switches;
            last = cmd.texture;
        }
    }
    return switches;
}

TEST_F(DrawListTest, RequestsOfOneTextureAreDrawnTogetherWhereNothingChanges)
{
    SDL_Texture* card = Make(200, 120, 40);
    SDL_Texture* bar = Make(40, 200, 90);
    SDL_Texture* icon = Make(30, 60, 220);
    DrawList list;
    // Four cards in a grid, each a background, a bar and a text of its own over it.
    for (int i = 0; i < 4; ++i) {
        const float x = 10.0f + 115.0f * static_cast<float>(i % 2);
        const float y = 10.0f + 115.0f * static_cast<float>(i / 2);
        list.Push(Copy(card, {x, y, 100, 100}));
        list.Push(Copy(bar, {x + 10, y + 60, 80, 12}));
        list.Push(Copy(Make(static_cast<Uint8>(60 * i), 30, 30), {x + 10, y + 10, 60, 20}));
    }
    // An icon over two cards' texts, then a bar over it: the bar must stay on top of the icon,
    // and the icon on top of those texts.
    list.Push(Copy(icon, {60, 20, 80, 20}));
    list.Push(Copy(bar, {70, 25, 40, 10}));
    // A card on a higher panel stays over everything below it.
    list.Push(Copy(card, {100, 100, 40, 40}, 1));
    list.Push(Copy(icon, {105, 105, 30, 30}, 1));
    list.Sort();
    const auto before = Draw(list);
    const int switchesBefore = Switches(list);
    const std::size_t count = list.Commands().size();

    list.GroupTextures();
    EXPECT_EQ(list.Commands().size(), count);
    EXPECT_EQ(Draw(list), before) << "the picture changed";
    EXPECT_LT(Switches(list), switchesBefore - 4);
    EXPECT_EQ(list.Commands().back().texture, icon) << "depths keep their order";
}

} // namespace
} // namespace ui
