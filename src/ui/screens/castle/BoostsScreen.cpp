/*
 * Lists the quick boosts and starts the one tapped in the slot chosen beforehand. Create fills the
 * grid with a row per boost, and a tap on a row runs through BoostSlected, ActivateBoost and
 * CompleteBoostActivation, which asks game_actions to start the boost and returns to the quests.
 * The slot travels in the static CurrentSlotIndex, which BoostButton sets before opening this
 * screen; while it is -1, taps on unlocked rows do nothing. Rows are fitted to the list's width in
 * Update, not while they are created.
 */
#include "ui/screens/castle/BoostsScreen.h"

#include "boosts/QuickBoost.h"
#include "boosts/QuickBoostSlot.h"
#include "core/Database.h"
#include "core/Localization.h"
#include "engine/Log.h"
#include "guidance/TipsManagement.h"
#include "simulation/Gameplay.h"
#include "ui/GameActions.h"
#include "ui/ScreenSpeech.h"
#include "ui/menus/BottomMenu.h"
#include "ui/menus/MenuStyle.h"
#include "ui/menus/MenuText.h"
#include "ui/toolkit/UiRoot.h"

namespace {

using ScreenId = ScreenSystem::ScreenId;
using RequirementType = BoostBase::RequirementType;

constexpr float kInfoTop = menu_style::kTopMenuHeight + 4.0f;
constexpr float kInfoHeight = 70.0f;
// The list begins 80 below the top menu's height: a gap of 4, the info panel's 70 and another gap
// of 6.
constexpr float kBoostsListTop = kInfoTop + kInfoHeight + 6.0f;
constexpr ui::Color kLockedGrey{0.55f, 0.55f, 0.55f, 1.0f};

} // namespace

// The slot a boost is being chosen for, or -1 for none. It outlives the screen on purpose of its
// use: BoostButton still reads it after the list has closed.
int BoostsScreen::CurrentSlotIndex = -1;
// Set in Create, not in the constructor, so a screen that is built but not yet created does not
// count as the current one.
BoostsScreen* BoostsScreen::s_Instance = nullptr;

// --- entry

BoostListEntry::BoostListEntry() : ui::Widget("BoostListEntry")
{
    SetSize({500, kRowHeight});
    m_Container = &Add<ui::Button>("Container");
    m_Container->SetAnchor(ui::Anchor::Fill());
    m_Container->SetPressScale(0.97f);
    m_Container->SetFocusable(true);
    menu_style::Card(*m_Container, "ui_card");
    Keep(m_Container->OnClick().Subscribe([this](ui::Widget&) { BoostSlected(); }));

    auto& iconBack = m_Container->Add<ui::Sprite>("ui_button_round", "IconBackground");
    iconBack.Place(ui::Anchor::Left(), {14, 0}, {100, 100});
    m_Icon = &iconBack.Add<ui::Sprite>("", "Icon");
    m_Icon->SetAnchor(ui::Anchor::Fill());
    m_Icon->SetMargins({16, 14, 16, 18});
    m_Icon->SetPreserveAspect(true);
    m_LockIcon = &iconBack.Add<ui::Sprite>("icon_locked", "LockIcon");
    m_LockIcon->Place(ui::Anchor::BottomRight(), {4, 4}, {40, 40});
    m_LockIcon->SetPreserveAspect(true);

    m_Title = &m_Container->Add<ui::Label>("", 27.0f, "Title");
    m_Title->Place(ui::Anchor::TopStretch(), {0, 12}, {0, 40});
    m_Title->SetMargins({130, 0, 16, 0});
    m_Title->SetAlignment(ui::HAlign::Left);
    m_Title->SetFontStyle(ui::FontStyle::Bold);
    m_Title->SetColor(menu_style::kHeading);
    m_Title->SetWrap(false);
    m_Description = &m_Container->Add<ui::Label>("", 22.0f, "Description");
    m_Description->Place(ui::Anchor::TopStretch(), {0, 54}, {0, 66});
    m_Description->SetMargins({130, 0, 16, 0});
    m_Description->SetAlignment(ui::HAlign::Left);
    m_Description->SetColor(menu_style::kDarkText);

    // A gem price is part of the entry's look, but starting a boost is free.
    m_GemIcon = &m_Container->Add<ui::Sprite>("icon_gem", "GemIcon");
    m_GemIcon->Place(ui::Anchor::TopRight(), {-14, 12}, {30, 30});
    m_GemIcon->SetVisible(false);
    m_GemAmount = &m_Container->Add<ui::Label>("", 22.0f, "GemAmount");
    m_GemAmount->Place(ui::Anchor::TopRight(), {-48, 12}, {60, 30});
    m_GemAmount->SetVisible(false);
}

