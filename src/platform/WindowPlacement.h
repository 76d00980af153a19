#pragma once
// Where the window stands on the desktop, taken from it and put back on it, and brought back onto
// a display when the one it was on has gone (a monitor unplugged, a smaller screen).
#include <SDL.h>
#include <optional>
#include <span>
#include <vector>

namespace platform {

struct WindowPlacement {
    // The window's place and size in a window, also while it is full screen or maximised.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool maximised = false;
    bool operator==(const WindowPlacement&) const = default;
};

struct DisplayArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A placement every part of which can be reached: a window with too little of its top on any
// display (so that it cannot be grabbed) moves to the middle of the first display, and one larger
// than the display it ends on shrinks to fit it, keeping its shape. Without displays it stays.
WindowPlacement FitToDisplays(WindowPlacement placement, std::span<const DisplayArea> displays);

// The desktop's displays, the parts that windows may use, the primary one first.
std::vector<DisplayArea> UsableDisplayAreas();

// The window's placement now; `windowed` is the size and place it had last in a window, which a
// full-screen or maximised window no longer shows.
WindowPlacement ReadPlacement(SDL_Window* window, const WindowPlacement& windowed);
// Whether the window stands as a plain window now (not full screen, maximised or minimised).
bool IsPlainWindow(SDL_Window* window);
// Moves and sizes the window, then makes it full screen or maximised as the placement says.
void ApplyPlacement(SDL_Window* window, const WindowPlacement& placement);
// Sets the window's icon from a PNG in memory; false (logged) when it cannot be read.
bool SetWindowIcon(SDL_Window* window, std::span<const unsigned char> png);

} // namespace platform

namespace platform {
// The game's icon as a PNG, built into the executable.
extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;
} // namespace platform
