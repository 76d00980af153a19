/*
 * Blends between two stored endpoints and writes the result through a widget setter. PropertyTween
 * keeps the target and endpoints and passes duration and ease to Tween; each concrete class
 * overrides Apply to hand At(f) to one setter.
 */
#pragma once
// Tweens of a widget's alpha, position offset, scale, rotation and colour. Created through
// Widget::AddTween<AlphaTween>(from, to, seconds, ease); the widget owns and runs them.
#include "ui/toolkit/Widget.h"

namespace ui {

template <class V> class PropertyTween : public Tween {
public:
    PropertyTween(Widget& target, V from, V to, float duration, Ease ease)
        : Tween(duration, ease), m_Target(target), m_From(from), m_To(to)
    {
    }
    void SetFrom(V from) { m_From = from; }
    void SetTo(V to) { m_To = to; }
    V From() const { return m_From; }
    V To() const { return m_To; }
    Widget& Target() const { return m_Target; }

protected:
    // Reads the endpoints on every call, so SetFrom or SetTo during a run changes the next applied
    // value.
    V At(float f) const { return Lerp(m_From, m_To, f); }
    // A plain reference: the target must outlive the tween, which holds when the target is also
    // the owner.
    Widget& m_Target;
    V m_From;
    V m_To;
};

class AlphaTween : public PropertyTween<float> {
public:
    AlphaTween(Widget& w, float from, float to, float duration, Ease ease = Ease::Linear)
        : PropertyTween(w, from, to, duration, ease)
    {
    }

protected:
    // SetAlpha clamps, so a blended 1.1 is stored as 1.
    void Apply(float f) override { m_Target.SetAlpha(At(f)); }
};

// Moves the widget's anchored offset.
class PositionTween : public PropertyTween<Vec2> {
public:
    PositionTween(Widget& w, Vec2 from, Vec2 to, float duration, Ease ease = Ease::Linear)
        : PropertyTween(w, from, to, duration, ease)
    {
    }

protected:
    void Apply(float f) override { m_Target.SetPosition(At(f)); }
};

class ScaleTween : public PropertyTween<Vec2> {
public:
    ScaleTween(Widget& w, Vec2 from, Vec2 to, float duration, Ease ease = Ease::Linear)
        : PropertyTween(w, from, to, duration, ease)
    {
    }
    ScaleTween(Widget& w, float from, float to, float duration, Ease ease = Ease::Linear)
        : PropertyTween(w, {from, from}, {to, to}, duration, ease)
    {
    }

protected:
    // Writes m_Scale only; Layout multiplies in the feedback scale, so 1.2 with feedback 0.5 shows
    // as 0.6.
    void Apply(float f) override { m_Target.SetScale(At(f)); }
};

// Degrees, clockwise; 0 -> 360 spins once.
class RotationTween : public PropertyTween<float> {
public:
    RotationTween(Widget& w, float from, float to, float duration, Ease ease = Ease::Linear)
        : PropertyTween(w, from, to, duration, ease)
    {
    }

protected:
    // Angles are not wrapped: 350 to 10 turns back through 180, while 350 to 370 crosses the top.
    void Apply(float f) override { m_Target.SetRotation(At(f)); }
};

class ColorTween : public PropertyTween<Color> {
public:
    ColorTween(Widget& w, Color from, Color to, float duration, Ease ease = Ease::Linear)
        : PropertyTween(w, from, to, duration, ease)
    {
    }

protected:
    // Leaves m_Alpha alone, so it can run beside an AlphaTween on the same widget.
    void Apply(float f) override { m_Target.SetColor(At(f)); }
};

} // namespace ui
