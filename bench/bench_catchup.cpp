// Catching up a late game (8 locations of 25 automated buildings, four boosts) on a real store
// file through the catch-up routine: one frame of 1,001 steps, and a whole day, with the storage
// roomy and with the storage full after its first minutes. Each reports, beside its own time,
// the plain loop doing the same per-building work for as long, timed in the same iteration.
#include "PlainLoop.h"
#include "StoredLateGame.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

using bench::PlainLoop;
using bench::StoredLateGame;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The plain loop for `steps` one-second steps from the game's present state.
double PlainMilliseconds(Gameplay& game, int steps)
{
    PlainLoop plain(game);
    const auto start = Clock::now();
    for (int i = 0; i < steps; ++i) {
        plain.Step(1.0f);
    }
    const auto took = Clock::now() - start;
    benchmark::DoNotOptimize(plain.Used());
    return Milliseconds(took);
}

// One frame of the catch-up routine: 1,001 late-game steps with the report kept. A day's
// catch-up ends with the workers' day, so each day starts from a fresh late game.
void BM_CatchupFrameOf1001Steps(benchmark::State& state)
{
    std::unique_ptr<StoredLateGame> late;
    double plain = 0.0;
    for (auto _ : state) {
        if (!late || !late->host->Game().m_IsCatchingUp) {
            state.PauseTiming();
            late.reset();
            late = std::make_unique<StoredLateGame>();
            late->Away(86400);
            late->IntoTheSteps();
            state.ResumeTiming();
        }
        late->host->StepFrames(1);
        state.PauseTiming();
        plain += PlainMilliseconds(late->host->Game(), 1001);
        state.ResumeTiming();
    }
    state.counters["plain_ms"] = plain / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CatchupFrameOf1001Steps)->Unit(benchmark::kMillisecond);

// The same 1,001 steps without the routine and its report, for the report's cost.
void BM_1001StepsWithoutReport(benchmark::State& state)
{
    StoredLateGame late;
    Gameplay& game = late.host->Game();
    for (auto _ : state) {
        for (int i = 0; i < 1001; ++i) {
            game.UpdateProduction(1.0f);
        }
    }
}
BENCHMARK(BM_1001StepsWithoutReport)->Unit(benchmark::kMillisecond);

// A day away caught up; `plain_ms` is the plain loop's day from the same start, `x_plain` the
// catch-up's time over it.
void DayOfCatchup(benchmark::State& state, std::int32_t storage)
{
    double caughtUp = 0.0;
    double plain = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto late = std::make_unique<StoredLateGame>(25, storage);
        plain += PlainMilliseconds(late->host->Game(), 86400);
        late->Away(86400);
        state.ResumeTiming();
        const auto start = Clock::now();
        late->host->FinishCatchup();
        caughtUp += Milliseconds(Clock::now() - start);
        state.PauseTiming();
        benchmark::DoNotOptimize(late->host->Game().m_StorageUsed);
        late.reset();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plain / n;
    state.counters["x_plain"] = caughtUp / plain;
}

void BM_DayOfCatchup(benchmark::State& state)
{
    DayOfCatchup(state, 100'000'000);
}
BENCHMARK(BM_DayOfCatchup)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DayOfCatchupFullStorage(benchmark::State& state)
{
    DayOfCatchup(state, 4'000);
}
BENCHMARK(BM_DayOfCatchupFullStorage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
