#pragma once
// Time-based animation of one value with easing, a delay, play styles and a finish callback.
// The core is independent of widgets; the widget tweens (WidgetTweens.h) apply it to alpha,
// position, scale, rotation and colour.
#include <functional>

namespace ui {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    OutBounce,
    OutElastic,
};

// Maps linear progress 0..1 to eased progress (0 -> 0, 1 -> 1; Back and Elastic overshoot).
float ApplyEase(Ease ease, float t);

enum class TweenStyle {
    Once,     // runs to its end, stops and calls the finish callback
    Loop,     // restarts at its end; never finishes
    PingPong, // runs back and forth; never finishes
};

// A tween is created playing forward. The finish callback runs exactly once per play that
// reaches its end: ResetToBeginning + PlayForward arms it again. A tween whose widget is
// destroyed before the end never calls it.
class Tween {
public:
    explicit Tween(float duration = 0.3f, Ease ease = Ease::Linear);
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetDuration(float seconds);
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    Tween& SetCurve(std::function<float(float)> curve); // replaces the ease when set
    Tween& SetStyle(TweenStyle style);
    Tween& SetOnFinished(std::function<void()> callback);
    bool HasOnFinished() const { return static_cast<bool>(m_OnFinished); }

    float Duration() const { return m_Duration; }
    float Delay() const { return m_Delay; }

    // Plays towards the end (forward) or the start (reverse) from where it stands.
    void PlayForward();
    void PlayReverse();
    // Back to the start of the direction it plays in (factor 0 forward, 1 reverse), with the
    // delay to wait again; applies that value at once. Does not start playing.
    void ResetToBeginning();
    // Stops where it stands; no callback.
    void Stop();
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_Enabled; }
    bool IsPlaying() const { return m_Enabled; }
    bool IsForward() const { return m_Forward; }

    // Linear progress 0..1 and the eased value applied for it.
    float Progress() const { return m_Progress; }
    float Value() const;
    // Jumps to a progress without a callback, and applies it.
    void Sample(float progress);

    // Advances by `dt` seconds; applies the value; at the end of a Once play, stops and calls
    // the finish callback.
    void Step(float dt);
    // For a player who asked for still pictures: the delay still waits (it is timing, not
    // motion), then a Once play ends at once, callback and all, and a looping one rests at its
    // start.
    void StepWithoutMotion(float dt);

protected:
    virtual void Apply(float easedFactor) = 0;

private:
    // Counts the delay down by `dt`; true while it still waits, else `dt` is what is left.
    bool Waits(float& dt);

    float m_Duration;
    float m_Delay = 0.0f;
    float m_DelayLeft = 0.0f;
    Ease m_Ease;
    std::function<float(float)> m_Curve;
    TweenStyle m_Style = TweenStyle::Once;
    std::function<void()> m_OnFinished;
    float m_Progress = 0.0f;
    bool m_Forward = true;
    bool m_Enabled = true;
};

// A tween that hands its value to a function; for values that are no widget property.
class FunctionTween : public Tween {
public:
    FunctionTween(std::function<void(float)> apply, float duration, Ease ease = Ease::Linear)
        : Tween(duration, ease), m_ApplyFn(std::move(apply))
    {
    }

protected:
    void Apply(float f) override
    {
        if (m_ApplyFn) {
            m_ApplyFn(f);
        }
    }

private:
    std::function<void(float)> m_ApplyFn;
};

} // namespace ui
