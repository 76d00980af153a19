/*
 * Turns finger, wheel and programmatic scrolling into offsets of two separate axis motions and
 * places the content at the negated offsets. Pointer events only feed the motions; Update steps
 * them and LayoutChildren moves the content. An axis may travel by the content size minus the view
 * size, and UpdateRanges takes that afresh wherever a stale range could clamp wrongly.
 */
#include "ui/toolkit/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace ui {

ScrollView::ScrollView(std::string name, Direction direction)
    : Widget(std::move(name)), m_Direction(direction)
{
    SetInteractive(true);
    SetClipChildren(true);
    m_Content = &Add<Widget>("Content");
    m_Content->SetAnchor(Anchor::TopLeft());
}

namespace {
bool Vertical(ScrollView::Direction d)
{
    return d != ScrollView::Direction::Horizontal;
}
bool Horizontal(ScrollView::Direction d)
{
    return d != ScrollView::Direction::Vertical;
}
} // namespace

Vec2 ScrollView::ScrollOffset() const
{
    return {m_X.Offset(), m_Y.Offset()};
}

void ScrollView::SetScrollOffset(Vec2 offset, bool allowOutside)
{
    // The clamp below must see the current sizes. An axis the direction leaves out is sent to 0.
    UpdateRanges();
    m_X.SetOffset(Horizontal(m_Direction) ? offset.x : 0, allowOutside);
    m_Y.SetOffset(Vertical(m_Direction) ? offset.y : 0, allowOutside);
}

void ScrollView::ResetPosition()
{
    m_X.SetOffset(0);
    m_Y.SetOffset(0);
}

void ScrollView::RestrictWithinBounds(bool instant)
{
    UpdateRanges();
    m_X.Restrict(instant);
    m_Y.Restrict(instant);
}

void ScrollView::ScrollIntoView(const Widget& descendant)
{
    UpdateRanges();
    // Measured in the content's own space, which does not depend on the current scroll.
    const Rect b = descendant.WorldBounds();
    const Vec2 scroll = ScrollOffset();
    const Vec2 topLeft = m_Content->WorldTransform().ApplyInverse({b.x, b.y}) - scroll;
    const Vec2 bottomRight =
        m_Content->WorldTransform().ApplyInverse({b.Right(), b.Bottom()}) - scroll;
    const Vec2 view = ActualSize();
    // low and high: the widget's edges relative to the view's start, as it stands now.
    auto fit = [](ScrollMotion& m, float low, float high, float extent) {
        // With an extent of 100, edges 120 and 150 give a delta of 50, so the far edge just fits.
        // Edges 10 and 150 do not fit whole; there the near edge wins and delta becomes 10.
        float delta = high > extent ? high - extent : 0.0f;
        if (low - delta < 0) {
            delta = low;
        }
        m.SetOffset(m.Offset() + delta);
    };
    if (Vertical(m_Direction)) {
        fit(m_Y, topLeft.y, bottomRight.y, view.y);
    }
    if (Horizontal(m_Direction)) {
        fit(m_X, topLeft.x, bottomRight.x, view.x);
    }
}

bool ScrollView::IsDragging() const
{
    return m_Held;
}

bool ScrollView::IsMoving() const
{
    return m_X.IsMoving() || m_Y.IsMoving();
}

bool ScrollView::TakesDrag(Vec2 delta) const
{
    switch (m_Direction) {
    case Direction::Vertical:
        // An exactly diagonal movement goes to the vertical view; the horizontal one needs
        // strictly more.
        return std::fabs(delta.y) >= std::fabs(delta.x);
    case Direction::Horizontal:
        return std::fabs(delta.x) > std::fabs(delta.y);
    case Direction::Both:
        return true;
    }
    return false;
}

void ScrollView::UpdateRanges()
{
    const Vec2 view = ActualSize();
    const Vec2 content = m_Content->ActualSize();
    m_X.SetRange(Horizontal(m_Direction) ? content.x - view.x : 0);
    m_Y.SetRange(Vertical(m_Direction) ? content.y - view.y : 0);
}

void ScrollView::Update(float dt)
{
    UpdateRanges();
    m_X.Step(dt);
    m_Y.Step(dt);
}

void ScrollView::LayoutChildren()
{
    m_Content->SetPosition({-m_X.Offset(), -m_Y.Offset()});
    Widget::LayoutChildren();
    UpdateRanges();
}

void ScrollView::OnPointerDown(const PointerEvent& e)
{
    m_Held = true;
    m_LastPointer = e.position;
    m_X.BeginDrag();
    m_Y.BeginDrag();
}

void ScrollView::OnPointerMove(const PointerEvent& e)
{
    if (!m_Held) {
        return;
    }
    // Finger movement in the view's own space (it may be scaled).
    const Vec2 now = WorldTransform().ApplyInverse(e.position);
    // Both points pass through the same transform; in a view shown at twice its size, 20 units of
    // pointer travel scroll 10.
    const Vec2 before = WorldTransform().ApplyInverse(m_LastPointer);
    m_LastPointer = e.position;
    if (Horizontal(m_Direction)) {
        m_X.Drag(now.x - before.x);
    }
    if (Vertical(m_Direction)) {
        m_Y.Drag(now.y - before.y);
    }
}

void ScrollView::OnPointerUp(const PointerEvent& e, bool inside)
{
    (void)inside;
    // Must come before m_Held is cleared, or the last stretch of the movement would be ignored.
    OnPointerMove(e);
    m_Held = false;
    m_X.EndDrag();
    m_Y.EndDrag();
}

void ScrollView::OnPointerCancel(const PointerEvent& e)
{
    (void)e;
    // No last movement is added here, but within the bounds the speed measured so far still
    // carries on as a glide.
    m_Held = false;
    m_X.EndDrag();
    m_Y.EndDrag();
}

void ScrollView::OnWheel(const PointerEvent& e)
{
    UpdateRanges();
    // With both directions the wheel's y moves the view and its x is ignored. SetOffset clamps, so
    // the wheel cannot pull past an end.
    if (Vertical(m_Direction)) {
        m_Y.SetOffset(m_Y.Offset() - e.wheel.y);
    } else {
        m_X.SetOffset(m_X.Offset() - (e.wheel.x != 0 ? e.wheel.x : e.wheel.y));
    }
}

} // namespace ui
