// A late-game production step: all eight locations with 25 automated buildings each, crafted
// chains running on ingredients from the gathering locations, and four boosts in the slots.
#include "LateGame.h"
#include "PlainLoop.h"
#include "host/GameHost.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

std::atomic<std::uint64_t> gAllocations{0};

} // namespace

// Every heap allocation of the benchmark binary is counted, so a step can show it makes none.
// (The compiler cannot see that these replacements pair malloc with free themselves.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // The counting allocator itself.
    // NOLINTNEXTLINE(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p); // NOLINT(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p); // NOLINT(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
}

namespace {

std::unique_ptr<GameHost> LateGame()
{
    GameHostOptions options = bench::HostOptions();
    options.continueGame = true;
    auto host = std::make_unique<GameHost>(options);
    bench::MakeLateGame(*host);
    return host;
}

void BM_UpdateProductionStep(benchmark::State& state)
{
    // The late game's workers and boosts last a little over a day; a fresh one is set up (not
    // timed, not counted) before they run out, so every measured step is a late-game step.
    constexpr std::int64_t kStepsPerGame = 80'000;
    auto host = LateGame();
    std::uint64_t allocations = 0;
    std::uint64_t before = gAllocations.load();
    std::int64_t steps = 0;
    for (auto _ : state) {
        if (steps > 0 && steps % kStepsPerGame == 0) {
            state.PauseTiming();
            allocations += gAllocations.load() - before;
            host = LateGame();
            before = gAllocations.load();
            state.ResumeTiming();
        }
        host->Game().UpdateProduction(1.0f);
        ++steps;
    }
    allocations += gAllocations.load() - before;
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["stored"] = host->Game().m_StorageUsed;
}
BENCHMARK(BM_UpdateProductionStep);

void BM_DayOfProductionSteps(benchmark::State& state)
{
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = LateGame();
        const std::uint64_t before = gAllocations.load();
        state.ResumeTiming();
        for (int i = 0; i < 86'400; ++i) {
            host->Game().UpdateProduction(1.0f);
        }
        state.PauseTiming();
        allocations += gAllocations.load() - before;
        benchmark::DoNotOptimize(host->Game().m_StorageUsed);
        host.reset();
        state.ResumeTiming();
    }
    state.counters["allocs_per_day"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DayOfProductionSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

// The step's cost per building as the kingdom grows: 1 to 200 buildings in each of the eight
// locations. `ns_per_building` should stay flat; the plain loop's beside it is the reference.
void BM_StepPerBuilding(benchmark::State& state)
{
    const auto slots = static_cast<int>(state.range(0));
    GameHostOptions options = bench::HostOptions();
    auto host = std::make_unique<GameHost>(options);
    bench::MakeLateGame(*host, slots);
    bench::PlainLoop plain(host->Game());
    constexpr int kPlainSteps = 2'000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPlainSteps; ++i) {
        plain.Step(1.0f);
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(plain.Used());
    std::int64_t steps = 0;
    for (auto _ : state) {
        host->Game().UpdateProduction(1.0f);
        ++steps;
    }
    const double buildings = 8.0 * slots;
    state.counters["buildings"] = buildings;
    state.counters["ns_per_building"] =
        benchmark::Counter(static_cast<double>(steps) * buildings,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["plain_ns_per_building"] = took.count() / (kPlainSteps * buildings);
    // A step past the workers' day would measure sleeping workers.
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_StepPerBuilding)->Arg(1)->Arg(5)->Arg(25)->Arg(100)->Arg(200)->Iterations(20'000);

} // namespace
