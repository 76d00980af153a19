#pragma once
// The interface without a window: the app with its screens and windows, stepped frame by frame
// at 60 frames a second, with pointer and key helpers that act as a player would.
#include "ui/GameApp.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"

#include <SDL.h>
#include <memory>
#include <string>

namespace ui_test {

inline constexpr float kFrame = 1.0f / 60.0f;

inline GameAppOptions Options()
{
    GameAppOptions options;
    options.assetsDir = HM_ASSETS_DIR;
    options.withGame = false;
    options.deviceLocale = "en_US";
    options.preload.clear();
    return options;
}

class App {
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

    // A tap in the middle of the widget: press and release, a frame apart.
    void Tap(ui::Widget& widget)
    {
        const ui::Vec2 at = widget.WorldBounds().Center();
        ui::PointerEvent e;
        e.position = at;
        e.type = ui::PointerEvent::Type::Down;
        Root().HandlePointer(e);
        Step();
        e.type = ui::PointerEvent::Type::Up;
        Root().HandlePointer(e);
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

private:
    std::unique_ptr<GameApp> m_App;
};

// The first widget of type T with this name in the whole interface.
template <class T = ui::Widget> T* Find(ui::UiRoot& root, std::string_view name)
{
    return root.Tree().Find<T>(name);
}

} // namespace ui_test
