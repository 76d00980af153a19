#pragma once
// The window as the player left it: its place, size and full-screen state are kept in the
// preference store between starts (a setting of this machine, so no save record carries it and
// no export takes it elsewhere), brought back onto a display that is still there, and F11
// switches full screen, saying so to the reader.
#include "platform/WindowPlacement.h"

#include <SDL.h>
#include <optional>
#include <string>
#include <vector>

class WindowKeeper {
public:
    explicit WindowKeeper(SDL_Window* window);

    // Puts the window where the last start left it; nothing when none did.
    void Restore();
    // Once a frame: keeps the windowed size and place, and F11 in `input` toggles full screen.
    void Frame(const std::vector<SDL_Event>& input);
    void ToggleFullscreen();
    // Writes the placement to the store and flushes it.
    void Remember() const;

    static std::string ToJson(const platform::WindowPlacement& placement);
    // Nothing for a text that is no placement (or no window size at all).
    static std::optional<platform::WindowPlacement> FromJson(const std::string& text);
    static std::optional<platform::WindowPlacement> Stored();

private:
    SDL_Window* m_Window;
    platform::WindowPlacement m_Windowed;
};
