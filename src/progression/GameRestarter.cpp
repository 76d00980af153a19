/*
 * Pays the gems for claimed quests and runs the restart as a timed routine behind the loading
 * scene. ResetProgress clears the lock flags and starts that routine but pays nothing, so the
 * reward is a separate call to GrantRestartRewards. The scene steps go through the loader, or
 * through a built-in headless one when none is given.
 */
#include "progression/GameRestarter.h"

#include "core/Database.h"
#include "persistence/LoadAndSave.h"
#include "persistence/PreferenceKeys.h"
#include "quests/Quest.h"
#include "simulation/Gameplay.h"

#include <string>

namespace {

GameRestarter* g_Instance = nullptr;

} // namespace

void SceneLoader::LoadMainGame()
{
    if (Gameplay* game = Gameplay::Instance()) {
        game->ContinueGame(false);
    }
}

GameRestarter::GameRestarter(engine::RoutineScheduler& scheduler, SceneLoader* loader)
    : m_Scheduler(scheduler), m_Loader(loader != nullptr ? loader : &m_HeadlessLoader)
{
    // A later instance does not take over the registration while the first one lives.
    if (g_Instance == nullptr) {
        g_Instance = this;
    }
}

GameRestarter::~GameRestarter()
{
    // The routine holds a raw pointer to this object and would resume on a destroyed one if it
    // were not stopped.
    m_Scheduler.Stop(m_Routine);
    if (g_Instance == this) {
        g_Instance = nullptr;
    }
}

void GameRestarter::ReloadScene()
{
    m_Loader->UnloadMainGame();
    m_Loader->LoadMainGame();
}

GameRestarter* GameRestarter::Instance()
{
    return g_Instance;
}

std::uint32_t GameRestarter::GrantRestartRewards(Gameplay& game, std::uint32_t gemsPerQuest)
{
    const Database* db = game.GetDatabase();
    if (db == nullptr) {
        return 0;
    }
    const auto claimed = static_cast<std::uint32_t>(db->GetQuestsClaimedThisRound().size());
    // Three claimed quests at 2 gems each give 6; with none claimed AddGems is not called.
    const std::uint32_t gems = claimed * gemsPerQuest;
    if (gems > 0) {
        game.AddGems(gems, GemSource::Quest);
    }
    return gems;
}

void GameRestarter::ResetProgress()
{
    // A second request during a running restart is dropped, so the records are not reset twice.
    if (IsRestarting()) {
        return;
    }
    for (std::int32_t p = 0; p < Database::sProductCount; ++p) {
        const auto product = static_cast<Database::Products>(p);
        LoadAndSave::SaveValue<int>(std::string(preference_keys::kButtonLockedPrefix) +
                                        std::string(Database::ProductTypeName(product)),
                                    0);
    }
    m_Routine = m_Scheduler.Start(_ResetAndReload(this), this);
}

engine::Routine GameRestarter::_ResetAndReload(GameRestarter* restarter)
{
    restarter->SetSkipMainMenu(true);
    restarter->m_Loader->ShowLoadingScene();
    co_await engine::WaitSecondsRealtime{0.5f};
    // The reset needs the running game and its records, so it comes before the unload; the load
    // then starts from the reset records.
    Gameplay::PerformReset();
    restarter->m_Loader->UnloadMainGame();
    co_await engine::WaitSecondsRealtime{0.5f};
    restarter->m_Loader->LoadMainGame();
    co_await engine::WaitSecondsRealtime{1.0f};
    co_await engine::WaitSecondsRealtime{1.0f};
    restarter->m_Loader->HideLoadingScene();
}
