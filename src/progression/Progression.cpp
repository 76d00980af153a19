/*
 * Builds the progression features for one game and ties them to its events. The object built last
 * registers itself in a file-wide pointer, which Instance hands out. Connect gathers the handles
 * of its event subscriptions and of two installed answers into one list, and the caller holds that
 * list for as long as the features should respond.
 */
#include "progression/Progression.h"

#include "simulation/Gameplay.h"

#include <algorithm>
#include <iterator>

namespace {

Progression* g_Progression = nullptr;

} // namespace

// The merchant takes no argument, but its constructor registers it as the merchant instance, so
// building a second Progression replaces both instances.
Progression::Progression(Gameplay& game, engine::RoutineScheduler& scheduler, SceneLoader* loader)
    : m_Homestead(game, scheduler), m_DailyPunchCard(game), m_TreasureChests(game),
      m_Restarter(scheduler, loader), m_Statistics(game)
{
    g_Progression = this;
}

Progression::~Progression()
{
    if (g_Progression == this) {
        g_Progression = nullptr;
    }
}

Progression* Progression::Instance()
{
    return g_Progression;
}

EventSubscriptions Progression::Connect(Gameplay& game)
{
    // The lambdas below capture `this`, so the returned handles must be dropped before this object
    // is destroyed.
    GameEvents& events = game.Events();
    EventSubscriptions kept;
    kept.push_back(
        events.TreasureChestSpawned.Subscribe([this] { m_TreasureChests.SpawnTreasureChest(); }));
    kept.push_back(
        events.TreasureChestRemoved.Subscribe([this] { m_TreasureChests.RemoveTreasureChest(); }));
    kept.push_back(
        events.SavingHomestead.Subscribe([this](SaveGame& records) { m_Homestead.Save(records); }));
    kept.push_back(events.LoadingHomestead.Subscribe(
        [this](SaveGame& records) { m_Homestead.Load(records); }));
    kept.push_back(events.SavingPrincess.Subscribe(
        [this](SaveGame& records) { m_DailyPunchCard.SavePrincess(records); }));
    kept.push_back(events.LoadingPrincess.Subscribe(
        [this](SaveGame& records) { m_DailyPunchCard.LoadPrincess(records); }));
    kept.push_back(events.PlayResumed.Subscribe([this] { m_DailyPunchCard.OnPlayResumed(); }));
    // The statistics subscribe on their own; moving their handles in lets the caller drop
    // everything together.
    std::ranges::move(m_Statistics.Connect(), std::back_inserter(kept));
    kept.push_back(
        game.Questions().HomesteadLevel.Install([this] { return m_Homestead.GetCurrentLevel(); }));
    kept.push_back(game.Questions().PunchCardStampLevel.Install(
        [this] { return m_DailyPunchCard.GetPrincessLevel(); }));
    return kept;
}
