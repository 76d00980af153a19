/*
 * Carries out press feedback and on/off state for pressable widgets. Update eases one scale,
 * m_Squeeze, towards the held or resting size and tints the background by state; Activate sets
 * that scale directly, and the next updates let it spring back. Toggle listens to its own click
 * and passes it to SetOn, the one place where its state changes.
 */
#include "ui/toolkit/Button.h"

#include <cmath>

namespace ui {

namespace {
constexpr float kSqueezeRate = 25.0f; // how fast the press feedback follows, per second

// Direct children win over deeper labels; after them the children's subtrees are searched one by
// one.
Label* FirstLabel(const Widget& w)
{
    for (const auto& child : w.Children()) {
        if (auto* label = dynamic_cast<Label*>(child.get())) {
            return label;
        }
    }
    for (const auto& child : w.Children()) {
        if (auto* label = FirstLabel(*child)) {
            return label;
        }
    }
    return nullptr;
}
} // namespace

Button::Button(std::string name, std::string backgroundSprite) : Widget(std::move(name))
{
    SetInteractive(true);
    SetFocusable(true);
    const bool none = backgroundSprite.empty();
    m_Background = &Add<Sprite>(std::move(backgroundSprite), "Background");
    m_Background->SetAnchor(Anchor::Fill());
    if (none) {
        // The clear colour goes into m_Colors rather than the sprite, because Update writes the
        // state colour to the background every time.
        const Color clear = Color::White().WithAlpha(0.0f);
        m_Colors = {clear, clear, clear};
    }
}

Label& Button::SetText(std::string text, float fontSize)
{
    auto* label = Find<Label>("Label");
    if (!label) {
        label = &Add<Label>(std::string{}, fontSize, "Label");
        label->SetAnchor(Anchor::Fill());
        label->SetMargins({8, 4, 8, 4});
    }
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    return *label;
}

Label* Button::GetLabel() const
{
    return FirstLabel(*this);
}

std::string Button::AccessibleText() const
{
    std::string text = Widget::AccessibleText();
    if (text.empty()) {
        if (const Label* label = GetLabel()) {
            text = label->AccessibleText();
        }
    }
    return text;
}

bool Button::Activate()
{
    if (!Widget::Activate()) {
        return false;
    }
    m_Squeeze = m_PressScale; // a short visible press for keyboard users
    SetFeedbackScale(m_Squeeze);
    return true;
}

void Button::Update(float dt)
{
    const bool enabled = IsEnabledInTree();
    const float target = IsPressed() && enabled ? m_PressScale : 1.0f;
    // An exponential step gives the same speed at any frame rate: at 60 frames per second k is
    // about 0.34, so a press goes from 1 to about 0.973 in the first frame.
    const float k = 1.0f - std::exp(-kSqueezeRate * dt);
    m_Squeeze += (target - m_Squeeze) * k;
    if (std::fabs(m_Squeeze - target) < 0.002f) {
        m_Squeeze = target;
    }
    SetFeedbackScale(m_Squeeze);
    m_Background->SetColor(!enabled      ? m_Colors.disabled
                           : IsPressed() ? m_Colors.pressed
                                         : m_Colors.normal);
}

Toggle::Toggle(std::string name, std::string backgroundSprite, std::string checkSprite)
    : Button(std::move(name), std::move(backgroundSprite))
{
    m_Check = &Add<Sprite>(std::move(checkSprite), "CheckMark");
    m_Check->SetAnchor(Anchor::Fill());
    m_Check->SetMargins({6, 6, 6, 6});
    m_Check->SetVisible(false);
    Keep(OnClick().Subscribe([this](Widget&) { SetOn(!m_On); }));
}

// m_On and the check mark are updated before the signal, so listeners see the new state.
void Toggle::SetOn(bool on, bool notify)
{
    const bool changed = on != m_On;
    m_On = on;
    m_Check->SetVisible(on);
    if (changed && notify) {
        m_OnChanged.Emit(on);
    }
}

} // namespace ui
