/*
 * Builds one quest card and runs its claim and reroll actions. The constructor creates every part
 * once; Init then fills them from a quest and can be run again, which is how a language change and
 * a finished reroll update the card in place. Between those calls a timer in Update polls the
 * quest and swaps the buttons to match its state. Claiming goes straight to the game action, while
 * a reroll first passes a gem check and a confirmation window. A claimed quest ends in a fixed
 * look that polling leaves alone.
 */
#include "ui/screens/castle/QuestButton.h"

#include "core/Localization.h"
#include "quests/Quest.h"
#include "ui/GameActions.h"
#include "ui/ScreenSpeech.h"
#include "ui/ScreenSystem.h"
#include "ui/menus/MenuStyle.h"
#include "ui/menus/Popups.h"
#include "ui/screens/castle/CastleStyle.h"
#include "ui/windows/BuyLocationWindow.h"

namespace {

using QuestState = Quest::QuestState;

constexpr float kQuestButtonSide = 18.0f;
// Leaves room for the 128 wide claim or reroll button and its inset of 12: 140 of the 150.
constexpr float kButtonColumn = 150.0f;
// The check mark is 60 wide and inset by 16, so it takes 76 of this column and the task text never
// runs under it.
constexpr float kMarkerColumn = 84.0f;
constexpr ui::Color kRewardGreen{0.12f, 0.45f, 0.10f, 1.0f};

} // namespace

// Static, so a reroll being performed on one row blocks rerolls on the others too.
bool QuestButton::m_WaitingForServerFeedback = false;

