#pragma once
// Builds the whole game without a window, in the order the game starts (store, catalogue and
// texts, save records and gem wallet, controller, first frame, continue), with an injected
// clock, seed and store, and steps frames of a chosen length. Tests, benchmarks and the
// simulator use it. One host at a time:
// the game's static registrations belong to it and are reset when it is destroyed.
#include "engine/Clock.h"
#include "persistence/OnlineServices.h"
#include "persistence/OnlineServicesGemWallet.h"
#include "persistence/SaveGame.h"
#include "quests/QuestGameplayHooks.h"
#include "simulation/Gameplay.h"
#include "simulation/RecordingHooks.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class FrameDriver;
class RoutineScheduler;
} // namespace engine

struct GameHostOptions {
    // The preference store file; an in-memory store without one.
    std::optional<std::filesystem::path> storeFile;
    std::uint64_t seed = 1;
    // The UTC "now" the game starts at; the real clock without one.
    std::optional<engine::TimePoint> now;
    std::filesystem::path catalogueFolder = Database::DefaultFolder();
    // Text tables; none are loaded when empty (texts then read as their keys).
    std::filesystem::path localizationFolder;
    float frameSeconds = 1.0f / 60.0f;
    // Runs the title screen's ContinueGame(false) at the end of start-up.
    bool continueGame = true;
    // Then steps frames until its catch-up has ended (while the title would fade out), so that
    // play runs from the first frame stepped after the constructor.
    bool finishStartupCatchup = true;
};

class GameHost {
public:
    explicit GameHost(GameHostOptions options = {});
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    Gameplay& Game() { return *m_Gameplay; }
    Database& Catalogue() { return *m_Gameplay->GetDatabase(); }
    RecordingHooks& Recorder() { return m_Hooks; }
    GemWallet& Wallet() { return m_Wallet; }
    SaveGame& Records() { return *m_SaveGame; }
    engine::RoutineScheduler& Scheduler() { return *m_Scheduler; }
    // False when a catalogue file is broken; CatalogueErrors() says which and where.
    bool CatalogueOk() const { return m_CatalogueOk; }
    const std::vector<std::string>& CatalogueErrors() const;

    void SetFrameSeconds(float seconds);
    float FrameSeconds() const;
    void StepFrames(std::int64_t frames);
    // Whole frames until at least `seconds` of play have passed; the clock moves along.
    std::int64_t StepSeconds(double seconds);
    double ElapsedSeconds() const { return m_ElapsedSeconds; }
    // Frames until a running catch-up has ended (a day takes under 100); returns the frames.
    std::int64_t FinishCatchup(std::int64_t maxFrames = 100000);

private:
    void Frame();

    GameHostOptions m_Options;
    QuestGameplayHooks<RecordingHooks> m_Hooks;
    std::unique_ptr<SaveGame> m_SaveGame;
    std::unique_ptr<OnlineServices> m_OnlineServices;
    OnlineServicesGemWallet m_Wallet;
    std::unique_ptr<engine::RoutineScheduler> m_Scheduler;
    std::unique_ptr<engine::FrameDriver> m_Driver;
    std::unique_ptr<Gameplay> m_Gameplay;
    bool m_CatalogueOk = false;
    double m_ElapsedSeconds = 0.0;
    double m_ClockRemainder = 0.0;
    bool m_PlayFrames = true;
};
