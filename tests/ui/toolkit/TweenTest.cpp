/*
 * Checks how tweens drive a widget's alpha, position, scale, rotation and colour over time, and
 * when their finish callbacks run. The Fixture tests and the colour test call Step by hand on a
 * widget outside any tree, so the time passed is exact. The TweenInTree tests let UiRoot::Update
 * advance the tweens instead, because there the widget's state decides: a hidden one pauses them,
 * and one being destroyed stops them and their callbacks.
 */
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne)
{
    for (Ease e :
         {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
          Ease::InOutCubic, Ease::InBack, Ease::OutBack, Ease::OutBounce, Ease::OutElastic}) {
        // The ends must hold for curves that overshoot on the way too, or a tween would not land
        // on its target value.
        EXPECT_NEAR(ApplyEase(e, 0), 0, 1e-5f) << static_cast<int>(e);
        EXPECT_NEAR(ApplyEase(e, 1), 1, 1e-5f) << static_cast<int>(e);
    }
    EXPECT_FLOAT_EQ(ApplyEase(Ease::Linear, 0.25f), 0.25f);
    EXPECT_GT(ApplyEase(Ease::OutQuad, 0.5f), 0.5f);
}

struct Fixture : ::testing::Test {
    Widget widget{"w"};
    int finished = 0;
};

TEST_F(Fixture, FinishCallbackRunsOnceAndAgainAfterAReplay)
{
    auto& fade = widget.AddTween<AlphaTween>(1.0f, 0.0f, 0.5f);
    fade.SetOnFinished([&] { ++finished; });
    // Sixty steps make one second, twice the tween's length, so the later half shows that a
    // finished tween does not call back again.
    for (int i = 0; i < 60; ++i) {
        fade.Step(1.0f / 60);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(widget.Alpha(), 0.0f);
    EXPECT_FALSE(fade.IsPlaying());

    fade.ResetToBeginning();
    EXPECT_FLOAT_EQ(widget.Alpha(), 1.0f);
    fade.PlayForward();
    // Half of the 0.5 second length, so alpha is halfway from 1 to 0.
    fade.Step(0.25f);
    EXPECT_NEAR(widget.Alpha(), 0.5f, 1e-5f);
    EXPECT_EQ(finished, 1);
    fade.Step(10.0f); // one long frame still finishes exactly once
    EXPECT_EQ(finished, 2);
}

TEST_F(Fixture, DelayHoldsTheStartValueAndLoopsNeverFinish)
{
    auto& move = widget.AddTween<PositionTween>(Vec2{0, 0}, Vec2{100, 0}, 1.0f);
    move.SetDelay(0.5f);
    move.SetOnFinished([&] { ++finished; });
    move.Step(0.4f);
    EXPECT_EQ(widget.Position(), (Vec2{0, 0}));
    move.Step(0.6f); // 0.1 into delay, then 0.5 of the move
    EXPECT_NEAR(widget.Position().x, 50, 1e-3f);

    auto& spin = widget.AddTween<RotationTween>(0.0f, 360.0f, 1.0f);
    spin.SetStyle(TweenStyle::Loop).SetOnFinished([&] { ++finished; });
    // 250 steps of 0.01 make 2.5 turns, which leaves the widget half a turn in, at 180 degrees.
    // The tolerance covers the rounding summed over the steps.
    for (int i = 0; i < 250; ++i) {
        spin.Step(0.01f);
    }
    EXPECT_NEAR(widget.Rotation(), 180, 0.5f);
    EXPECT_EQ(finished, 0);
}

TEST_F(Fixture, ReverseRunsBackToTheStartAndFinishesThere)
{
    auto& scale = widget.AddTween<ScaleTween>(1.0f, 2.0f, 1.0f);
    scale.SetOnFinished([&] { ++finished; });
    scale.Step(0.5f);
    // Turns round at scale 1.5. The 0.25 step goes back to 1.25, and the last step is longer than
    // what remains, so it must stop at 1.0 and finish there.
    scale.PlayReverse();
    scale.Step(0.25f);
    EXPECT_NEAR(widget.Scale().x, 1.25f, 1e-4f);
    scale.Step(1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(widget.Scale().x, 1.0f);
}

TEST(ColorTweenTest, BlendsEveryChannel)
{
    Widget w;
    auto& tint = w.AddTween<ColorTween>(Color{1, 0, 0, 1}, Color{0, 0, 1, 0}, 1.0f);
    tint.Step(0.5f);
    EXPECT_EQ(w.GetColor(), (Color{0.5f, 0, 0.5f, 0.5f}));
}

// The finish callbacks of a widget's tweens are not called once the widget is being destroyed:
// the screen that set them is closing with it.
TEST(TweenInTree, DestroyedWidgetNeverCallsBack)
{
    UiRoot root;
    auto& window = root.Tree().Add<Widget>("window");
    int finished = 0;
    window.AddTween<AlphaTween>(1.0f, 0.0f, 0.1f).SetOnFinished([&] { ++finished; });
    auto handle = window.Handle();
    window.Destroy();
    // Twenty frames are about 0.33 seconds, well past the 0.1 second tween, so a callback still
    // alive would have run.
    for (int i = 0; i < 20; ++i) {
        root.Update(1.0f / 60);
    }
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(handle);
}

TEST(TweenInTree, CallbackThatClosesItsWidgetStopsItsOtherTweens)
{
    UiRoot root;
    auto& window = root.Tree().Add<Widget>("window");
    int first = 0, second = 0;
    // Both tweens last 0.1 seconds and would end in the same frame. This one was added first, so
    // its callback marks the window before the other can finish. The window itself stays until the
    // frame ends, which lets a callback destroy the widget it belongs to.
    window.AddTween<AlphaTween>(1.0f, 0.0f, 0.1f).SetOnFinished([&] {
        ++first;
        window.Destroy();
    });
    window.AddTween<ScaleTween>(1.0f, 0.0f, 0.1f).SetOnFinished([&] { ++second; });
    for (int i = 0; i < 20; ++i) {
        root.Update(1.0f / 60);
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(root.Tree().Find("window"), nullptr);
}

TEST(TweenInTree, HiddenWidgetsPauseTheirTweens)
{
    UiRoot root;
    auto& w = root.Tree().Add<Widget>("w");
    auto& fade = w.AddTween<AlphaTween>(0.0f, 1.0f, 1.0f);
    w.SetVisible(false);
    root.Update(0.5f);
    EXPECT_FLOAT_EQ(fade.Progress(), 0.0f);
    w.SetVisible(true);
    // The tween goes on from where it stood: the half second spent hidden is not made up, so
    // progress is 0.5 and not 1.
    root.Update(0.5f);
    EXPECT_FLOAT_EQ(fade.Progress(), 0.5f);
}

} // namespace
} // namespace ui
