#pragma once
// The shared look of the menu bars and the market: how much room the bars take, the pieces they
// are built from (a counter pill with its icon, a round icon button) and a sound helper.
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"

#include <string>
#include <string_view>

namespace menu_style {

// Virtual units the top menu (bar and boost row) and the bottom menu cover; screens keep their
// content between them.
inline constexpr float kTopMenuHeight = 122.0f;
inline constexpr float kBottomMenuHeight = 100.0f;

inline constexpr ui::Color kDarkText{0.188f, 0.188f, 0.188f, 1.0f};
inline constexpr ui::Color kRedText{0.815f, 0.0f, 0.0f, 1.0f};
inline constexpr ui::Color kCream{1.0f, 0.97f, 0.88f, 1.0f};
inline constexpr ui::Color kHeading{0.36f, 0.20f, 0.08f, 1.0f};

// A nine-sliced picture whose slice edges land on whole pixels, so that neighbouring slices
// neither overlap nor leave a hairline between them at any screen scale.
class SeamlessSlices : public ui::Sprite {
public:
    SeamlessSlices(std::string sprite, std::string name, const ui::Insets& border,
                   float borderScale = 0.5f);
    void Draw(ui::DrawContext& ctx) override;

private:
    ui::Insets m_Border;
    float m_Scale;
};

// Hides `holder`'s own picture and lays a seamless sliced one of it over it instead (for the
// toolkit's tracks and bars); returns the new picture.
ui::Sprite& ReplaceWithSeamless(ui::Sprite& holder, const ui::Insets& border);

// A seamless sliced picture filling `parent`.
ui::Sprite& SlicedPicture(ui::Widget& parent, std::string sprite, const ui::Insets& border,
                          std::string name);

// A button drawn as a seamless sliced picture that follows the button's state colours.
class SlicedButton : public ui::Button {
public:
    SlicedButton(std::string name, std::string sprite, const ui::Insets& border);
    ui::Sprite& Slices() { return *m_Slices; }
    void Update(float dt) override;

private:
    ui::Sprite* m_Slices;
};

// A bar of the menus' wood, sliced so that it stretches to any width; content goes inside.
ui::Widget& Bar(ui::Widget& parent, std::string name);

// A cream pill with an icon over its left end and a bold dark text; the returned label
// sits inside it. `pill` is the widget (a Button when `pressable`).
struct Counter {
    ui::Widget* pill = nullptr;
    ui::Sprite* icon = nullptr;
    ui::Label* label = nullptr;
};
Counter MakeCounter(ui::Widget& parent, std::string name, std::string icon, bool pressable);

// A round button with an icon in its middle; the icon is a child named "Icon".
ui::Button& RoundIconButton(ui::Widget& parent, std::string name, std::string icon, float size);

// One of the sliced rounded buttons ("ui_button_green", "_orange", "_blue", "_red") with its
// pressed and disabled pictures handled by the button's colours.
ui::Button& ColourButton(ui::Widget& parent, std::string name, std::string_view colour,
                         std::string text, ui::Vec2 size, float fontSize = 26.0f);

// A sliced card ("ui_card", "ui_frame_inner") filling `parent`.
ui::Sprite& Card(ui::Widget& parent, std::string sprite, std::string name = "Card");

// Keeps a one-line label's text inside its width: smaller when it overflows, back up to
// `maxSize` when there is room again. Call it each frame; it acts on the last drawn size.
void ShrinkToFit(ui::Label& label, float maxSize, float minSize);

// Plays a named effect when the game's sound component exists.
void PlaySound(std::string_view effect, float volume = 1.0f);

} // namespace menu_style
