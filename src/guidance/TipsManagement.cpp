// The tips manager's life: its instance, the events it listens to, its frame and its record.
#include "guidance/TipsManagement.h"

#include "persistence/SaveGame.h"
#include "simulation/GameEvents.h"
#include "simulation/Gameplay.h"

#include <algorithm>

namespace {

// Points at the manager built last, or is null when that one has been destroyed.
TipsManagement* g_Instance = nullptr;

using Step = TutorialWindow::ETutorialID;
using Target = TutorialWindow::EHelpArrowTargetId;
using LocationTypes = DatabaseIdentifiers::LocationTypes;

} // namespace

// The view goes through SetView, so a null argument ends up as the built-in empty view.
TipsManagement::TipsManagement(Gameplay& game, TipsView* view) : m_Game(game)
{
    SetView(view);
    g_Instance = this;
}

// If a second manager was built after this one, g_Instance already points to that one and must
// stay; the check keeps this destructor from clearing it.
TipsManagement::~TipsManagement()
{
    if (g_Instance == this) {
        g_Instance = nullptr;
    }
}

TipsManagement* TipsManagement::Instance()
{
    return g_Instance;
}

// m_View is never null after this, which is why the other methods call it unchecked.
// Check_QueuedTips compares it with &m_NoView to tell that there are no screens.
void TipsManagement::SetView(TipsView* view)
{
    m_View = view != nullptr ? view : &m_NoView;
}

// Each handler captures this, so the returned subscriptions must not outlive the manager in a
// state where an event could still reach it.
EventSubscriptions TipsManagement::Connect()
{
    GameEvents& events = m_Game.Events();
    EventSubscriptions kept;
    kept.push_back(events.SavingTips.Subscribe([this](SaveGame& records) { Save(records); }));
    kept.push_back(events.LoadingTips.Subscribe([this](SaveGame& records) { Load(records); }));
    kept.push_back(events.TipsResetting.Subscribe([this] { OnResetGame(); }));
    kept.push_back(events.ManualWorkDone.Subscribe([this](LocationTypes l) { ManualWorkDone(l); }));
    kept.push_back(events.BuildingBought.Subscribe([this](LocationTypes l) { OnBuyBuilding(l); }));
    kept.push_back(
        events.BuildingAutomated.Subscribe([this](LocationTypes) { OnBuildingAutomated(); }));
    kept.push_back(events.LocationBought.Subscribe([this](LocationTypes l) { OnBuyLocation(l); }));
    kept.push_back(events.QuickBoostUsed.Subscribe([this] { OnPlayerUsedBoost(); }));
    return kept;
}

TipsScreen TipsManagement::CurrentScreen() const
{
    return m_View->CurrentScreen();
}

void TipsManagement::Update(float deltaTime)
{
    // A negative delay means no start is pending. GotoWorldMap arms it with 0.25; with frames of
    // 0.1 it falls to 0.15, 0.05 and then -0.05, where the step starts once and the timer is idle
    // again.
    if (m_InitialTutorialDelay >= 0.0f) {
        m_InitialTutorialDelay -= deltaTime;
        if (m_InitialTutorialDelay < 0.0f) {
            // The first step: buy the lumberyard on the map.
            ShowHelpArrow(TipsScreen::MapView, Target::None, Step::Tut_01_WorldMap, true);
        }
    }
    for (DelayedTip& tip : m_DelayedTips) {
        tip.remaining -= deltaTime;
    }
    // Tips still waiting move to the front and due ones to the back, both in their old order. A
    // tip at exactly 0 counts as due.
    const auto due = std::stable_partition(m_DelayedTips.begin(), m_DelayedTips.end(),
                                           [](const DelayedTip& tip) { return tip.remaining > 0; });
    // Due tips are moved out and erased from the list before the view is called, so the loop below
    // does not depend on m_DelayedTips staying unchanged.
    std::vector<DelayedTip> ready(std::make_move_iterator(due),
                                  std::make_move_iterator(m_DelayedTips.end()));
    m_DelayedTips.erase(due, m_DelayedTips.end());
    for (const DelayedTip& tip : ready) {
        ShowHintNow(tip.heading, tip.hint);
    }

    // At most one of the three checks acts in a frame: a finished storage step skips the queue,
    // and a queued hint shown holds the automation step back to a later frame.
    if (Check_MarketHallTip()) {
        return;
    }
    if (!Check_QueuedTips(TipQueueAction::None)) {
        Check_BuyWorkerTip();
    }
}

