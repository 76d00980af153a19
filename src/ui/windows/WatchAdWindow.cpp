/*
 * Builds a popup that offers a reward for a video and reports the answer as a game action. The
 * constructor lays out the widgets with the offer's texts still empty, and Init must follow to
 * fill them for the plain or the doubled offer. OK and cancel perform their action and then start
 * the closing slide; when that ends, CloseTweenDone tells the screen system. The enabled state of
 * the closing tween doubles as the flag that the window is on its way out.
 */
#include "ui/windows/WatchAdWindow.h"

#include "core/Localization.h"
#include "ui/GameActions.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/BuyLocationWindow.h"
#include "ui/windows/WindowStyle.h"

#include <cmath>

namespace {

constexpr float kWatchAdFrameWidth = 480.0f;
constexpr ui::Color kGemBlue{0.11f, 0.36f, 0.62f, 1.0f};

// On a screen 960 units high this is 960 / 2.1 = 457.14, cut to 457.
float WatchAdFrameHeight()
{
    return window_style::ScreenHeightShare(2.1f);
}

} // namespace

void WatchAdWindow::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<WatchAdWindow>(); });
}

WatchAdWindow::WatchAdWindow() : GameWindow("WatchAdWindow")
{
    m_MainContainer = &window_style::Frame(*this, {kWatchAdFrameWidth, WatchAdFrameHeight()});
    m_MainContainer->SetPosition({0, 10});
    m_HeaderLabel = &window_style::Heading(*m_MainContainer, "");
    m_HeaderLabel->SetMargins({70, 0, 70, 0});
    m_CancelButton = &purchase_window::CloseButton(*m_MainContainer);
    Keep(m_CancelButton->OnClick().Subscribe([this](ui::Widget&) { OnCancelButton(); }));

    auto& ribbon = m_MainContainer->Add<ui::Sprite>("ui_ribbon", "DoubleRibbon");
    ribbon.Place(ui::Anchor::Top(), {0, 74}, {260, 46});
    ribbon.SetSlices({100, 0, 100, 0}, 0.4f);
    auto& ribbonText = ribbon.Add<ui::Label>("x 2", 24.0f, "DoubleText");
    ribbonText.SetAnchor(ui::Anchor::Fill());
    ribbonText.SetMargins({30, 0, 30, 6});
    ribbonText.SetFontStyle(ui::FontStyle::Bold);
    ribbonText.SetColor({1.0f, 0.95f, 0.8f, 1.0f});
    ribbonText.SetEffect(ui::TextEffect::Outline, {0.35f, 0.05f, 0.05f, 1.0f});
    m_DoubleRibbon = &ribbon;

    auto& glow = m_MainContainer->Add<ui::Sprite>("ui_glow", "RewardGlow");
    glow.Place(ui::Anchor::Top(), {-70, 118}, {190, 170});
    glow.SetColor({0.75f, 0.9f, 1.0f, 0.85f});
    m_RewardSprite = &m_MainContainer->Add<ui::Sprite>("rewards", "RewardSprite");
    m_RewardSprite->Place(ui::Anchor::Top(), {-70, 130}, {140, 140});
    m_RewardSprite->SetPreserveAspect(true);

    m_GemCountLabel = &m_MainContainer->Add<ui::Label>("", 48.0f, "GemCount");
    m_GemCountLabel->Place(ui::Anchor::Top(), {86, 168}, {160, 64});
    m_GemCountLabel->SetFontStyle(ui::FontStyle::Bold);
    m_GemCountLabel->SetColor(kGemBlue);
    m_GemCountLabel->SetWrap(false);
    m_GemCountLabel->SetFocusable(true);
    // The same widget under a second name: Init gives it the count to show and a separate text to
    // speak.
    m_RewardLabel_Accessible = m_GemCountLabel;

    m_WatchPropmtLabel = &m_MainContainer->Add<ui::Label>("", 24.0f, "WatchPrompt");
    m_WatchPropmtLabel->Place(ui::Anchor::TopStretch(), {0, 286}, {0, 70});
    m_WatchPropmtLabel->SetMargins({36, 0, 36, 0});
    m_WatchPropmtLabel->SetColor(window_style::kDarkText);
    m_WatchPropmtLabel->SetFocusable(true);

    m_OkButton =
        &window_style::FrameButton(*m_MainContainer, "OkButton", Localization::Get("WatchVideo"),
                                   window_style::ButtonKind::Primary, 0, 280);
    m_OkButton->SetFocusable(true);
    Keep(m_OkButton->OnClick().Subscribe([this](ui::Widget&) { OnOkButton(); }));

    m_ClosingTween = &window_style::AddCloseTween(*m_MainContainer, m_MainContainer->Position(),
                                                  [this] { CloseTweenDone(); });
    window_style::PlayOpenAnimation(*m_MainContainer);
}

