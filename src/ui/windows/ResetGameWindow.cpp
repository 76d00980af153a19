/*
 * Builds the restart window in its constructor and fills its gem total and reward list from the
 * quests claimed this round, so it needs no separate Init. OK only hides the window and opens a
 * confirmation, whose callbacks come back to this object. A yes switches to the restart-rewards
 * screen and then closes; a no just closes. Closing has two routes: a visible window plays its
 * tween, whose end callback removes it, while a hidden one is removed at once. The restart itself
 * is not done here.
 */
#include "ui/windows/ResetGameWindow.h"

#include "core/Database.h"
#include "core/Localization.h"
#include "progression/GameRestarter.h"
#include "quests/Quest.h"
#include "simulation/Gameplay.h"
#include "ui/menus/MenuStyle.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/BuyLocationWindow.h"
#include "ui/windows/WindowStyle.h"

namespace {

using ScreenId = ScreenSystem::ScreenId;

constexpr float kResetGameFrameWidth = 500.0f;
constexpr float kColumnsTop = 80.0f;
constexpr float kColumnsHeight = 168.0f;

// Without a running game or a database the result is an empty list, so the window shows the
// no-rewards text and a total of zero gems instead of failing.
std::vector<Quest*> ClaimedThisRound()
{
    Gameplay* game = Gameplay::Instance();
    const Database* db = game != nullptr ? game->GetDatabase() : nullptr;
    return db != nullptr ? db->GetQuestsClaimedThisRound() : std::vector<Quest*>{};
}

// One of the two columns: a small heading over its list.
ui::Widget& Column(ui::Widget& frame, const std::string& name, const std::string& headingKey,
                   const std::string& listKey, const std::string& icon, float left, float right)
{
    auto& column = frame.Add<ui::Widget>(name);
    column.SetAnchor({{left, 0}, {right, 0}, {0.5f, 0}});
    column.SetPosition({0, kColumnsTop});
    column.SetSize({0, kColumnsHeight});
    // The frame's outer edge gets 26 and the middle 4: the left column (0 to 0.5) has side margins
    // 26 and 4, the right one (0.5 to 1) has 4 and 26, which leaves 8 between them. The exact
    // float comparisons hold because the callers pass the literals 0.0f and 1.0f.
    column.SetMargins({left == 0.0f ? 26.0f : 4.0f, 0, right == 1.0f ? 26.0f : 4.0f, 0});
    menu_style::Card(column, "ui_frame_inner");
    auto& sprite = column.Add<ui::Sprite>(icon, "Icon");
    sprite.Place(ui::Anchor::TopLeft(), {10, 8}, {30, 30});
    sprite.SetPreserveAspect(true);
    auto& heading = column.Add<ui::Label>(Localization::Get(headingKey), 21.0f, "Heading");
    heading.Place(ui::Anchor::TopStretch(), {0, 8}, {0, 30});
    heading.SetMargins({44, 0, 8, 0});
    heading.SetAlignment(ui::HAlign::Left);
    heading.SetFontStyle(ui::FontStyle::Bold);
    heading.SetColor(window_style::kHeadingText);
    auto& list = column.Add<ui::Label>(Localization::Get(listKey), 17.0f, "List");
    list.SetAnchor(ui::Anchor::Fill());
    list.SetMargins({12, 42, 8, 6});
    list.SetAlignment(ui::HAlign::Left, ui::VAlign::Top);
    list.SetColor(window_style::kDarkText);
    // Read as one: the heading, then what it lists.
    column.SetRole(ui::AccessibleRole::Text);
    column.SetFocusable(true);
    // This copies both texts as they are now, so changing either label later would also need this
    // line again.
    column.SetAccessibleText(heading.Text() + ": " + list.Text());
    return column;
}

} // namespace

// --- one entry

RestartListEntry::RestartListEntry() : ui::Widget("RestartListEntry")
{
    SetSize({400, kHeight});
    m_MainContainer = &Add<ui::Widget>("MainContainer");
    m_MainContainer->SetAnchor(ui::Anchor::Fill());
    auto& star = m_MainContainer->Add<ui::Sprite>("icon_star", "Star");
    star.Place(ui::Anchor::Left(), {4, 0}, {26, 26});
    star.SetPreserveAspect(true);
    m_RewardDescription = &m_MainContainer->Add<ui::Label>("", 19.0f, "RewardDescription");
    m_RewardDescription->SetAnchor(ui::Anchor::Fill());
    m_RewardDescription->SetMargins({38, 0, 4, 0});
    m_RewardDescription->SetAlignment(ui::HAlign::Left);
    m_RewardDescription->SetColor(window_style::kDarkText);
    m_RewardDescription->SetFocusable(true);
}

