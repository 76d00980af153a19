#pragma once
// Between the reset window and the restart: the quests claimed this round come up one by one
// with their rewards, the gems they pay count up, and OK starts the kingdom over.
#include "ui/GameScreen.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Quest;

namespace ui {
class Button;
class Label;
class ScaleTween;
} // namespace ui

class RestartRewardsScreen : public GameScreen {
public:
    static constexpr const char* kResourcePath = "UIElements/Screens/Screen_RestartRewards";
    static constexpr float kFirstPopupSeconds = 2.5f;
    static constexpr float kCountSeconds = 2.5f;
    static constexpr float kNextQuestSeconds = 1.0f;
    static constexpr float kOkButtonSeconds = 5.0f;
    static constexpr std::size_t kRewardRows = 5;

    RestartRewardsScreen();
    ~RestartRewardsScreen() override;
    static void Register(ScreenSystem::Registry& registry);
    static RestartRewardsScreen* Instance() { return s_Instance; }

    void ShowOkButton();
    void OkButton();
    // The fade-out has ended: the restart itself.
    void ScreenClosed();
    void CreatePopup(const std::string& sContent);
    // Restarts leave by their own button.
    void OnBack() override {}
    void GoToNextScreen() override;

    void Update(float dt) override;
    std::string AccessibleText() const override;

    ui::Widget* m_MainContainer = nullptr;
    std::string m_RewardSound = "coin";
    ui::Button* m_OkButton = nullptr;
    ui::Widget* m_OkButtonContainer = nullptr;
    ui::Label* m_GemAmountLabel = nullptr;
    ui::ScaleTween* m_AmountTween = nullptr;
    ui::Widget* m_GemContainer = nullptr;
    std::array<ui::Widget*, kRewardRows> m_RewardList{};
    std::array<ui::Label*, kRewardRows> m_RewardListLabels{};
    std::uint32_t m_AwardedGems = 0;
    std::uint32_t m_GemsPerQuest = 2;
    std::vector<std::string> m_AllRestartRewards;
    bool m_Restarting = false;

protected:
    void Create() override;

private:
    // The reward animation as steps in time: popup, count, next row.
    void StepAnimation(float dt);

    static RestartRewardsScreen* s_Instance;
    float m_SinceStart = 0.0f;
    float m_StepTimer = kFirstPopupSeconds;
    std::size_t m_NextReward = 0;
    bool m_WaitingToCount = false;
    bool m_AnimationRunning = false;
    ui::Label* m_Title = nullptr;
};
