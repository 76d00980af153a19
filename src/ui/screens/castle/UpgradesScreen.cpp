/*
 * Shows the groups from upgrade_values as cards that fold open and shut in a scroll view. Create,
 * Resume and RefreshTexts just set m_NeedsUpdate; the next Update with a root does the rebuild,
 * which destroys the old cards and makes new ones from registered resources. A card that changes
 * height calls back through UpgradesScreen::Instance, and Relayout then stacks all cards again.
 * Opening a card takes effect at once, while closing waits for a shrinking tween to finish.
 */
#include "ui/screens/castle/UpgradesScreen.h"

#include "core/Database.h"
#include "core/Localization.h"
#include "guidance/TipsManagement.h"
#include "simulation/Gameplay.h"
#include "ui/ScreenSpeech.h"
#include "ui/menus/BottomMenu.h"
#include "ui/menus/MenuStyle.h"
#include "ui/toolkit/UiRoot.h"

namespace {

using ScreenId = ScreenSystem::ScreenId;

constexpr float kUpgradesListTop = menu_style::kTopMenuHeight + 4.0f;
constexpr float kGroupSpacing = 10.0f;
// Added below the last entry of an open group; a closed group is exactly its title high.
constexpr float kEntryPadding = 10.0f;

} // namespace

// Set in Create rather than in the constructor, so a card finds the screen through it only once
// the screen has been created.
UpgradesScreen* UpgradesScreen::s_Instance = nullptr;

// --- entry

UpgradeEntry::UpgradeEntry() : ui::Widget("UpgradeEntry")
{
    // The width is just a starting value: AddEntry anchors the entry to stretch across its table.
    SetSize({480, kHeight});
    SetFocusable(true);
    SetRole(ui::AccessibleRole::Text);
    m_Icon = &Add<ui::Sprite>("", "Icon");
    m_Icon->Place(ui::Anchor::Left(), {14, 0}, {40, 40});
    m_Icon->SetPreserveAspect(true);
    m_Name = &Add<ui::Label>("", 22.0f, "Name");
    // The row is split at 56 percent of its width, the name to the left and the value to the
    // right. The left margin of 64 clears the icon, which ends at 14 + 40 = 54.
    m_Name->SetAnchor({{0, 0}, {0.56f, 1}, {0.5f, 0.5f}});
    m_Name->SetMargins({64, 0, 4, 0});
    m_Name->SetAlignment(ui::HAlign::Left);
    m_Name->SetColor(menu_style::kDarkText);
    m_Name->SetWrap(false);
    m_Value = &Add<ui::Label>("", 22.0f, "Value");
    m_Value->SetAnchor({{0.56f, 0}, {1, 1}, {0.5f, 0.5f}});
    m_Value->SetMargins({4, 0, 14, 0});
    m_Value->SetAlignment(ui::HAlign::Right);
    m_Value->SetFontStyle(ui::FontStyle::Bold);
    m_Value->SetColor(menu_style::kHeading);
    m_Value->SetEffect(ui::TextEffect::Outline, {0.2f, 0.12f, 0.05f, 0.35f});
    m_Value->SetWrap(false);
}

void UpgradeEntry::Init(const upgrade_values::SUpgrade& upgrade)
{
    m_Icon->SetSprite(upgrade.m_SpriteName);
    m_Name->SetText(upgrade.m_Name);
    m_Value->SetText(upgrade.m_Text);
    // The name already ends in a colon and a space, so joining the two gives a phrase such as
    // "Name: 120%".
    SetAccessibleText(upgrade.m_Name + upgrade.m_Text);
}

// --- group

