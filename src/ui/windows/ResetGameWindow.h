#pragma once
// The restart with rewards offered: what the player keeps, what starts over, and the gems the
// quests claimed this round pay, with those quests' rewards listed. OK asks once more; a yes
// goes to the restart-rewards screen.
#include "ui/GameWindow.h"
#include "ui/ScreenSystem.h"
#include "ui/windows/WindowInit.h"

#include <string>
#include <vector>

namespace ui {
class Button;
class Grid;
class Label;
class PositionTween;
class ScrollView;
} // namespace ui

// One line of the list: a claimed quest's reward.
class RestartListEntry : public ui::Widget {
public:
    static constexpr float kHeight = 40.0f;
    RestartListEntry();
    void Init(const std::string& sDesc);

    ui::Label* m_RewardDescription = nullptr;
    ui::Widget* m_MainContainer = nullptr;
};

class ResetGameWindow : public GameWindow, public AnimatedClose {
public:
    static constexpr const char* kResourcePath = "UIElements/ResetGameWindow";
    static void Register(ScreenSystem::Registry& registry);

    ResetGameWindow();

    void UpdateRewards();
    void OnOKClicked();
    void OnResetConfirmed();
    void OnCancelClicked();
    void CloseWindow() override;
    void CreateRewardEntry(const std::string& sDescription);

    void Update(float dt) override;

    ui::Widget* m_MainContainer = nullptr;
    ui::Label* m_NoRewardsLabel = nullptr;
    ui::Label* m_GemsLabel = nullptr;
    ui::PositionTween* m_ClosingTween = nullptr;
    ui::ScrollView* m_ScrollView = nullptr;
    ui::Grid* m_RewardGrid = nullptr;
    std::vector<RestartListEntry*> m_AllRestartRewards;
    ui::Widget* m_DragContainer = nullptr;
    ui::Button* m_OKButton = nullptr;
    ui::Button* m_CancelButton = nullptr;

protected:
    ui::Widget* FirstFocus() override;

private:
    bool m_SettleListNextFrame = false;
    ui::Label* m_Heading = nullptr;
};
