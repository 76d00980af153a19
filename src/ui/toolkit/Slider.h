#pragma once
// A horizontal slider from 0 to 1 with a draggable thumb. Pressing the track or the thumb (whose
// touch area is enlarged) puts the value under the finger and keeps it there while dragging.
// The thumb's press listeners hear the press and the release of every drag.
#include "ui/toolkit/Button.h"

namespace ui {

class Slider : public Widget {
public:
    explicit Slider(std::string name = {}, std::string trackSprite = {},
                    std::string fillSprite = {}, std::string thumbSprite = {});

    float Value() const { return m_Value; }
    // Clamped to 0..1; `notify` tells the value listeners when it changed.
    void SetValue(float value, bool notify = true);
    Signal<float>& OnValueChanged() { return m_OnValueChanged; }

    Sprite& Track() { return *m_Track; }
    Sprite& Fill() { return *m_Fill; }
    Button& Thumb() { return *m_Thumb; }
    // Thumb size in virtual units (default: the slider's height, square).
    void SetThumbSize(Vec2 size) { m_ThumbSize = size; }
    // Keyboard step for Adjust.
    void SetStep(float step) { m_Step = step; }
    bool IsDragging() const { return m_Dragging; }

    // The value for a point in the root's virtual space.
    float ValueAt(Vec2 point) const;

    AccessibleRole Role() const override { return AccessibleRole::Slider; }
    bool Adjust(int steps) override;
    bool KeepsDrag() const override { return true; }
    void LayoutChildren() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool inside) override;
    void OnPointerCancel(const PointerEvent& e) override;

private:
    friend class SliderThumb;
    void BeginDrag(const PointerEvent& e);
    void EndDrag();

    float m_Value = 0.0f;
    float m_Step = 0.1f;
    bool m_Dragging = false;
    Vec2 m_ThumbSize{0, 0};
    Sprite* m_Track;
    Sprite* m_Fill;
    Button* m_Thumb;
    Signal<float> m_OnValueChanged;
};

} // namespace ui
