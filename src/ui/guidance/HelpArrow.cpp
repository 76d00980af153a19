#include "ui/guidance/HelpArrow.h"

#include "ui/GameWindow.h"
#include "ui/ScreenSystem.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/WindowStyle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The tutorial's offsets are given for a screen twice as tall as our virtual one.
constexpr float kLayoutScale = 0.5f;
constexpr float kBubbleWidth = 260.0f;
constexpr float kBubbleHeight = 92.0f;
constexpr float kProgressBubbleHeight = 118.0f;
constexpr float kBubbleAbove = 240.0f;
constexpr float kBubbleBelow = 280.0f;
constexpr float kViewMargin = 8.0f;
constexpr float kSwipeDistance = 110.0f;

// A point child: its centre sits at its position in the parent's top-left space.
constexpr ui::Anchor kPoint{{0, 0}, {0, 0}, {0.5f, 0.5f}};

float Radians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// How far from the centre of a w x h box a ray in direction `u` leaves it.
float EdgeDistance(ui::Vec2 half, ui::Vec2 u)
{
    const float tx = std::fabs(u.x) > 1e-4f ? half.x / std::fabs(u.x) : 1e9f;
    const float ty = std::fabs(u.y) > 1e-4f ? half.y / std::fabs(u.y) : 1e9f;
    return std::min(tx, ty);
}

ui::Sprite& Bubble(ui::Widget& parent, const char* name, float height)
{
    auto& bubble = parent.Add<ui::Sprite>("ui_tip_bubble", name);
    bubble.Place(ui::Anchor::Center(), {0, 0}, {kBubbleWidth, height});
    bubble.SetSlices({30, 30, 30, 30}, 0.5f);
    return bubble;
}

ui::Label& BubbleText(ui::Widget& bubble, const char* name, float fontSize)
{
    auto& label = bubble.Add<ui::Label>("", fontSize, name);
    label.SetAnchor(ui::Anchor::Fill());
    label.SetMargins({16, 10, 16, 10});
    label.SetColor(window_style::kDarkText);
    label.SetFontStyle(ui::FontStyle::Bold);
    label.SetAlignment(ui::HAlign::Center, ui::VAlign::Middle);
    return label;
}

} // namespace

void HelpArrow::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<HelpArrow>(); });
}

HelpArrow::HelpArrow() : ui::Widget("HelpArrow")
{
    SetAnchor(ui::Anchor::Fill());

    m_Container = &Add<ui::Widget>("Container");
    m_Container->Place(kPoint, {0, 0}, {0, 0});
    m_RotationWidget = &m_Container->Add<ui::Widget>("RotationWidget");
    m_RotationWidget->Place(ui::Anchor::Center(), {0, 0}, {0, 0});
    m_Arrow = &m_RotationWidget->Add<ui::Sprite>("ui_help_arrow", "Arrow");
    // The art points down; its tip is the bottom edge.
    m_Arrow->Place(ui::Anchor::Center(), {0, 0}, {kArrowLength * 0.8f, kArrowLength});
    m_Arrow->SetPreserveAspect(true);

    m_ScaleTween = &m_Arrow->AddTween<ui::ScaleTween>(0.88f, 1.08f, 0.45f, ui::Ease::InOutQuad);
    m_ScaleTween->SetStyle(ui::TweenStyle::PingPong);
    m_PositionTween = &m_RotationWidget->AddTween<ui::PositionTween>(
        ui::Vec2{0, 0}, ui::Vec2{kSwipeDistance, 0}, 1.2f, ui::Ease::InOutQuad);
    m_PositionTween->SetStyle(ui::TweenStyle::Loop);
    m_PositionTween->Stop();
    m_PositionTween->SetEnabled(false);

    m_TutorialText_Container = &Add<ui::Widget>("TutorialText_Container");
    m_TutorialText_Container->Place(kPoint, {0, 0}, {kBubbleWidth, kProgressBubbleHeight});
    m_TutorialTextBackground = &Bubble(*m_TutorialText_Container, "Bubble", kBubbleHeight);
    m_TutorialText = &BubbleText(*m_TutorialTextBackground, "TutorialText", 22.0f);
    m_TutorialTextBackground_TapLogs =
        &Bubble(*m_TutorialText_Container, "Bubble_TapLogs", kProgressBubbleHeight);
    m_TutorialText_TapLogs =
        &BubbleText(*m_TutorialTextBackground_TapLogs, "TutorialText_TapLogs", 21.0f);
    m_TutorialText_TapLogs->SetMargins({16, 8, 16, 40});
    m_TutorialText_TapLogsProgress =
        &m_TutorialTextBackground_TapLogs->Add<ui::Label>("", 26.0f, "TapLogsProgress");
    m_TutorialText_TapLogsProgress->Place(ui::Anchor::BottomStretch(), {0, -10}, {0, 34});
    m_TutorialText_TapLogsProgress->SetColor(window_style::kHeadingText);
    m_TutorialText_TapLogsProgress->SetFontStyle(ui::FontStyle::Bold);
    m_TutorialText_TapLogsProgress->SetAlignment(ui::HAlign::Center, ui::VAlign::Middle);
    m_TutorialTextBackground->SetVisible(false);
    m_TutorialTextBackground_TapLogs->SetVisible(false);
    // Until a target is seen, nothing of the arrow shows.
    m_Container->SetVisible(false);
    m_TutorialText_Container->SetVisible(false);
}

