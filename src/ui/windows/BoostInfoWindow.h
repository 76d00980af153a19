#pragma once
// The boost running in a slot: its picture, name, effect and time left, and the way to cancel
// it, asked once more first because a cancelled boost is gone.
#include "ui/ScreenSystem.h"
#include "ui/windows/InfoWindowBase.h"

class QuickBoost;
class QuickBoostSlot;
namespace ui {
class Sprite;
}

class BoostInfoWindow : public InfoWindowBase, public WindowInitializer<QuickBoostSlot*> {
public:
    static constexpr const char* kResourcePath = "UIElements/BoostInfoWindow";
    static void Register(ScreenSystem::Registry& registry);

    BoostInfoWindow();
    void Init(QuickBoostSlot* boostSlot) override { InitBoostInfoWindow(boostSlot); }
    void InitBoostInfoWindow(QuickBoostSlot* boostSlot);
    void OnCancelBoostButton();
    void OnCancelBoostConfirmed();
    void CloseWindow() override { Close(); }
    void Update(float dt) override;

    const QuickBoost* m_Boost = nullptr;
    ui::Sprite* m_Image = nullptr;
    ui::Label* m_Name = nullptr;
    ui::Label* m_Description = nullptr;
    ui::Label* m_RemainingLabel = nullptr;
    ui::Button* m_CancelBoostButton = nullptr;
    QuickBoostSlot* m_OwnerSlot = nullptr;

protected:
    ui::Widget* FirstFocus() override;
    void Dismiss() override;
};