// Delayed tips and the start timer are not part of the record. The step, screen and target are
// cast from plain integers without a range check, so the enum numbers must stay stable.
void TipsManagement::Load(SaveGame& saveGame)
{
    const SaveGame::TutorialData& r = saveGame.tutorialData;
    m_FirstGameEver_Shown = r.m_FirstGameEver_Shown;
    m_HasTriedBoosts = r.m_HasTriedBoosts;
    m_HasAutomatedBuildings = r.m_HasAutomatedBuildings;
    m_MarketHallTip_Shown = r.m_MarketHallTip_Shown;
    m_SellTutorial_Complete = r.m_HasSoldSomething;
    m_TimeToClaimQuests_Shown = r.m_TimeToClaimQuests_Shown;
    m_HowToHarvest_Shown = r.m_HowToHarvest_Shown;
    m_CastleScreen_Shown = r.m_CastleScreen_Shown;
    m_UpgradesScreen_Shown = r.m_UpgradesScreen_Shown;
    m_Princess_Shown = r.m_Princess_Shown;
    m_Homestead_Shown = r.m_Homestead_Shown;
    m_CurrentHelpArrowTutorialId = static_cast<Step>(r.m_CurrentHelpArrowTutorialId);
    m_CurrentHelpArrowScreen = static_cast<TipsScreen>(r.m_CurrentHelpArrowScreen);
    m_CurrentHelpArrowTarget = static_cast<Target>(r.m_CurrentHelpArrowTarget);
    m_QueuedTips = r.m_QueuedTips;
}

void TipsManagement::Save(SaveGame& saveGame) const
{
    SaveGame::TutorialData& r = saveGame.tutorialData;
    r.m_FirstGameEver_Shown = m_FirstGameEver_Shown;
    r.m_HasTriedBoosts = m_HasTriedBoosts;
    r.m_HasAutomatedBuildings = m_HasAutomatedBuildings;
    r.m_MarketHallTip_Shown = m_MarketHallTip_Shown;
    r.m_HasSoldSomething = m_SellTutorial_Complete;
    r.m_TimeToClaimQuests_Shown = m_TimeToClaimQuests_Shown;
    r.m_HowToHarvest_Shown = m_HowToHarvest_Shown;
    r.m_CastleScreen_Shown = m_CastleScreen_Shown;
    r.m_UpgradesScreen_Shown = m_UpgradesScreen_Shown;
    r.m_Princess_Shown = m_Princess_Shown;
    r.m_Homestead_Shown = m_Homestead_Shown;
    r.m_CurrentHelpArrowTutorialId = static_cast<std::int32_t>(m_CurrentHelpArrowTutorialId);
    r.m_CurrentHelpArrowScreen = static_cast<std::int32_t>(m_CurrentHelpArrowScreen);
    r.m_CurrentHelpArrowTarget = static_cast<std::int32_t>(m_CurrentHelpArrowTarget);
    r.m_QueuedTips = m_QueuedTips;
}

// Save fills the record in memory first, then the record's own Save runs; without a current
// SaveGame nothing happens.
void TipsManagement::QuickSave()
{
    if (SaveGame* records = SaveGame::saveGame) {
        Save(*records);
        records->tutorialData.Save();
    }
}

// With the flags set and the step at None, the checks for the storage, automation and boosts steps
// all return early.
void TipsManagement::SaveAllTipsAsDone()
{
    for (bool* flag : {&m_FirstGameEver_Shown, &m_HasTriedBoosts, &m_HasAutomatedBuildings,
                       &m_MarketHallTip_Shown, &m_SellTutorial_Complete, &m_TimeToClaimQuests_Shown,
                       &m_HowToHarvest_Shown, &m_CastleScreen_Shown, &m_UpgradesScreen_Shown,
                       &m_Princess_Shown, &m_Homestead_Shown}) {
        *flag = true;
    }
    m_CurrentHelpArrowTutorialId = Step::None;
    m_CurrentHelpArrowScreen = TipsScreen::None;
    m_CurrentHelpArrowTarget = Target::None;
    m_QueuedTips.clear();
    QuickSave();
}