// Fills the row from a boost, and can be run again on the same row to renew its texts after a
// language change. Only the pointer is kept, so the boost has to outlive the row. A null boost
// leaves the texts alone and makes taps do nothing.
void BoostListEntry::Init(const QuickBoost* boost)
{
    m_Boost = boost;
    if (boost == nullptr) {
        return;
    }
    const bool unlocked = boost->IsUnlocked();
    m_Title->SetText(Localization::Get(boost->GetID()));
    // A locked boost shows what unlocks it in place of its reward; BoostSlected speaks this same
    // label when a locked row is tapped.
    m_Description->SetText(unlocked ? boost->GetRewardDescription(boost)
                                    : BoostsScreen::RequirementText(*boost));
    const std::string icon = boost->GetBoostIcon();
    m_Icon->SetSprite(icon.empty() ? "boost_potion" : icon);
    m_Icon->SetColor(unlocked ? ui::Color::White() : kLockedGrey);
    m_LockIcon->SetVisible(!unlocked);
    m_Title->SetColor(unlocked ? menu_style::kHeading : kLockedGrey);
    m_GemIcon->SetVisible(false);
    m_GemAmount->SetVisible(false);
    // Built from the two labels, so it has to come after their texts are set. A locked boost gets
    // the locked notice between title and requirement.
    m_Container->SetAccessibleText(unlocked ? m_Title->Text() + ". " + m_Description->Text()
                                            : m_Title->Text() + ". " +
                                                  Localization::Get("Accessibility_BoostLocked") +
                                                  " " + m_Description->Text());
}

void BoostListEntry::BoostSlected()
{
    if (m_Boost == nullptr) {
        return;
    }
    // The lock is asked for again at the tap instead of being remembered from Init.
    if (!m_Boost->IsUnlocked()) {
        menu_style::PlaySound("error");
        screen_speech::Say(m_Description->Text());
        return;
    }
    const Gameplay* game = Gameplay::Instance();
    const QuickBoostSlot* slot =
        game != nullptr ? game->m_BoostsAndUpgrades.GetBoostSlot(BoostsScreen::CurrentSlotIndex)
                        : nullptr;
    // Ignores the tap when no slot was chosen or the chosen one already runs a boost. A null slot
    // with a valid index passes, since CompleteBoostActivation has an error window for a slot that
    // does not exist.
    if (BoostsScreen::CurrentSlotIndex < 0 || (slot != nullptr && slot->HasQuickBoost())) {
        return;
    }
    ActivateBoost();
}

void BoostListEntry::ActivateBoost()
{
    if (BoostsScreen::CurrentSlotIndex < 0) {
        return;
    }
    CompleteBoostActivation(BoostsScreen::CurrentSlotIndex);
}

