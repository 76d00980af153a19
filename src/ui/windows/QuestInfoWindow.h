/*
 * Declares the window that a factory under kResourcePath creates, Init fills for one quest and
 * Dismiss hides.
 */
#pragma once
// A quest's task, its reward and whether the reward is ready to claim.
#include "ui/ScreenSystem.h"
#include "ui/windows/InfoWindowBase.h"

class Quest;
namespace ui {
class Sprite;
}

class QuestInfoWindow : public InfoWindowBase, public WindowInitializer<Quest*> {
public:
    static constexpr const char* kResourcePath = "UIElements/QuestWindow";
    static void Register(ScreenSystem::Registry& registry);

    QuestInfoWindow();
    void Init(Quest* quest) override;

    // The constructor points these at widgets it adds to the frame; Init then updates the labels,
    // the status sprite and the button's text.
    ui::Sprite* m_RewardSprite = nullptr;
    ui::Label* m_RewardDescription = nullptr;
    ui::Label* m_StatusLabel = nullptr;
    ui::Sprite* m_StatusSprite = nullptr;
    ui::Label* m_RequirementDescription = nullptr;
    ui::Button* m_OkButton = nullptr;

protected:
    ui::Widget* FirstFocus() override;
    void Dismiss() override;
};