UpgradeButton::UpgradeButton() : ui::Widget("UpgradeButton")
{
    SetSize({500, kTitleHeight});
    m_Container = &Add<ui::Widget>("Container");
    m_Container->SetAnchor(ui::Anchor::Fill());
    menu_style::Card(*m_Container, "ui_card");

    m_TitleButton = &m_Container->Add<ui::Button>("TitleButton");
    m_TitleButton->Place(ui::Anchor::TopStretch(), {0, 0}, {0, kTitleHeight});
    m_TitleButton->SetPressScale(0.98f);
    m_TitleButton->SetFocusable(true);
    Keep(m_TitleButton->OnClick().Subscribe([this](ui::Widget&) { OnButtonClicked(); }));
    m_QuestDescription = &m_TitleButton->Add<ui::Label>("", 28.0f, "Title");
    m_QuestDescription->SetAnchor(ui::Anchor::Fill());
    // The right margin of 70 keeps the title off the arrow, which takes up 20 + 36 = 56 from that
    // edge.
    m_QuestDescription->SetMargins({22, 0, 70, 4});
    m_QuestDescription->SetAlignment(ui::HAlign::Left);
    m_QuestDescription->SetFontStyle(ui::FontStyle::Bold);
    m_QuestDescription->SetColor(menu_style::kHeading);
    m_QuestDescription->SetWrap(false);
    m_Arrow = &m_TitleButton->Add<ui::Sprite>("icon_arrow", "Arrow");
    m_Arrow->Place(ui::Anchor::Right(), {-20, 0}, {36, 36});
    m_Arrow->SetPreserveAspect(true);

    m_Entrycontainer = &m_Container->Add<ui::Widget>("EntryContainer");
    m_Entrycontainer->Place(ui::Anchor::TopStretch(), {0, kTitleHeight}, {0, 0});
    m_Entrycontainer->SetMargins({6, 0, 6, 0});
    m_EntryTable = &m_Entrycontainer->Add<ui::Widget>("EntryTable");
    m_EntryTable->SetAnchor(ui::Anchor::Fill());

    // Closing shrinks the entries away before they hide.
    m_OpenCloseTween = &m_Entrycontainer->AddTween<ui::ScaleTween>(1.0f, 0.0f, 0.15f);
    m_OpenCloseTween->SetOnFinished([this] { OnOpenCloseTweenFinished(); });
    // Stopped right away, so that the shrink starts from OnButtonClicked and not from adding the
    // tween.
    m_OpenCloseTween->Stop();
}

// Call this last, after the entries are added and the open flags are set, because
// UpdateEntryVisibility derives the height and the arrow from both.
void UpgradeButton::Init(const std::string& locName)
{
    m_QuestDescription->SetText(locName);
    UpdateEntryVisibility();
}

void UpgradeButton::AddEntry(const upgrade_values::SUpgrade& upgrade)
{
    auto created = ScreenSystem::Resources().Contains(UpgradeEntry::kResourcePath)
                       ? ScreenSystem::Resources().Create(UpgradeEntry::kResourcePath)
                       : std::unique_ptr<ui::Widget>{};
    // The raw pointer stays usable after Adopt takes the ownership. If the resource makes some
    // other widget, it is freed on return and the group simply lacks that entry.
    auto* entry = dynamic_cast<UpgradeEntry*>(created.get());
    if (entry == nullptr) {
        return;
    }
    m_EntryTable->Adopt(std::move(created));
    entry->SetAnchor(ui::Anchor::TopStretch());
    // The size before the push is the new entry's index: the third entry sees 2 and lands at 2 *
    // 52 = 104.
    entry->SetPosition({0, static_cast<float>(m_AllEntries.size()) * UpgradeEntry::kHeight});
    entry->SetSize({0, UpgradeEntry::kHeight});
    entry->Init(upgrade);
    m_AllEntries.push_back(entry);
}

// Brings the whole card in line with m_IsOpen and may be called repeatedly. Callers change the
// flag first.
void UpgradeButton::UpdateEntryVisibility()
{
    for (UpgradeEntry* entry : m_AllEntries) {
        entry->SetVisible(m_IsOpen);
        // Hidden entries also leave the focus order, so that keyboard or reader focus can't land
        // in a closed group.
        entry->SetFocusable(m_IsOpen);
    }
    // Three entries take 3 * 52 = 156, which makes the open card 70 + 156 + 10 = 236 high; closed
    // it is 70.
    const float entries =
        m_IsOpen ? static_cast<float>(m_AllEntries.size()) * UpgradeEntry::kHeight : 0.0f;
    m_Entrycontainer->SetSize({0, entries});
    // The closing tween leaves the container at scale 0, so without this reset a reopened group
    // would show no entries.
    m_Entrycontainer->SetScale(1.0f);
    SetSize({Size().x, kTitleHeight + (entries > 0 ? entries + kEntryPadding : 0.0f)});
    m_Arrow->SetRotation(m_IsOpen ? 90.0f : -90.0f);
    m_TitleButton->SetAccessibleText(
        m_QuestDescription->Text() + ", " +
        Localization::Get(m_IsOpen ? "Accessibility_GroupOpen" : "Accessibility_GroupClosed"));
    // The cards below have to move when this one changes height. With no created screen there is
    // nothing to lay out.
    if (UpgradesScreen* screen = UpgradesScreen::Instance()) {
        screen->Relayout();
    }
}