// Announces the duration, asks for the boost to be started and leaves for the quests if that
// worked. m_Boost must not be null here; BoostSlected has checked it on the way.
void BoostListEntry::CompleteBoostActivation(int slotIndex)
{
    const Database* database = Database::Instance();
    const std::int32_t minutes = database != nullptr ? database->GetBoostDurationInMin() : 0;
    screen_speech::Say(menu_text::Replace(Localization::Get("Accessibility_BoostActiveDuration_XX"),
                                          "XX", std::to_string(minutes)));
    const auto started = game_actions::Perform(actions::StartBoost{slotIndex, m_Boost->GetID()});
    // The result may be empty and may hold no refusal, so both are tested before the reason is
    // read. Only a missing slot gets a window of its own.
    if (started && started->Refused() && started->Refused()->reason == RefusalReason::NoSuchSlot) {
        engine::log::Warning("Could not retrieve boost slot with index {}", slotIndex);
        ScreenSystem::ShowConfirmationWindow(Localization::Get("Error"),
                                             Localization::Get("Cloud_Error") +
                                                 " Invalid Boost Slot Index",
                                             false, nullptr, nullptr);
        return;
    }
    // Any other failure keeps the player on the list, where another boost can be tapped.
    if (!game_actions::Done(started)) {
        return;
    }
    // CurrentSlotIndex is deliberately still set: the slot's BoostButton recognises by it that the
    // boost is new, plays the effect and then clears it.
    castle_style::GoTo(ScreenId::Quests);
}

// --- screen

BoostsScreen::BoostsScreen() : GameScreen("Screen_Boosts")
{
    SetFades(0.3f, 0.25f);
    castle_style::Background(*this);
    auto& info = Add<ui::Widget>("InfoPanel");
    info.Place(ui::Anchor::TopStretch(), {0, kInfoTop}, {0, kInfoHeight});
    info.SetMargins({castle_style::kSide, 0, castle_style::kSide, 0});
    menu_style::Card(info, "ui_card");
    m_InfoText = &info.Add<ui::Label>("", 23.0f, "InfoText");
    m_InfoText->SetAnchor(ui::Anchor::Fill());
    m_InfoText->SetMargins({18, 6, 18, 6});
    m_InfoText->SetColor(menu_style::kDarkText);
    m_InfoText->SetFocusable(true);
    m_List = castle_style::MakeList(*this, kBoostsListTop, false);
    m_List.grid->SetCellSize({500, BoostListEntry::kRowHeight});
    // At this point the screen has no rows and is not yet s_Instance, so this sets the info text
    // and leaves the bottom menu's title alone.
    RefreshTexts();
}

