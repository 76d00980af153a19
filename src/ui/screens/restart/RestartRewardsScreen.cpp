/*
 * Plays the closing tally of a round and then triggers the restart. The constructor builds every
 * widget with the gem counter, reward rows and OK button out of sight, and Create fills the reward
 * list and decides whether there is anything to animate. From then on Update drives everything
 * from elapsed time: StepAnimation alternates between a popup and a count for each quest, while a
 * separate clock brings up the OK button. OkButton only starts the fade; the reset itself runs in
 * ScreenClosed, reached through GoToNextScreen, and m_Restarting lets it happen once.
 */
#include "ui/screens/restart/RestartRewardsScreen.h"

#include "accessibility/Orvane_AccessibilityManager.h"
#include "core/Database.h"
#include "core/Localization.h"
#include "progression/GameRestarter.h"
#include "quests/Quest.h"
#include "simulation/Gameplay.h"
#include "ui/GameActions.h"
#include "ui/ScreenSpeech.h"
#include "ui/menus/MenuStyle.h"
#include "ui/menus/Popups.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/WindowStyle.h"

namespace {

constexpr float kRestartRewardsRowHeight = 54.0f;

} // namespace

RestartRewardsScreen* RestartRewardsScreen::s_Instance = nullptr;

void RestartRewardsScreen::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<RestartRewardsScreen>(); });
}

RestartRewardsScreen::RestartRewardsScreen() : GameScreen("Screen_RestartRewards")
{
    SetFades(0.4f, 0.5f);
    auto& background = Add<ui::Sprite>("title_background", "Background");
    background.Place(ui::Anchor::Center(), {0, 0}, {1200, 1440});
    auto& veil = Add<ui::Sprite>("", "Veil");
    veil.SetAnchor(ui::Anchor::Fill());
    veil.SetColor({0.06f, 0.05f, 0.16f, 0.55f});

    m_MainContainer = &Add<ui::Widget>("MainContainer");
    m_MainContainer->SetAnchor(ui::Anchor::Fill());
    m_Title =
        &m_MainContainer->Add<ui::Label>(Localization::Get("Restart_RewardsTitle"), 40.0f, "Title");
    m_Title->Place(ui::Anchor::TopStretch(), {0, 70}, {0, 60});
    m_Title->SetFontStyle(ui::FontStyle::Bold);
    m_Title->SetColor({1.0f, 0.86f, 0.52f, 1.0f});
    m_Title->SetEffect(ui::TextEffect::Outline, {0.23f, 0.10f, 0.20f, 1.0f});
    m_Title->SetFocusable(true);

    m_GemContainer = &m_MainContainer->Add<ui::Widget>("GemContainer");
    m_GemContainer->Place(ui::Anchor::Top(), {0, 150}, {320, 150});
    auto& gem = m_GemContainer->Add<ui::Sprite>("icon_gem", "Gem");
    gem.Place(ui::Anchor::Left(), {10, 0}, {120, 120});
    gem.SetPreserveAspect(true);
    m_GemAmountLabel = &m_GemContainer->Add<ui::Label>("+0", 64.0f, "GemAmountLabel");
    m_GemAmountLabel->SetAnchor(ui::Anchor::Fill());
    m_GemAmountLabel->SetMargins({140, 0, 0, 0});
    m_GemAmountLabel->SetAlignment(ui::HAlign::Left);
    m_GemAmountLabel->SetFontStyle(ui::FontStyle::Bold);
    m_GemAmountLabel->SetColor(menu_style::kCream);
    m_GemAmountLabel->SetEffect(ui::TextEffect::Outline, {0.1f, 0.2f, 0.45f, 1.0f});
    m_GemAmountLabel->SetFocusable(true);
    m_AmountTween =
        &m_GemAmountLabel->AddTween<ui::ScaleTween>(1.35f, 1.0f, 0.4f, ui::Ease::OutBack);
    // The tween is stopped here so the label does not pulse at build time; StepAnimation restarts
    // it on each count. The whole gem container stays at alpha 0 until Create finds at least one
    // reward.
    m_AmountTween->Stop();
    m_GemContainer->SetAlpha(0.0f);

    // Rows are laid out 62 units apart (54 high plus a gap of 8), so their tops are at 320, 382,
    // 444, 506 and 568. They start hidden and empty, and StepAnimation fills them through the two
    // parallel arrays, which must keep the same index for a row and its label.
    for (std::size_t i = 0; i < kRewardRows; ++i) {
        auto& row = m_MainContainer->Add<ui::Widget>("RewardRow" + std::to_string(i));
        row.Place(ui::Anchor::TopStretch(),
                  {0, 320 + static_cast<float>(i) * (kRestartRewardsRowHeight + 8)},
                  {0, kRestartRewardsRowHeight});
        row.SetMargins({30, 0, 30, 0});
        menu_style::Card(row, "ui_frame_inner");
        auto& star = row.Add<ui::Sprite>("icon_star", "Star");
        star.Place(ui::Anchor::Left(), {10, 0}, {32, 32});
        star.SetPreserveAspect(true);
        auto& label = row.Add<ui::Label>("", 21.0f, "Label");
        label.SetAnchor(ui::Anchor::Fill());
        label.SetMargins({52, 0, 12, 2});
        label.SetAlignment(ui::HAlign::Left);
        label.SetColor(menu_style::kDarkText);
        label.SetFocusable(true);
        row.SetVisible(false);
        m_RewardList[i] = &row;
        m_RewardListLabels[i] = &label;
    }

    m_OkButtonContainer = &m_MainContainer->Add<ui::Widget>("OkButtonContainer");
    m_OkButtonContainer->Place(ui::Anchor::Bottom(), {0, -60}, {260, 84});
    m_OkButton =
        &window_style::StyledButton(*m_OkButtonContainer, "OkButton", Localization::Get("OK"),
                                    window_style::ButtonKind::Primary, {260, 84}, 34.0f);
    m_OkButton->SetAnchor(ui::Anchor::Fill());
    m_OkButton->SetFocusable(true);
    m_OkButton->SetAccessibleText(Localization::Get("Accessibility_Restart_StartOver"));
    Keep(m_OkButton->OnClick().Subscribe([this](ui::Widget&) { OkButton(); }));
    m_OkButtonContainer->SetVisible(false);
}

