// The cold start as the player waits for it: SDL, the window and renderer, the store, the
// catalogue and texts, the screen system, and the first title frame drawn and presented. Each
// iteration also times, just before, a minimal SDL program doing its least: a window, a
// renderer and one font opened, one frame presented. `sdl_ms` is that reference, `x_sdl` the
// start's time over it. Each start has a data folder of its own (a new player); Arg 0 starts
// with an empty picture cache (the first start after installing), Arg 1 with the pictures an
// earlier start left in it (every later start).
#include "platform/Font.h"
#include "support/BenchWindow.h"
#include "support/TempPath.h"
#include "ui/GameApp.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double MinimalSdlMilliseconds()
{
    const auto start = Clock::now();
    {
        test_support::BenchWindow screen(true, kWidth, kHeight);
        std::string error;
        auto font = platform::Font::Open(
            std::filesystem::path(HM_ASSETS_DIR) / "fonts" / "DejaVuSans.ttf", 32, error);
        benchmark::DoNotOptimize(font.has_value());
        SDL_SetRenderDrawColor(screen.renderer, 0x10, 0x10, 0x24, 255);
        SDL_RenderClear(screen.renderer);
        SDL_RenderPresent(screen.renderer);
        return Milliseconds(Clock::now() - start);
    }
}

// A new player's start up to the first title frame presented; its time in milliseconds.
double StartMilliseconds(const std::filesystem::path& folder, const std::filesystem::path& cache)
{
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto start = Clock::now();
    test_support::BenchWindow screen(true, kWidth, kHeight);
    GameAppOptions options;
    options.assetsDir = HM_ASSETS_DIR;
    options.deviceLocale = "en_US";
    options.storeFile = folder / "preferences.db";
    options.pictureCache = cache;
    GameApp app(options);
    app.Resize(kWidth, kHeight);
    app.Start(screen.renderer);
    app.Frame({}, false, 1.0f / 60.0f);
    app.Render(screen.renderer);
    SDL_RenderPresent(screen.renderer);
    return Milliseconds(Clock::now() - start);
}

void BM_StartToFirstTitleFrame(benchmark::State& state)
{
    const bool warm = state.range(0) == 1;
    const auto folder = test_support::UniqueTempPath("hm_start_bench");
    const auto cache = test_support::UniqueTempPath("hm_start_bench_pictures");
    std::filesystem::remove_all(cache);
    if (warm) {
        StartMilliseconds(folder, cache);
    }
    double sdl = 0.0;
    double game = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        sdl += MinimalSdlMilliseconds();
        if (!warm) {
            std::filesystem::remove_all(cache);
        }
        state.ResumeTiming();
        game += StartMilliseconds(folder, cache);
    }
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(cache);
    const auto n = static_cast<double>(state.iterations());
    state.counters["sdl_ms"] = sdl / n;
    state.counters["start_ms"] = game / n;
    state.counters["x_sdl"] = game / sdl;
}
BENCHMARK(BM_StartToFirstTitleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
