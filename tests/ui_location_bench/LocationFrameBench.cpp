// One frame of the busiest location screen: 25 automated buildings all producing, their
// buttons refreshing and products flying off them, with the game running underneath; drawn
// with the software and with the accelerated renderer. The frame is input, screens, routines,
// the game's update, the widgets and the drawing, as the game runs it. Each size runs plain (the
// reference), with high contrast (a halo drawn round every text), with larger text, and with
// every comfort setting on (still pictures: no products fly).
#include "actions/PlayerActions.h"
#include "core/Database.h"
#include "engine/Routines.h"
#include "host/GameHost.h"
#include "support/BenchWindow.h"
#include "ui/GameApp.h"
#include "ui/screens/location/BuildingButton.h"
#include "ui/screens/location/LocationScreen.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using LocationTypes = DatabaseIdentifiers::LocationTypes;
using Products = DatabaseIdentifiers::Products;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBuildings = 25;

struct Stage {
    // First member: the window outlives everything drawn into it.
    test_support::BenchWindow screen;
    std::unique_ptr<GameHost> host;
    std::unique_ptr<GameApp> app;
    int frame = 0;

    Stage(bool accelerated, int width, int height) : screen(accelerated, width, height)
    {

        GameHostOptions hostOptions;
        hostOptions.localizationFolder = std::filesystem::path(HM_ASSETS_DIR) / "localization";
        hostOptions.now = engine::TimePoint{std::chrono::seconds{1'700'000'000}};
        hostOptions.continueGame = false;
        host = std::make_unique<GameHost>(hostOptions);
        GameAppOptions options;
        options.assetsDir = HM_ASSETS_DIR;
        options.withGame = false;
        options.deviceLocale = "en_US";
        options.preload.clear();
        app = std::make_unique<GameApp>(options);
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(screen.renderer, &w, &h);
        app->Resize(w, h);
        app->Start(screen.renderer);

        Gameplay& play = host->Game();
        play.ContinueGame(false);
        play.m_Money = 1'000'000'000;
        play.BuyLocation(LocationTypes::Lumberyard, true);
        for (int i = 1; i < kBuildings; ++i) {
            play.BuyBuilding(LocationTypes::Lumberyard);
        }
        Location& yard = *play.GetLocation(LocationTypes::Lumberyard);
        for (int i = 0; i < kBuildings; ++i) {
            Building& b = *yard.GetBuilding(i);
            b.SelectProduct(Products::Logs);
            play.AddAutomation(LocationTypes::Lumberyard);
            b.MakeMachine();
        }
        LocationScreen::Enter(LocationTypes::Lumberyard);
        // Past the loading screen and the screen's opening; warm every cache.
        for (int i = 0; i < 120; ++i) {
            Frame();
        }
    }
    ~Stage()
    {
        app.reset();
        host.reset();
        LocationScreen::ResetStatics();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    void Frame()
    {
        app->Frame({}, false, kFrame);
        host->Scheduler().Update();
        Gameplay& play = host->Game();
        // Sales keep room in the storage, so nothing ever blocks.
        if (play.m_StorageUsed > 100) {
            play.AddProduct(Products::Logs, -play.m_StorageUsed);
        }
        play.Update();
        // Products fly all the time: a visible button finishes every few frames.
        if (LocationScreen* location = LocationScreen::Instance();
            location != nullptr && !location->m_AllBuildings.empty() && frame % 6 == 0) {
            BuildingButton* button =
                location->m_AllBuildings[static_cast<std::size_t>(frame / 6) % 6];
            button->m_SpawnTimer = 0.0f;
            button->OnProductionFinished(Products::Logs, 2, 0);
        }
        app->Render(screen.renderer);
        SDL_RenderFlush(screen.renderer);
        ++frame;
    }
};

// First arg 0: a phone at 1080x1920, 1: a tablet at 1536x2048, 2: the 540x960 test window.
// Second arg 0: plain, 1: high contrast, 2: larger text, 3: every comfort setting.
void Run(benchmark::State& state, bool accelerated)
{
    const int width[] = {1080, 1536, 540};
    const int height[] = {1920, 2048, 960};
    const auto size = static_cast<std::size_t>(state.range(0));
    const auto comfort = state.range(1);
    const char* const comfortNames[] = {"", ", high contrast", ", larger text", ", all comfort"};
    Stage stage(accelerated, width[size], height[size]);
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
    for (auto _ : state) {
        stage.Frame();
    }
    const std::size_t shown =
        LocationScreen::Instance() ? LocationScreen::Instance()->m_AllBuildings.size() : 0;
    state.SetLabel(stage.screen.rendererName + ", " + std::to_string(width[size]) + "x" +
                   std::to_string(height[size]) + ", " + std::to_string(shown) + " buildings" +
                   comfortNames[comfort]);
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
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocationFrameAccelerated)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);
