#pragma once
// The busiest location screen for the frame and memory benchmarks: 25 automated buildings all
// producing, their buttons refreshing and products flying off them, with the game running
// underneath, in a hidden window of the given size.
#include "core/Database.h"
#include "engine/Routines.h"
#include "host/GameHost.h"
#include "support/BenchWindow.h"
#include "ui/GameApp.h"
#include "ui/screens/location/BuildingButton.h"
#include "ui/screens/location/LocationScreen.h"

#include <SDL.h>
#include <filesystem>
#include <memory>

namespace test_support {

struct BusiestLocation {
    using LocationTypes = DatabaseIdentifiers::LocationTypes;
    using Products = DatabaseIdentifiers::Products;
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kBuildings = 25;

    // First member: the window outlives everything drawn into it.
    test_support::BenchWindow screen;
    std::unique_ptr<GameHost> host;
    std::unique_ptr<GameApp> app;
    int frame = 0;
    // Each frame waits until it has been drawn, as a window's swap does (see the memory bench).
    bool finishFrames = false;

    BusiestLocation(bool accelerated, int width, int height, bool finish = false)
        : screen(accelerated, width, height), finishFrames(finish)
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
    ~BusiestLocation()
    {
        app.reset();
        host.reset();
        LocationScreen::ResetStatics();
    }
    BusiestLocation(const BusiestLocation&) = delete;
    BusiestLocation& operator=(const BusiestLocation&) = delete;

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
        // Presented as the game presents: without it the accelerated renderer's rasteriser
        // gathers frame after frame of work (and memory) unfinished.
        SDL_RenderPresent(screen.renderer);
        if (finishFrames) {
            Uint32 pixel = 0;
            const SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(screen.renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel,
                                 sizeof(pixel));
        }
        ++frame;
    }
};

} // namespace test_support