RestartRewardsScreen::~RestartRewardsScreen()
{
    // Create overwrites s_Instance, so a newer screen may already own it when an older one dies.
    // Only the current owner clears it.
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

std::string RestartRewardsScreen::AccessibleText() const
{
    return Localization::Get("ResetProgress");
}

void RestartRewardsScreen::Create()
{
    s_Instance = this;
    ScreenSystem::ShowBackground(true);
    ScreenSystem::ShowTopAndBottomMenu(false);
    ScreenSystem::ShowWorldMap(false);
    m_AllRestartRewards.clear();
    Gameplay* game = Gameplay::Instance();
    // Without a running game or a database the list simply stays empty, and the screen takes the
    // same path as a round with no claimed quests.
    const Database* db = game != nullptr ? game->GetDatabase() : nullptr;
    if (db != nullptr) {
        for (const Quest* quest : db->GetQuestsClaimedThisRound()) {
            // The descriptions are stored as strings, so the animation does not depend on the
            // quest objects once this loop is done.
            m_AllRestartRewards.push_back(quest->GetRewardDescription(nullptr));
        }
    }
    m_GemsPerQuest = GameRestarter::kGemsPerQuest;
    if (m_AllRestartRewards.empty()) {
        // With nothing to award, the message comes up at once and m_AnimationRunning stays false.
        // The OK button still appears, because its clock in Update does not depend on the
        // animation.
        CreatePopup(Localization::Get("Restart_NoRewards"));
    } else {
        m_AnimationRunning = true;
        m_GemContainer->AddTween<ui::AlphaTween>(0.0f, 1.0f, 0.6f).PlayForward();
    }
    if (ui::UiRoot* root = Root()) {
        root->SetFocus(m_Title);
    }
}

void RestartRewardsScreen::CreatePopup(const std::string& sContent)
{
    auto created = ScreenSystem::Resources().Create(popups::kRestartRewardPopupPath);
    // The cast has to come before the move, since created is empty afterwards. The raw popup
    // pointer stays usable because Adopt moves ownership, not the object. If no RewardPopup could
    // be made, the sound and the spoken text still follow.
    if (auto* popup = dynamic_cast<RewardPopup*>(created.get())) {
        Adopt(std::move(created));
        popup->Init(sContent);
    }
    menu_style::PlaySound(m_RewardSound);
    Orvane_AccessibilityManager::Say(sContent, true, true,
                                     Orvane_AccessibilityManager::EInterrupt::None);
}

// Runs at most one step per call. With the default times the first popup comes at 2.5 s, its count
// at 5.0 s, the second popup at 6.0 s and its count at 8.5 s.
void RestartRewardsScreen::StepAnimation(float dt)
{
    if (!m_AnimationRunning) {
        return;
    }
    m_StepTimer -= dt;
    if (m_StepTimer > 0.0f) {
        return;
    }
    // m_WaitingToCount tells the two halves of a quest apart: false means its popup is due, true
    // means its count is due. m_NextReward moves on only after the count, so both halves read the
    // same entry.
    if (!m_WaitingToCount) {
        if (m_NextReward >= m_AllRestartRewards.size()) {
            m_AnimationRunning = false;
            return;
        }
        CreatePopup(m_AllRestartRewards[m_NextReward]);
        m_AwardedGems += m_GemsPerQuest;
        m_WaitingToCount = true;
        // Adding to the timer instead of setting it carries any overshoot forward: a timer at -0.1
        // becomes 2.4, so slow frames do not stretch the sequence.
        m_StepTimer += kCountSeconds;
        return;
    }
    m_GemAmountLabel->SetText("+" + std::to_string(m_AwardedGems));
    m_AmountTween->ResetToBeginning();
    m_AmountTween->PlayForward();
    // There are only five rows. A sixth quest and those after it still get a popup and are added
    // to the total, but the check keeps them from indexing past the arrays.
    if (m_NextReward < kRewardRows) {
        m_RewardList[m_NextReward]->SetVisible(true);
        m_RewardListLabels[m_NextReward]->SetText(m_AllRestartRewards[m_NextReward]);
    }
    ++m_NextReward;
    m_WaitingToCount = false;
    m_StepTimer += kNextQuestSeconds;
}

void RestartRewardsScreen::ShowOkButton()
{
    // Update calls this on every frame after the delay. The button's visibility serves as the
    // latch, without which focus would be pulled back to it each frame.
    if (m_OkButtonContainer->IsVisible()) {
        return;
    }
    m_OkButtonContainer->SetVisible(true);
    if (Orvane_AccessibilityManager::IsEnabled()) {
        screen_speech::Select(*m_OkButton);
    } else if (ui::UiRoot* root = Root()) {
        root->SetFocus(m_OkButton);
    }
}

void RestartRewardsScreen::OkButton()
{
    if (m_Restarting) {
        return;
    }
    // Stopping the animation first keeps new popups from appearing while the screen fades out.
    m_AnimationRunning = false;
    FadeOutTo(ScreenSystem::ScreenId::None);
}

void RestartRewardsScreen::GoToNextScreen()
{
    ScreenClosed();
}

void RestartRewardsScreen::ScreenClosed()
{
    if (m_Restarting) {
        return;
    }
    // Set before the action runs, so a repeated call, even one made from within Perform, returns
    // at the check above.
    m_Restarting = true;
    // The gems of this round's quests and the reset come as one action: a restart left
    // half-way never pays twice.
    const auto restarted = game_actions::Perform(actions::RestartWithRewards{});
    if (restarted && restarted->Refused()) {
        game_actions::SayRefusal(*restarted->Refused());
    }
}

void RestartRewardsScreen::Update(float dt)
{
    m_SinceStart += dt;
    StepAnimation(dt);
    if (m_SinceStart >= kOkButtonSeconds) {
        ShowOkButton();
    }
}