// m_IsOpened_Button is what the player last asked for, m_IsOpened_Tween what the animation has
// reached, and m_IsOpen what is laid out. On closing, the last two stay true until the tween ends,
// so the entries remain visible while they shrink.
void UpgradeButton::OnButtonClicked()
{
    m_IsOpened_Button = !m_IsOpened_Button;
    if (m_IsOpened_Button) {
        // A tap during the closing shrink must stop the tween; otherwise its finish would flip the
        // flag and close the group that was just reopened.
        m_OpenCloseTween->Stop();
        m_IsOpened_Tween = true;
        m_IsOpen = true;
        UpdateEntryVisibility();
    } else {
        m_OpenCloseTween->SetEnabled(true);
        m_OpenCloseTween->ResetToBeginning();
        m_OpenCloseTween->PlayForward();
    }
    screen_speech::Say(m_TitleButton->AccessibleText());
}

void UpgradeButton::OnOpenCloseTweenFinished()
{
    // The flag is true while a close is running, so the flip gives false and the entries are
    // hidden. This is why it has to start out equal to m_IsOpen.
    m_IsOpened_Tween = !m_IsOpened_Tween;
    if (!m_IsOpened_Tween) {
        m_IsOpen = false;
        UpdateEntryVisibility();
    }
}

// --- screen

UpgradesScreen::UpgradesScreen() : GameScreen("Screen_Upgrades")
{
    SetFades(0.3f, 0.25f);
    castle_style::Background(*this);
    m_ScrollView = &Add<ui::ScrollView>("UpgradesScrollView");
    m_ScrollView->SetAnchor(ui::Anchor::Fill());
    m_ScrollView->SetMargins({castle_style::kSide, kUpgradesListTop, castle_style::kSide,
                              menu_style::kBottomMenuHeight + castle_style::kFooterHeight + 10});
    m_ScrollView->SetClipChildren(true);
    m_ScrollView->SetInteractive(true);
    m_UpgradeTable = &m_ScrollView->Content().Add<ui::Widget>("UpgradeTable");
    m_UpgradeTable->SetAnchor(ui::Anchor::TopStretch());
    m_RestartButton = &castle_style::FooterButton(*this, "RestartButton", "orange", 0.15f, 0.85f);
    Keep(m_RestartButton->OnClick().Subscribe([this](ui::Widget&) { OnRestartButton(); }));
    // Has to come after the restart button is made, since it writes to it.
    RefreshTexts();
}

