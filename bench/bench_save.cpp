// Saving and loading a late game (8 locations of 25 automated buildings, four boosts) on a real
// store file: a full save with its flush, one that also keeps the day's backup, and a load.
#include "StoredLateGame.h"
#include "engine/Clock.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using bench::StoredLateGame;

void BM_FullSaveLateGame(benchmark::State& state)
{
    StoredLateGame late;
    Gameplay& game = late.host->Game();
    for (auto _ : state) {
        game.m_Money += 1; // something changed since the last save, as in play
        game.SaveGame_Full();
    }
}
BENCHMARK(BM_FullSaveLateGame)->Unit(benchmark::kMillisecond);

// A new day at every save, so each one also keeps the day's backup (and drops the oldest of
// seven) in its flush; BM_FullSaveLateGame is the same save without a copy.
void BM_FullSaveKeepingTheDaysBackup(benchmark::State& state)
{
    StoredLateGame late;
    Gameplay& game = late.host->Game();
    for (auto _ : state) {
        engine::Clock::Advance(std::chrono::hours(24));
        game.m_Money += 1;
        game.SaveGame_Full();
    }
}
BENCHMARK(BM_FullSaveKeepingTheDaysBackup)->Unit(benchmark::kMillisecond);

void BM_LoadLateGame(benchmark::State& state)
{
    StoredLateGame late;
    Gameplay& game = late.host->Game();
    for (auto _ : state) {
        // Records read from the store, the live game built from them, the set written back.
        game.LoadGame();
        benchmark::DoNotOptimize(game.m_AllLocations.size());
    }
}
BENCHMARK(BM_LoadLateGame)->Unit(benchmark::kMillisecond);

} // namespace