void RestartListEntry::Init(const std::string& sDesc)
{
    m_RewardDescription->SetText(sDesc);
}

// --- the window

void ResetGameWindow::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<ResetGameWindow>(); });
}

ResetGameWindow::ResetGameWindow() : GameWindow("ResetGameWindow")
{
    using window_style::ButtonKind;
    const float height = window_style::ScreenHeightShare(1.75f);
    m_MainContainer = &window_style::Frame(*this, {kResetGameFrameWidth, height});
    m_MainContainer->SetPosition({0, 0.05f * height});
    m_Heading = &window_style::Heading(*m_MainContainer, Localization::Get("ResetProgress"));
    // One line in every language; a long heading gets smaller instead of running into the lists.
    m_Heading->SetWrap(false);

    Column(*m_MainContainer, "KeptColumn", "Restart_Kept", "Restart_KeptList", "icon_gem", 0.0f,
           0.5f);
    Column(*m_MainContainer, "LostColumn", "Restart_StartsOver", "Restart_StartsOverList",
           "icon_hourglass", 0.5f, 1.0f);

    m_GemsLabel = &m_MainContainer->Add<ui::Label>("", 19.0f, "GemsLabel");
    m_GemsLabel->Place(ui::Anchor::TopStretch(), {0, kColumnsTop + kColumnsHeight + 4}, {0, 48});
    m_GemsLabel->SetMargins({28, 0, 28, 0});
    m_GemsLabel->SetFontStyle(ui::FontStyle::Bold);
    m_GemsLabel->SetColor(window_style::kHeadingText);
    m_GemsLabel->SetFocusable(true);

    // The claimed rewards, scrolled when there are many.
    const float listTop = kColumnsTop + kColumnsHeight + 56;
    m_ScrollView = &m_MainContainer->Add<ui::ScrollView>("ScrollView");
    m_ScrollView->SetAnchor(ui::Anchor::Fill());
    // listTop is 80 + 168 + 56 = 304. The gems label above starts at 80 + 168 + 4 = 252 and is 48
    // high, so it ends at 300 and a gap of 4 remains.
    m_ScrollView->SetMargins({30, listTop, 30, 104});
    m_ScrollView->SetClipChildren(true);
    m_ScrollView->SetInteractive(true);
    m_DragContainer = &m_ScrollView->Content();
    m_RewardGrid = &m_DragContainer->Add<ui::Grid>("RewardGrid");
    m_RewardGrid->SetColumns(1);
    // The width is 500 - 60 = 440, the frame less the scroll view's margins of 30 on both sides.
    // UpdateRewards uses the same width for the content.
    m_RewardGrid->SetCellSize({kResetGameFrameWidth - 60, RestartListEntry::kHeight});

    m_NoRewardsLabel = &m_MainContainer->Add<ui::Label>(Localization::Get("Restart_NoRewards"),
                                                        20.0f, "NoRewardsLabel");
    m_NoRewardsLabel->SetAnchor(ui::Anchor::Fill());
    // It takes up the same area as the list; UpdateRewards shows it only when there are no entries
    // to draw there.
    m_NoRewardsLabel->SetMargins({34, listTop, 34, 104});
    m_NoRewardsLabel->SetColor(window_style::kDarkText);
    m_NoRewardsLabel->SetFocusable(true);

    m_OKButton = &window_style::FrameButton(*m_MainContainer, "OKButton",
                                            Localization::Get("Restart_Button"), ButtonKind::Danger,
                                            -110, 200);
    m_OKButton->SetFocusable(true);
    Keep(m_OKButton->OnClick().Subscribe([this](ui::Widget&) { OnOKClicked(); }));
    m_CancelButton =
        &window_style::FrameButton(*m_MainContainer, "CancelButton", Localization::Get("Cancel"),
                                   ButtonKind::Secondary, 110, 200);
    m_CancelButton->SetFocusable(true);
    Keep(m_CancelButton->OnClick().Subscribe([this](ui::Widget&) { OnCancelClicked(); }));

    // The tween is given the container's position, so the offset set near the top of the
    // constructor must already be in place.
    m_ClosingTween =
        &window_style::AddCloseTween(*m_MainContainer, m_MainContainer->Position(), [] {
            ScreenSystem::HideConfirmationWindow();
            ScreenSystem::ShowResetGameWindow(false);
        });
    window_style::PlayOpenAnimation(*m_MainContainer);
    // This comes after the layout because it uses the grid, the drag container and both labels.
    UpdateRewards();
}

