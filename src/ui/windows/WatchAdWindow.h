#pragma once
// The window that offers a gem for watching the showcase video, and after a watched one the
// "double up" offer of two more. Its answer goes to the game's ad offer; the window only shows.
#include "services/AdOffer.h"
#include "ui/GameWindow.h"
#include "ui/ScreenSystem.h"
#include "ui/windows/WindowInit.h"

namespace ui {
class Button;
class Label;
class PositionTween;
class Sprite;
} // namespace ui

class WatchAdWindow : public GameWindow, public WindowInitializer<bool>, public AnimatedClose {
public:
    static constexpr const char* kResourcePath = "UIElements/WatchAdWindow";
    static void Register(ScreenSystem::Registry& registry);

    WatchAdWindow();

    void Init(bool bDoubleReward) override;
    void OnOkButton();
    void OnCancelButton();
    void Close();
    void CloseWindow() override { Close(); }
    void OnBack() override { OnCancelButton(); }
    void CloseTweenDone();

    ui::Widget* m_MainContainer = nullptr;
    ui::PositionTween* m_ClosingTween = nullptr;
    ui::Label* m_HeaderLabel = nullptr;
    ui::Label* m_WatchPropmtLabel = nullptr;
    ui::Label* m_GemCountLabel = nullptr;
    ui::Sprite* m_RewardSprite = nullptr;
    ui::Widget* m_RewardLabel_Accessible = nullptr;
    ui::Widget* m_DoubleRibbon = nullptr;
    bool m_IsDoubleUp = false;
    bool m_IsGemReward = true;

    ui::Button* m_OkButton = nullptr;
    ui::Button* m_CancelButton = nullptr;

protected:
    ui::Widget* FirstFocus() override;
    ui::Widget* Heading() override;

private:
    bool IsClosing() const;
};

// What the ad offer asks of the screens in the windowed game: the gem popups and this window.
class WatchAdScreens final : public AdOfferPresenter {
public:
    void PlayGemPopupAnimation(bool singleGem) override;
    void ShowWatchAdWindow(bool doubleUp) override;
};
