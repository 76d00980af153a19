/*
 * Draws nine-sliced pictures on whole pixels and builds the menus' shared bars, cards, counters
 * and buttons. SeamlessSlices does the drawing. SlicedPicture adds one that fills its parent, and
 * Bar, Card, ReplaceWithSeamless and the plain counter go through it, while SlicedButton has one
 * of its own and copies the button's colour into it on each Update. The builders add to the parent
 * they are given and hand the new widgets back for further placing. ShrinkToFit stands apart and
 * works only from a label's measured sizes.
 */
#include "ui/menus/MenuStyle.h"

#include "ui/SoundPlayer.h"
#include "ui/toolkit/DrawContext.h"
#include "ui/toolkit/Resources.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace menu_style {

SeamlessSlices::SeamlessSlices(std::string sprite, std::string name, const ui::Insets& border,
                               float borderScale)
    : ui::Sprite(std::move(sprite), std::move(name)), m_Border(border), m_Scale(borderScale)
{
}

void SeamlessSlices::Draw(ui::DrawContext& ctx)
{
    if (ctx.resources == nullptr || ctx.renderer == nullptr) {
        return;
    }
    const auto image = ctx.resources->sprites.Get(ctx.renderer, SpriteName(), 0, 0);
    if (!image.texture) {
        return;
    }
    const ui::Vec2 size = ActualSize();
    const float sx = ctx.toPixels.ScaleX();
    const float sy = ctx.toPixels.ScaleY();
    // A placeholder is not sliced but stretched whole, in plain white. The checks on scale and
    // size also keep zero out of the divisions by sx and sy further down.
    if (image.placeholder || sx <= 0 || sy <= 0 || size.x <= 0 || size.y <= 0) {
        ctx.Image(image.texture, {0, 0, size.x, size.y}, ui::Color::White(), image.source);
        return;
    }
    const ui::Insets& b = m_Border;
    // Cuts in the picture's own pixels, untouched by the border scale: a picture 128 wide with
    // side borders of 40 is cut at 0, 40, 88 and 128.
    const int srcX[4] = {0, static_cast<int>(b.left), image.width - static_cast<int>(b.right),
                         image.width};
    const int srcY[4] = {0, static_cast<int>(b.top), image.height - static_cast<int>(b.bottom),
                         image.height};
    // Shrinks the borders when the widget cannot hold both. Side borders of 40 at scale 0.5 need
    // 40 units together, so a widget 30 wide gives 0.75 and each side is drawn 15 wide. The inner
    // max avoids dividing by zero when there are no borders.
    const float fitX = std::min(1.0f, size.x / std::max(1.0f, (b.left + b.right) * m_Scale));
    const float fitY = std::min(1.0f, size.y / std::max(1.0f, (b.top + b.bottom) * m_Scale));
    // The edges in pixels, rounded, then back in local units. The small bias keeps a renderer
    // that truncates from losing a pixel to rounding noise.
    const ui::Vec2 origin = ctx.toPixels.Apply({0, 0});
    auto edges = [](float start, float scale, float length, float first, float last,
                    std::array<float, 4>& out) {
        const float pixels[4] = {start, start + first * scale, start + (length - last) * scale,
                                 start + length * scale};
        for (int i = 0; i < 4; ++i) {
            // Neighbouring slices share this one rounded edge. With a start of 10.3, a scale of
            // 1.5 and a first border of 20, the edge falls at 40.3 pixels, rounds to 40 and comes
            // back as 19.8 local units.
            out[static_cast<std::size_t>(i)] = (std::round(pixels[i]) - start) / scale;
        }
    };
    std::array<float, 4> dx{};
    std::array<float, 4> dy{};
    edges(origin.x, sx, size.x, b.left * m_Scale * fitX, b.right * m_Scale * fitX, dx);
    edges(origin.y, sy, size.y, b.top * m_Scale * fitY, b.bottom * m_Scale * fitY, dy);
    const float biasX = 0.01f / sx;
    const float biasY = 0.01f / sy;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{srcX[col], srcY[row], srcX[col + 1] - srcX[col],
                               srcY[row + 1] - srcY[row]};
            const ui::Rect dst{dx[col] + biasX, dy[row] + biasY, dx[col + 1] - dx[col] + biasX,
                               dy[row + 1] - dy[row] + biasY};
            // Zero borders, like two of the ribbon's, leave empty rows or columns to skip. The
            // drawn size already includes the bias, so it is compared with the bias and not with
            // zero.
            if (src.w > 0 && src.h > 0 && dst.w > biasX && dst.h > biasY) {
                ctx.Image(image.texture, dst, GetColor(), image.Part(src));
            }
        }
    }
}

ui::Sprite& SlicedPicture(ui::Widget& parent, std::string sprite, const ui::Insets& border,
                          std::string name)
{
    auto& sliced = parent.Add<SeamlessSlices>(std::move(sprite), std::move(name), border);
    sliced.SetAnchor(ui::Anchor::Fill());
    return sliced;
}

ui::Sprite& ReplaceWithSeamless(ui::Sprite& holder, const ui::Insets& border)
{
    const std::string sprite = holder.SpriteName();
    holder.ClearSlices();
    // Only the holder's own colour goes transparent; the holder stays in place as the parent of
    // the new picture.
    holder.SetColor(ui::Color::White().WithAlpha(0.0f));
    return SlicedPicture(holder, sprite, border, "Seamless");
}

