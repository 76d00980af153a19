/*
 * Maps a pointer position or a number of keyboard steps to a value between 0 and 1 and lays out
 * the fill and the thumb from it. Pointer events on the track and on the thumb end in the same
 * handlers, with m_Dragging telling whether a drag is under way. Every change goes through
 * SetValue, which clamps and can notify, while LayoutChildren reads the value afterwards.
 */
#include "ui/toolkit/Slider.h"

#include <algorithm>

namespace ui {

// The thumb hands its pointer to the slider, so a drag that starts on it moves the value just
// like one that starts on the track.
class SliderThumb : public Button {
public:
    SliderThumb(Slider& slider, std::string sprite)
        : Button("Thumb", std::move(sprite)), m_Slider(slider)
    {
    }
    bool KeepsDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override { m_Slider.OnPointerDown(e); }
    void OnPointerMove(const PointerEvent& e) override { m_Slider.OnPointerMove(e); }
    void OnPointerUp(const PointerEvent& e, bool inside) override
    {
        m_Slider.OnPointerUp(e, inside);
    }
    void OnPointerCancel(const PointerEvent& e) override { m_Slider.OnPointerCancel(e); }
    void MarkPressed(bool pressed) { SetPressed(pressed); }
    bool IsFocusable() const override { return false; }

private:
    Slider& m_Slider;
};

Slider::Slider(std::string name, std::string trackSprite, std::string fillSprite,
               std::string thumbSprite)
    : Widget(std::move(name))
{
    SetInteractive(true);
    SetFocusable(true);
    SetSize({300, 40});
    m_Track = &Add<Sprite>(std::move(trackSprite), "Track");
    m_Track->SetAnchor(Anchor::Fill());
    // Asked before the move below, which leaves fillSprite without a dependable content.
    const bool noFill = fillSprite.empty();
    m_Fill = &Add<Sprite>(std::move(fillSprite), "Fill");
    m_Fill->SetAnchor(Anchor::LeftStretch());
    if (noFill) {
        m_Fill->SetVisible(false);
    }
    m_Thumb = &Add<SliderThumb>(*this, std::move(thumbSprite));
    m_Thumb->SetTouchScale({1.5f, 1.5f});
    m_Thumb->SetPressScale(1.0f);
}

void Slider::SetValue(float value, bool notify)
{
    value = std::clamp(value, 0.0f, 1.0f);
    // Compared after clamping, so setting 1.4 on a slider at 1 notifies nobody.
    if (value == m_Value) {
        return;
    }
    m_Value = value;
    if (notify) {
        m_OnValueChanged.Emit(m_Value);
    }
}

float Slider::ValueAt(Vec2 point) const
{
    const float width = ActualSize().x;
    // Without a width there is nothing to divide by. At a width of 300, a point 75 from the left
    // gives 0.25.
    if (width <= 0) {
        return 0;
    }
    const Vec2 local = WorldTransform().ApplyInverse(point);
    return std::clamp(local.x / width, 0.0f, 1.0f);
}

bool Slider::Adjust(int steps)
{
    if (!IsEnabledInTree()) {
        return false;
    }
    const float before = m_Value;
    SetValue(m_Value + static_cast<float>(steps) * m_Step);
    return m_Value != before;
}

void Slider::LayoutChildren()
{
    const Vec2 size = ActualSize();
    const Vec2 thumb = m_ThumbSize.x > 0 ? m_ThumbSize : Vec2{size.y, size.y};
    m_Thumb->Place({{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}}, {m_Value * size.x, 0}, thumb);
    m_Fill->SetSize({m_Value * size.x, 0});
    Widget::LayoutChildren();
}

void Slider::BeginDrag(const PointerEvent& e)
{
    // A second press during a drag is dropped, so the listeners hear one press and one release per
    // drag.
    if (!IsEnabledInTree() || m_Dragging) {
        return;
    }
    m_Dragging = true;
    static_cast<SliderThumb*>(m_Thumb)->MarkPressed(true);
    // The thumb's own handlers only forward to the slider, so its pressed look and its press
    // signal are driven from here.
    m_Thumb->OnPress().Emit(*m_Thumb, true);
    SetValue(ValueAt(e.position));
}

void Slider::EndDrag()
{
    if (!m_Dragging) {
        return;
    }
    m_Dragging = false;
    static_cast<SliderThumb*>(m_Thumb)->MarkPressed(false);
    m_Thumb->OnPress().Emit(*m_Thumb, false);
}

void Slider::OnPointerDown(const PointerEvent& e)
{
    BeginDrag(e);
}

void Slider::OnPointerMove(const PointerEvent& e)
{
    if (m_Dragging) {
        SetValue(ValueAt(e.position));
    }
}

void Slider::OnPointerUp(const PointerEvent& e, bool inside)
{
    (void)inside;
    // The value is settled before the release is announced.
    if (m_Dragging) {
        SetValue(ValueAt(e.position));
    }
    EndDrag();
}

void Slider::OnPointerCancel(const PointerEvent& e)
{
    (void)e;
    // A cancelled drag keeps the value reached so far.
    EndDrag();
}

} // namespace ui