ui::Widget* WatchAdWindow::Heading()
{
    return m_HeaderLabel;
}

ui::Widget* WatchAdWindow::FirstFocus()
{
    return m_OkButton;
}

void WatchAdWindow::Init(bool bDoubleReward)
{
    // Worked out again, since the screen height may differ from when the constructor ran.
    m_MainContainer->SetSize({kWatchAdFrameWidth, WatchAdFrameHeight()});
    m_MainContainer->SetPosition({0, 10});
    m_IsDoubleUp = bDoubleReward;
    m_IsGemReward = true;
    const WatchAdWindowContent content = WatchAdWindowContent::For(bDoubleReward);
    m_RewardSprite->SetSprite(content.m_RewardSpriteName);
    m_DoubleRibbon->SetVisible(content.m_ShowDoubleRibbon);
    m_HeaderLabel->SetText(Localization::Get(content.m_HeaderKey));
    m_WatchPropmtLabel->SetText(Localization::Get(content.m_PromptKey));
    m_GemCountLabel->SetText(content.m_GemCountText);
    std::string spoken = content.m_AccessiblePrefix;
    // Swaps the three characters {0} for the localized reward word; a prefix without them is used
    // as it stands.
    if (const auto at = spoken.find("{0}"); at != std::string::npos) {
        spoken.replace(at, 3, Localization::Get("Reward"));
    }
    m_RewardLabel_Accessible->SetAccessibleText(spoken);
}

// AddCloseTween leaves the tween disabled and PlayCloseTween enables it, so this turns true as
// soon as the slide starts.
bool WatchAdWindow::IsClosing() const
{
    return m_ClosingTween->IsEnabled();
}

void WatchAdWindow::OnOkButton()
{
    // Stops a second press during the slide. Close has its own check, but that comes after Perform
    // and couldn't hold back a second answer.
    if (IsClosing()) {
        return;
    }
    game_actions::Perform(actions::WatchAd{m_IsDoubleUp});
    Close();
}

// The back key comes here too, so it declines the offer just as the close button does.
void WatchAdWindow::OnCancelButton()
{
    if (IsClosing()) {
        return;
    }
    game_actions::Perform(actions::DeclineAd{m_IsDoubleUp});
    Close();
}

// CloseWindow comes straight here, so closing that way performs neither the watch nor the decline
// action.
void WatchAdWindow::Close()
{
    if (IsClosing()) {
        return;
    }
    ScreenSystem::BlurScreen(false);
    window_style::PlayCloseTween(*m_ClosingTween, *m_MainContainer);
}

// Runs when the slide has finished; hiding the window any earlier would cut the animation short.
// The first false asks to hide, where the presenter below passes true to show.
void WatchAdWindow::CloseTweenDone()
{
    ScreenSystem::ShowWatchAdWindow(false, false);
}

void WatchAdScreens::PlayGemPopupAnimation(bool singleGem)
{
    ScreenSystem::PlayGemPopupAnimation(singleGem);
}

void WatchAdScreens::ShowWatchAdWindow(bool doubleUp)
{
    ScreenSystem::ShowWatchAdWindow(true, doubleUp);
}
