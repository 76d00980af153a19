#pragma once
// A clipped window onto a larger content widget, moved by dragging (with a spring at the ends
// and inertia after a fling) and by the mouse wheel. Press a button inside and drag: once the
// finger moves beyond a few units, the scroll view takes the drag and the button's press is
// cancelled.
#include "ui/toolkit/ScrollMotion.h"
#include "ui/toolkit/Widget.h"

namespace ui {

class ScrollView : public Widget {
public:
    enum class Direction { Vertical, Horizontal, Both };

    explicit ScrollView(std::string name = {}, Direction direction = Direction::Vertical);

    // The widget that scrolls; its size (for instance set by a grid) is the scrolled area.
    Widget& Content() { return *m_Content; }
    void SetDirection(Direction direction) { m_Direction = direction; }
    Direction GetDirection() const { return m_Direction; }

    // How far the content is scrolled (positive: towards its end).
    Vec2 ScrollOffset() const;
    void SetScrollOffset(Vec2 offset, bool allowOutside = false);
    // Back to the start, at once.
    void ResetPosition();
    // Brings the content back within its bounds, at once or by the spring.
    void RestrictWithinBounds(bool instant);
    // Scrolls so that `descendant` is fully visible (keyboard focus).
    void ScrollIntoView(const Widget& descendant);
    bool IsDragging() const;
    bool IsMoving() const;

    ScrollMotion& MotionX() { return m_X; }
    ScrollMotion& MotionY() { return m_Y; }

    bool TakesDrag(Vec2 delta) const override;
    void Update(float dt) override;
    void LayoutChildren() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool inside) override;
    void OnPointerCancel(const PointerEvent& e) override;
    void OnWheel(const PointerEvent& e) override;

private:
    void UpdateRanges();

    Widget* m_Content;
    Direction m_Direction;
    ScrollMotion m_X;
    ScrollMotion m_Y;
    Vec2 m_LastPointer;
    bool m_Held = false;
};

} // namespace ui
