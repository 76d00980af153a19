#pragma once
// The restart with rewards: the gems for the quests claimed this round, then the reset of the
// save and the reload of the main game behind the loading screen. Lives across the reload.
#include "engine/Routines.h"

#include <cstdint>
#include <functional>

class Gameplay;

// How the main game goes away and comes back; the application installs the real scene steps.
// Headless, unloading does nothing and loading continues the game from the reset records.
class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    virtual void ShowLoadingScene() {}
    virtual void UnloadMainGame() {}
    virtual void LoadMainGame();
    virtual void HideLoadingScene() {}
};

class GameRestarter {
public:
    static constexpr std::uint32_t kGemsPerQuest = 2;

    // The first instance registers as Instance (cleared by its destructor). The scheduler and the
    // loader (null: the headless one) must outlive the restarter.
    explicit GameRestarter(engine::RoutineScheduler& scheduler, SceneLoader* loader = nullptr);
    ~GameRestarter();
    GameRestarter(const GameRestarter&) = delete;
    GameRestarter& operator=(const GameRestarter&) = delete;
    static GameRestarter* Instance();

    bool ShouldMainMenuBeSkipped() const { return m_SkipMainMenu; }
    void SetSkipMainMenu(bool bSkip) { m_SkipMainMenu = bSkip; }

    // The restart rewards screen's grant: kGemsPerQuest per quest claimed this round, with
    // source Quest. Returns the gems granted.
    static std::uint32_t GrantRestartRewards(Gameplay& game,
                                             std::uint32_t gemsPerQuest = kGemsPerQuest);
    // Clears the market's lock flags and starts the reset-and-reload routine.
    void ResetProgress();
    bool IsRestarting() const { return m_Scheduler.IsRunning(m_Routine); }
    // The main game goes and comes back from the records as they stand (after an import).
    void ReloadScene();

    bool m_SkipMainMenu = false;

private:
    static engine::Routine _ResetAndReload(GameRestarter* restarter);

    engine::RoutineScheduler& m_Scheduler;
    SceneLoader m_HeadlessLoader;
    SceneLoader* m_Loader;
    engine::RoutineHandle m_Routine;
};
