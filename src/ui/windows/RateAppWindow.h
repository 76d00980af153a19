#pragma once
// The rate-the-game prompt after a homestead level: rate now (the store's page opens and the
// prompt never returns), later (it may come again at the next level) or never.
#include "services/RateAppPrompt.h"
#include "ui/GameWindow.h"
#include "ui/ScreenSystem.h"
#include "ui/windows/WindowInit.h"

namespace ui {
class Button;
class PositionTween;
} // namespace ui

class RateAppWindow : public GameWindow, public WindowInitializer<>, public AnimatedClose {
public:
    static constexpr const char* kResourcePath = "UIElements/RateAppWindow";
    static void Register(ScreenSystem::Registry& registry);

    RateAppWindow();

    void Init() override;
    void OnRate();
    void OnRateLater();
    void OnDontRate();
    void CloseWindow() override;
    void CloseTweenDone();

    ui::Widget* m_MainContainer = nullptr;
    ui::PositionTween* m_ClosingTween = nullptr;
    ui::Button* m_RateButton = nullptr;
    ui::Button* m_LaterButton = nullptr;
    ui::Button* m_NeverButton = nullptr;

protected:
    ui::Widget* FirstFocus() override;
};

// The prompt's way onto the screen.
class RateAppScreens final : public RateAppPresenter {
public:
    void ShowRateWindow() override;
};
