#pragma once
// The interface over a real headless game: a GameHost (catalogue, economy, injected clock) and
// the app with its screens and menus, stepped together at 60 frames a second, the screen reader
// on and speaking into a recorder. Pointer helpers press, drag and release as a finger would.
#include "accessibility/Orvane_AccessibilityManager.h"
#include "engine/Routines.h"
#include "engine/Services.h"
#include "engine/testing/RecordingServices.h"
#include "simulation/GameHost.h"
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

class GameUi {
public:
    explicit GameUi(int width = 540, int height = 960, SDL_Renderer* renderer = nullptr)
        : m_Host(std::make_unique<GameHost>(HostOptions())),
          m_App(std::make_unique<GameApp>(Options()))
    {
        auto voice = std::make_unique<engine::testing::RecordingSpeech>();
        m_Voice = voice.get();
        engine::Services::SetSpeech(std::move(voice));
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

    void Pointer(ui::PointerEvent::Type type, ui::Vec2 at)
    {
        ui::PointerEvent e;
        e.type = type;
        e.position = at;
        Root().HandlePointer(e);
    }
    void Tap(ui::Widget& widget)
    {
        const ui::Vec2 at = widget.WorldBounds().Center();
        Pointer(ui::PointerEvent::Type::Down, at);
        Step();
        Pointer(ui::PointerEvent::Type::Up, at);
        Step();
    }
    // Presses at `from`, moves to `to` over a few frames and lets go there.
    void Drag(ui::Vec2 from, ui::Vec2 to, int moves = 6)
    {
        Pointer(ui::PointerEvent::Type::Down, from);
        Step();
        for (int i = 1; i <= moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            Pointer(ui::PointerEvent::Type::Move, from + (to - from) * t);
            Step();
        }
        Pointer(ui::PointerEvent::Type::Up, to);
        Step();
    }
    void Key(SDL_Keycode key, std::uint16_t mods = 0)
    {
        ui::KeyEvent e;
        e.key = key;
        e.mods = mods;
        Root().HandleKey(e);
        e.down = false;
        Root().HandleKey(e);
        Step();
    }

    // What the reader said since the last call.
    std::vector<std::string> Said()
    {
        std::vector<std::string> texts;
        for (const auto& utterance : m_Voice->said) {
            texts.push_back(utterance.text);
        }
        m_Voice->said.clear();
        return texts;
    }

private:
    std::unique_ptr<GameHost> m_Host;
    std::unique_ptr<GameApp> m_App;
    engine::testing::RecordingSpeech* m_Voice = nullptr;
};

} // namespace ui_test
