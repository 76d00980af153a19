// The comfort settings as the toolkit applies them: still pictures (tweens at their end state,
// no particles), larger text that never ends smaller than it was, and high-contrast text whose
// ink stands far from its halo whatever its own colour.
#include "ui/toolkit/Comfort.h"

#include "ui/menus/MenuStyle.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/OffscreenRootTest.h"
#include "ui/toolkit/ParticleBurst.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/WindowStyle.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

// Switches comfort settings on a live UiRoot and checks what its widgets do in the next updates or
// drawn frames. The tween tests need only a bare root, and the contrast tests call plain colour
// functions. The text and particle tests use a fixture with a window, because they read shown text
// sizes or the last draw list. A changed setting is judged only after another update or frame, and
// several tests first measure the same widget without it.
constexpr float kFrame = 1.0f / 60;

// Draw commands carry channels from 0 to 255, while ContrastRatio() takes colours from 0 to 1.
Color FromSdl(SDL_Color c)
{
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

struct MotionCase {
    const char* name;
    TweenStyle style;
    float delay;
    bool reverse;
    int frames;
    float expected; // the x offset after `frames`
    // How often the finish callback must have run by then; 0 for loops and for a tween still in
    // its delay.
    int finished;
};

class StillPictures : public ::testing::TestWithParam<MotionCase> {};

TEST_P(StillPictures, TweensLandOnTheirEndAfterTheirDelayAndLoopsRest)
{
    const MotionCase& c = GetParam();
    UiRoot root;
    root.SetComfort({.reducedMotion = true});
    Widget& widget = root.Tree().Add<Widget>("moving");
    // The run lasts a second and OutBack overshoots its end, so standing at exactly 100 after one
    // frame means a jump to the end, not a sample on the way.
    auto& slide = widget.AddTween<PositionTween>(Vec2{0, 0}, Vec2{100, 0}, 1.0f, Ease::OutBack);
    slide.SetStyle(c.style);
    slide.SetDelay(c.delay);
    int finished = 0;
    slide.SetOnFinished([&] { ++finished; });
    // Puts the widget at 100 first, so that the expected 0 is a real move back.
    if (c.reverse) {
        slide.Sample(1.0f);
        slide.PlayReverse();
    }
    for (int i = 0; i < c.frames; ++i) {
        root.Update(kFrame);
    }
    EXPECT_FLOAT_EQ(widget.Position().x, c.expected);
    EXPECT_EQ(finished, c.finished);
}

// The 0.5 s delay is 30 frames: 20 frames are still inside it, and 32 are past it with a little
// room for rounding. The loops are checked after 45 frames, 0.75 s into a one-second run, where a
// moving tween would be far from 0.
const MotionCase kMotion[] = {
    {"OnceEndsInTheFirstFrame", TweenStyle::Once, 0.0f, false, 1, 100.0f, 1},
    {"ReverseEndsAtTheStart", TweenStyle::Once, 0.0f, true, 1, 0.0f, 1},
    {"TheDelayStillWaits", TweenStyle::Once, 0.5f, false, 20, 0.0f, 0},
    {"ThenItEndsAtOnce", TweenStyle::Once, 0.5f, false, 32, 100.0f, 1},
    {"PingPongRestsAtItsStart", TweenStyle::PingPong, 0.0f, false, 45, 0.0f, 0},
    {"LoopRestsAtItsStart", TweenStyle::Loop, 0.0f, false, 45, 0.0f, 0},
};

// The case names become parts of test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Comfort, StillPictures, ::testing::ValuesIn(kMotion),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(StillPictures, WithoutTheSettingTweensStillMove)
{
    UiRoot root;
    Widget& widget = root.Tree().Add<Widget>("moving");
    widget.AddTween<PositionTween>(Vec2{0, 0}, Vec2{100, 0}, 1.0f);
    root.Update(0.25f);
    EXPECT_NEAR(widget.Position().x, 25.0f, 1e-3f);
    // Switched on mid-flight, the rest of the run is skipped.
    root.SetComfort({.reducedMotion = true});
    // One frame of normal motion would only bring it from 25 to about 26.7.
    root.Update(kFrame);
    EXPECT_FLOAT_EQ(widget.Position().x, 100.0f);
}

TEST(Contrast, RatiosFollowTheGuidelinesFormula)
{
    // The formula adds 0.05 to both luminances and divides the lighter by the darker: 1.05 / 0.05
    // = 21, in either order of the arguments.
    EXPECT_NEAR(ContrastRatio(Color::Black(), Color::White()), 21.0f, 0.01f);
    EXPECT_NEAR(ContrastRatio(Color::White(), Color::Black()), 21.0f, 0.01f);
    EXPECT_NEAR(ContrastRatio(Color::Rgb(0x76, 0x76, 0x76), Color::White()), 4.54f, 0.02f);
    EXPECT_NEAR(ContrastRatio(Color::Rgb(0x80, 0x20, 0x40), Color::Rgb(0x80, 0x20, 0x40)), 1.0f,
                1e-4f);
}

// Every colour a text may have, the game's own named ones among them.
TEST(Contrast, EveryTextColourGetsAnInkAtLeastSevenToOneFromItsHalo)
{
    const Color named[] = {
        window_style::kDarkText,   window_style::kHeadingText,  window_style::kRedText,
        menu_style::kCream,        menu_style::kHeading,        {0.5f, 0.5f, 0.5f, 1.0f},
        {1.0f, 0.88f, 0.3f, 1.0f}, {0.18f, 0.55f, 0.16f, 1.0f}, {1.0f, 0.97f, 0.88f, 0.95f}};
    for (const Color& c : named) {
        const TextInk ink = HighContrastInk(c);
        EXPECT_GE(ContrastRatio(ink.ink, ink.halo), 7.0f) << c.r << " " << c.g << " " << c.b;
        EXPECT_EQ(ink.ink.a, 1.0f) << "a dimmed text is drawn whole";
    }
    // Nine values per channel, an eighth apart, give 729 opaque colours.
    constexpr int kSteps = 8;
    for (int r = 0; r <= kSteps; ++r) {
        for (int g = 0; g <= kSteps; ++g) {
            for (int b = 0; b <= kSteps; ++b) {
                const Color c{static_cast<float>(r) / kSteps, static_cast<float>(g) / kSteps,
                              static_cast<float>(b) / kSteps, 1.0f};
                const TextInk ink = HighContrastInk(c);
                ASSERT_GE(ContrastRatio(ink.ink, ink.halo), 7.0f) << r << " " << g << " " << b;
            }
        }
    }
    // A warning stays red, only darker.
    const TextInk red = HighContrastInk(window_style::kRedText);
    EXPECT_GT(red.ink.r, 3 * red.ink.g);
    EXPECT_EQ(red.halo, Color::White());
    // Hidden text stays hidden.
    EXPECT_EQ(HighContrastInk(Color::White().WithAlpha(0.0f)).ink.a, 0.0f);
}

using ComfortRender = ui_test::OffscreenRootTest;

TEST_F(ComfortRender, ABurstWithStillPicturesDrawsNothingAndStillFinishes)
{
    root->SetComfort({.reducedMotion = true});
    auto& burst = root->Tree().Add<ParticleBurst>("coins");
    burst.Place(Anchor::Center(), {0, 0}, {10, 10});
    int finished = 0;
    auto sub = burst.OnFinished().Subscribe([&] { ++finished; });
    Frame();
    burst.Play();
    // No update runs between Play() and this draw, so the burst must hold back its particles
    // without waiting for one.
    root->Render(window->Renderer()); // drawn before its next update
    EXPECT_TRUE(root->LastDrawList().Commands().empty());
    Frame();
    EXPECT_TRUE(root->LastDrawList().Commands().empty());
    EXPECT_FALSE(burst.IsPlaying());
    EXPECT_EQ(finished, 1);
}

struct TextCase {
    const char* name;
    Vec2 box;
    const char* text;
    bool grows; // room for the whole step
};

// ComfortRender already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class LargerText : public ComfortRender, public ::testing::WithParamInterface<TextCase> {};

// Larger text is larger where there is room, and never smaller than the same label without it.
TEST_P(LargerText, OneStepUpWhereItFitsAndNeverBelowTheNormalSize)
{
    const TextCase& c = GetParam();
    auto& label = root->Tree().Add<Label>(c.text, 30.0f, "label");
    label.Place(Anchor::TopLeft(), {10, 10}, c.box);
    Frame();
    const int normal = label.ShownPixelSize();
    const bool overflowed = label.Overflows();
    root->SetComfort({.largerText = true});
    Frame();
    EXPECT_GE(label.ShownPixelSize(), normal);
    // A text that was already too long may stay so, but the setting must not make a fitting one
    // overflow.
    EXPECT_EQ(label.Overflows(), overflowed);
    if (c.grows) {
        // For a normal size of 30 the bound is 34, since 34.5 is cut to a whole pixel.
        EXPECT_GE(label.ShownPixelSize(), static_cast<int>(normal * 1.15f));
    }
    root->SetComfort({});
    Frame();
    EXPECT_EQ(label.ShownPixelSize(), normal) << "and back when switched off";
}

// A false last field only drops the demand to grow; such a label must still not shrink.
const TextCase kTexts[] = {
    {"Roomy", {500, 120}, "Sell", true},
    {"Wrapped", {150, 90}, "A longer line that wraps onto more lines", false},
    {"TooSmallEvenNow", {40, 20}, "Much too long for this box", false},
};

INSTANTIATE_TEST_SUITE_P(Comfort, LargerText, ::testing::ValuesIn(kTexts),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Shrinking goes in steps of about 8 %: from the larger size they may step over the normal one.
TEST_F(ComfortRender, AJustFittingLabelKeepsItsSizeWithLargerText)
{
    for (int fontSize = 18; fontSize <= 34; ++fontSize) {
        auto& label = root->Tree().Add<Label>("Storage full", static_cast<float>(fontSize));
        label.Place(Anchor::TopLeft(), {10, 10}, {500, 80});
        label.SetWrap(false);
        // The round before left larger text on, and the normal size must be measured without it.
        root->SetComfort({});
        Frame();
        const int normal = label.ShownPixelSize();
        // The box is cut to the measured text plus half a pixel, so the normal size just fits and
        // a larger one has no room.
        label.SetSize({label.TextSize().x + 0.5f, 80});
        Frame();
        // Makes sure the narrower box alone did not change the size, or the comparison below would
        // mean nothing.
        ASSERT_EQ(label.ShownPixelSize(), normal) << fontSize;
        root->SetComfort({.largerText = true});
        Frame();
        EXPECT_EQ(label.ShownPixelSize(), normal) << fontSize;
        EXPECT_FALSE(label.Overflows()) << fontSize;
        label.Destroy();
    }
}

// A disabled button with grey text on its greyed background: in high contrast every glyph is
// drawn in an ink far from the halo around it.
TEST_F(ComfortRender, ADisabledButtonsTextStandsOutInHighContrast)
{
    auto& button = root->Tree().Add<Button>("buy", "ui_button_secondary");
    button.Place(Anchor::TopLeft(), {20, 20}, {220, 70});
    Label& label = button.SetText("Buy", 28.0f);
    label.SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    button.SetEnabled(false);
    Frame();
    // Counted without the halo, as the base for the comparison below.
    const std::size_t plain = root->LastDrawList().Commands().size();

    root->SetComfort({.highContrast = true});
    Frame();
    const auto& cmds = root->LastDrawList().Commands();
    ASSERT_GT(cmds.size(), plain) << "the halo is drawn";
    // Relies on the drawing order: the label's ink comes last in the list, with its halo right
    // before it.
    const Color ink = FromSdl(cmds.back().color);
    const Color halo = FromSdl(cmds[cmds.size() - 2].color);
    EXPECT_GE(ContrastRatio(ink, halo), 7.0f);
    EXPECT_EQ(cmds.back().color.a, 255);
}

} // namespace
} // namespace ui
