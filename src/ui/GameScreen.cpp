/*
 * Carries a screen from creation to the switch to its successor. Both fades are built in the
 * constructor, and the target set by FadeOutTo is read only when the fade-out ends. Start leaves
 * out Create when behaviours are off or when the screen system or UI root is absent.
 */
#include "ui/GameScreen.h"

#include "engine/Log.h"
#include "ui/toolkit/WidgetTweens.h"

GameScreen::GameScreen(std::string name) : ui::Panel(std::move(name), ScreenSystem::kScreenDepth)
{
    SetAnchor(ui::Anchor::Fill());
    // Screens take the whole area, so a touch on an empty spot stops at the screen.
    m_FadeInTween = &AddTween<ui::AlphaTween>(0.0f, 1.0f, 0.25f, ui::Ease::OutQuad);
    m_FadeOutTween = &AddTween<ui::AlphaTween>(1.0f, 0.0f, 0.3f, ui::Ease::InQuad);
    // Held until FadeOutTo, so it neither competes with the fade-in nor ends in a switch while
    // m_NextScreen is still None.
    m_FadeOutTween->Stop();
    m_FadeOutTween->SetOnFinished([this] { GoToNextScreen(); });
}

GameScreen::~GameScreen() = default;

void GameScreen::SetFades(float fadeIn, float fadeOut, float fadeOutDelay)
{
    m_FadeInTween->SetDuration(fadeIn);
    m_FadeOutTween->SetDuration(fadeOut);
    m_FadeOutTween->SetDelay(fadeOutDelay);
}

void GameScreen::Start()
{
    if (!m_BehavioursEnabled) {
        return;
    }
    ScreenSystem* system = ScreenSystem::Instance();
    if (system == nullptr || ScreenSystem::GetUIRoot() == nullptr) {
        engine::log::Warning("UI Root is null!");
        return;
    }
    SetAnchor(ui::Anchor::Fill());
    Create();
}

void GameScreen::CheckTween(const ui::Tween& tween)
{
    // Without an end callback nothing would call GoToNextScreen after the fade; this only warns,
    // and the fade still plays.
    if (!tween.HasOnFinished()) {
        engine::log::Warning("Tween Callback for {} not set. Something will probably break...",
                             Name());
    }
}

void GameScreen::HandleSystemKey(const std::string& key)
{
    if (key == "back") {
        OnBack();
    }
}

void GameScreen::GoToNextScreen()
{
    ScreenSystem::SwitchToScreen(m_NextScreen, nullptr);
}

void GameScreen::Close()
{
    OnClose();
    Destroy();
}

void GameScreen::FadeOutTo(ScreenSystem::ScreenId next)
{
    m_NextScreen = next;
    CheckTween(*m_FadeOutTween);
    // Both tweens drive alpha, so the fade-in must not run on. Rewinding makes a second request
    // during the fade start it over.
    m_FadeInTween->Stop();
    m_FadeOutTween->ResetToBeginning();
    m_FadeOutTween->PlayForward();
}

void GameScreen::OnMessage(std::string_view message)
{
    if (message == "OnLanguageChanged") {
        RefreshTexts();
    }
}
