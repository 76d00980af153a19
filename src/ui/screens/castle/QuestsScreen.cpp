/*
 * Lays out the castle's main screen: boost slots on top, the scrolling quest list below them and
 * two footer buttons. The constructor builds the fixed parts, and Create fills in what depends on
 * the game when the screen is shown: the quest rows, the enabled slots and the first focus. Row
 * widths depend on a finished layout, so Update fits the list a little later and again whenever
 * its width changes. The instance pointer is set in Create, and RefreshTexts uses it to tell
 * whether this screen is the one being shown.
 */
#include "ui/screens/castle/QuestsScreen.h"

#include "core/Database.h"
#include "core/Localization.h"
#include "guidance/TipsManagement.h"
#include "simulation/Gameplay.h"
#include "ui/menus/BottomMenu.h"
#include "ui/menus/MenuStyle.h"
#include "ui/screens/castle/BoostButton.h"
#include "ui/screens/castle/BoostsScreen.h"
#include "ui/screens/castle/QuestButton.h"
#include "ui/screens/castle/UpgradesScreen.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/windows/BoostInfoWindow.h"
#include "ui/windows/QuestInfoWindow.h"
#include "ui/windows/RefreshAllInfoWindow.h"

namespace {

using ScreenId = ScreenSystem::ScreenId;

constexpr float kSlotsTop = menu_style::kTopMenuHeight + 4.0f;
constexpr float kSlotsHeight = 172.0f;
// The list starts 4 + 172 + 8 = 184 below the top menu, so changing the slot card's height moves
// the list with it.
constexpr float kListTop = kSlotsTop + kSlotsHeight + 8.0f;

} // namespace

QuestsScreen* QuestsScreen::s_Instance = nullptr;

QuestsScreen::QuestsScreen() : GameScreen("Screen_Quests")
{
    SetFades(0.3f, 0.25f);
    castle_style::Background(*this);

    auto& slots = Add<ui::Widget>("BoostSlots");
    slots.Place(ui::Anchor::TopStretch(), {0, kSlotsTop}, {0, kSlotsHeight});
    slots.SetMargins({castle_style::kSide, 0, castle_style::kSide, 0});
    menu_style::Card(slots, "ui_card");
    m_SlotsTitle = &slots.Add<ui::Label>("", 24.0f, "SlotsTitle");
    m_SlotsTitle->Place(ui::Anchor::TopStretch(), {0, 8}, {0, 36});
    m_SlotsTitle->SetFontStyle(ui::FontStyle::Bold);
    m_SlotsTitle->SetColor(menu_style::kHeading);
    m_SlotsTitle->SetWrap(false);
    for (std::size_t i = 0; i < m_BoostButtons.size(); ++i) {
        auto& button = slots.Add<BoostButton>();
        button.SetName("BoostButton" + std::to_string(i));
        // The centre of each quarter of the card: 0.125, 0.375, 0.625 and 0.875. The divisor has
        // to match the number of slot buttons.
        const float centre = (static_cast<float>(i) + 0.5f) / 4.0f;
        button.SetAnchor({{centre, 0}, {centre, 0}, {0.5f, 0}});
        button.SetPosition({0, 48});
        m_BoostButtons[i] = &button;
    }
    m_HelpArrowTarget = m_BoostButtons[0];

    // The footer flag reserves the space for the two buttons added below.
    m_List = castle_style::MakeList(*this, kListTop, true);
    m_List.grid->SetCellSize({500, QuestButton::kRowHeight});
    m_EmptyLabel = &Add<ui::Label>("", 28.0f, "EmptyLabel");
    m_EmptyLabel->Place(ui::Anchor::TopStretch(), {0, kListTop + 60}, {0, 160});
    m_EmptyLabel->SetMargins({50, 0, 50, 0});
    m_EmptyLabel->SetColor(menu_style::kCream);
    m_EmptyLabel->SetEffect(ui::TextEffect::Shadow, ui::Color{0, 0, 0, 0.6f});
    m_EmptyLabel->SetFocusable(true);
    m_EmptyLabel->SetVisible(false);

    m_UpgradesButton = &castle_style::FooterButton(*this, "UpgradesButton", "blue", 0.0f, 0.5f);
    Keep(m_UpgradesButton->OnClick().Subscribe([this](ui::Widget&) { OnUpgradesButton(); }));
    m_RestartButton = &castle_style::FooterButton(*this, "RestartButton", "orange", 0.5f, 1.0f);
    Keep(m_RestartButton->OnClick().Subscribe([this](ui::Widget&) { OnRestartButton(); }));
    // Create has not set s_Instance yet, so this call fills only the fixed labels and leaves the
    // bottom menu's title alone.
    RefreshTexts();
}

