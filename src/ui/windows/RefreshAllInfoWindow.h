#pragma once
// What the location screen's bell will do once a quest has unlocked it there.
#include "ui/ScreenSystem.h"
#include "ui/windows/InfoWindowBase.h"

class RefreshAllInfoWindow : public InfoWindowBase, public WindowInitializer<> {
public:
    static constexpr const char* kResourcePath = "UIElements/RefreshAllInfoWindow";
    static void Register(ScreenSystem::Registry& registry);

    RefreshAllInfoWindow();
    void Init() override;
    void OnCancel();

    ui::Label* m_TextLabel = nullptr;
    ui::Button* m_OkButton = nullptr;

protected:
    ui::Widget* FirstFocus() override;
    void Dismiss() override;
};