UpgradesScreen::~UpgradesScreen()
{
    // A newer screen may have registered itself already, and its pointer must survive the end of
    // this one.
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

// RebuildGroups and AddEntry create their widgets by these paths and leave them out when the path
// isn't registered.
void UpgradesScreen::Register(ScreenSystem::Registry& registry)
{
    registry.Register(ScreenSystem::ScreenResourcePath(ScreenId::Upgrades),
                      [] { return std::make_unique<UpgradesScreen>(); });
    registry.Register(UpgradeButton::kResourcePath,
                      [] { return std::make_unique<UpgradeButton>(); });
    registry.Register(UpgradeEntry::kResourcePath, [] { return std::make_unique<UpgradeEntry>(); });
}

std::string UpgradesScreen::AccessibleText() const
{
    return Localization::Get("Your_Upgrades");
}

void UpgradesScreen::RefreshTexts()
{
    m_RestartButton->SetText(Localization::Get("Quest_Restart"), 24.0f);
    m_RestartButton->SetAccessibleText(Localization::Get("Accessibility_OpenRestart"));
    // Group titles and entry names are localized while they are built, so changed texts need a
    // full rebuild.
    m_NeedsUpdate = true;
}

void UpgradesScreen::Create()
{
    s_Instance = this;
    m_NeedsUpdate = true;
    ScreenSystem::ShowBackground(false);
    ScreenSystem::ShowWorldMap(false);
    if (TipsManagement* tips = TipsManagement::Instance()) {
        tips->UpgradesScreenEntered();
    }
}

// The game may have moved on while the screen was away, and the cards hold copied strings.
void UpgradesScreen::Resume()
{
    m_NeedsUpdate = true;
}

void UpgradesScreen::RebuildGroups()
{
    const Gameplay* game = Gameplay::Instance();
    const Database* database = Database::Instance();
    // The old cards go before the checks below, so a missing game or database leaves an empty list
    // instead of outdated values. The pointers are cleared too, since Relayout walks them.
    for (UpgradeButton* group : m_AllUpgrades) {
        group->Destroy();
    }
    m_AllUpgrades.clear();
    if (game == nullptr || database == nullptr ||
        !ScreenSystem::Resources().Contains(UpgradeButton::kResourcePath)) {
        return;
    }
    // The reader gets the plain values; green marks are for the eyes.
    const bool markers = !screen_speech::IsEnabled();
    for (const upgrade_values::Group& values :
         upgrade_values::BuildGroups(*game, *database, markers)) {
        auto* group = dynamic_cast<UpgradeButton*>(
            &m_UpgradeTable->Adopt(ScreenSystem::Resources().Create(UpgradeButton::kResourcePath)));
        if (group == nullptr) {
            continue;
        }
        group->SetAnchor(ui::Anchor::TopStretch());
        for (const upgrade_values::SUpgrade& entry : values.m_Entries) {
            group->AddEntry(entry);
        }
        // The general values are open from the start; each location opens on a tap.
        const bool open = m_AllUpgrades.empty();
        group->m_IsOpen = open;
        group->m_IsOpened_Button = open;
        group->m_IsOpened_Tween = open;
        // Stored before Init, because Init reaches Relayout through the instance and that places
        // only the cards in this list.
        m_AllUpgrades.push_back(group);
        group->Init(values.m_Title);
    }
    Relayout();
    m_ScrollView->RestrictWithinBounds(true);
    m_ScrollView->ResetPosition();
}

// With an open card of 236 and two closed ones, the cards sit at 4, 250 and 330; the table ends up
// 410 high and the scroll content 418.
void UpgradesScreen::Relayout()
{
    float y = 4.0f;
    for (UpgradeButton* group : m_AllUpgrades) {
        group->SetPosition({0, y});
        y += group->Size().y + kGroupSpacing;
    }
    m_UpgradeTable->SetSize({0, y});
    m_ScrollView->Content().SetSize({m_ScrollView->ActualSize().x, y + 8.0f});
}

void UpgradesScreen::Update(float dt)
{
    GameScreen::Update(dt);
    menu_style::ShrinkToFit(*m_RestartButton->GetLabel(), 24.0f, 14.0f);
    // Waits for a root because the focus is set through it. The flag is cleared first, so a
    // request made during the rebuild is kept for the next frame.
    if (m_NeedsUpdate && Root() != nullptr) {
        m_NeedsUpdate = false;
        ScreenSystem::ShowTopAndBottomMenu(true);
        RebuildGroups();
        BottomMenu::SetScreenName(Localization::Get("Your_Upgrades"));
        // The rebuild destroyed the old cards, possibly with the focused one among them, so focus
        // goes to the first new title.
        if (!m_AllUpgrades.empty()) {
            Root()->SetFocus(m_AllUpgrades.front()->m_TitleButton);
        }
    }
    // The content width is copied from the scroll view and doesn't follow it, so a resize needs a
    // new layout. m_ListWidth starts at 0, so the first real width triggers one as well.
    if (m_ListWidth != m_ScrollView->ActualSize().x) {
        m_ListWidth = m_ScrollView->ActualSize().x;
        Relayout();
    }
}

void UpgradesScreen::OnRestartButton()
{
    ScreenSystem::ShowResetGameWindow(true);
}

void UpgradesScreen::OnBack()
{
    // Closes windows such as the restart one before leaving, so they don't stay open over the
    // quests.
    ScreenSystem::CloseOpenWindows();
    FadeOutTo(ScreenId::Quests);
}