QuestsScreen::~QuestsScreen()
{
    // Another quests screen may have taken the pointer in its own Create before this one is
    // destroyed; clearing it unconditionally would lose that one.
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

void QuestsScreen::Register(ScreenSystem::Registry& registry)
{
    registry.Register(ScreenSystem::ScreenResourcePath(ScreenId::Quests),
                      [] { return std::make_unique<QuestsScreen>(); });
    registry.Register(QuestButton::kResourcePath, [] { return std::make_unique<QuestButton>(); });
    // Registering the quests screen brings in the screens and windows listed here as well, so the
    // caller needs just this one call.
    BoostsScreen::Register(registry);
    UpgradesScreen::Register(registry);
    QuestInfoWindow::Register(registry);
    BoostInfoWindow::Register(registry);
    RefreshAllInfoWindow::Register(registry);
}

std::string QuestsScreen::AccessibleText() const
{
    return Localization::Get("Castle");
}

void QuestsScreen::RefreshTexts()
{
    m_SlotsTitle->SetText(Localization::Get("Boosts"));
    m_UpgradesButton->SetText(Localization::Get("Upgrades"), 24.0f);
    m_UpgradesButton->SetAccessibleText(Localization::Get("Accessibility_OpenUpgrades"));
    m_RestartButton->SetText(Localization::Get("Quest_Restart"), 24.0f);
    m_RestartButton->SetAccessibleText(Localization::Get("Accessibility_OpenRestart"));
    m_EmptyLabel->SetText(Localization::Get("Quest_NoneActive"));
    // Only the shown screen may rename the bottom menu. Running Init again with the same quest
    // rewrites a row's texts in the new language and keeps its claimed look.
    if (s_Instance == this) {
        BottomMenu::SetScreenName(Localization::Get("Castle"));
        for (QuestButton* row : m_AllQuests) {
            row->Init(row->m_Quest);
        }
    }
}

void QuestsScreen::Create()
{
    s_Instance = this;
    ScreenSystem::ShowTopAndBottomMenu(true);
    // The rows must exist before the focus is chosen below, since it goes to the first of them.
    BuildRows();
    ScreenSystem::ShowWorldMap(false);
    ScreenSystem::ShowBackground(false);
    BottomMenu::SetScreenName(Localization::Get("Castle"));
    for (std::size_t i = 0; i < m_BoostButtons.size(); ++i) {
        const int slot = static_cast<int>(i);
        // Slots below the count are enabled: with a count of 2, slots 0 and 1 are on while 2 and 3
        // are passed false.
        m_BoostButtons[i]->EnableBoostButton(slot < Gameplay::GetQuickBoostSlotCount(), slot);
    }
    if (ui::UiRoot* root = Root()) {
        // With no quests the focus falls back to the first boost slot. The cast gives both
        // branches a common pointer type.
        root->SetFocus(m_AllQuests.empty() ? static_cast<ui::Widget*>(m_BoostButtons[0])
                                           : m_AllQuests.front()->m_Background);
    }
    if (TipsManagement* tips = TipsManagement::Instance()) {
        tips->OnCastleEntered();
    }
}

// Adds rows without clearing earlier ones, so it is meant to run once per screen, from Create.
void QuestsScreen::BuildRows()
{
    const Database* database = Database::Instance();
    if (database == nullptr || !ScreenSystem::Resources().Contains(QuestButton::kResourcePath)) {
        return;
    }
    for (Quest* quest : database->GetActiveQuests()) {
        auto* row = dynamic_cast<QuestButton*>(
            &m_List.grid->Adopt(ScreenSystem::Resources().Create(QuestButton::kResourcePath)));
        if (row == nullptr) {
            continue;
        }
        // 500 is a provisional width for the time before the first fit; SetUpList replaces it with
        // the real one.
        row->SetSize({m_ListWidth > 0 ? m_ListWidth : 500.0f, QuestButton::kRowHeight});
        row->Init(quest);
        m_AllQuests.push_back(row);
    }
    m_List.grid->Reposition();
    m_EmptyLabel->SetVisible(m_AllQuests.empty());
    // The rows know their height once laid out: a frame later the list settles.
    m_SetUpFrames = 2;
}

void QuestsScreen::SetUpList()
{
    // The cell is 3 taller than a row, 196 + 3 = 199, on top of the grid's own spacing. An empty
    // list has no row to measure and uses the constant.
    const float height =
        m_AllQuests.empty() ? QuestButton::kRowHeight : m_AllQuests.front()->Size().y + 3.0f;
    m_ListWidth = castle_style::FitRows(m_List, height);
    m_List.scroll->RestrictWithinBounds(true);
    m_List.scroll->ResetPosition();
}

void QuestsScreen::Update(float dt)
{
    GameScreen::Update(dt);
    // Counts 2, 1, 0, so the list is fitted on the second update after BuildRows and the countdown
    // then stays at rest.
    if (m_SetUpFrames > 0 && --m_SetUpFrames == 0) {
        SetUpList();
    }
    menu_style::ShrinkToFit(*m_UpgradesButton->GetLabel(), 24.0f, 14.0f);
    menu_style::ShrinkToFit(*m_RestartButton->GetLabel(), 24.0f, 14.0f);
    // Cuts the width just as FitRows does. Comparing 615.7 with the stored 615 would differ on
    // every frame and keep resetting the scroll position.
    if (m_ListWidth != static_cast<float>(static_cast<int>(m_List.scroll->ActualSize().x))) {
        SetUpList();
    }
}

void QuestsScreen::OnUpgradesButton()
{
    FadeOutTo(ScreenId::Upgrades);
}

void QuestsScreen::OnRestartButton()
{
    ScreenSystem::ShowResetGameWindow(true);
}

void QuestsScreen::OnBack()
{
    ScreenSystem::CloseOpenWindows();
    FadeOutTo(ScreenId::MapView);
    // Create hid the world map, so it has to be switched on again for the map view.
    ScreenSystem::ShowWorldMap(true);
}
