// One frame of the busiest location screen: 25 automated buildings all producing, their cogs
// turning, bars filling, timers counting and products flying off them when they finish, with the
// game running underneath; drawn with the software and with the accelerated renderer. The frame
// is input, screens, routines, the game's update, the widgets and the drawing, as the game runs
// it. Each size runs plain (the reference), with high contrast (a halo drawn round every text),
// with larger text, and with every comfort setting on (still pictures: no products fly). The
// fourth argument 1 adds a storm: products fly off a visible button every sixth frame, about
// seven times as often as the game sends them (at most one burst per button each half second,
// and a log takes four seconds), so that some 18 large turning pictures cover the screen.
//
// Each iteration also times, beside the frame, the SDL floor: SDL drawing the same frame with one
// full-screen copy (the frame's pixels as an opaque texture, copied and presented; `floor_blend_ms`
// copies it with SDL's default blending of a texture with alpha). Where the frame is kept in the
// window, the texture is first taken from the window (untimed), so that the floor draws what is
// there and the window still holds the frame the interface drew. `frame_ms` and `floor_ms` are
// wall times, `frame_cpu_ms` and `floor_cpu_ms` the main thread's time (the
// accelerated renderer rasterises on threads of its own), `x_floor` the frame over the floor
// (wall on the software renderer, main thread on the accelerated one). `commands` counts the
// draw requests a frame drew, `switches` its texture changes, `overdraw` the pixels drawn over
// the output's area, `layer_redrawn` the share of the output drawn again.
#include "actions/PlayerActions.h"
#include "support/BusiestLocation.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <climits>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

double WallMs()
{
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// SDL's least for the same frame: the last frame's pixels as one opaque texture, copied whole.
struct Floor {
    SDL_Renderer* renderer;
    SDL_Texture* texture = nullptr;

    int width = 0;
    int height = 0;
    std::vector<Uint32> pixels;

    explicit Floor(SDL_Renderer* r) : renderer(r)
    {
        SDL_GetRendererOutputSize(renderer, &width, &height);
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                    width, height);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        Capture();
    }
    // The frame the output shows now.
    void Capture()
    {
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    }
    ~Floor() { SDL_DestroyTexture(texture); }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    void Draw(bool blend) const
    {
        SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
};

// First argument 0: a phone at 1080x1920, 1: a tablet at 1536x2048, 2: the 540x960 test window.
// Second argument 0: plain, 1: high contrast, 2: larger text, 3: every comfort setting.
// Third argument 1: only what changed drawn again, as the game draws; 0: every frame drawn whole
// (the reference for what that saves). Fourth argument 1: the storm of products.
void Run(benchmark::State& state, bool accelerated)
{
    const int width[] = {1080, 1536, 540};
    const int height[] = {1920, 2048, 960};
    const auto size = static_cast<std::size_t>(state.range(0));
    const auto comfort = state.range(1);
    const char* const comfortNames[] = {"", ", high contrast", ", larger text", ", all comfort"};
    test_support::BusiestLocation stage(accelerated, width[size], height[size]);
    stage.storm = state.range(3) == 1;
    if (state.range(2) == 0) {
        stage.app->Root().SetCachedLayerDepth(INT_MIN); // every frame drawn whole, as before
    }
    for (const ComfortSetting setting : kComfortSettings) {
        const bool on = comfort == 3 || (comfort == 1 && setting == ComfortSetting::HighContrast) ||
                        (comfort == 2 && setting == ComfortSetting::LargerText);
        if (on) {
            actions::Perform(stage.host->Parts(), actions::SetComfortSetting{setting, true});
        }
    }
    for (int i = 0; i < 60; ++i) {
        stage.Frame();
    }
    Floor floor(stage.screen.renderer);
    double frameMs = 0.0;
    double frameCpuMs = 0.0;
    double floorMs = 0.0;
    double floorCpuMs = 0.0;
    double floorBlendMs = 0.0;
    double switches = 0.0;
    double commands = 0.0;
    double pixels = 0.0;
    double redrawn = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (stage.app->Root().Frames().KeptInWindow()) {
            floor.Capture();
        }
        double wall = WallMs();
        double cpu = ThreadCpuMs();
        floor.Draw(false);
        floorMs += WallMs() - wall;
        floorCpuMs += ThreadCpuMs() - cpu;
        wall = WallMs();
        floor.Draw(true);
        floorBlendMs += WallMs() - wall;
        state.ResumeTiming();
        wall = WallMs();
        cpu = ThreadCpuMs();
        stage.Frame();
        frameMs += WallMs() - wall;
        frameCpuMs += ThreadCpuMs() - cpu;
        const ui::RenderStats& stats = stage.app->Root().LastRenderStats();
        switches += stats.textureSwitches;
        commands += stats.commands;
        for (const SDL_Rect& r : stage.app->Root().Frames().LastRegions()) {
            redrawn += static_cast<double>(r.w) * r.h;
        }
        pixels += stats.pixels;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs / n;
    state.counters["frame_cpu_ms"] = frameCpuMs / n;
    state.counters["floor_ms"] = floorMs / n;
    state.counters["floor_cpu_ms"] = floorCpuMs / n;
    state.counters["floor_blend_ms"] = floorBlendMs / n;
    state.counters["x_floor"] =
        accelerated && stage.screen.rendererName.find("software") == std::string::npos
            ? frameCpuMs / floorCpuMs
            : frameMs / floorMs;
    state.counters["switches"] = switches / n;
    state.counters["commands"] = commands / n;
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(stage.screen.renderer, &w, &h);
    state.counters["overdraw"] = pixels / n / (static_cast<double>(w) * h);
    state.counters["layer_redrawn"] = redrawn / n / (static_cast<double>(w) * h);
    const std::size_t shown =
        LocationScreen::Instance() ? LocationScreen::Instance()->m_AllBuildings.size() : 0;
    state.SetLabel(stage.screen.rendererName + ", " + std::to_string(width[size]) + "x" +
                   std::to_string(height[size]) + ", " + std::to_string(shown) + " buildings" +
                   comfortNames[comfort] + (stage.storm ? ", a storm of products" : ""));
}

void BM_LocationFrameSoftware(benchmark::State& state)
{
    Run(state, false);
}
void BM_LocationFrameAccelerated(benchmark::State& state)
{
    Run(state, true);
}

} // namespace

BENCHMARK(BM_LocationFrameSoftware)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}, {1, 0}, {0}})
    ->Args({0, 0, 1, 1})
    ->Args({0, 0, 0, 1})
    ->Unit(benchmark::kMillisecond);
// The accelerated renderer draws every frame whole (see FrameCache).
BENCHMARK(BM_LocationFrameAccelerated)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}, {1}, {0}})
    ->Args({0, 0, 1, 1})
    ->Unit(benchmark::kMillisecond);
