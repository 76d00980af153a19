/*
 * Checks how a window size in pixels becomes virtual units and where widgets land in them.
 * ComputeViewMapping is tested alone against a table of sizes; the other tests go through a
 * UiRoot, where Resize sets the view, Place describes a widget, and Layout must run before
 * WorldBounds is read. The last test also limits the aspect and sends mouse events, to check that
 * drawing area and pointer positions agree.
 */
#include "ui/toolkit/Layout.h"

#include "ui/toolkit/UiRoot.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

struct ViewCase {
    const char* device;
    int pixelWidth;
    int pixelHeight;
    Vec2 virtualSize;
    // Pixels per virtual unit.
    float scale;
};

class ViewMappingTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewMappingTest, ShowsTheWholeBaseAndExtendsTheLongerSide)
{
    const auto& c = GetParam();
    // The expected scale is the smaller of width / 540 and height / 960. For 1536 x 2048 these are
    // 2.844 and 2.133, so 2.133 wins and the width becomes 1536 / 2.133 = 720.
    const ViewMapping view = ComputeViewMapping(c.pixelWidth, c.pixelHeight);
    EXPECT_NEAR(view.virtualSize.x, c.virtualSize.x, 0.01f) << c.device;
    EXPECT_NEAR(view.virtualSize.y, c.virtualSize.y, 0.01f) << c.device;
    EXPECT_NEAR(view.scale, c.scale, 0.001f) << c.device;
    // The base must fit on both axes whatever the shape; the small allowance is for float
    // rounding.
    EXPECT_GE(view.virtualSize.x, 540 - 0.01f);
    EXPECT_GE(view.virtualSize.y, 960 - 0.01f);
}

// The long phone has 1080 / 540 = 2 and 2340 / 960 = 2.44, so it takes scale 2 and a height of
// 2340 / 2 = 1170. A minimised window of 0 x 0 falls back to the base size at scale 1.
INSTANTIATE_TEST_SUITE_P(
    Devices, ViewMappingTest,
    ::testing::Values(ViewCase{"base", 540, 960, {540, 960}, 1},
                      ViewCase{"phone 16:9", 1080, 1920, {540, 960}, 2},
                      ViewCase{"long phone", 1080, 2340, {540, 1170}, 2},
                      ViewCase{"tablet 3:4", 1536, 2048, {720, 960}, 2048.0f / 960},
                      ViewCase{"landscape", 1920, 1080, {1920 / 1.125f, 960}, 1.125f},
                      ViewCase{"minimised", 0, 0, {540, 960}, 1}));

// Where anchored widgets land on a phone and on a tablet.
struct AnchorCase {
    const char* what;
    Anchor anchor;
    Vec2 offset;
    // Left, top, right, bottom: filling 540 x 960 with 10, 20, 30, 40 leaves 500 x 900 at 10,20.
    Insets margins;
    Rect phone;  // 1080 x 1920: virtual 540 x 960
    Rect tablet; // 1536 x 2048: virtual 720 x 960
};

class AnchoredLayout : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(AnchoredLayout, PlacesWidgetsInEveryAspect)
{
    const auto& c = GetParam();
    for (const bool tablet : {false, true}) {
        UiRoot root;
        root.Resize(tablet ? 1536 : 1080, tablet ? 2048 : 1920);
        Widget& w = root.Tree().Add<Widget>("w");
        // The size counts only on axes the anchor does not stretch: the top bar keeps its height
        // of 50 but takes its width from the parent.
        w.Place(c.anchor, c.offset, {100, 50});
        w.SetMargins(c.margins);
        root.Layout();
        const Rect expected = tablet ? c.tablet : c.phone;
        const Rect got = w.WorldBounds();
        EXPECT_NEAR(got.x, expected.x, 0.01f) << c.what << (tablet ? " tablet" : " phone");
        EXPECT_NEAR(got.y, expected.y, 0.01f) << c.what << (tablet ? " tablet" : " phone");
        EXPECT_NEAR(got.w, expected.w, 0.01f) << c.what << (tablet ? " tablet" : " phone");
        EXPECT_NEAR(got.h, expected.h, 0.01f) << c.what << (tablet ? " tablet" : " phone");
    }
}

// Offsets run right and down from the anchor, so moving inwards from the right or bottom edge is
// negative: top right gives 540 - 100 - 10 = 430 on the phone and 610 on the tablet. An offset on
// a filling widget moves it without shrinking it, so it may reach past the parent's edge.
INSTANTIATE_TEST_SUITE_P(
    Anchors, AnchoredLayout,
    ::testing::Values(
        AnchorCase{
            "top left", Anchor::TopLeft(), {10, 20}, {}, {10, 20, 100, 50}, {10, 20, 100, 50}},
        AnchorCase{
            "top right", Anchor::TopRight(), {-10, 10}, {}, {430, 10, 100, 50}, {610, 10, 100, 50}},
        AnchorCase{
            "centre", Anchor::Center(), {0, 0}, {}, {220, 455, 100, 50}, {310, 455, 100, 50}},
        AnchorCase{
            "bottom", Anchor::Bottom(), {0, -30}, {}, {220, 880, 100, 50}, {310, 880, 100, 50}},
        AnchorCase{"bottom right",
                   Anchor::BottomRight(),
                   {0, 0},
                   {},
                   {440, 910, 100, 50},
                   {620, 910, 100, 50}},
        AnchorCase{"top bar",
                   Anchor::TopStretch(),
                   {0, 0},
                   {20, 0, 20, 0},
                   {20, 0, 500, 50},
                   {20, 0, 680, 50}},
        AnchorCase{"fill with margins",
                   Anchor::Fill(),
                   {0, 0},
                   {10, 20, 30, 40},
                   {10, 20, 500, 900},
                   {10, 20, 680, 900}},
        AnchorCase{"fill slid down",
                   Anchor::Fill(),
                   {0, 100},
                   {},
                   {0, 100, 540, 960},
                   {0, 100, 720, 960}}));

