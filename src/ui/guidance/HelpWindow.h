#pragma once
// The help window the bottom menu's help button opens: what the current screen is for, as a
// heading, a short text and two illustrated sections. Pressing help again, OK or the back key
// closes it.
#include "core/Identifiers.h"
#include "ui/GameWindow.h"
#include "ui/ScreenSystem.h"
#include "ui/windows/WindowInit.h"

namespace ui {
class Button;
class Label;
class PositionTween;
class Sprite;
} // namespace ui

class HelpWindow final
    : public GameWindow,
      public WindowInitializer<HelpWindowTopic, DatabaseIdentifiers::LocationTypes>,
      public AnimatedClose {
public:
    using HelpTopic = HelpWindowTopic;
    static constexpr const char* kResourcePath = "UIElements/HelpWindow";
    static void Register(ScreenSystem::Registry& registry);

    HelpWindow();

    void Init(HelpTopic topic, DatabaseIdentifiers::LocationTypes location) override;
    void CloseWindow() override;
    void CloseTweenDone();
    void OnBack() override { CloseWindow(); }

    ui::Widget* m_MainContainer = nullptr;
    ui::Label* m_Header = nullptr;
    ui::Label* m_MainText = nullptr;
    ui::Label* m_Text_01_Header = nullptr;
    ui::Label* m_Text_01 = nullptr;
    ui::Sprite* m_Sprite_01 = nullptr;
    ui::Label* m_Text_02_Header = nullptr;
    ui::Label* m_Text_02 = nullptr;
    ui::Sprite* m_Sprite_02 = nullptr;
    ui::Button* m_CloseButton = nullptr;
    ui::PositionTween* m_ClosingTween = nullptr;

protected:
    ui::Widget* FirstFocus() override;
    ui::Widget* Heading() override;

private:
    void Lay(float height);
};
