#pragma once
// One frame's worth of SDL events, reduced to what the game loop reacts to. Input events that
// the widgets consume (touches, mouse, keys, text) are handed on unchanged.
#include <SDL.h>
#include <vector>

namespace platform {

struct FrameEvents {
    bool quit = false;    // window closed or the system asked the game to end
    bool back = false;    // Escape, or the back key of a phone
    bool resized = false; // the drawable size changed; see width and height
    int width = 0;
    int height = 0;
    bool focusLost = false;
    bool focusGained = false;
    bool minimised = false; // minimised or hidden
    bool restored = false;  // restored or shown again
    std::vector<SDL_Event> input;
};

// Adds one event to the frame's summary.
void Classify(const SDL_Event& event, FrameEvents& into);

// Drains SDL's queue. `window` (may be null) supplies the drawable size after a resize.
FrameEvents PumpEvents(SDL_Window* window);

} // namespace platform