void HelpArrow::Init(ui::Vec2 pos, float angle, const std::string& text, bool top,
                     std::function<void(ui::Widget*)> progressCallback, bool swipe)
{
    m_Swipe = swipe;
    if (swipe) {
        m_ScaleTween->Stop();
        m_ScaleTween->SetEnabled(false);
        m_Arrow->SetScale(1.0f);
        m_PositionTween->SetEnabled(true);
        m_PositionTween->ResetToBeginning();
        m_PositionTween->PlayForward();
    } else {
        m_PositionTween->Stop();
        m_PositionTween->SetEnabled(false);
        m_RotationWidget->SetPosition({0, 0});
        m_ScaleTween->SetEnabled(true);
        m_ScaleTween->ResetToBeginning();
        m_ScaleTween->PlayForward();
    }

    m_PointAtAngle = angle;
    // Anticlockwise with y up is clockwise on a screen whose y grows downwards.
    const float r = Radians(angle);
    const ui::Vec2 turned{pos.x * std::cos(r) - pos.y * std::sin(r),
                          pos.x * std::sin(r) + pos.y * std::cos(r)};
    const ui::Vec2 screen{turned.x, -turned.y};
    const float length = std::hypot(screen.x, screen.y);
    // An arrow set right on its target comes in from the lower right.
    m_Direction =
        length > 1.0f ? ui::Vec2{screen.x / length, screen.y / length} : ui::Vec2{0.7071f, 0.7071f};
    // A swipe is shown from below, so the arrow does not hide the track it runs along.
    if (swipe) {
        m_Direction = {0.3162f, 0.9487f};
    }
    // The art points down; turn it to point back along the direction at the target.
    m_Arrow->SetRotation(std::atan2(m_Direction.x, -m_Direction.y) * 180.0f /
                         std::numbers::pi_v<float>);

    m_Top = top;
    m_TutorialText->SetText("");
    m_TutorialText_TapLogs->SetText("");
    if (text.empty()) {
        m_TutorialTextBackground->SetVisible(false);
        m_TutorialTextBackground_TapLogs->SetVisible(false);
        return;
    }
    if (progressCallback) {
        m_TutorialText_TapLogsProgress->SetText("");
        progressCallback(m_TutorialText_TapLogsProgress);
        m_TutorialText_TapLogs->SetText(text);
        m_TutorialTextBackground_TapLogs->SetVisible(true);
        m_TutorialTextBackground->SetVisible(false);
    } else {
        m_TutorialTextBackground_TapLogs->SetVisible(false);
        m_TutorialText->SetText(text);
        m_TutorialTextBackground->SetVisible(true);
    }
}

void HelpArrow::SetTarget(std::function<ui::Widget*()> target, float textShift)
{
    m_Target = std::move(target);
    m_TextShift = textShift * kLayoutScale;
    Follow();
}

void HelpArrow::RemoveArrow()
{
    Destroy();
}

void HelpArrow::Hide()
{
    if (m_Fading) {
        return;
    }
    m_Fading = true;
    auto& fade = AddTween<ui::AlphaTween>(Alpha(), 0.0f, 0.25f);
    fade.PlayForward();
}

