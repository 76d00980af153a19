// Saving, loading and catching up a late game (8 locations of 25 automated buildings, four boosts)
// on a real store file: a full save with its flush, a load, one catch-up frame of 1,001 steps
// and a whole day of catch-up through the routine.
#include "LateGame.h"
#include "engine/Clock.h"
#include "host/GameHost.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

struct LateGame {
    std::filesystem::path folder;
    std::unique_ptr<GameHost> host;

    LateGame()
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
        bench::MakeLateGame(*host);
        host->Game().SaveGame_Full();
    }
    ~LateGame()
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

void BM_FullSaveLateGame(benchmark::State& state)
{
    LateGame late;
    Gameplay& game = late.host->Game();
    for (auto _ : state) {
        game.m_Money += 1; // something changed since the last save, as in play
        game.SaveGame_Full();
    }
}
BENCHMARK(BM_FullSaveLateGame)->Unit(benchmark::kMillisecond);

void BM_LoadLateGame(benchmark::State& state)
{
    LateGame late;
    Gameplay& game = late.host->Game();
    for (auto _ : state) {
        // Records read from the store, the live game built from them, the set written back.
        game.LoadGame();
        benchmark::DoNotOptimize(game.m_AllLocations.size());
    }
}
BENCHMARK(BM_LoadLateGame)->Unit(benchmark::kMillisecond);

// One frame of the catch-up routine: 1,001 late-game steps with the report kept.
void BM_CatchupFrameOf1001Steps(benchmark::State& state)
{
    LateGame late;
    GameHost& host = *late.host;
    late.Away(86400);
    late.IntoTheSteps();
    for (auto _ : state) {
        if (!host.Game().m_IsCatchingUp) {
            state.PauseTiming();
            late.Away(86400);
            late.IntoTheSteps();
            state.ResumeTiming();
        }
        host.StepFrames(1);
    }
    state.counters["caught_up_s"] = host.Game().GetCatchupReport().SecondsSimulated();
}
BENCHMARK(BM_CatchupFrameOf1001Steps)->Unit(benchmark::kMillisecond);

// The same 1,001 steps without the routine and its report, for the report's cost.
void BM_1001StepsWithoutReport(benchmark::State& state)
{
    LateGame late;
    Gameplay& game = late.host->Game();
    for (auto _ : state) {
        for (int i = 0; i < 1001; ++i) {
            game.UpdateProduction(1.0f);
        }
    }
}
BENCHMARK(BM_1001StepsWithoutReport)->Unit(benchmark::kMillisecond);

void BM_DayOfCatchup(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto late = std::make_unique<LateGame>();
        late->Away(86400);
        state.ResumeTiming();
        late->host->FinishCatchup();
        state.PauseTiming();
        benchmark::DoNotOptimize(late->host->Game().m_StorageUsed);
        late.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DayOfCatchup)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
