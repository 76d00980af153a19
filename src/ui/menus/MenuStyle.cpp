#include "ui/menus/MenuStyle.h"

#include "ui/GameAudio.h"

#include <algorithm>
#include <cmath>

namespace menu_style {

ui::Sprite& SlicedPicture(ui::Widget& parent, std::string sprite, const ui::Insets& border,
                          std::string name)
{
    auto& whole = parent.Add<ui::Sprite>(sprite, name + "Fill");
    whole.SetAnchor(ui::Anchor::Fill());
    whole.SetMargins({2, 2, 2, 2});
    auto& sliced = parent.Add<ui::Sprite>(std::move(sprite), std::move(name));
    sliced.SetAnchor(ui::Anchor::Fill());
    sliced.SetSlices(border, 0.5f);
    return sliced;
}

SlicedButton::SlicedButton(std::string name, std::string sprite, const ui::Insets& border)
    : ui::Button(std::move(name), sprite)
{
    Background().SetMargins({2, 2, 2, 2});
    m_Slices = &Add<ui::Sprite>(std::move(sprite), "Slices");
    m_Slices->SetAnchor(ui::Anchor::Fill());
    m_Slices->SetSlices(border, 0.5f);
}

void SlicedButton::Update(float dt)
{
    ui::Button::Update(dt);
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
        auto& button = parent.Add<SlicedButton>(std::move(name), "ui_frame_inner",
                                                ui::Insets{24, 24, 24, 24});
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
    picture.Place(ui::Anchor::Center(), {0, -2}, {size * 0.56f, size * 0.56f});
    picture.SetPreserveAspect(true);
    return button;
}

ui::Button& ColourButton(ui::Widget& parent, std::string name, std::string_view colour,
                         std::string text, ui::Vec2 size, float fontSize)
{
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
    const float border = sprite == "ui_frame_inner" ? 24.0f : 36.0f;
    return SlicedPicture(parent, std::move(sprite), {border, border, border, border},
                         std::move(name));
}

void ShrinkToFit(ui::Label& label, float maxSize, float minSize)
{
    const float room = label.ActualSize().x;
    const ui::Vec2 text = label.TextSize();
    if (room <= 0 || text.x <= 0) {
        return;
    }
    float size = label.FontSize();
    if (text.x > room && size > minSize) {
        size = std::max(minSize, std::floor(size * room / text.x));
    } else if (text.x < room * 0.8f && size < maxSize) {
        size = std::min(maxSize, std::floor(size * room * 0.95f / text.x));
    }
    if (size != label.FontSize()) {
        label.SetFontSize(size);
    }
}

void PlaySound(std::string_view effect, float volume)
{
    if (ui::GameAudio* audio = ui::GameAudio::Instance()) {
        audio->PlayEffect(effect, volume);
    }
}

} // namespace menu_style