BoostsScreen::~BoostsScreen()
{
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

void BoostsScreen::Register(ScreenSystem::Registry& registry)
{
    // The rows are registered beside the screen because Create makes them through ScreenSystem's
    // resources and adds none if their path is missing.
    registry.Register(ScreenSystem::ScreenResourcePath(ScreenId::Boosts),
                      [] { return std::make_unique<BoostsScreen>(); });
    registry.Register(BoostListEntry::kResourcePath,
                      [] { return std::make_unique<BoostListEntry>(); });
}

// Turns a boost's unlock condition into a sentence. The three counting conditions put
// m_RequiredValue in place of XX, so a value of 5 reads as 5 in the text; the department condition
// uses a location's name, left empty without a database. Other conditions get a general sentence.
std::string BoostsScreen::RequirementText(const QuickBoost& boost)
{
    const Database* database = Database::Instance();
    const std::string value = std::to_string(boost.m_RequiredValue);
    switch (boost.m_Requirement) {
    case RequirementType::HaveDepartment:
        return menu_text::Replace(
            Localization::Get("Boost_Requires_Location_SS"), "SS",
            database != nullptr ? database->GetLocationName(boost.m_RequiredDepartment) : "");
    case RequirementType::MinAutomationCount:
        return menu_text::Replace(Localization::Get("Boost_Requires_Automations_XX"), "XX", value);
    case RequirementType::MinQuickBoostsUsed:
        return menu_text::Replace(Localization::Get("Boost_Requires_BoostsUsed_XX"), "XX", value);
    case RequirementType::MinTreasureChestsFound:
        return menu_text::Replace(Localization::Get("Boost_Requires_Chests_XX"), "XX", value);
    default:
        return Localization::Get("Boost_Requires_Progress");
    }
}

std::string BoostsScreen::AccessibleText() const
{
    return Localization::Get("Boosts");
}

void BoostsScreen::RefreshTexts()
{
    m_InfoText->SetText(Localization::Get("Boosts_Desc"));
    // Only the current screen may rename the bottom menu. Running Init again with the row's own
    // boost renews its texts without rebuilding the list.
    if (s_Instance == this) {
        BottomMenu::SetScreenName(Localization::Get("Boosts"));
        for (BoostListEntry* entry : m_AllAvailableBoosts) {
            entry->Init(entry->m_Boost);
        }
    }
}

void BoostsScreen::Create()
{
    s_Instance = this;
    ScreenSystem::ShowTopAndBottomMenu(true);
    ScreenSystem::ShowBackground(false);
    ScreenSystem::ShowWorldMap(false);
    BottomMenu::SetScreenName(Localization::Get("Boosts"));
    const Database* database = Database::Instance();
    if (database != nullptr && ScreenSystem::Resources().Contains(BoostListEntry::kResourcePath)) {
        // The unlocked boosts first, then the locked ones with what opens them.
        for (const bool unlocked : {true, false}) {
            // Going through the boosts twice, once for each lock state, keeps the database's order
            // within both groups.
            for (const QuickBoost& boost : database->GetQuickBoosts()) {
                if (boost.IsUnlocked() != unlocked) {
                    continue;
                }
                // The grid takes the new widget over, and m_AllAvailableBoosts holds only plain
                // pointers to it. The cast gives null if the registered path makes some other type
                // of widget, which is then left out of that list.
                auto* entry = dynamic_cast<BoostListEntry*>(&m_List.grid->Adopt(
                    ScreenSystem::Resources().Create(BoostListEntry::kResourcePath)));
                if (entry == nullptr) {
                    continue;
                }
                entry->Init(&boost);
                m_AllAvailableBoosts.push_back(entry);
            }
        }
    }
    m_List.grid->Reposition();
    // Counted down in Update: the first call brings it to 1, the second to 0, and then the list is
    // set up.
    m_SetUpFrames = 2;
    // Focus goes to the first row, an unlocked boost if there is one, so keyboard and screen
    // reader users start in the list.
    if (ui::UiRoot* root = Root(); root != nullptr && !m_AllAvailableBoosts.empty()) {
        root->SetFocus(m_AllAvailableBoosts.front()->m_Container);
    }
    if (TipsManagement* tips = TipsManagement::Instance()) {
        tips->OnBoostsScreenOpened();
    }
}

// Fits the rows to the list and remembers the width they were fitted to, which Update compares
// with the current one. It also returns the list to its start, so a change of width loses the
// scroll position.
void BoostsScreen::SetUpList()
{
    m_ListWidth = castle_style::FitRows(m_List, BoostListEntry::kRowHeight);
    m_List.scroll->RestrictWithinBounds(true);
    m_List.scroll->ResetPosition();
}

void BoostsScreen::Update(float dt)
{
    GameScreen::Update(dt);
    // The counter is lowered only while it is above 0, so this setup happens once for each time
    // Create sets it.
    if (m_SetUpFrames > 0 && --m_SetUpFrames == 0) {
        SetUpList();
    }
    // The fraction is cut off before comparing: 500.2 and 500.9 both count as 500 and cause no new
    // fit. The stored width must therefore be a whole number, or the list would be set up again,
    // and scrolled back, on every call.
    if (m_ListWidth != static_cast<float>(static_cast<int>(m_List.scroll->ActualSize().x))) {
        SetUpList();
    }
}

void BoostsScreen::OnBack()
{
    ScreenSystem::CloseOpenWindows();
    // Leaving without a choice forgets the slot, so no BoostButton takes it for one whose boost
    // has just been started.
    CurrentSlotIndex = -1;
    FadeOutTo(ScreenId::Quests);
}
