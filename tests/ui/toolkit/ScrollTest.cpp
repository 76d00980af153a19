/*
 * Checks how a scroll offset moves and how grids and tables size and place their children. The
 * motion tests drive a ScrollMotion by hand: set a range, begin a drag, feed it finger moves and
 * fixed time steps, end the drag, then let Settle step it until it rests. The widget tests build a
 * small tree under a UiRoot and call Layout before they read any rectangle or size. Each test
 * builds its own objects, so none depends on another having run.
 */
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/ScrollMotion.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/toolkit/UiRoot.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

constexpr float kFrame = 1.0f / 60;

// Steps until the motion rests; false when it is still moving after `frames`.
bool Settle(ScrollMotion& m, int frames = 600)
{
    // The check comes before the step, so a motion already at rest is not stepped at all. The
    // default of 600 frames gives it ten simulated seconds.
    for (int i = 0; i < frames && m.IsMoving(); ++i) {
        m.Step(kFrame);
    }
    // Asked again after the loop, so a motion that comes to rest on the very last step still
    // counts as settled.
    return !m.IsMoving();
}

struct OverDrag {
    float start;
    float fingerMove; // positive: finger moves down, content moves down, offset falls
};

class SpringBack : public ::testing::TestWithParam<OverDrag> {};

TEST_P(SpringBack, ReturnsWithinTheBoundsAfterRelease)
{
    ScrollMotion m;
    m.SetRange(400);
    m.SetOffset(GetParam().start);
    m.BeginDrag();
    // The move is spread over ten frames, so the motion sees a speed and not one jump: a
    // fingerMove of -5000 becomes -500 per frame, which is 30000 units per second.
    for (int i = 0; i < 10; ++i) {
        m.Drag(GetParam().fingerMove / 10);
        m.Step(kFrame);
    }
    m.EndDrag();
    ASSERT_TRUE(Settle(m));
    EXPECT_GE(m.Offset(), 0.0f);
    EXPECT_LE(m.Offset(), 400.0f);
}

INSTANTIATE_TEST_SUITE_P(Drags, SpringBack,
                         ::testing::Values(OverDrag{0, 300},     // pulled down past the top
                                           OverDrag{400, -300},  // pushed up past the end
                                           OverDrag{10, 2000},   // far past the top
                                           OverDrag{200, -5000}, // a hard fling past the end
                                           OverDrag{200, 50}));  // inside: glides and stops

TEST(ScrollMotionTest, DragsPastAnEndAreResistedAndLandOnIt)
{
    ScrollMotion m;
    m.SetRange(400);
    m.BeginDrag();
    m.Drag(100); // past the top: the first step moves fully, then resistance
    m.Drag(100);
    // The first 100 counts in full and takes the offset from 0 to -100; the second starts out of
    // range and counts half, giving -150.
    EXPECT_NEAR(m.Offset(), -150, 1e-3f);
    m.EndDrag();
    ASSERT_TRUE(Settle(m));
    EXPECT_FLOAT_EQ(m.Offset(), 0.0f);
}

TEST(ScrollMotionTest, AFlingGlidesOnAfterReleaseAndSlowsDown)
{
    ScrollMotion m;
    m.SetRange(5000);
    m.SetOffset(1000);
    m.BeginDrag();
    for (int i = 0; i < 5; ++i) {
        m.Drag(-20); // 1200 units per second upwards
        m.Step(kFrame);
    }
    m.EndDrag();
    const float released = m.Offset();
    EXPECT_FLOAT_EQ(released, 1100.0f);
    m.Step(kFrame);
    const float firstStep = m.Offset() - released;
    // At 1200 units per second an unslowed frame would cover 20 units; the loose bound leaves room
    // for slowing without fixing its rate.
    EXPECT_GT(firstStep, 5.0f);
    for (int i = 0; i < 30; ++i) {
        m.Step(kFrame);
    }
    const float before = m.Offset();
    m.Step(kFrame);
    EXPECT_LT(m.Offset() - before, firstStep); // slower than at first
    ASSERT_TRUE(Settle(m));
    // The glide must carry at least 100 units beyond the release point at 1100.
    EXPECT_GT(m.Offset(), 1200.0f);
}

TEST(ScrollMotionTest, AHeldFingerThatStopsDoesNotFling)
{
    ScrollMotion m;
    m.SetRange(1000);
    m.SetOffset(500);
    m.BeginDrag();
    m.Drag(-50);
    m.Step(kFrame);
    for (int i = 0; i < 30; ++i) {
        m.Step(kFrame); // held still for half a second
    }
    m.EndDrag();
    const float released = m.Offset();
    // The result is not asserted, because the test is about how far the offset drifts after
    // release.
    Settle(m);
    EXPECT_NEAR(m.Offset(), released, 1.0f);
}