SlicedButton::SlicedButton(std::string name, std::string sprite, const ui::Insets& border)
    : ui::Button(std::move(name), sprite)
{
    // The plain background only carries the state colour, which the slices take over.
    Background().SetVisible(false);
    // The base constructor was passed `sprite` without a move, so the name is still whole here.
    m_Slices = &Add<SeamlessSlices>(std::move(sprite), "Slices", border);
    m_Slices->SetAnchor(ui::Anchor::Fill());
}

void SlicedButton::Update(float dt)
{
    ui::Button::Update(dt);
    // Read after the base update, so that a colour change made there shows in the same frame.
    m_Slices->SetColor(Background().GetColor());
}

ui::Widget& Bar(ui::Widget& parent, std::string name)
{
    auto& holder = parent.Add<ui::Widget>(std::move(name));
    SlicedPicture(holder, "ui_bar", {40, 36, 40, 36}, "Wood");
    return holder;
}

Counter MakeCounter(ui::Widget& parent, std::string name, std::string icon, bool pressable)
{
    Counter counter;
    ui::Widget* pill = nullptr;
    if (pressable) {
        auto& button =
            parent.Add<SlicedButton>(std::move(name), "ui_frame_inner", ui::Insets{24, 24, 24, 24});
        button.SetPressScale(0.95f);
        pill = &button;
    } else {
        auto& box = parent.Add<ui::Widget>(std::move(name));
        SlicedPicture(box, "ui_frame_inner", {24, 24, 24, 24}, "Background");
        pill = &box;
    }
    counter.pill = pill;

    auto& label = pill->Add<ui::Label>("", 26.0f, "Label");
    label.SetAnchor(ui::Anchor::Fill());
    // The icon is 54 wide and centred 12 units from the left edge, so it reaches 39; a margin of
    // 40 starts the text just past it.
    label.SetMargins({40, 0, 12, 2});
    label.SetFontStyle(ui::FontStyle::Bold);
    label.SetColor(kDarkText);
    label.SetWrap(false);
    counter.label = &label;

    auto& picture = pill->Add<ui::Sprite>(std::move(icon), "Icon");
    picture.Place({{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}}, {12, -2}, {54, 54});
    picture.SetPreserveAspect(true);
    counter.icon = &picture;
    return counter;
}

ui::Button& RoundIconButton(ui::Widget& parent, std::string name, std::string icon, float size)
{
    auto& button = parent.Add<ui::Button>(std::move(name), "ui_button_round");
    button.SetSize({size, size});
    button.SetPressScale(0.9f);
    auto& picture = button.Add<ui::Sprite>(std::move(icon), "Icon");
    // The icon scales with the button: a size of 72 gives a picture of about 40 units.
    picture.Place(ui::Anchor::Center(), {0, -2}, {size * 0.56f, size * 0.56f});
    picture.SetPreserveAspect(true);
    return button;
}

ui::Button& ColourButton(ui::Widget& parent, std::string name, std::string_view colour,
                         std::string text, ui::Vec2 size, float fontSize)
{
    // The colour is passed without an underscore: "green" becomes "ui_button_green".
    auto& button = parent.Add<SlicedButton>(std::move(name), "ui_button_" + std::string(colour),
                                            ui::Insets{48, 40, 48, 40});
    button.SetSize(size);
    button.SetPressScale(0.94f);
    ui::Label& label = button.SetText(std::move(text), fontSize);
    label.SetFontStyle(ui::FontStyle::Bold);
    label.SetEffect(ui::TextEffect::Outline, ui::Color{0.2f, 0.12f, 0.05f, 0.8f});
    label.SetMargins({8, 0, 8, 4});
    label.SetWrap(false);
    return button;
}

ui::Sprite& Card(ui::Widget& parent, std::string sprite, std::string name)
{
    // Has to be decided before `sprite` is moved away below. Any name other than the inner frame
    // gets the wider border.
    const float border = sprite == "ui_frame_inner" ? 24.0f : 36.0f;
    return SlicedPicture(parent, std::move(sprite), {border, border, border, border},
                         std::move(name));
}

void ShrinkToFit(ui::Label& label, float maxSize, float minSize)
{
    const float room = label.ActualSize().x;
    const ui::Vec2 text = label.TextSize();
    // An empty or not yet measured label is left alone, which also keeps zero out of the divisions
    // below.
    if (room <= 0 || text.x <= 0) {
        return;
    }
    float size = label.FontSize();
    if (text.x > room && size > minSize) {
        // Takes the width as proportional to the font size: text 300 wide at size 28 in a room of
        // 200 goes to 18, unless minSize is larger.
        size = std::max(minSize, std::floor(size * room / text.x));
    } else if (text.x < room * 0.8f && size < maxSize) {
        // Growing waits until the text takes less than 80% of the room and then aims at 95%. The
        // gap between the two limits keeps the size from flipping back and forth each frame.
        size = std::min(maxSize, std::floor(size * room * 0.95f / text.x));
    }
    if (size != label.FontSize()) {
        label.SetFontSize(size);
    }
}

void PlaySound(std::string_view effect, float volume)
{
    if (ui::SoundPlayer* audio = ui::SoundPlayer::Instance()) {
        audio->PlayEffect(effect, volume);
    }
}

} // namespace menu_style