bool HelpArrow::ShowsBubble() const
{
    return m_TutorialText_Container->IsVisible() &&
           (m_TutorialTextBackground->IsVisible() || m_TutorialTextBackground_TapLogs->IsVisible());
}

ui::Widget* HelpArrow::CurrentTarget() const
{
    return m_Seen.Get();
}

void HelpArrow::Update(float dt)
{
    ui::Widget::Update(dt);
    Follow();
}

namespace {

// The target is in sight: shown, laid out, and its centre inside every clipping ancestor.
bool InSight(const ui::Widget& target, ui::Vec2 centre)
{
    if (!target.IsVisibleInTree() || target.IsDestroying() || target.ActualSize().x <= 0.0f) {
        return false;
    }
    for (const ui::Widget* w = target.Parent(); w != nullptr; w = w->Parent()) {
        if (w->ClipsChildren() && !w->WorldBounds().Contains(centre)) {
            return false;
        }
    }
    return true;
}

// A window over the target's screen hides the arrow unless the arrow points into that window: a
// hint's message, the options, the statistics.
bool CoveredByWindow(const ui::Widget& target)
{
    ui::Widget* overlay = ScreenSystem::GetOverlayLayer();
    const GameWindow* top = overlay != nullptr ? GameWindow::Topmost(*overlay) : nullptr;
    if (top == nullptr || !top->TakesInput()) {
        return false;
    }
    for (const ui::Widget* w = &target; w != nullptr; w = w->Parent()) {
        if (w == top) {
            return false;
        }
    }
    return true;
}

} // namespace

void HelpArrow::Follow()
{
    ui::Widget* target = m_Target ? m_Target() : nullptr;
    const ui::Rect bounds = target != nullptr ? target->WorldBounds() : ui::Rect{};
    const bool seen = target != nullptr && InSight(*target, bounds.Center());
    const bool covered = target != nullptr && CoveredByWindow(*target);
    m_Seen = seen ? target->Handle() : ui::WidgetHandle<>();
    const bool show = target != nullptr && !covered && target->IsVisibleInTree();
    m_Container->SetVisible(seen && !covered);
    m_TutorialText_Container->SetVisible(show);
    if (!show) {
        return;
    }
    const ui::Transform& world = WorldTransform();
    const ui::Vec2 centre = world.ApplyInverse(bounds.Center());
    const ui::Vec2 half{bounds.w / 2.0f, bounds.h / 2.0f};
    if (m_Swipe) {
        // A swipe starts where the slider's thumb rests and runs along most of its track.
        m_Tip = {centre.x - half.x + std::min(28.0f, half.x), centre.y};
        m_PositionTween->SetTo({std::max(0.0f, bounds.w * 0.6f), 0.0f});
    } else {
        // The tip rests just inside the target's edge on the side the arrow comes from.
        const float edge = std::max(0.0f, EdgeDistance(half, m_Direction) - 6.0f);
        m_Tip = {centre.x + m_Direction.x * edge, centre.y + m_Direction.y * edge};
    }
    const float back = kArrowLength / 2.0f + 2.0f;
    m_Container->SetPosition({m_Tip.x + m_Direction.x * back, m_Tip.y + m_Direction.y * back});
    m_Tip = world.Apply(m_Tip);
    PlaceBubble(centre, ActualSize());
}

void HelpArrow::PlaceBubble(ui::Vec2 target, ui::Vec2 view)
{
    const float height =
        m_TutorialTextBackground_TapLogs->IsVisible() ? kProgressBubbleHeight : kBubbleHeight;
    ui::Vec2 at{target.x + m_TextShift,
                target.y + (m_Top ? -kBubbleAbove : kBubbleBelow) * kLayoutScale};
    // Whole on screen, whatever its shape.
    const float halfW = kBubbleWidth / 2.0f + kViewMargin;
    const float halfH = height / 2.0f + kViewMargin;
    if (view.x > 2.0f * halfW) {
        at.x = std::clamp(at.x, halfW, view.x - halfW);
    }
    if (view.y > 2.0f * halfH) {
        at.y = std::clamp(at.y, halfH, view.y - halfH);
    }
    m_TutorialText_Container->SetPosition(at);
}
