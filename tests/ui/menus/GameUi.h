#pragma once
// The interface over a real headless game: a GameHost (catalogue, economy, injected clock) and
// the app with its screens and menus, stepped together at 60 frames a second, the screen reader
// on and speaking into a recorder. Pointer helpers press, drag and release as a finger would.
#include "accessibility/Orvane_AccessibilityManager.h"
#include "engine/Routines.h"
#include "engine/Services.h"
#include "engine/testing/RecordingServices.h"
#include "host/GameHost.h"
#include "ui/screens/UiTestApp.h"
#include "ui/toolkit/UiRoot.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace ui_test {

inline GameHostOptions HostOptions()
{
    GameHostOptions options;
    options.localizationFolder = std::filesystem::path(HM_ASSETS_DIR) / "localization";
    options.now = engine::TimePoint{std::chrono::seconds(1'700'000'000)};
    return options;
}

class GameUi : public PlayerInput<GameUi>, public HeardSpeech {
public:
    explicit GameUi(int width = 540, int height = 960, SDL_Renderer* renderer = nullptr)
        : m_Host(std::make_unique<GameHost>(HostOptions())),
          m_App(std::make_unique<GameApp>(Options()))
    {
        Install();
        Orvane_AccessibilityManager::ResetStatics();
        m_App->Resize(width, height);
        m_App->Start(renderer);
        Orvane_AccessibilityManager::EnableAccessibility(true, false);
        m_App->Root().Layout();
    }
    ~GameUi()
    {
        m_App.reset();
        Orvane_AccessibilityManager::ResetStatics();
        engine::Services::SetSpeech(nullptr);
        m_Host.reset();
    }
    GameUi(const GameUi&) = delete;
    GameUi& operator=(const GameUi&) = delete;

    GameHost& Host() { return *m_Host; }
    Gameplay& Game() { return m_Host->Game(); }
    GameApp& App() { return *m_App; }
    ui::UiRoot& Root() { return m_App->Root(); }

    void Step(int frames = 1, bool back = false)
    {
        for (int i = 0; i < frames; ++i) {
            m_App->Frame({}, back && i == 0, kFrame);
            m_Host->Scheduler().Update();
            m_Host->Game().Update();
            Orvane_AccessibilityManager::Update(kFrame);
            m_App->Root().Layout();
        }
    }
    // Past the title screen (which starts the game) onto the world map view.
    bool ToMapView(int maxFrames = 600)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (ScreenSystem::GetCurrentScreenID() == ScreenSystem::ScreenId::MapView) {
                Step(30);
                return true;
            }
            Step();
        }
        return false;
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    void Back() { Step(1, true); }

private:
    std::unique_ptr<GameHost> m_Host;
    std::unique_ptr<GameApp> m_App;
};

} // namespace ui_test
