#pragma once
// The player's estate, built out level by level with goods and money or with gems. Each level
// adds a tenth of the bought storage; the last one wins the game. The level survives restarts.
#include "core/Database.h"

#include <cstdint>
#include <optional>
#include <string>

class Gameplay;
class SaveGame;

namespace engine {
class RoutineScheduler;
}

// What the homestead asks of the world map and the screens; headless nothing is shown.
class HomesteadPresenter {
public:
    virtual ~HomesteadPresenter() = default;
    // Level objects 0 .. level shown, the others hidden, their effects switched off, and the
    // broadcast "ActivateLevelGraphicsInScreen" sent.
    virtual void ActivateLevelGraphics(std::int32_t /*level*/) {}
    // Switches on and plays every effect under the new level's object with one build sound each;
    // returns how many there were, or nullopt without a scene.
    virtual std::optional<int> PlayBuildEffects(std::int32_t /*level*/) { return std::nullopt; }
    // The confirmation window without a cancel button.
    virtual void ShowGameWonDialog(const std::string& /*heading*/, const std::string& /*text*/) {}
};

// The homestead screen's answers to a build it asked for.
class HomesteadScreenListener {
public:
    virtual ~HomesteadScreenListener() = default;
    virtual void OnLevelUpdated() {}
    virtual void OnBuildoutFailed() {}
};

class Homestead {
public:
    static constexpr float kPromptDelaySeconds = 2.0f;

    // `game` and `scheduler` must outlive the homestead. `levelCount` is the number of level
    // objects of the scene; nullopt takes one per catalogue record.
    Homestead(Gameplay& game, engine::RoutineScheduler& scheduler,
              std::optional<std::int32_t> levelCount = std::nullopt);
    ~Homestead();
    Homestead(const Homestead&) = delete;
    Homestead& operator=(const Homestead&) = delete;

    void SetPresenter(HomesteadPresenter* presenter);

    std::int32_t GetLevelCount() const;
    std::int32_t GetCurrentLevel() const { return m_CurrentLevel; }
    bool IsBuildoutCompleted() const;
    // The record of the level to build next, or null once completed.
    const HomesteadLevels* GetNextLevelPrice() const;
    // Requirement k of the next level met by the storage or the money (false when completed).
    bool IsRequirementMet(std::size_t k) const;
    bool CanPlayerAffordBuildout() const;
    bool CanPlayerAffordBuildoutForGems() const;
    // The gem price of the next level (0 once completed).
    std::uint32_t GetNextLevelGemPrice() const;
    // (storage factor - 1) x 100 to the nearest integer: the screen's completion value.
    std::int32_t GetCompletionPercent() const;

    // Pays and builds; `screen` (may be null) hears the outcome.
    void UnlockNextLevel(bool withGems, HomesteadScreenListener* screen);
    void IncreaseHomesteadLevel();
    void ActivateLevelGraphics();

    void Load(SaveGame& saveGame);
    void Save(SaveGame& saveGame) const;
    // Save into the current records, then the low-frequency record written at once.
    void QuickSave();

    // The game-won dialog has been shown (once per build of the last level).
    bool HasShownGameWonDialog() const { return m_GameWonShown; }

    std::int32_t m_CurrentLevel = -1;

private:
    void ScheduleRatePrompt();
    void ScheduleGameWonDialog();

    Gameplay& m_Game;
    engine::RoutineScheduler& m_Scheduler;
    std::optional<std::int32_t> m_LevelCount;
    HomesteadPresenter m_NoPresenter;
    HomesteadPresenter* m_Presenter = &m_NoPresenter;
    bool m_GameWonShown = false;
};
