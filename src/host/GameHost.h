#pragma once
// The one assembly of the game: builds all of it in the order the game starts (store, catalogue
// and texts, save records and gem wallet, controller and its quests, first frame, progression,
// services with the ad offer, continue) with an injected clock, seed and store, and steps frames
// of a chosen length. The window, the simulator, the balance bot, the benchmarks and the tests
// all play the game it builds. One host at a time: the game's static registrations belong to it
// and are reset when it is destroyed.
#include "actions/GameParts.h"
#include "engine/Clock.h"
#include "persistence/OnlineServices.h"
#include "persistence/OnlineServicesGemWallet.h"
#include "persistence/SaveGame.h"
#include "progression/Progression.h"
#include "services/GameServices.h"
#include "services/SaveGameRateAppRecord.h"
#include "simulation/GameRecorder.h"
#include "simulation/Gameplay.h"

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
    // Keeps what the game told the outside world in Recorder(); the window, which plays for
    // hours, does not.
    bool record = true;
    // The restarter's scene reload; headless none.
    SceneLoader* sceneLoader = nullptr;
};

class GameHost {
public:
    explicit GameHost(GameHostOptions options = {});
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    Gameplay& Game() { return *m_Gameplay; }
    Database& Catalogue() { return *m_Gameplay->GetDatabase(); }
    Progression& Features() { return *m_Progression; }
    GameServices& Services() { return *m_Services; }
    // What player actions work on; all three parts are there.
    GameParts Parts() { return GameParts{*m_Gameplay, m_Progression.get(), m_Services.get()}; }
    // What the game told the outside world.
    GameRecorder& Recorder() { return m_Recorder; }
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
    // What the title screen does when the player continues (for a host built without
    // continuing): play starts and, when asked, its catch-up runs to its end.
    void Continue(bool finishCatchup = true);

private:
    void Frame();

    GameHostOptions m_Options;
    GameRecorder m_Recorder;
    std::unique_ptr<SaveGame> m_SaveGame;
    std::unique_ptr<OnlineServices> m_OnlineServices;
    OnlineServicesGemWallet m_Wallet;
    std::unique_ptr<engine::RoutineScheduler> m_Scheduler;
    std::unique_ptr<engine::FrameDriver> m_Driver;
    std::unique_ptr<Gameplay> m_Gameplay;
    std::unique_ptr<Progression> m_Progression;
    std::unique_ptr<SaveGameRateAppRecord> m_RateRecord;
    std::unique_ptr<GameServices> m_Services;
    // The subsystems' subscriptions to the controller's events and their answers.
    EventSubscriptions m_Connections;
    bool m_CatalogueOk = false;
    double m_ElapsedSeconds = 0.0;
    double m_ClockRemainder = 0.0;
    bool m_PlayFrames = true;
};