TEST(ScrollViewTest, ContentSizedByAGridSetsTheRangeAndWheelScrolls)
{
    UiRoot root;
    root.Resize(540, 960);
    auto& view = root.Tree().Add<ScrollView>("view");
    view.Place(Anchor::TopLeft(), {0, 0}, {540, 500});
    auto& grid = view.Content().Add<Grid>("grid");
    grid.SetCellSize({540, 100});
    grid.SetSpacing({0, 10});
    for (int i = 0; i < 12; ++i) {
        grid.Add<Widget>("row" + std::to_string(i)).SetSize({500, 90});
    }
    // The content follows the grid.
    view.Content().SetSize({540, 0});
    // The grid's size is known only after a layout, so this first pass measures it; the content
    // then takes that size, and a second pass gives the view its range.
    root.Layout();
    EXPECT_FLOAT_EQ(grid.ActualSize().y, 12 * 100 + 11 * 10);
    view.Content().SetSize(grid.ActualSize());
    root.Layout();
    // The range is the content height less the view height: 1310 - 500 = 810.
    EXPECT_FLOAT_EQ(view.MotionY().Max(), 1310 - 500);

    PointerEvent wheel;
    wheel.type = PointerEvent::Type::Wheel;
    wheel.position = {100, 100};
    // A negative wheel y raises the offset, here from 0 to 120; the large positive one below would
    // pass the top and is held at 0.
    wheel.wheel = {0, -120};
    root.HandlePointer(wheel);
    EXPECT_FLOAT_EQ(view.ScrollOffset().y, 120);
    wheel.wheel = {0, 5000};
    root.HandlePointer(wheel);
    EXPECT_FLOAT_EQ(view.ScrollOffset().y, 0);

    // Keyboard focus on the last row scrolls it into view.
    auto* last = grid.Find("row11");
    view.ScrollIntoView(*last);
    root.Layout();
    // The view starts at the root's top left corner, so world y from 0 to 500 is its visible
    // strip; the extra 0.01 allows for float rounding.
    EXPECT_LE(last->WorldBounds().Bottom(), 500.01f);
    EXPECT_GE(last->WorldBounds().y, 0.0f);
}

TEST(GridTest, PlacesCellsRowByRowAndSkipsHiddenChildren)
{
    UiRoot root;
    auto& grid = root.Tree().Add<Grid>("grid");
    grid.SetColumns(3);
    grid.SetCellSize({100, 50});
    grid.SetSpacing({10, 5});
    grid.SetCenterInCell(false);
    std::vector<Widget*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(&grid.Add<Widget>());
        cells.back()->SetSize({20, 20});
    }
    // The hidden child takes no cell, so cells[2] moves into the second column at x = 100 + 10,
    // and cells[4] becomes the fourth visible child and opens the second row at y = 50 + 5.
    cells[1]->SetVisible(false);
    root.Layout();
    EXPECT_EQ(cells[0]->LayoutRect(), (Rect{0, 0, 20, 20}));
    EXPECT_EQ(cells[2]->LayoutRect(), (Rect{110, 0, 20, 20}));
    EXPECT_EQ(cells[3]->LayoutRect(), (Rect{220, 0, 20, 20}));
    EXPECT_EQ(cells[4]->LayoutRect(), (Rect{0, 55, 20, 20}));
    // Three columns and two rows with the gaps between them: 3 * 100 + 2 * 10 = 320 and 2 * 50 + 5
    // = 105.
    EXPECT_EQ(grid.ActualSize(), (Vec2{320, 105}));
}

TEST(TableTest, ColumnsTakeTheirWidestCellAndRowsTheirTallest)
{
    UiRoot root;
    auto& table = root.Tree().Add<Table>("table", 2);
    table.SetSpacing({4, 2});
    table.SetCellAlignment({0, 0});
    // Filled row by row into two columns: the widths are max(50, 80) = 80 and max(30, 10) = 30,
    // the heights max(10, 20) = 20 and max(15, 5) = 15. The second column therefore starts at 80 +
    // 4 = 84 and the second row at 20 + 2 = 22.
    const Vec2 sizes[] = {{50, 10}, {30, 20}, {80, 15}, {10, 5}};
    std::vector<Widget*> cells;
    for (const auto s : sizes) {
        cells.push_back(&table.Add<Widget>());
        cells.back()->SetSize(s);
    }
    root.Layout();
    EXPECT_EQ(cells[1]->LayoutRect(), (Rect{84, 0, 30, 20}));
    EXPECT_EQ(cells[2]->LayoutRect(), (Rect{0, 22, 80, 15}));
    EXPECT_EQ(cells[3]->LayoutRect(), (Rect{84, 22, 10, 5}));
    // No spacing is added after the last column or row: 80 + 4 + 30 = 114 and 20 + 2 + 15 = 37.
    EXPECT_EQ(table.ActualSize(), (Vec2{114, 37}));
}

} // namespace
} // namespace ui