QuestButton::QuestButton() : ui::Widget("QuestButton")
{
    SetSize({500, kRowHeight});
    m_Container = &Add<ui::Widget>("Container");
    m_Container->SetAnchor(ui::Anchor::Fill());
    ui::Widget& row = *m_Container;

    // The whole card is the way into the quest's window; the reader reads the task on it.
    m_Background = &row.Add<ui::Button>("Background");
    m_Background->SetAnchor(ui::Anchor::Fill());
    m_Background->SetPressScale(0.98f);
    m_Background->SetFocusable(true);
    menu_style::Card(*m_Background, "ui_card");
    Keep(m_Background->OnClick().Subscribe([this](ui::Widget&) { OnRowClicked(); }));

    m_QuestDescriptionLabel = &row.Add<ui::Label>("", 26.0f, "QuestDescription");
    m_QuestDescriptionLabel->Place(ui::Anchor::TopStretch(), {0, 10}, {0, 64});
    m_QuestDescriptionLabel->SetMargins({kQuestButtonSide, 0, kMarkerColumn, 0});
    m_QuestDescriptionLabel->SetAlignment(ui::HAlign::Left);
    m_QuestDescriptionLabel->SetFontStyle(ui::FontStyle::Bold);
    m_QuestDescriptionLabel->SetColor(menu_style::kHeading);

    m_RewardIcon = &row.Add<ui::Sprite>("icon_star", "RewardIcon");
    m_RewardIcon->Place(ui::Anchor::TopLeft(), {kQuestButtonSide, 82}, {30, 30});
    m_RewardIcon->SetPreserveAspect(true);
    m_QuestRewardLabel = &row.Add<ui::Label>("", 22.0f, "QuestReward");
    m_QuestRewardLabel->Place(ui::Anchor::TopStretch(), {0, 74}, {0, 48});
    m_QuestRewardLabel->SetMargins({kQuestButtonSide + 36, 0, kQuestButtonSide, 0});
    m_QuestRewardLabel->SetAlignment(ui::HAlign::Left);
    m_QuestRewardLabel->SetColor(kRewardGreen);
    // The reward label doubles as its own stop for the screen reader, so focus changes made
    // through this pointer act on the label itself.
    m_RewardDescription_Access = m_QuestRewardLabel;
    m_RewardDescription_Access->SetFocusable(true);

    m_QuestProgressBar =
        &row.Add<ui::ProgressBar>("QuestProgressBar", "ui_progress_frame", "ui_progress_fill");
    m_QuestProgressBar->Place(ui::Anchor::TopStretch(), {0, 134}, {0, 40});
    m_QuestProgressBar->SetMargins({kQuestButtonSide, 0, kButtonColumn, 0});
    menu_style::ReplaceWithSeamless(m_QuestProgressBar->Background(), {24, 20, 24, 20});
    menu_style::ReplaceWithSeamless(m_QuestProgressBar->FillSprite(), {16, 12, 16, 12});
    m_QuestProgressTextLabel = &m_QuestProgressBar->Add<ui::Label>("", 22.0f, "ProgressText");
    m_QuestProgressTextLabel->SetAnchor(ui::Anchor::Fill());
    m_QuestProgressTextLabel->SetMargins({10, 0, 10, 3});
    m_QuestProgressTextLabel->SetFontStyle(ui::FontStyle::Bold);
    m_QuestProgressTextLabel->SetColor(menu_style::kCream);
    m_QuestProgressTextLabel->SetEffect(ui::TextEffect::Outline, {0.2f, 0.12f, 0.05f, 0.9f});
    m_QuestProgressTextLabel->SetWrap(false);
    // A separate focusable area over the bar, 130 to 178 against the bar's 134 to 174. It lets the
    // reader speak a different progress text from the one drawn on the bar.
    m_ProgressDescription_Access = &row.Add<ui::Widget>("Progress_Access");
    m_ProgressDescription_Access->Place(ui::Anchor::TopStretch(), {0, 130}, {0, 48});
    m_ProgressDescription_Access->SetMargins({kQuestButtonSide, 0, kButtonColumn, 0});
    m_ProgressDescription_Access->SetRole(ui::AccessibleRole::Text);
    m_ProgressDescription_Access->SetFocusable(true);

    m_CompletedMarker = &row.Add<ui::Sprite>("icon_checkmark", "CompletedMarker");
    m_CompletedMarker->Place(ui::Anchor::TopRight(), {-16, 10}, {60, 60});
    m_CompletedMarker->SetPreserveAspect(true);

    // Claim and reroll occupy the same spot. UpdateProgressDisplay keeps them apart by showing
    // claim for Done and reroll for Default.
    m_ClaimButton = &menu_style::ColourButton(row, "ClaimButton", "green", "", {128, 64}, 26.0f);
    m_ClaimButton->Place(ui::Anchor::TopRight(), {-12, 124}, {128, 60});
    m_ClaimButton->SetFocusable(true);
    Keep(m_ClaimButton->OnClick().Subscribe([this](ui::Widget&) { OnClaimButton(); }));

    m_RerollButton = &menu_style::ColourButton(row, "RerollButton", "blue", "", {128, 64}, 22.0f);
    m_RerollButton->Place(ui::Anchor::TopRight(), {-12, 124}, {128, 60});
    m_RerollButton->SetFocusable(true);
    // The right margin of 46 keeps the text off the gem, which takes 34 plus an inset of 10.
    m_RerollButton->GetLabel()->SetMargins({8, 0, 46, 4});
    auto& gem = m_RerollButton->Add<ui::Sprite>("icon_gem", "GemIcon");
    gem.Place(ui::Anchor::Right(), {-10, -2}, {34, 34});
    gem.SetPreserveAspect(true);
    // Created once here and replayed by RefuseReroll at each refusal.
    m_NoGemsTween = &purchase_window::AddShake(*m_RerollButton);
    Keep(m_RerollButton->OnClick().Subscribe([this](ui::Widget&) { OnRerollButton(); }));

    m_RerollFX = &row.Add<ui::ParticleBurst>("RerollFX");
    m_RerollFX->Place(ui::Anchor::Center(), {0, 0}, {10, 10});
    auto& fx = m_RerollFX->GetSettings();
    fx.count = 18;
    fx.sprite = "ui_particle_star";
    fx.startSize = 30.0f;
    fx.endSize = 8.0f;

    // A stamp over the card once the reward is the player's.
    m_ClaimedContainer = &row.Add<ui::Widget>("ClaimedContainer");
    m_ClaimedContainer->Place(ui::Anchor::TopRight(), {-14, 90}, {150, 90});
    auto& stamp = m_ClaimedContainer->Add<ui::Sprite>("castle_claimed_stamp", "Stamp");
    stamp.SetAnchor(ui::Anchor::Fill());
    stamp.SetPreserveAspect(true);
    auto& claimedText = m_ClaimedContainer->Add<ui::Label>("", 22.0f, "ClaimedText");
    claimedText.SetAnchor(ui::Anchor::Fill());
    claimedText.SetMargins({14, 0, 14, 4});
    claimedText.SetFontStyle(ui::FontStyle::Bold);
    claimedText.SetColor({0.15f, 0.42f, 0.12f, 1.0f});
    claimedText.SetRotation(-8.0f);
    claimedText.SetWrap(false);
}

