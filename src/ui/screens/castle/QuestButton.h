#pragma once
// One quest on the quests screen: its task and reward, its progress bar and text, the claim
// button once it is finished, the reroll button (one gem) while it runs, and a claimed look
// afterwards. A tap on the row opens the quest's info window.
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ParticleBurst.h"
#include "ui/toolkit/ProgressBar.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"

class Quest;

class QuestButton : public ui::Widget {
public:
    static constexpr const char* kResourcePath = "UIElements/QuestButton";
    static constexpr float kRowHeight = 196.0f;

    QuestButton();

    void Init(Quest* quest);
    void UpdateProgressDisplay();
    void OnRowClicked();
    void OnClaimButton();
    void OnRerollButton();
    void OnRerollConfirmed();
    void Update(float dt) override;

    ui::Widget* m_Container = nullptr;
    ui::Button* m_Background = nullptr;
    ui::Label* m_QuestDescriptionLabel = nullptr;
    ui::Label* m_QuestRewardLabel = nullptr;
    ui::Label* m_QuestProgressTextLabel = nullptr;
    ui::ProgressBar* m_QuestProgressBar = nullptr;
    ui::Sprite* m_CompletedMarker = nullptr;
    ui::ParticleBurst* m_RerollFX = nullptr;
    ui::Button* m_ClaimButton = nullptr;
    ui::Button* m_RerollButton = nullptr;
    ui::Widget* m_ClaimedContainer = nullptr;
    ui::Widget* m_RewardDescription_Access = nullptr;
    ui::Widget* m_ProgressDescription_Access = nullptr;
    ui::PositionTween* m_NoGemsTween = nullptr;
    Quest* m_Quest = nullptr;
    float m_PriceRecheckTimer = 1.0f;

    // A reroll's gem payment is under way.
    static bool m_WaitingForServerFeedback;

private:
    void ShowClaimedLook();
    ui::Sprite* m_RewardIcon = nullptr;
    void RefuseReroll();
};
