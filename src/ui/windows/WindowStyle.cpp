/*
 * Builds the frames, labels and buttons that windows are made of, and runs their opening and
 * closing animations. The builders add a widget to the given parent and return a reference, so the
 * caller can adjust it further. Closing takes two steps: AddCloseTween prepares a disabled slide
 * while the window is built, and PlayCloseTween later aims it and starts it.
 */
#include "ui/windows/WindowStyle.h"

#include "ui/ScreenSystem.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"

#include <cmath>

namespace window_style {

namespace {
constexpr float kFrameSlice = 72.0f; // sprite pixels of the frame's corners
} // namespace

ui::Widget& Frame(ui::Widget& parent, ui::Vec2 size, std::string name)
{
    auto& frame = parent.Add<ui::Widget>(std::move(name));
    frame.Place(ui::Anchor::Center(), {0, 0}, size);
    // A press on the frame belongs to the window, not to what lies under it.
    frame.SetInteractive(true);
    // The whole picture stretched underneath, so no hairline shows between the slices when they
    // land between pixels.
    auto& fill = frame.Add<ui::Sprite>("ui_window_frame", "FrameFill");
    fill.SetAnchor(ui::Anchor::Fill());
    // Pulled in by 2 units, so the stretched copy doesn't stick out past the sliced one.
    fill.SetMargins({2, 2, 2, 2});
    auto& slices = frame.Add<ui::Sprite>("ui_window_frame", "FrameSlices");
    slices.SetAnchor(ui::Anchor::Fill());
    slices.SetSlices({kFrameSlice, kFrameSlice, kFrameSlice, kFrameSlice}, 0.4f);
    return frame;
}

ui::Label& Heading(ui::Widget& frame, std::string text)
{
    auto& label = frame.Add<ui::Label>(std::move(text), 34.0f, "HeadingLabel");
    label.Place(ui::Anchor::TopStretch(), {0, 26}, {0, 46});
    label.SetMargins({28, 0, 28, 0});
    label.SetFontStyle(ui::FontStyle::Bold);
    label.SetColor(kHeadingText);
    label.SetFocusable(true);
    return label;
}

ui::Label& Body(ui::Widget& frame, std::string text)
{
    auto& label = frame.Add<ui::Label>(std::move(text), 26.0f, "TextLabel");
    label.SetAnchor(ui::Anchor::Fill());
    // The heading ends at 26 + 46 = 72 and a frame button reaches 22 + 70 = 92 up from the bottom,
    // so margins of 80 and 96 clear both.
    label.SetMargins({34, 80, 34, 96});
    label.SetColor(kDarkText);
    label.SetFocusable(true);
    return label;
}

ui::Button& StyledButton(ui::Widget& parent, std::string name, std::string text, ButtonKind kind,
                         ui::Vec2 size, float fontSize)
{
    const char* sprite = kind == ButtonKind::Primary     ? "ui_button_primary"
                         : kind == ButtonKind::Secondary ? "ui_button_secondary"
                                                         : "ui_button_danger";
    auto& button = parent.Add<ui::Button>(std::move(name), sprite);
    button.SetSize(size);
    // Buttons keep near the picture's proportions, so it is drawn whole and stays seamless.
    ui::Label& label = button.SetText(std::move(text), fontSize);
    label.SetFontStyle(ui::FontStyle::Bold);
    label.SetEffect(ui::TextEffect::Shadow, ui::Color{0, 0, 0, 0.45f});
    label.SetMargins({14, 0, 14, 4});
    label.SetWrap(false);
    return button;
}

ui::Button& FrameButton(ui::Widget& frame, std::string name, std::string text, ButtonKind kind,
                        float centerX, float width)
{
    ui::Button& button =
        StyledButton(frame, std::move(name), std::move(text), kind, {width, 70}, 28.0f);
    button.SetAnchor(ui::Anchor::At(0.5f, 1.0f));
    button.SetPosition({centerX, -22});
    return button;
}

void PlayOpenAnimation(ui::Widget& frame)
{
    auto& pop = frame.AddTween<ui::ScaleTween>(0.86f, 1.0f, 0.22f, ui::Ease::OutBack);
    // Puts the frame at its small starting scale at once, so it isn't seen at full size before the
    // tween's first step. The fade below does the same and ends sooner, at 0.15 against 0.22
    // seconds.
    pop.Sample(0.0f);
    auto& fade = frame.AddTween<ui::AlphaTween>(0.0f, 1.0f, 0.15f, ui::Ease::OutQuad);
    fade.Sample(0.0f);
}

ui::PositionTween& AddCloseTween(ui::Widget& frame, ui::Vec2 at, std::function<void()> done)
{
    // Start and end are both `at` until PlayCloseTween sets them. The disabled state matters
    // beyond the tween: WatchAdWindow reads an enabled slide as a window that is closing.
    auto& slide = frame.AddTween<ui::PositionTween>(at, at, 0.35f, ui::Ease::InBack);
    slide.Stop();
    slide.SetEnabled(false);
    slide.SetOnFinished(std::move(done));
    return slide;
}

void PlayCloseTween(ui::PositionTween& slide, const ui::Widget& frame)
{
    // Taken from where the frame stands now, so one moved since it was built doesn't jump; x is
    // kept, so it leaves straight down. Both ends are set before the slide is rewound and played.
    slide.SetFrom(frame.Position());
    slide.SetTo({frame.Position().x, ScreenSystem::SlideOutDistance()});
    slide.SetEnabled(true);
    slide.ResetToBeginning();
    slide.PlayForward();
}

float ScreenHeightShare(float divisor)
{
    const ui::UiRoot* root = ScreenSystem::GetUICamera();
    // Without a root the height counts as 960, so a divisor of 2 gives 480. The divisor must not
    // be zero.
    const float height = root ? root->VirtualSize().y : 960.0f;
    return std::trunc(height / divisor);
}

} // namespace window_style