void QuestButton::Init(Quest* quest)
{
    // Stored even when null; the other methods that read the quest's state test for that, and the
    // texts of the previous quest stay in place.
    m_Quest = quest;
    if (quest == nullptr) {
        return;
    }
    m_QuestDescriptionLabel->SetText(quest->GetQuestDescription());
    m_Background->SetAccessibleText(quest->GetQuestDescription());
    m_QuestRewardLabel->SetText(quest->GetRewardDescription(nullptr));
    // Built from the label's text, so the label must be filled first; the claim button's spoken
    // text below depends on it as well.
    m_RewardDescription_Access->SetAccessibleText(Localization::Get("Reward") + ": " +
                                                  m_QuestRewardLabel->Text());
    m_ClaimButton->SetText(Localization::Get("Quest_Claim"), 26.0f);
    m_ClaimButton->SetAccessibleText(Localization::Get("Quest_Claim") + ": " +
                                     m_QuestRewardLabel->Text());
    m_RerollButton->SetText(Localization::Get("Quest_Reroll") + " 1", 22.0f);
    m_RerollButton->SetAccessibleText(Localization::Get("Accessibility_RerollQuest"));
    m_ClaimedContainer->Find<ui::Label>("ClaimedText")->SetText(Localization::Get("Quest_Claimed"));
    // Undoes what ShowClaimedLook hid, since the same card may have shown a claimed quest before.
    // The buttons and the check mark are left to UpdateProgressDisplay.
    m_QuestRewardLabel->SetVisible(true);
    m_RewardIcon->SetVisible(true);
    m_RewardDescription_Access->SetFocusable(true);
    m_QuestProgressBar->SetVisible(true);
    m_ProgressDescription_Access->SetFocusable(true);
    m_ClaimedContainer->SetVisible(false);
    UpdateProgressDisplay();
    // Must come after UpdateProgressDisplay, which returns early for a claimed quest and would
    // leave the buttons as they were; ShowClaimedLook hides them itself.
    if (quest->GetQuestState() == QuestState::Grandfathered) {
        ShowClaimedLook();
    }
}

// Needs a non-null m_Quest, which both callers have checked. Hidden parts also lose their reader
// focus, and the card's spoken text takes over by adding the claimed word to the task.
void QuestButton::ShowClaimedLook()
{
    m_ClaimedContainer->SetVisible(true);
    m_RewardDescription_Access->SetFocusable(false);
    m_QuestRewardLabel->SetVisible(false);
    m_RewardIcon->SetVisible(false);
    m_QuestProgressBar->SetVisible(false);
    m_ProgressDescription_Access->SetFocusable(false);
    m_RerollButton->SetVisible(false);
    m_ClaimButton->SetVisible(false);
    m_CompletedMarker->SetVisible(false);
    m_Background->SetAccessibleText(m_Quest->GetQuestDescription() + ". " +
                                    Localization::Get("Quest_Claimed"));
}

void QuestButton::UpdateProgressDisplay()
{
    if (m_Quest == nullptr) {
        return;
    }
    const QuestState state = m_Quest->GetQuestState();
    // A claimed card is final: going on would not restore the bar, but it would rewrite texts that
    // ShowClaimedLook has put away.
    if (state == QuestState::Grandfathered) {
        return;
    }
    const bool done = state == QuestState::Done;
    m_ClaimButton->SetVisible(done);
    m_CompletedMarker->SetVisible(done);
    // Tests for Default rather than "not done", so a state other than Default, Done or
    // Grandfathered shows neither button.
    m_RerollButton->SetVisible(state == QuestState::Default);
    m_QuestProgressTextLabel->SetText(m_Quest->GetProgressString());
    m_ProgressDescription_Access->SetAccessibleText(
        Localization::Get("Accessibility_QuestProgress") + ": " +
        m_Quest->GetProgressString_Access());
    m_QuestProgressBar->SetValue(m_Quest->GetProgressValue());
}

void QuestButton::Update(float dt)
{
    // Polls for progress instead of being notified. The first refresh comes after about one
    // second, then about every half second; a long frame causes one refresh, not several, because
    // the timer is set rather than added to.
    m_PriceRecheckTimer -= dt;
    if (m_PriceRecheckTimer < 0.0f) {
        m_PriceRecheckTimer = 0.5f;
        UpdateProgressDisplay();
    }
}

void QuestButton::OnRowClicked()
{
    ScreenSystem::ShowQuestWindow(true, m_Quest);
}

