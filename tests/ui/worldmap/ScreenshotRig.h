#pragma once
// A world-map test game drawn into an offscreen window of a screenshot size, writing each shot
// under one name prefix. The game is made after its window and goes before it.
#include "ui/ScreenshotSupport.h"
#include "ui/worldmap/WorldMapTestGame.h"

#include <optional>
#include <string>
#include <utility>

namespace world_map_test {

class ScreenshotRig {
public:
    // `guidance`: the tutorial's hints and arrows on the screens.
    ScreenshotRig(const ui_test::ScreenSize& size, std::string prefix, bool guidance = false)
        : m_Size(size), m_Prefix(std::move(prefix)),
          m_Window(ui_test::OpenScreenshotWindow(size, m_Error))
    {
        if (m_Window) {
            const SDL_Point pixels = m_Window->OutputSize();
            m_Game.emplace(pixels.x, pixels.y, false, m_Window->Renderer(), std::string{},
                           std::nullopt, guidance);
        }
    }

    // False when the window could not be opened; Error() says why.
    explicit operator bool() const { return m_Game.has_value(); }
    const std::string& Error() const { return m_Error; }
    Game& Play() { return *m_Game; }

    // Draws the game as it stands and writes it as "<prefix><what>_<size>.png".
    void Shot(const std::string& what)
    {
        m_Game->App().Render(m_Window->Renderer());
        ui_test::SaveShot(*m_Window, m_Prefix + what, m_Size);
    }

private:
    ui_test::ScreenSize m_Size;
    std::string m_Prefix;
    std::string m_Error;
    std::optional<platform::Window> m_Window;
    std::optional<Game> m_Game;
};

} // namespace world_map_test
