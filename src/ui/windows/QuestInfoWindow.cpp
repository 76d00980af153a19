/*
 * Fills the shared info frame with one quest's task, reward and state. The constructor lays out
 * empty labels at fixed heights, and Init writes the quest's texts into them and picks the status
 * wording, sprite and colour from its state. The OK button closes through the base class, whose
 * tween ends in Dismiss.
 */
#include "ui/windows/QuestInfoWindow.h"

#include "core/Localization.h"
#include "quests/Quest.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"
#include "ui/windows/WindowStyle.h"

namespace {
constexpr ui::Color kReadyGreen{0.12f, 0.45f, 0.10f, 1.0f};
}

void QuestInfoWindow::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<QuestInfoWindow>(); });
}

// The fixed content reaches down to 460 (the status label at 404 plus 56), so the minimum height
// of 580 leaves 120 for the button on short screens.
QuestInfoWindow::QuestInfoWindow() : InfoWindowBase("QuestWindow", 1.75f, 580.0f)
{
    ui::Widget& frame = *m_MainContainer;
    m_RequirementDescription = &frame.Add<ui::Label>("", 28.0f, "RequirementDescription");
    m_RequirementDescription->Place(ui::Anchor::TopStretch(), {0, 90}, {0, 100});
    m_RequirementDescription->SetMargins({36, 0, 36, 0});
    m_RequirementDescription->SetFontStyle(ui::FontStyle::Bold);
    m_RequirementDescription->SetColor(window_style::kDarkText);
    m_RequirementDescription->SetFocusable(true);

    auto& glow = frame.Add<ui::Sprite>("ui_glow", "RewardGlow");
    glow.Place(ui::Anchor::Top(), {0, 190}, {150, 130});
    glow.SetColor({1.0f, 0.9f, 0.6f, 0.8f});
    m_RewardSprite = &frame.Add<ui::Sprite>("rewards", "RewardSprite");
    m_RewardSprite->Place(ui::Anchor::Top(), {0, 200}, {110, 110});
    m_RewardSprite->SetPreserveAspect(true);
    m_RewardDescription = &frame.Add<ui::Label>("", 26.0f, "RewardDescription");
    m_RewardDescription->Place(ui::Anchor::TopStretch(), {0, 316}, {0, 84});
    m_RewardDescription->SetMargins({36, 0, 36, 0});
    m_RewardDescription->SetColor(kReadyGreen);
    m_RewardDescription->SetFocusable(true);

    m_StatusSprite = &frame.Add<ui::Sprite>("map_altert", "StatusSprite");
    m_StatusSprite->Place(ui::Anchor::TopLeft(), {40, 410}, {44, 44});
    m_StatusSprite->SetPreserveAspect(true);
    m_StatusLabel = &frame.Add<ui::Label>("", 24.0f, "StatusLabel");
    m_StatusLabel->Place(ui::Anchor::TopStretch(), {0, 404}, {0, 56});
    // The status sprite spans 40 to 84 from the left, so the text starts at 94 to clear it.
    m_StatusLabel->SetMargins({94, 0, 36, 0});
    m_StatusLabel->SetAlignment(ui::HAlign::Left);
    m_StatusLabel->SetColor(window_style::kDarkText);
    m_StatusLabel->SetFocusable(true);

    m_OkButton = &window_style::FrameButton(frame, "OkButton", Localization::Get("OK"),
                                            window_style::ButtonKind::Primary, 0);
    m_OkButton->SetFocusable(true);
    Keep(m_OkButton->OnClick().Subscribe([this](ui::Widget&) { Close(); }));
}

void QuestInfoWindow::Init(Quest* quest)
{
    FitFrame();
    m_HeaderLabel->SetText(Localization::Get("Quest_Info_Heading"));
    // Without a quest the frame is still sized and headed, but the other texts stay as they were,
    // which is empty in a new window.
    if (quest == nullptr) {
        return;
    }
    m_RequirementDescription->SetText(quest->GetQuestDescription());
    m_RewardDescription->SetText(quest->GetRewardDescription(nullptr));
    // Built from the label's visible text, so it must come after SetText. The prefix tells a
    // listener that this is the reward, which the sprite shows to others.
    m_RewardDescription->SetAccessibleText(Localization::Get("Reward") + ": " +
                                           m_RewardDescription->Text());
    const Quest::QuestState state = quest->GetQuestState();
    // Done means the reward waits to be claimed and Grandfathered that it has been; any other
    // state reads as incomplete.
    const char* status = state == Quest::QuestState::Done            ? "Quest_ReadyToClaimReward"
                         : state == Quest::QuestState::Grandfathered ? "Quest_Claimed"
                                                                     : "Quest_Incomplete";
    m_StatusLabel->SetText(Localization::Get(status));
    // Default gets the alert sprite and dark text, while Done and Grandfathered both get the
    // checkmark in green.
    const bool incomplete = state == Quest::QuestState::Default;
    m_StatusSprite->SetSprite(incomplete ? "map_altert" : "icon_checkmark");
    m_StatusLabel->SetColor(incomplete ? window_style::kDarkText : kReadyGreen);
    m_OkButton->SetText(Localization::Get("OK"), 28.0f);
}

ui::Widget* QuestInfoWindow::FirstFocus()
{
    // Focus starts on the task itself and not on the OK button, so the quest is met first.
    return m_RequirementDescription;
}

void QuestInfoWindow::Dismiss()
{
    // Hiding needs no quest, so null is passed.
    ScreenSystem::ShowQuestWindow(false, nullptr);
}
