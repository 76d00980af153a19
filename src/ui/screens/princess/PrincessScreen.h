#pragma once
// The princess: her punch card (the stamps and the sale-price bonus they give) and her gift,
// ready to open or counting down to the next one. An opened gift flies off as money or gems.
#include "ui/GameScreen.h"

#include <string>

namespace ui {
class Button;
class Label;
class PositionTween;
class ProgressBar;
class ScaleTween;
class Sprite;
} // namespace ui

class PrincessScreen : public GameScreen {
public:
    static constexpr const char* kResourcePath = "UIElements/Screens/Screen_Princess";
    static constexpr float kPresentSeconds = 2.2f;

    PrincessScreen();
    ~PrincessScreen() override;
    static void Register(ScreenSystem::Registry& registry);
    static PrincessScreen* Instance() { return s_Instance; }

    void UpdateGiftButton(bool force);
    void UpdateBonus();
    void OnGiftButtonPressed();
    void OnBack() override;
    void Open() override;
    void Update(float dt) override;
    std::string AccessibleText() const override;

    // The bonus text the card gives now ("24% higher sale prices for all goods").
    static std::string BonusText();

    ui::Label* m_CurrentBonusLabel = nullptr;
    ui::Label* m_StampsLabel = nullptr;
    ui::ProgressBar* m_ProgressBar = nullptr;
    std::string m_FavourSound = "coin";
    ui::ScaleTween* m_GiftScaleTween = nullptr;
    ui::Label* m_TimeRemainingLabel = nullptr;
    ui::Button* m_GiftButton = nullptr;
    ui::Sprite* m_GiftTexture = nullptr;
    ui::Sprite* m_Princess = nullptr;

    // The present flying off.
    ui::Widget* m_PresentAnimation = nullptr;
    ui::ScaleTween* m_PresentScaleTween = nullptr;
    ui::PositionTween* m_PresentPositionTween = nullptr;
    ui::Sprite* m_GemSprite = nullptr;
    ui::Sprite* m_MoneySprite = nullptr;
    ui::Label* m_AmountLabel = nullptr;

    // What the screen last showed.
    bool m_CanBePunched = false;

protected:
    void Create() override;
    void RefreshTexts() override;

private:
    void OpenPresent(bool isMoney, std::uint32_t amount);
    void BlowKiss();

    static PrincessScreen* s_Instance;
};
