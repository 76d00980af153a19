// Drawing under SDL's offscreen video driver with the software renderer.
#include "engine/Log.h"
#include "platform/Window.h"
#include "support/TempPath.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/OffscreenRootTest.h"
#include "ui/toolkit/Panel.h"
#include "ui/toolkit/ParticleBurst.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"

#include <SDL_image.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace ui {
namespace {

namespace fs = std::filesystem;

// Adds what the drawing tests share: reading back a pixel, a simple SVG to draw, and resetting the
// log after a test.
class Render : public ui_test::OffscreenRootTest {
protected:
    void TearDown() override
    {
        OffscreenRootTest::TearDown();
        // The sink outlives a test, so without this later tests would log through one set here.
        engine::log::SetSink({});
    }
    SDL_Color PixelAt(int x, int y)
    {
        // RGBA32 means the bytes lie in the order r, g, b, a on any machine, the same as in
        // SDL_Color, so the four bytes can be copied straight over.
        Uint32 pixel = 0;
        const SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(Renderer(), &r, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        SDL_Color c;
        std::memcpy(&c, &pixel, 4);
        return c;
    }
    // Registers "disc", an SVG of a green disc, in a new folder (returned; the test removes it).
    fs::path GreenDisc(const std::string& stem)
    {
        const fs::path dir = test_support::UniqueTempPath(stem);
        fs::create_directories(dir);
        const fs::path file = dir / "disc.svg";
        // The circle touches the sides of its 10 x 10 picture and leaves the corners clear, so
        // tests look for green near the middle.
        std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                               R"(<circle cx="5" cy="5" r="5" fill="#00ff00"/></svg>)";
        root->Resources().sprites.Register("disc", file);
        return dir;
    }
};

TEST_F(Render, TextIsRenderedOnceUntilTextFontOrSizeChange)
{
    auto& label = root->Tree().Add<Label>("[FF0000]red[-] plain", 30.0f, "label");
    label.Place(Anchor::TopLeft(), {10, 10}, {400, 60});
    Frame();
    EXPECT_EQ(label.RenderCount(), 1);
    ASSERT_GT(label.TextSize().x, 0);

    // Colour, alpha and position are applied when drawing.
    label.SetColor({0, 0, 1, 1});
    label.SetAlpha(0.5f);
    label.SetPosition({20, 30});
    // Setting the same text again must not count as a change either.
    label.SetText("[FF0000]red[-] plain");
    Frame();
    EXPECT_EQ(label.RenderCount(), 1);

    const auto& cmds = root->LastDrawList().Commands();
    ASSERT_EQ(cmds.size(), 2u); // one piece per colour run
    // The red run keeps its markup colour, while the plain run takes the label's blue. Alpha 0.5
    // becomes 128 of 255.
    EXPECT_EQ(cmds[0].color.r, 255);
    EXPECT_EQ(cmds[0].color.b, 0);
    EXPECT_EQ(cmds[1].color.b, 255);
    EXPECT_EQ(cmds[1].color.a, 128);

    label.SetText("other");
    Frame();
    EXPECT_EQ(label.RenderCount(), 2);
    label.SetFontStyle(FontStyle::Bold);
    Frame();
    EXPECT_EQ(label.RenderCount(), 3);
    label.SetFontSize(40);
    Frame();
    EXPECT_EQ(label.RenderCount(), 4);
    // A bigger window renders at the new pixel size so that text stays sharp.
    SDL_SetWindowSize(window->Handle(), 1080, 1920);
    // Render picks up the new window size by itself; the test does not resize the root.
    Frame();
    EXPECT_EQ(label.RenderCount(), 5);
}

TEST_F(Render, LabelsWrapToTheirWidthAndAccessibleTextHasNoCodes)
{
    auto& label = root->Tree().Add<Label>(
        "[00FF00]A rather long[-] line of text that cannot fit into a narrow box", 28.0f);
    label.Place(Anchor::TopLeft(), {0, 0}, {200, 400});
    Frame();
    EXPECT_GE(label.LineCount(), 3);
    // Half a unit is allowed for rounding to whole pixels.
    EXPECT_LE(label.TextSize().x, 200.5f);
    EXPECT_EQ(label.AccessibleText(),
              "A rather long line of text that cannot fit into a narrow box");
    label.SetWrap(false);
    // Without wrapping the text stays on one line, even where that is wider than the box of 200.
    Frame();
    EXPECT_EQ(label.LineCount(), 1);
    EXPECT_GT(label.TextSize().x, 200);
}

// Layout checks lay out every screen without drawing: the sizes, lines, shrinking and overflow
// must be the ones a drawn label gets.
TEST_F(Render, LabelsLaidOutWithoutARendererMeasureAsDrawnOnes)
{
    struct Case {
        const char* text;
        Vec2 box;
        bool wrap;
    };
    // The cases cover text that fits, shrinks, wraps and overflows, and one that mixes scripts.
    const Case cases[] = {
        {"Fits", {300, 60}, true},
        {"A line that must shrink to fit", {260, 40}, false},
        {"Words that wrap onto a second line here", {240, 80}, true},
        {"Far too long to fit even at the smallest size", {80, 30}, false},
        {"Königreich 王国 королевство", {200, 40}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Two labels alike in text, size, box and wrapping, with only one visible at a time, so
        // that one is laid out while drawing and the other without a renderer.
        auto& drawn = root->Tree().Add<Label>(c.text, 30.0f);
        auto& measured = root->Tree().Add<Label>(c.text, 30.0f);
        for (Label* label : {&drawn, &measured}) {
            label->Place(Anchor::TopLeft(), {10, 10}, c.box);
            label->SetWrap(c.wrap);
        }
        measured.SetVisible(false);
        Frame();
        measured.SetVisible(true);
        drawn.SetVisible(false);
        // A null renderer still lays the tree out, but makes no draw commands and renders no text.
        root->Render(nullptr);
        EXPECT_EQ(measured.RenderCount(), 0);
        EXPECT_TRUE(root->LastDrawList().Commands().empty());
        EXPECT_EQ(measured.ShownPixelSize(), drawn.ShownPixelSize());
        EXPECT_EQ(measured.LineCount(), drawn.LineCount());
        EXPECT_EQ(measured.Overflows(), drawn.Overflows());
        EXPECT_NEAR(measured.TextSize().x, drawn.TextSize().x, 0.5f);
        EXPECT_NEAR(measured.TextSize().y, drawn.TextSize().y, 0.5f);
        // The labels are removed with the Frame below, so the next case starts without them.
        drawn.Destroy();
        measured.Destroy();
        Frame();
    }
}

TEST_F(Render, MissingSpritesLogOnceAndDrawAPlaceholder)
{
    int warnings = 0;
    engine::log::SetSink([&](engine::log::Level level, std::string_view text) {
        // The comparison adds 1 for a warning that names the sprite and 0 for any other message.
        warnings += level == engine::log::Level::Warning &&
                    text.find("no_such_sprite") != std::string_view::npos;
    });
    auto& sprite = root->Tree().Add<Sprite>("no_such_sprite");
    sprite.Place(Anchor::TopLeft(), {0, 0}, {100, 100});
    root->Tree().Add<Sprite>("no_such_sprite").Place(Anchor::TopLeft(), {200, 0}, {50, 50});
    Frame();
    // Two sprites over two frames ask for the missing name four times, yet only one warning may
    // come.
    Frame();
    EXPECT_EQ(warnings, 1);
    const auto& cmds = root->LastDrawList().Commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_NE(cmds[0].texture, nullptr);
    // The placeholder is magenta, which makes a missing picture easy to see.
    const SDL_Color c = PixelAt(10, 10);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 255);
}

TEST_F(Render, SvgSpritesAreRasterisedPerSizeAndCached)
{
    const fs::path dir = GreenDisc("hm_svg");
    auto& sprites = root->Resources().sprites;
    auto& sprite = root->Tree().Add<Sprite>("disc");
    sprite.Place(Anchor::TopLeft(), {0, 0}, {100, 100});
    Frame();
    // Later counts are compared with this one, so the test does not depend on what else the first
    // frame cached.
    const auto first = sprites.CachedTextureCount();
    EXPECT_GE(first, 1u);
    // A press-scale tween changes the drawn size but not the raster size.
    sprite.AddTween<ScaleTween>(1.0f, 0.9f, 0.1f);
    // Ten frames last about 0.17 s, longer than the 0.1 s tween, so every scale from 1.0 down to
    // 0.9 has been passed.
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_EQ(sprites.CachedTextureCount(), first);
    sprite.SetSize({300, 300});
    Frame();
    // A real change of size makes one new picture, and the old one stays cached beside it.
    EXPECT_EQ(sprites.CachedTextureCount(), first + 1);
    const SDL_Color c = PixelAt(150, 150);
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.r, 0);
    root->Tree().Children().front()->Destroy();
    Frame();
    fs::remove_all(dir);
}

// A closed screen's pictures go once the next screen has shown for a few frames without them
// (the map's many middling building pictures too); what the next screen draws too, and the
// smallest icons, stay.
TEST_F(Render, PicturesLeftBehindByAClosedScreenAreReleased)
{
    const fs::path dir = GreenDisc("hm_left_behind");
    auto& sprites = root->Resources().sprites;
    // The same file under another name is cached on its own, so these names add up to four
    // textures.
    sprites.Register("shared", *sprites.FileOf("disc"));
    sprites.Register("small", *sprites.FileOf("disc"));
    sprites.Register("middling", *sprites.FileOf("disc"));
    auto& closed = root->Tree().Add<Widget>("closed");
    closed.Add<Sprite>("disc").Place(Anchor::TopLeft(), {0, 0}, {600, 600});
    closed.Add<Sprite>("small").Place(Anchor::TopLeft(), {0, 0}, {64, 64});
    closed.Add<Sprite>("middling").Place(Anchor::TopLeft(), {0, 0}, {240, 240});
    root->Tree().Add<Sprite>("shared").Place(Anchor::TopLeft(), {0, 0}, {600, 600});
    Frame();
    ASSERT_EQ(sprites.CachedTextureCount(), 4u);
    closed.Destroy();
    // Lets the removal take effect, so the closed widgets no longer draw when the release is asked
    // for.
    Frame();
    // Only starts the wait: nothing may go during the next five frames, and the pictures must be
    // gone after fifteen.
    sprites.ReleaseLargeLeftBehind();
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_EQ(sprites.CachedTextureCount(), 4u) << "released before the next screen settled";
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    // The 600 and 240 pictures of the closed widget are gone. The shared one is still being drawn
    // and the 64 one is small enough to keep.
    EXPECT_EQ(sprites.CachedTextureCount(), 2u);
    EXPECT_EQ(PixelAt(300, 300).g, 255) << "the shared picture still draws";
    fs::remove_all(dir);
}

// A picture fitted into its widget keeps its proportions; learning them keeps no picture at the
// file's own size, which would never be drawn. A bitmap shown at another size likewise keeps
// only the copy at that size.
TEST_F(Render, OnlyThePicturesDrawnAreKept)
{
    const fs::path dir = GreenDisc("hm_fitted");
    const fs::path png = dir / "square.png";
    {
        // A plain green bitmap with a natural size of 16, shown further down at 64.
        const platform::SurfacePtr square(
            SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_FillRect(square.get(), nullptr, SDL_MapRGBA(square->format, 0, 255, 0, 255));
        ASSERT_EQ(IMG_SavePNG(square.get(), png.string().c_str()), 0);
    }
    auto& sprites = root->Resources().sprites;
    sprites.Register("square", png);
    auto& fitted = root->Tree().Add<Sprite>("disc");
    // A square picture fitted into 200 x 100 is drawn 100 x 100 in the middle, from x 50 to 150.
    fitted.Place(Anchor::TopLeft(), {0, 0}, {200, 100});
    fitted.SetPreserveAspect(true);
    root->Tree().Add<Sprite>("square").Place(Anchor::TopLeft(), {300, 0}, {64, 64});
    Frame();
    Frame();
    // One texture for the fitted disc and one for the bitmap at 64. A copy at either file's own
    // size would raise the count.
    EXPECT_EQ(sprites.CachedTextureCount(), 2u);
    // The natural size is still known although no picture of that size is kept.
    EXPECT_EQ(sprites.NaturalSize(Renderer(), "disc").x, 10.0f);
    EXPECT_EQ(sprites.NaturalSize(Renderer(), "square").x, 16.0f);
    EXPECT_EQ(PixelAt(100, 50).g, 255) << "the fitted disc is drawn in the middle";
    // x 20 lies left of the fitted disc, which starts at 50.
    EXPECT_EQ(PixelAt(20, 50).g, 0) << "and not stretched to the widget's sides";
    EXPECT_EQ(PixelAt(332, 32).g, 255);
    fs::remove_all(dir);
}

// A picture made ahead on its own thread is the one drawn: no second rasterising.
TEST_F(Render, APrefetchedPictureIsDrawnAtItsSize)
{
    const fs::path dir = GreenDisc("hm_prefetch");
    auto& sprites = root->Resources().sprites;
    // The size must match the one drawn below, because pictures are kept per size.
    sprites.Prefetch("disc", 120, 120);
    // An unknown name may be asked for ahead of time and leaves no texture behind.
    sprites.Prefetch("no_such_sprite", 120, 120);
    root->Tree().Add<Sprite>("disc").Place(Anchor::TopLeft(), {0, 0}, {120, 120});
    Frame();
    EXPECT_EQ(sprites.CachedTextureCount(), 1u);
    EXPECT_EQ(PixelAt(60, 60).g, 255);
    EXPECT_EQ(PixelAt(60, 60).r, 0);
    fs::remove_all(dir);
}

// A quick picture: made at a share of the size it is drawn at, stretched over the whole widget;
// whether a picture is ready says if drawing it would wait or make it.
TEST_F(Render, AQuickPictureIsMadeSmallerAndStretchedAndReadinessIsKnownBeforeDrawing)
{
    const fs::path dir = GreenDisc("hm_quick");
    auto& sprites = root->Resources().sprites;
    EXPECT_FALSE(sprites.IsReady("disc", 60, 60)) << "neither made nor started";
    sprites.Prefetch("disc", 60, 60);
    // The picture is made on another thread, so the test polls for it, for at most 500 x 10 ms = 5
    // s, and goes on as soon as it is ready.
    for (int i = 0; i < 500 && !sprites.IsReady("disc", 60, 60); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(sprites.IsReady("disc", 60, 60)) << "a finished prefetch";
    EXPECT_FALSE(sprites.IsReady("disc", 120, 120)) << "another size";
    auto& sprite = root->Tree().Add<Sprite>("disc");
    sprite.Place(Anchor::TopLeft(), {0, 0}, {120, 120});
    // Half of 120 is 60, exactly the size made ahead above, so no other picture is needed.
    sprite.SetDetail(0.5f);
    Frame();
    EXPECT_EQ(sprites.CachedTextureCount(), 1u) << "the prefetched half-size picture";
    // Drawing the quick picture must not make the full-size one ready.
    EXPECT_FALSE(sprites.IsReady("disc", 120, 120));
    // The last two points lie beyond 60 pixels, so they would stay empty if the small picture were
    // drawn at its own size.
    for (const auto& [x, y] : {std::pair{60, 60}, std::pair{110, 60}, std::pair{60, 110}}) {
        EXPECT_EQ(PixelAt(x, y).g, 255) << x << "," << y << ": drawn over the whole widget";
    }
    sprite.SetDetail(1.0f);
    // Full detail is not made on the first frame that wants it, but once the size has stayed the
    // same for a few frames.
    for (int i = 0; i < 4; ++i) {
        Frame();
    }
    EXPECT_TRUE(sprites.IsReady("disc", 120, 120)) << "made when drawn, its size settled";
    fs::remove_all(dir);
}

// A sprite drawn in part shows only that part of its picture over the whole widget, whether the
// picture's frame can be narrowed (rasterised in part) or not (made whole and cut).
TEST_F(Render, ASpriteDrawnInPartShowsOnlyThatPart)
{
    const fs::path dir = test_support::UniqueTempPath("hm_part");
    fs::create_directories(dir);
    const char* halves = R"svg(<rect width="10" height="20" fill="#ff0000"/>)svg"
                         R"svg(<rect x="10" width="10" height="20" fill="#00ff00"/></svg>)svg";
    // The heads differ only in the viewBox; the shared halves, red on the left and green on the
    // right, complete the SVG.
    const std::pair<const char*, std::string> cases[] = {
        {"narrowed", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" )svg"
                     R"svg(viewBox="0 0 20 20">)svg"},
        {"cut", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)svg"},
    };
    auto& sprites = root->Resources().sprites;
    for (const auto& [what, head] : cases) {
        const fs::path file = dir / (std::string(what) + ".svg");
        std::ofstream(file) << head << halves;
        sprites.Register(what, file);
        auto& sprite = root->Tree().Add<Sprite>(what);
        sprite.Place(Anchor::TopLeft(), {0, 0}, {100, 200});
        // The part is given in shares of the picture: it starts at half the width and takes the
        // other half at full height. That is 10 x 20 of the picture, the same shape as the widget.
        sprite.SetPart(Rect{0.5f, 0.0f, 0.5f, 1.0f});
        Frame();
        // The points near both sides catch red leaking in at the left edge and a picture that does
        // not reach the right one.
        for (const int x : {2, 50, 97}) {
            const SDL_Color c = PixelAt(x, 100);
            EXPECT_EQ(c.g, 255) << what << " at " << x;
            EXPECT_EQ(c.r, 0) << what << " at " << x;
        }
        // Without this the first sprite would still lie under the second and could hide a failure
        // to draw.
        sprite.Destroy();
        Frame();
    }
    fs::remove_all(dir);
}

TEST_F(Render, NothingUnderAnOpaqueCoverIsDrawnOrRasterised)
{
    const fs::path dir = GreenDisc("hm_cover");
    auto& sprites = root->Resources().sprites;
    auto& below = root->Tree().Add<Panel>("below", 0);
    below.Add<Sprite>("disc").Place(Anchor::TopLeft(), {0, 0}, {100, 100});
    auto& above = root->Tree().Add<Panel>("above", 5);
    auto& cover = above.Add<Sprite>();
    cover.SetAnchor(Anchor::Fill());
    cover.SetColor({0, 0, 1, 1});
    // The cover says itself that it hides the view. The cases below show that this only counts
    // while it is opaque and fills the view.
    cover.SetCoversView(true);
    // On the covered panel but raised above the cover: still drawn.
    auto& raised = below.Add<Panel>("raised", 9).Add<Sprite>();
    raised.Place(Anchor::TopLeft(), {200, 200}, {50, 50});
    raised.SetColor({1, 0, 0, 1});

    const auto before = sprites.CachedTextureCount();
    Frame();
    // An unchanged count shows that the disc was skipped before its picture was made, not merely
    // painted over.
    EXPECT_EQ(sprites.CachedTextureCount(), before) << "the covered picture was rasterised";
    EXPECT_EQ(PixelAt(50, 50).b, 255);
    EXPECT_EQ(PixelAt(225, 225).r, 255);
    // A cover that lets anything through no longer hides what is below it.
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"fading", [&] { cover.SetAlpha(0.5f); }},
        {"see-through colour",
         [&] {
             cover.SetColor({0, 0, 1, 0.5f});
         }},
        {"smaller than the view",
         [&] {
             cover.Place(Anchor::TopLeft(), {100, 0}, {400, 400});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the full opaque cover again, so only its own change can let the
        // disc through.
        cover.SetAlpha(1.0f);
        cover.SetColor({0, 0, 1, 1});
        cover.SetAnchor(Anchor::Fill());
        cover.SetPosition({0, 0});
        c.change();
        Frame();
        // The blue cover has no green in it, so any green here comes from the disc below.
        EXPECT_GT(PixelAt(50, 50).g, 0);
    }
    below.Destroy();
    above.Destroy();
    Frame();
    fs::remove_all(dir);
}

TEST_F(Render, PanelsDrawInDepthOrderWhateverTheTreeOrder)
{
    auto& top = root->Tree().Add<Panel>("top", 10);
    // Created after the top panel, so drawing in tree order would put blue over red in the overlap
    // from 50 to 100.
    auto& bottom = root->Tree().Add<Panel>("bottom", 0);
    auto& red = top.Add<Sprite>();
    red.Place(Anchor::TopLeft(), {0, 0}, {100, 100});
    red.SetColor({1, 0, 0, 1});
    auto& blue = bottom.Add<Sprite>();
    blue.Place(Anchor::TopLeft(), {50, 50}, {100, 100});
    blue.SetColor({0, 0, 1, 1});
    Frame();
    EXPECT_EQ(PixelAt(75, 75).r, 255); // the overlap shows the higher panel
    EXPECT_EQ(PixelAt(125, 125).b, 255);
    // Now below the bottom panel's 0, so the same point must turn blue.
    top.SetDepth(-1);
    Frame();
    EXPECT_EQ(PixelAt(75, 75).b, 255);
}

TEST_F(Render, ScrollViewsClipTheirContent)
{
    auto& view = root->Tree().Add<ScrollView>("view");
    view.Place(Anchor::TopLeft(), {0, 100}, {540, 100});
    view.Content().SetSize({540, 400});
    auto& tall = view.Content().Add<Sprite>();
    // The sprite is as tall as the content, so unclipped it would reach y 500 and colour the point
    // at 250.
    tall.Place(Anchor::TopLeft(), {0, 0}, {540, 400});
    tall.SetColor({1, 1, 0, 1});
    Frame();
    EXPECT_EQ(PixelAt(10, 150).r, 255);
    EXPECT_EQ(PixelAt(10, 250).r, 0); // below the view
    const auto& list = root->LastDrawList();
    ASSERT_EQ(list.Clips().size(), 1u);
    // The clip is the view's own rectangle, not that of the taller content.
    EXPECT_EQ(list.Clips()[0].y, 100);
    EXPECT_EQ(list.Clips()[0].h, 100);
}

TEST_F(Render, ParticleBurstsFinishOnceAndDrawWhileAlive)
{
    auto& burst = root->Tree().Add<ParticleBurst>("coins");
    burst.Place(Anchor::Center(), {0, 0}, {10, 10});
    burst.GetSettings().count = 12;
    int finished = 0;
    auto sub = burst.OnFinished().Subscribe([&] { ++finished; });
    Frame();
    burst.Play();
    Frame();
    // Each of the 12 living particles is one draw command.
    EXPECT_EQ(root->LastDrawList().Commands().size(), 12u);
    // 120 frames are two seconds, long enough for the burst to end. The frames after its end must
    // not report it a second time.
    for (int i = 0; i < 120; ++i) {
        Frame();
    }
    EXPECT_FALSE(burst.IsPlaying());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(root->LastDrawList().Commands().empty());
}

struct SliceCase {
    const char* name;
    int viewWidth; // pixels; the view is 540 units wide
    Vec2 at;
    Vec2 size;
    // Factor on the border's size: 40 at 0.5 is drawn 20 units wide.
    float borderScale;
};

// Neighbouring slices of a framed panel meet on whole pixels: renderers cut each copy's position
// and size to pixels on their own, so fractional edges leave seams or overlaps.
TEST_F(Render, NineSlicesMeetOnWholePixels)
{
    // Even at one pixel a unit the position 10.5 is not whole, so the edges have to be rounded and
    // do not merely happen to fit.
    const SliceCase cases[] = {
        {"one pixel a unit", 540, {10.5f, 20.25f}, {301.3f, 97.7f}, 0.5f},
        {"a tablet", 1536, {13.0f, 7.0f}, {250.0f, 120.0f}, 0.5f},
        {"an odd window", 777, {33.3f, 41.1f}, {123.4f, 56.7f}, 0.7f},
    };
    for (const auto& c : cases) {
        // Whole-number division cuts the height: 777 x 16 / 9 gives 1381.
        root->Resize(c.viewWidth, c.viewWidth * 16 / 9);
        auto& panel = root->Tree().Add<Sprite>("ui_panel");
        panel.Place(Anchor::TopLeft(), c.at, c.size);
        panel.SetSlices({40, 40, 40, 40}, c.borderScale);
        DrawList list;
        // Fills a list of the test's own, without presenting a frame.
        root->BuildDrawList(list, Renderer());
        // Nine commands row by row, so i + 1 is the slice to the right and i + 3 the one below.
        ASSERT_EQ(list.Commands().size(), 9u) << c.name;
        const auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
        for (std::size_t i = 0; i < 9; ++i) {
            const SDL_FRect& t = list.Commands()[i].target;
            EXPECT_TRUE(whole(t.x) && whole(t.y) && whole(t.w) && whole(t.h))
                << c.name << ", slice " << i << ": " << t.x << "," << t.y << " " << t.w << "x"
                << t.h;
            // The last column has no slice to its right.
            if (i % 3 != 2) {
                const SDL_FRect& next = list.Commands()[i + 1].target;
                // The edges must coincide: a smaller sum would be a seam and a larger one an
                // overlap.
                EXPECT_NEAR(t.x + t.w, next.x, 1e-3f) << c.name << ", slice " << i;
            }
            // The bottom row, 6 to 8, has nothing below it.
            if (i < 6) {
                const SDL_FRect& below = list.Commands()[i + 3].target;
                EXPECT_NEAR(t.y + t.h, below.y, 1e-3f) << c.name << ", slice " << i;
            }
        }
        panel.Destroy();
        // No frame runs in this loop, so the removal is applied by hand; otherwise the next case
        // would find this panel's slices in its list too.
        root->ApplyPendingChanges();
    }
}

} // namespace
} // namespace ui
