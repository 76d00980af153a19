/*
 * Asks the player to rate the app and passes the answer on to RateAppPrompt. Each of the three
 * buttons reports its own answer, removes the blur and calls CloseWindow, which plays the closing
 * tween. When the tween ends, CloseTweenDone has the screen system hide the window. The tween's
 * enabled state serves as the closing flag for all of these steps.
 */
#include "ui/windows/RateAppWindow.h"

#include "core/Localization.h"
#include "ui/menus/MenuStyle.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/WindowStyle.h"

namespace {

constexpr float kFrameWidth = 470.0f;

} // namespace

void RateAppWindow::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<RateAppWindow>(); });
}

void RateAppScreens::ShowRateWindow()
{
    ScreenSystem::ShowRateWindow(true);
}

RateAppWindow::RateAppWindow() : GameWindow("RateAppWindow")
{
    using window_style::ButtonKind;
    m_MainContainer =
        &window_style::Frame(*this, {kFrameWidth, window_style::ScreenHeightShare(1.8f)});
    window_style::Heading(*m_MainContainer, Localization::Get("RateApp"));
    for (int i = 0; i < 5; ++i) {
        auto& star = m_MainContainer->Add<ui::Sprite>("icon_star", "Star");
        // Centres the row on the middle star: offsets run from -124 to 124 in steps of 62, leaving
        // gaps of 8 between stars 54 wide.
        star.Place(ui::Anchor::Top(), {static_cast<float>(i - 2) * 62.0f, 84}, {54, 54});
        star.SetPreserveAspect(true);
        auto& twinkle = star.AddTween<ui::ScaleTween>(0.9f, 1.1f, 0.5f, ui::Ease::InOutQuad);
        twinkle.SetStyle(ui::TweenStyle::PingPong);
        // Each star starts 0.1 s after the one before, the last at 0.4 s, so the twinkle runs
        // along the row.
        twinkle.SetDelay(0.1f * static_cast<float>(i));
        twinkle.PlayForward();
    }
    auto& text =
        m_MainContainer->Add<ui::Label>(Localization::Get("RateApp_Text"), 24.0f, "TextLabel");
    text.Place(ui::Anchor::TopStretch(), {0, 150}, {0, 110});
    text.SetMargins({30, 0, 30, 0});
    text.SetColor(window_style::kDarkText);
    text.SetFocusable(true);

    // Three answers stacked, the rating first.
    auto addButton = [&](const char* name, const char* key, ButtonKind kind, float fromBottom) {
        ui::Button& button = window_style::StyledButton(
            *m_MainContainer, name, Localization::Get(key), kind, {300, 62}, 26.0f);
        // Positions count from the frame's bottom edge, so negative values go up. The buttons are
        // 62 high and set 70 apart, which leaves 8 between them.
        button.SetAnchor(ui::Anchor::At(0.5f, 1.0f));
        button.SetPosition({0, fromBottom});
        button.SetFocusable(true);
        return &button;
    };
    m_RateButton = addButton("RateButton", "RateApp_Rate", ButtonKind::Primary, -178);
    m_LaterButton = addButton("LaterButton", "RateApp_Later", ButtonKind::Secondary, -108);
    m_NeverButton = addButton("NeverButton", "RateApp_Never", ButtonKind::Danger, -38);
    Keep(m_RateButton->OnClick().Subscribe([this](ui::Widget&) { OnRate(); }));
    Keep(m_LaterButton->OnClick().Subscribe([this](ui::Widget&) { OnRateLater(); }));
    Keep(m_NeverButton->OnClick().Subscribe([this](ui::Widget&) { OnDontRate(); }));

    m_ClosingTween =
        &window_style::AddCloseTween(*m_MainContainer, ui::Vec2{}, [this] { CloseTweenDone(); });
    window_style::PlayOpenAnimation(*m_MainContainer);
}

ui::Widget* RateAppWindow::FirstFocus()
{
    // Starts at the heading, so the question comes before the answers. The lookup depends on the
    // name that window_style::Heading gives its label.
    return m_MainContainer->Find("HeadingLabel");
}

void RateAppWindow::Init()
{
    const float height = window_style::ScreenHeightShare(1.8f);
    m_MainContainer->SetSize({kFrameWidth, height});
    // The offset grows with the frame: a height of 500 moves it by 50.
    m_MainContainer->SetPosition({0, 0.1f * height});
}

void RateAppWindow::OnRate()
{
    // Checked before the answer is reported, so a second click during the slide, on this button or
    // another, can't report another answer.
    if (m_ClosingTween->IsEnabled()) {
        return;
    }
    RateAppPrompt::OnRate();
    ScreenSystem::BlurScreen(false);
    CloseWindow();
}

void RateAppWindow::OnRateLater()
{
    if (m_ClosingTween->IsEnabled()) {
        return;
    }
    RateAppPrompt::OnRateLater();
    ScreenSystem::BlurScreen(false);
    CloseWindow();
}

void RateAppWindow::OnDontRate()
{
    if (m_ClosingTween->IsEnabled()) {
        return;
    }
    RateAppPrompt::OnDontRate();
    ScreenSystem::BlurScreen(false);
    CloseWindow();
}

void RateAppWindow::CloseWindow()
{
    // The answer handlers have already checked this, but CloseWindow can also be called directly.
    // Such a call reports no answer to RateAppPrompt.
    if (m_ClosingTween->IsEnabled()) {
        return;
    }
    menu_style::PlaySound("tap");
    window_style::PlayCloseTween(*m_ClosingTween, *m_MainContainer);
}

void RateAppWindow::CloseTweenDone()
{
    // Runs as the closing tween's callback, so the window stays in place until the slide is over.
    ScreenSystem::ShowRateWindow(false);
}