TEST(Layout, ChildrenFollowTheParentsScaleAboutItsCentre)
{
    UiRoot root;
    root.Resize(540, 960);
    Widget& parent = root.Tree().Add<Widget>("parent");
    parent.Place(Anchor::TopLeft(), {100, 100}, {200, 100});
    Widget& child = parent.Add<Widget>("child");
    child.Place(Anchor::TopLeft(), {0, 0}, {100, 50});
    // The child has no scale of its own, so its halved size comes from the parent alone.
    parent.SetScale(0.5f);
    root.Layout();
    // The parent shrinks about (200, 150): its top left moves to (150, 125).
    const Rect b = child.WorldBounds();
    EXPECT_NEAR(b.x, 150, 0.01f);
    EXPECT_NEAR(b.y, 125, 0.01f);
    EXPECT_NEAR(b.w, 50, 0.01f);
    EXPECT_NEAR(b.h, 25, 0.01f);
}

TEST(Layout, SafeAreaIsReportedInVirtualUnits)
{
    UiRoot root;
    root.Resize(1080, 2340);
    // Until a safe area is set, it is the whole view.
    EXPECT_EQ(root.SafeArea(), (Rect{0, 0, 540, 1170}));
    // Cuts 88 pixels off the top and 68 off the bottom, which at scale 2 are 44 and 34 units.
    root.SetSafeAreaPixels({0, 88, 1080, 2340 - 88 - 68});
    const Rect safe = root.SafeArea();
    EXPECT_NEAR(safe.y, 44, 0.01f);
    EXPECT_NEAR(safe.h, 1170 - 44 - 34, 0.01f);
}

TEST(Layout, ResizeTellsListenersOnlyOnRealChanges)
{
    UiRoot root;
    int calls = 0;
    auto sub = root.OnResized().Subscribe([&](Vec2) { ++calls; });
    // The first size counts as a change, the repeat does not, and the third does: two calls.
    root.Resize(1080, 1920);
    root.Resize(1080, 1920);
    root.Resize(1536, 2048);
    EXPECT_EQ(calls, 2);
}

// A window wider than a screen's portrait shape shows the tree at that shape in its middle; the
// pointer lands where the tree is drawn, and lifting the limit gives the whole window back.
TEST(Layout, APortraitLimitBoxesAWideWindowAndMapsThePointerIntoTheBox)
{
    UiRoot root;
    Widget& corner = root.Tree().Add<Widget>("corner");
    corner.Place(Anchor::TopLeft(), {0, 0}, {60, 60});
    corner.SetInteractive(true);
    root.SetMaxAspect(0.75f);
    root.Resize(1280, 720);
    // The box is 720 x 0.75 = 540 pixels wide and centred, which leaves (1280 - 540) / 2 = 370 on
    // its left. Its scale is 720 / 960 = 0.75, so the virtual width is 540 / 0.75 = 720.
    EXPECT_EQ(root.ContentPixels().w, 540);
    EXPECT_EQ(root.ContentPixels().x, 370);
    EXPECT_NEAR(root.VirtualSize().x, 720.0f, 0.01f);
    EXPECT_NEAR(root.VirtualSize().y, 960.0f, 0.01f);
    root.Layout();

    int presses = 0;
    // Only the down half counts, so a full press and release on the corner adds one.
    auto sub = root.OnAnyPress().Subscribe(
        [&](Widget& hit, bool down) { presses += (&hit == &corner && down) ? 1 : 0; });
    auto press = [&root](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        root.HandleEvent(e);
        e.type = SDL_MOUSEBUTTONUP;
        root.HandleEvent(e);
    };
    // Measured from the window's edge this point would fall inside the 60 x 60 corner, so a hit
    // would mean the box's offset was ignored.
    press(20, 20); // on the backdrop, beside the box
    EXPECT_EQ(presses, 0);
    // 10 pixels into the box and 20 down, which at scale 0.75 is about 13,27 in virtual units.
    press(380, 20); // the box's own top left
    EXPECT_EQ(presses, 1);

    // A window no wider than the limit, and no limit at all: the whole window.
    root.Resize(540, 720);
    EXPECT_EQ(root.ContentPixels().x, 0);
    root.Resize(1280, 720);
    // Zero lifts the limit and takes effect at once, without another Resize.
    root.SetMaxAspect(0.0f);
    EXPECT_EQ(root.ContentPixels().w, 1280);
    EXPECT_NEAR(root.VirtualSize().x, 1280.0f * 960.0f / 720.0f, 0.01f);
}

} // namespace
} // namespace ui
