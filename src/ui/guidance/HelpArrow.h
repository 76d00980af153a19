#pragma once
// The tutorial's help arrow: a pulsing (or swiping) arrow that points at the next thing to tap,
// with an optional speech bubble, plain or with a progress line. It lives on the screen system's
// help-arrow layer and follows its target every frame, so it stays on the widget while a map or
// list scrolls and on any window size; it hides while its target is out of sight or a message
// window covers it.
#include "ui/ScreenSystem.h"
#include "ui/toolkit/Handle.h"
#include "ui/toolkit/Widget.h"
#include "ui/windows/WindowInit.h"

#include <functional>
#include <string>

namespace ui {
class Label;
class PositionTween;
class ScaleTween;
class Sprite;
} // namespace ui

class HelpArrow final : public ui::Widget, public HelpArrowPart {
public:
    static constexpr const char* kResourcePath = "UIElements/HelpArrow";
    static void Register(ScreenSystem::Registry& registry);

    // The arrow's length along its shaft, in virtual units.
    static constexpr float kArrowLength = 84.0f;

    HelpArrow();

    // `pos` and `angle` as the tutorial gives them: an offset in a frame whose y grows upwards,
    // turned by `angle` degrees anticlockwise; the arrow comes in from that side.
    void Init(ui::Vec2 pos, float angle, const std::string& text, bool top,
              std::function<void(ui::Widget*)> progressCallback, bool swipe) override;
    void RemoveArrow() override;
    // What the arrow points at, looked up again every frame (a screen may rebuild it), and the
    // bubble's sideways shift from the target.
    void SetTarget(std::function<ui::Widget*()> target, float textShift = 0.0f);
    // Fades the arrow out; it stays until removed.
    void Hide();

    // The target as last seen, null when it is missing or out of sight.
    ui::Widget* CurrentTarget() const;
    // Where the tip points, in the root's virtual space (valid while a target is seen).
    ui::Vec2 TipPoint() const { return m_Tip; }
    bool ShowsBubble() const;
    bool IsSwiping() const { return m_Swipe; }

    void Update(float dt) override;

    ui::Widget* m_Container = nullptr;
    ui::Widget* m_RotationWidget = nullptr;
    ui::Sprite* m_Arrow = nullptr;
    ui::ScaleTween* m_ScaleTween = nullptr;
    ui::PositionTween* m_PositionTween = nullptr;
    ui::Widget* m_TutorialText_Container = nullptr;
    ui::Label* m_TutorialText = nullptr;
    ui::Sprite* m_TutorialTextBackground = nullptr;
    ui::Label* m_TutorialText_TapLogs = nullptr;
    ui::Sprite* m_TutorialTextBackground_TapLogs = nullptr;
    ui::Label* m_TutorialText_TapLogsProgress = nullptr;
    float m_PointAtAngle = 0.0f;

private:
    void Follow();
    void PlaceBubble(ui::Vec2 target, ui::Vec2 view);

    std::function<ui::Widget*()> m_Target;
    ui::WidgetHandle<> m_Seen;
    // The offset as the tutorial gives it, turned into screen space (y down).
    ui::Vec2 m_Direction{1.0f, 0.0f};
    ui::Vec2 m_Tip;
    float m_TextShift = 0.0f;
    bool m_Top = false;
    bool m_Swipe = false;
    bool m_Fading = false;
};
