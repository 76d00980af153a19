#pragma once
// The interface without a window: the app with its screens and windows, stepped frame by frame
// at 60 frames a second; and the pointer, key and speech helpers every play harness shares.
#include "engine/Services.h"
#include "engine/testing/RecordingServices.h"
#include "ui/GameApp.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"

#include <SDL.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ui_test {

inline constexpr float kFrame = 1.0f / 60.0f;

inline GameAppOptions Options()
{
    GameAppOptions options;
    options.assetsDir = HM_ASSETS_DIR;
    options.withGame = false;
    options.guidance = false;
    options.deviceLocale = "en_US";
    options.preload.clear();
    return options;
}

// Presses, drags and keys as a player gives them, for a harness whose Root() takes the input and
// whose Step() runs one frame of everything.
template <class Harness> class PlayerInput {
public:
    void Pointer(ui::PointerEvent::Type type, ui::Vec2 at)
    {
        ui::PointerEvent e;
        e.type = type;
        e.position = at;
        Self().Root().HandlePointer(e);
    }
    // Press and release, a frame apart.
    void TapAt(ui::Vec2 at)
    {
        Pointer(ui::PointerEvent::Type::Down, at);
        Self().Step();
        Pointer(ui::PointerEvent::Type::Up, at);
        Self().Step();
    }
    // A tap in the middle of the widget.
    void Tap(ui::Widget& widget) { TapAt(widget.WorldBounds().Center()); }
    // Presses at `from`, moves to `to` over a few frames and lets go there.
    void Drag(ui::Vec2 from, ui::Vec2 to, int moves = 8)
    {
        Pointer(ui::PointerEvent::Type::Down, from);
        Self().Step();
        for (int i = 1; i <= moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            Pointer(ui::PointerEvent::Type::Move, from + (to - from) * t);
            Self().Step();
        }
        Pointer(ui::PointerEvent::Type::Up, to);
        Self().Step();
    }
    void Key(SDL_Keycode key, std::uint16_t mods = 0)
    {
        ui::KeyEvent e;
        e.key = key;
        e.mods = mods;
        Self().Root().HandleKey(e);
        e.down = false;
        Self().Root().HandleKey(e);
        Self().Step();
    }

private:
    Harness& Self() { return static_cast<Harness&>(*this); }
};

// The engine's voice as a recorder, and what it was given to say.
class HeardSpeech {
public:
    void Install()
    {
        auto voice = std::make_unique<engine::testing::RecordingSpeech>();
        m_Voice = voice.get();
        engine::Services::SetSpeech(std::move(voice));
    }
    // What the reader said since the last call.
    std::vector<std::string> Said()
    {
        std::vector<std::string> texts;
        if (m_Voice != nullptr) {
            for (const auto& u : m_Voice->said) {
                texts.push_back(u.text);
            }
            m_Voice->said.clear();
        }
        return texts;
    }
    bool WasSaid(const std::string& text)
    {
        const auto said = Said();
        return std::find(said.begin(), said.end(), text) != said.end();
    }

private:
    engine::testing::RecordingSpeech* m_Voice = nullptr;
};

class App : public PlayerInput<App> {
public:
    explicit App(GameAppOptions options = Options(), int width = 540, int height = 960)
        : m_App(std::make_unique<GameApp>(std::move(options)))
    {
        m_App->Resize(width, height);
        m_App->Start(nullptr);
        m_App->Root().Layout();
    }

    GameApp& operator*() { return *m_App; }
    GameApp* operator->() { return m_App.get(); }
    ui::UiRoot& Root() { return m_App->Root(); }

    void Step(int frames = 1, bool back = false)
    {
        for (int i = 0; i < frames; ++i) {
            m_App->Frame({}, back && i == 0, kFrame);
            m_App->Root().Layout();
        }
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    void Back() { Step(1, true); }

private:
    std::unique_ptr<GameApp> m_App;
};

// The first widget of type T with this name in the whole interface.
template <class T = ui::Widget> T* Find(ui::UiRoot& root, std::string_view name)
{
    return root.Tree().Find<T>(name);
}

} // namespace ui_test
