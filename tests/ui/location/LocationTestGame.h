#pragma once
// The whole game under the interface for location tests: a headless game host, the app with its
// screens and windows on top, the screen reader speaking into a recorder, and helpers that play
// as a person would (taps at widget positions, keys) while the game runs frame by frame.
#include "accessibility/Orvane_AccessibilityManager.h"
#include "engine/Routines.h"
#include "engine/Services.h"
#include "engine/testing/RecordingServices.h"
#include "host/GameHost.h"
#include "ui/screens/UiTestApp.h"
#include "ui/screens/location/BuildingButton.h"
#include "ui/screens/location/LocationScreen.h"
#include "ui/windows/BuildingInfoWindow.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace location_test {

inline GameHostOptions HostOptions()
{
    GameHostOptions options;
    options.localizationFolder = std::filesystem::path(HM_ASSETS_DIR) / "localization";
    options.now = engine::TimePoint{std::chrono::seconds{1'700'000'000}};
    return options;
}

inline ui::Color Red()
{
    return {0.815f, 0.0f, 0.0f, 1.0f};
}

class Game : public ui_test::PlayerInput<Game>, public ui_test::HeardSpeech {
public:
    using LocationTypes = DatabaseIdentifiers::LocationTypes;
    using Products = DatabaseIdentifiers::Products;

    explicit Game(int width = 540, int height = 960, bool reader = true)
    {
        Orvane_AccessibilityManager::ResetStatics();
        LocationScreen::ResetStatics();
        Install();
        // The game continues once the interface stands, so no routine of the game's start is
        // dropped when the app resets the shared scheduler.
        GameHostOptions options = HostOptions();
        options.continueGame = false;
        m_Host = std::make_unique<GameHost>(options);
        m_App = std::make_unique<ui_test::App>(ui_test::Options(), width, height);
        m_Host->Game().ContinueGame(false);
        // Past the loading screen, which covers everything until it has faded, and past the
        // catch-up of the start.
        Step(90);
        for (int i = 0; i < 600 && m_Host->Game().IsCatchingUp(); ++i) {
            Step();
        }
        if (reader) {
            Orvane_AccessibilityManager::EnableAccessibility(true, false);
        }
    }
    ~Game()
    {
        m_App.reset();
        m_Host.reset();
        LocationScreen::ResetStatics();
        Orvane_AccessibilityManager::ResetStatics();
        engine::Services::SetSpeech(nullptr);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Gameplay& Play() { return m_Host->Game(); }
    Database& Catalogue() { return m_Host->Catalogue(); }
    GameHost& Host() { return *m_Host; }
    ui::UiRoot& Root() { return m_App->Root(); }

    // One frame of the whole game: input was handled, then screens, routines, the game and the
    // widgets, as the real frame runs them.
    void Step(int frames = 1, bool back = false)
    {
        for (int i = 0; i < frames; ++i) {
            (*m_App)->Frame({}, back && i == 0, ui_test::kFrame);
            // The game's own routines (the catch-up) run on the host's scheduler.
            m_Host->Scheduler().Update();
            m_Host->Game().Update();
            Root().Layout();
        }
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / ui_test::kFrame + 0.5f)); }
    void Back() { Step(1, true); }

    // A new game that owns the location, standing on its screen with every button built.
    LocationScreen& OpenLocation(LocationTypes location = LocationTypes::Lumberyard)
    {
        if (!Play().OwnsLocation(location)) {
            Play().m_Money += static_cast<std::uint64_t>(Catalogue().GetLocationPrice(location));
            Play().BuyLocation(location, true);
        }
        LocationScreen::Enter(location);
        Step(8);
        Said();
        return *Screen();
    }
    LocationScreen* Screen() const { return LocationScreen::Instance(); }
    BuildingButton& Button(int i)
    {
        return *Screen()->m_AllBuildings.at(static_cast<std::size_t>(i));
    }
    BuildingInfoWindow* Window()
    {
        ScreenSystem* system = ScreenSystem::Instance();
        ui::Widget* w = system ? system->m_BuildingInfoWindow.Get() : nullptr;
        return w && !w->IsDestroying() ? dynamic_cast<BuildingInfoWindow*>(w) : nullptr;
    }

private:
    std::unique_ptr<GameHost> m_Host;
    std::unique_ptr<ui_test::App> m_App;
};

} // namespace location_test
