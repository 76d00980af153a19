#pragma once
// The look every window shares: a parchment frame, a heading, body text and rounded buttons,
// so windows of different kinds read as one family.
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"

#include <functional>
#include <string>

namespace window_style {

inline constexpr ui::Color kDarkText{0.188f, 0.188f, 0.188f, 1.0f};
inline constexpr ui::Color kHeadingText{0.36f, 0.20f, 0.08f, 1.0f};
inline constexpr ui::Color kRedText{0.815f, 0.0f, 0.0f, 1.0f};

// A centred frame of the given size; content goes into the returned container.
ui::Widget& Frame(ui::Widget& parent, ui::Vec2 size, std::string name = "MainContainer");
// A heading along the top of a frame.
ui::Label& Heading(ui::Widget& frame, std::string text);
// Wrapped text between the heading and the buttons.
ui::Label& Body(ui::Widget& frame, std::string text);

enum class ButtonKind { Primary, Secondary, Danger };
// A button on the frame's bottom edge; `centerX` is the offset of its centre from the middle.
ui::Button& FrameButton(ui::Widget& frame, std::string name, std::string text, ButtonKind kind,
                        float centerX, float width = 190.0f);
// A free button of the shared look (screens use it too).
ui::Button& StyledButton(ui::Widget& parent, std::string name, std::string text, ButtonKind kind,
                         ui::Vec2 size, float fontSize = 30.0f);

// Pops the frame in with a short scale from slightly small.
void PlayOpenAnimation(ui::Widget& frame);
// The slide every window leaves by, from `at`: stopped and disabled until the window closes
// (which sets its end), then `done` once the frame has left.
ui::PositionTween& AddCloseTween(ui::Widget& frame, ui::Vec2 at, std::function<void()> done);
// Sends the frame on that slide from where it stands to below the screen.
void PlayCloseTween(ui::PositionTween& slide, const ui::Widget& frame);

// A window's height as a share of the screen's: its virtual height over `divisor`, whole units.
float ScreenHeightShare(float divisor);

} // namespace window_style