ui::Widget* ResetGameWindow::FirstFocus()
{
    return m_Heading;
}

void ResetGameWindow::UpdateRewards()
{
    // The vector holds plain pointers to widgets that were added to the grid. They are destroyed
    // first and the vector is cleared right after, so no pointer to an old entry survives a
    // refresh.
    for (RestartListEntry* entry : m_AllRestartRewards) {
        entry->Destroy();
    }
    m_AllRestartRewards.clear();
    const std::vector<Quest*> claimed = ClaimedThisRound();
    for (const Quest* quest : claimed) {
        CreateRewardEntry(quest->GetRewardDescription(nullptr));
    }
    m_NoRewardsLabel->SetVisible(claimed.empty());
    // Each claimed quest counts the same, so three quests give three times kGemsPerQuest, and none
    // gives 0.
    const auto gems = static_cast<std::uint32_t>(claimed.size()) * GameRestarter::kGemsPerQuest;
    m_GemsLabel->SetText(purchase_window::Fill("Restart_GemsForQuests_XX", std::to_string(gems)));
    // The content height follows the number of entries: five of them at 40 each make it 440 by
    // 200. With no entries the previous size stays.
    if (!m_AllRestartRewards.empty()) {
        m_DragContainer->SetSize(
            {kResetGameFrameWidth - 60,
             static_cast<float>(m_AllRestartRewards.size()) * RestartListEntry::kHeight});
    }
    m_RewardGrid->Reposition();
    // Scroll bounds and position are settled by the next Update rather than here.
    m_SettleListNextFrame = true;
}

void ResetGameWindow::CreateRewardEntry(const std::string& sDescription)
{
    auto& entry = m_RewardGrid->Add<RestartListEntry>();
    entry.Init(sDescription);
    m_AllRestartRewards.push_back(&entry);
}

// A click during the closing tween is ignored, so no confirmation can open for a window that is
// already leaving.
void ResetGameWindow::OnOKClicked()
{
    if (m_ClosingTween->IsEnabled()) {
        return;
    }
    menu_style::PlaySound("tap");
    // Hiding instead of closing keeps this object alive for the two callbacks below, which capture
    // it. CloseWindow also reads the hidden state to decide that no tween is needed.
    SetVisible(false);
    ScreenSystem::ShowConfirmationWindow(
        Localization::Get("ResetProgress"), Localization::Get("ResetConfirmationNew"), true,
        [this] { OnResetConfirmed(); }, [this] { CloseWindow(); });
}

void ResetGameWindow::OnResetConfirmed()
{
    ScreenSystem::SwitchToScreen(ScreenId::RestartRewards, nullptr);
    // The window is still hidden from OnOKClicked, so this removes it at once; it stays the last
    // step because the object is gone from the screen system afterwards.
    CloseWindow();
}

void ResetGameWindow::OnCancelClicked()
{
    menu_style::PlaySound("tap");
    CloseWindow();
}

void ResetGameWindow::CloseWindow()
{
    // An enabled tween means closing has begun; a second call must not start it again.
    if (m_ClosingTween->IsEnabled()) {
        return;
    }
    // Hidden behind its confirmation, it goes at once.
    if (!IsVisible()) {
        // These are the same two calls that the tween's end callback makes, so both routes leave
        // the same state.
        ScreenSystem::HideConfirmationWindow();
        ScreenSystem::ShowResetGameWindow(false);
        return;
    }
    window_style::PlayCloseTween(*m_ClosingTween, *m_MainContainer);
}

void ResetGameWindow::Update(float dt)
{
    GameWindow::Update(dt);
    menu_style::ShrinkToFit(*m_Heading, 34.0f, 22.0f);
    // The flag is cleared first, so this runs once per UpdateRewards and later frames leave the
    // player's scroll position alone.
    if (m_SettleListNextFrame) {
        m_SettleListNextFrame = false;
        m_ScrollView->RestrictWithinBounds(true);
        m_ScrollView->ResetPosition();
        m_RewardGrid->Reposition();
    }
}