void QuestButton::OnClaimButton()
{
    if (m_Quest == nullptr) {
        return;
    }
    // Read before the claim is performed, so the popup and the spoken text name the reward as it
    // was offered, whatever the claim does to the quest.
    const std::string reward = m_Quest->GetRewardDescription(nullptr);
    // A failed claim changes nothing on the card, so the button stays and can be tapped again.
    if (!game_actions::Done(game_actions::Perform(actions::ClaimQuest{m_Quest->GetID()}))) {
        menu_style::PlaySound("error");
        return;
    }
    // The popup is optional: without a current screen or a registered resource, the sound, the
    // speech and the claimed look still follow.
    if (ui::Widget* screen = ScreenSystem::GetCurrentScreen();
        screen != nullptr && ScreenSystem::Resources().Contains(popups::kQuestRewardPopupPath)) {
        if (auto created = ScreenSystem::Resources().Create(popups::kQuestRewardPopupPath)) {
            // The screen takes ownership here, so from now on the popup is reached through the
            // returned reference and not through `created`.
            ui::Widget& shown = screen->Adopt(std::move(created));
            if (auto* popup = dynamic_cast<RewardPopup*>(&shown)) {
                popup->Init(reward);
            }
        }
    }
    menu_style::PlaySound("level_up");
    screen_speech::Say(Localization::Get("Accessibility_QuestClaimed") + " " + reward);
    // The state is read again after the action. The reader's selection moves to the card because
    // the claim button it was on has just been hidden.
    if (m_Quest->GetQuestState() == QuestState::Grandfathered) {
        ShowClaimedLook();
        screen_speech::Select(*m_Background);
    }
}

void QuestButton::RefuseReroll()
{
    purchase_window::PlayShake(*m_NoGemsTween, *m_RerollButton);
    menu_style::PlaySound("error");
}

void QuestButton::OnRerollButton()
{
    if (m_WaitingForServerFeedback || m_Quest == nullptr) {
        return;
    }
    // The gem check needs the current game parts; without them the tap does nothing and no
    // question is asked.
    const std::optional<GameParts> parts = game_actions::Current();
    if (!parts) {
        return;
    }
    // Short of gems the button refuses at once; the other refusals are told after the question.
    if (auto refused = actions::RerollQuest{m_Quest->GetID()}.Check(*parts);
        refused && refused->reason == RefusalReason::NotEnoughGems) {
        RefuseReroll();
        game_actions::SayRefusal(*refused);
        return;
    }
    // Nothing is performed yet; the reroll itself waits for OnRerollConfirmed, and declining has
    // no callback.
    ScreenSystem::ShowConfirmationWindow(
        Localization::Get("RerollQuest"), Localization::Get("RerollQuestConfirmation"), true,
        [handle = Handle<QuestButton>()] {
            // The question can outlive this row, for instance when the screen goes away, so the
            // callback holds a handle instead of `this` and does nothing once the row is gone.
            if (QuestButton* row = handle.Get()) {
                row->OnRerollConfirmed();
            }
        },
        nullptr);
}

void QuestButton::OnRerollConfirmed()
{
    // Checked again because time has passed since the question was opened.
    if (m_WaitingForServerFeedback || m_Quest == nullptr) {
        return;
    }
    // Raised only around the action and lowered before any of the returns below; otherwise a
    // refusal would leave rerolls blocked on every row.
    m_WaitingForServerFeedback = true;
    const auto rerolled = game_actions::Perform(actions::RerollQuest{m_Quest->GetID()});
    m_WaitingForServerFeedback = false;
    // An empty result carries neither a quest nor a refusal, so the card stays as it is without a
    // message.
    if (!rerolled) {
        return;
    }
    // The gem check before the question may no longer hold, so a shortage is handled here too.
    // Every other reason is told to the player as having no quests available.
    if (const auto& refused = rerolled->Refused()) {
        RefuseReroll();
        const char* key =
            refused->reason == RefusalReason::NotEnoughGems ? "NotEnoughGems" : "NoQuestsAvailable";
        ScreenSystem::ShowConfirmationWindow(" ", Localization::Get(key), false, nullptr, nullptr);
        return;
    }
    m_RerollFX->Play();
    menu_style::PlaySound("chest");
    // The new quest takes over this same row, so the list keeps its order and needs no rebuilding.
    Init(rerolled->Value());
    // Selecting the card lets the reader announce the new task that Init has just put on it.
    if (screen_speech::IsEnabled()) {
        screen_speech::Select(*m_Background);
    }
}
