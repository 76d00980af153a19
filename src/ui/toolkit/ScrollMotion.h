#pragma once
// The motion of one scroll axis: follows the finger (with resistance beyond the ends), glides
// on after a fling and slows down, and springs back inside its bounds.
namespace ui {

class ScrollMotion {
public:
    // The content may move between 0 and `max` (0 when it fits).
    void SetRange(float max);
    float Max() const { return m_Max; }
    float Offset() const { return m_Offset; }
    float Velocity() const { return m_Velocity; }
    // Jumps there and stops; clamped unless `allowOutside`.
    void SetOffset(float offset, bool allowOutside = false);

    void BeginDrag();
    // The finger moved by `delta` (content moves with it: a positive delta lowers the offset).
    void Drag(float delta);
    void EndDrag();
    bool IsDragging() const { return m_Dragging; }

    // One frame: while dragging, measures the finger's speed for the fling; else inertia and
    // the spring back.
    void Step(float dt);
    // Still gliding or springing.
    bool IsMoving() const;
    // Clamps into the range; `instant` jumps, else the spring brings it back.
    void Restrict(bool instant);

    // Tuning: how fast a glide slows (per second), how stiff the spring is and how much a drag
    // beyond an end is damped.
    float deceleration = 3.5f;
    float springRate = 12.0f;
    float overDragResistance = 0.5f;

private:
    float m_Offset = 0.0f;
    float m_Max = 0.0f;
    float m_Velocity = 0.0f;
    float m_DragThisFrame = 0.0f;
    bool m_Dragging = false;
};

} // namespace ui
