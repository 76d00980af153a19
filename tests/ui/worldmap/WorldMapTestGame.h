#pragma once
// The whole game under the interface for world-map tests: the assembled game (so chests come
// and go) with the interface connected to its events, the app with its screens and windows on
// top, the screen reader speaking into a recorder, and helpers that tap, drag and press keys as
// a player would while everything runs frame by frame.
#include "accessibility/Orvane_AccessibilityManager.h"
#include "engine/Clock.h"
#include "engine/Services.h"
#include "engine/testing/RecordingServices.h"
#include "host/GameHost.h"
#include "progression/Progression.h"
#include "ui/AccessibleWidgets.h"
#include "ui/screens/UiTestApp.h"
#include "ui/screens/location/LocationScreen.h"
#include "ui/screens/restart/RestartScene.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/screens/worldmap/InterfaceEvents.h"
#include "ui/screens/worldmap/LocationButton.h"
#include "ui/windows/AwayReportWindow.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace world_map_test {

using LocationTypes = DatabaseIdentifiers::LocationTypes;

class Game : public ui_test::PlayerInput<Game>, public ui_test::HeardSpeech {
public:
    // `language`: as the player's --lang option, set before the first screen is built.
    // `storeFile`: the save store in that file (the game's data folder is beside it); in memory
    // when unset. `guidance`: the tutorial's hints and arrows on the screens.
    explicit Game(int width = 540, int height = 960, bool reader = true,
                  SDL_Renderer* renderer = nullptr, const std::string& language = {},
                  std::optional<std::filesystem::path> storeFile = std::nullopt,
                  bool guidance = false)
    {
        Orvane_AccessibilityManager::ResetStatics();
        LocationScreen::ResetStatics();
        GameWorld::ResetStatics();
        Install();

        GameHostOptions options;
        options.localizationFolder = std::filesystem::path(HM_ASSETS_DIR) / "localization";
        options.now = engine::TimePoint{std::chrono::seconds{1'700'000'000}};
        options.continueGame = false;
        // A restart reloads behind the interface's loading scene, as in the window.
        options.sceneLoader = &m_SceneLoader;
        options.storeFile = storeFile;
        m_Host = std::make_unique<GameHost>(options);
        m_Interface = interface_events::Connect(m_Host->Game());

        GameAppOptions appOptions = ui_test::Options();
        appOptions.language = language;
        appOptions.guidance = guidance;
        // The app opens the store the game goes on with.
        appOptions.storeFile = std::move(storeFile);
        m_App = std::make_unique<GameApp>(std::move(appOptions));
        // The reader's keys over the widget tree, installed before the first screen as the
        // desktop game does.
        m_Access = std::make_unique<ui::AccessibleInterface>(m_App->Root());
        m_App->Resize(width, height);
        m_App->Start(renderer);
        if (reader) {
            Orvane_AccessibilityManager::EnableAccessibility(true, false);
        }
        Root().Layout();
    }
    ~Game()
    {
        m_Access.reset();
        m_App.reset();
        m_Interface.clear();
        m_Host.reset();
        LocationScreen::ResetStatics();
        GameWorld::ResetStatics();
        AwayReportWindow::ResetStatics();
        Orvane_AccessibilityManager::ResetStatics();
        engine::Services::SetSpeech(nullptr);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Gameplay& Play() { return m_Host->Game(); }
    Database& Catalogue() { return m_Host->Catalogue(); }
    GameHost& Host() { return *m_Host; }
    GameApp& App() { return *m_App; }
    ui::UiRoot& Root() { return m_App->Root(); }
    GameRecorder& Recorder() { return m_Host->Recorder(); }
    GameWorld& World() { return *GameWorld::Instance(); }

    // One frame of the whole game, as the windowed game runs it.
    void Step(int frames = 1, bool back = false, const std::vector<SDL_Event>& input = {})
    {
        for (int i = 0; i < frames; ++i) {
            m_App->Frame(i == 0 ? input : std::vector<SDL_Event>{}, back && i == 0,
                         ui_test::kFrame);
            m_Host->Scheduler().Update();
            m_Host->Game().Update();
            Orvane_AccessibilityManager::Update(ui_test::kFrame);
            Root().Layout();
        }
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / ui_test::kFrame + 0.5f)); }
    void Back() { Step(1, true); }

    // From the title (which starts the game) onto the world map view, its fades done.
    bool ToMapView(int maxFrames = 900)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (ScreenSystem::GetCurrentScreenID() == ScreenSystem::ScreenId::MapView) {
                Step(60);
                return true;
            }
            Step();
        }
        return false;
    }

    // A key pressed on the keyboard: down in one frame, up in the next, through the app's own
    // event path. Escape becomes the back key as the platform's event pump makes it.
    void Press(SDL_Keycode key, std::uint16_t mods = 0)
    {
        if (key == SDLK_ESCAPE) {
            Back();
            return;
        }
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mods;
        Step(1, false, {e});
        e.type = SDL_KEYUP;
        Step(1, false, {e});
    }

    LocationButton& Button(LocationTypes location)
    {
        return *dynamic_cast<LocationButton*>(GameWorld::GetLocationButton(location));
    }
    // Scrolls the map until the location stands in the middle, as the reader's focus would.
    void Reveal(LocationTypes location)
    {
        GameWorld::CenterMapOn(location);
        Step(90);
    }
    template <class T> T* Window(ui::WidgetHandle<>& handle)
    {
        ui::Widget* w = handle.Get();
        return w && !w->IsDestroying() ? dynamic_cast<T*>(w) : nullptr;
    }
    ScreenSystem& Screens() { return *ScreenSystem::Instance(); }

    // The location's first building made a machine with its workers awake, as the building
    // info window's automation does.
    void Automate(LocationTypes location)
    {
        Location* owned = Play().GetLocation(location);
        if (owned == nullptr || owned->m_AllBuildings.empty()) {
            return;
        }
        Building& building = *owned->m_AllBuildings.front();
        if (building.GetProduct() == DatabaseIdentifiers::Products::None) {
            building.SelectProduct(Catalogue().GetProductListForDepartment(location).front());
        }
        building.MakeMachine();
        Play().AddAutomation(location);
        building.OnWorkerWakeUp_ButtonPressed(false, false);
    }

    // The player leaves for `seconds` and comes back; the catch-up runs to its end.
    void BeAway(std::int64_t seconds)
    {
        Play().OnApplicationFocus(false);
        engine::Clock::Advance(std::chrono::seconds(seconds));
        Play().OnApplicationFocus(true);
        for (int i = 0; i < 2000 && Play().IsCatchingUp(); ++i) {
            Step();
        }
        Step(3);
    }

private:
    // Before the game, which holds it.
    InterfaceSceneLoader m_SceneLoader;
    std::unique_ptr<GameHost> m_Host;
    EventSubscriptions m_Interface;
    std::unique_ptr<GameApp> m_App;
    std::unique_ptr<ui::AccessibleInterface> m_Access;
};

} // namespace world_map_test
