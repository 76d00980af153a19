#pragma once
// The window that sells one more storage extension: the capacity now, the "+n" the next
// extension adds and its price. After a purchase the capacity counts up to its new size and the
// window stays open for another, unless the screen reader is on.
#include "ui/GameWindow.h"
#include "ui/ScreenSystem.h"
#include "ui/windows/WindowInit.h"

#include <string>

namespace ui {
class Button;
class Label;
class ParticleBurst;
class PositionTween;
class ScaleTween;
} // namespace ui

class ExtendStorageWindow : public GameWindow, public WindowInitializer<>, public AnimatedClose {
public:
    static constexpr const char* kResourcePath = "UIElements/ExtendStorageWindow";
    static void Register(ScreenSystem::Registry& registry);

    ExtendStorageWindow();

    void Init() override;
    void UpdatePriceLabel();
    void OnBuy();
    void OnCancel();
    void CloseWindow() override;
    void OnBack() override { OnCancel(); }
    void CloseTweenDone();
    void PlayUpgradeAnim();

    void Update(float dt) override;

    // What one extension adds now: the storage modifier times m_StoragePerExtension, rounded to
    // the nearest whole unit (halves to even).
    static std::int32_t ExtensionAmount();

    ui::Widget* m_MainContainer = nullptr;
    ui::PositionTween* m_ClosingTween = nullptr;
    ui::Label* m_UpdradeCost = nullptr;
    ui::PositionTween* m_NoMoneyTween = nullptr;
    ui::Label* m_CurrentStorage = nullptr;
    ui::Label* m_Extenstion = nullptr;
    ui::Widget* m_Extenstion_Access = nullptr;
    float m_GoalAmount = 0.0f;
    float m_CurrentAmount = 0.0f;
    float m_ExtensionAmount = 50.0f;
    ui::ParticleBurst* m_UpgradeFX = nullptr;
    ui::ScaleTween* m_CountUpTween = nullptr;
    bool m_PlayUpgradeAnim = false;
    std::string m_StorageUp = "level_up";

    // Not part of the window's state: the buy button and the cross.
    ui::Button* m_BuyButton = nullptr;
    ui::Button* m_CancelButton = nullptr;

protected:
    ui::Widget* FirstFocus() override;

private:
    bool IsClosing() const;
    void ShowAmounts();
};
