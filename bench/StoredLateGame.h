#pragma once
// The late game on a real store file in a folder of its own, saved once, with the player's
// absence as the game sees it: focus lost, the clock moved on, focus regained.
#include "LateGame.h"
#include "engine/Clock.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace bench {

struct StoredLateGame {
    std::filesystem::path folder;
    std::unique_ptr<GameHost> host;

    explicit StoredLateGame(int slots = 25, std::int32_t storage = 100'000'000)
    {
        folder =
            std::filesystem::temp_directory_path() / ("hm_bench_save_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        GameHostOptions options = bench::HostOptions();
        options.storeFile = folder / "preferences.db";
        using namespace std::chrono;
        options.now = sys_days{year{2024} / 3 / 1} + hours{8};
        host = std::make_unique<GameHost>(options);
        MakeLateGame(*host, slots, storage);
        host->Game().SaveGame_Full();
    }
    ~StoredLateGame()
    {
        host.reset();
        std::filesystem::remove_all(folder);
    }

    // The player leaves for `seconds` and comes back; the catch-up starts.
    void Away(std::int64_t seconds)
    {
        host->Game().OnApplicationFocus(false);
        engine::Clock::Advance(std::chrono::seconds(seconds));
        host->Game().OnApplicationFocus(true);
    }
    // Frames until the catch-up has begun its steps.
    void IntoTheSteps()
    {
        const CatchupReport& report = host->Game().GetCatchupReport();
        const double before = report.HasRun() ? report.SecondsSimulated() : 0.0;
        while (host->Game().m_IsCatchingUp && report.SecondsSimulated() == before) {
            host->StepFrames(1);
        }
    }
};

} // namespace bench
