// The cold start as the player waits for it: SDL, the window and renderer, the store, the
// catalogue and texts, the screen system, the first title frame drawn and presented, and the
// title taking a click. Each iteration also times, just before, a minimal SDL program doing its
// least: a window, a renderer and one font opened, one frame presented. `sdl_ms` is that
// reference; `title_ms` the time to the first title frame presented and `input_ms` the time
// until a click on Play, given in every frame from the first one on, has been taken; `x_sdl` is
// `input_ms` over `sdl_ms`. Arg 0 is the first start after installing (a new player, an empty
// picture cache); Arg 1 a later start (the save and the pictures an earlier start left).
#include "platform/Font.h"
#include "support/BenchWindow.h"
#include "support/TempPath.h"
#include "ui/GameApp.h"
#include "ui/screens/main/MainScreen.h"
#include "ui/toolkit/Button.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
// A title that never takes the click ends the measurement here.
constexpr int kMostFrames = 600;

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

// A press (or release) of the left button at the middle of `button`, in window pixels.
SDL_Event Click(GameApp& app, const ui::Widget& button, bool down)
{
    const ui::Vec2 at = app.Root().View().ToPixel(button.WorldBounds().Center());
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<int>(at.x);
    event.button.y = static_cast<int>(at.y);
    return event;
}

struct StartTimes {
    double title = 0.0;
    double input = 0.0;
};

// A start in `folder` up to the first title frame presented and on until Play takes a click.
StartTimes Start(const std::filesystem::path& folder, const std::filesystem::path& cache)
{
    std::filesystem::create_directories(folder);
    StartTimes times;
    const auto start = Clock::now();
    test_support::BenchWindow screen(true, kWidth, kHeight);
    GameAppOptions options;
    options.assetsDir = HM_ASSETS_DIR;
    options.deviceLocale = "en_US";
    options.storeFile = folder / "preferences.db";
    options.pictureCache = cache;
    options.startPixels = SDL_Point{kWidth, kHeight};
    GameApp app(options);
    app.Resize(kWidth, kHeight);
    app.Start(screen.renderer);
    bool clicked = false;
    ui::Button* play = nullptr;
    ui::Subscription heard;
    std::vector<SDL_Event> input;
    for (int frame = 0; frame < kMostFrames && !clicked; ++frame) {
        app.Frame(input, false, 1.0f / 60.0f);
        app.Render(screen.renderer);
        SDL_RenderPresent(screen.renderer);
        if (frame == 0) {
            times.title = Milliseconds(Clock::now() - start);
        }
        input.clear();
        if (play == nullptr) {
            if (auto* title = dynamic_cast<MainScreen*>(ScreenSystem::GetCurrentScreen())) {
                play = title->m_PlayButton;
                heard = play->OnClick().Subscribe([&](ui::Widget&) { clicked = true; });
            }
        }
        // Pressed in one frame, let go in the next, as fast as a player could.
        if (play != nullptr) {
            input.push_back(Click(app, *play, frame % 2 == 0));
        }
    }
    times.input = Milliseconds(Clock::now() - start);
    return times;
}

void BM_StartToTitleTakingInput(benchmark::State& state)
{
    const bool later = state.range(0) == 1;
    const auto folder = test_support::UniqueTempPath("hm_start_bench");
    const auto cache = test_support::UniqueTempPath("hm_start_bench_pictures");
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(cache);
    if (later) {
        Start(folder, cache);
    }
    double sdl = 0.0;
    StartTimes sum;
    for (auto _ : state) {
        state.PauseTiming();
        sdl += MinimalSdlMilliseconds();
        if (!later) {
            std::filesystem::remove_all(folder);
            std::filesystem::remove_all(cache);
        }
        state.ResumeTiming();
        const StartTimes times = Start(folder, cache);
        sum.title += times.title;
        sum.input += times.input;
    }
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(cache);
    const auto n = static_cast<double>(state.iterations());
    state.counters["sdl_ms"] = sdl / n;
    state.counters["title_ms"] = sum.title / n;
    state.counters["input_ms"] = sum.input / n;
    state.counters["x_sdl"] = sum.input / sdl;
}
BENCHMARK(BM_StartToTitleTakingInput)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
