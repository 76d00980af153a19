#pragma once
// The one input path of the toolkit: mouse buttons and touches become pointer events in virtual
// units; keys become key events for the focus handler.
#include "ui/toolkit/Geometry.h"

#include <SDL_keycode.h>
#include <cstdint>
#include <string>

namespace ui {

struct PointerEvent {
    enum class Type { Down, Move, Up, Cancel, Wheel };
    enum class Source { Mouse, Touch, Synthetic };

    Type type = Type::Down;
    Source source = Source::Mouse;
    // 0 is the mouse; touches get their own numbers for as long as the finger is down.
    std::int64_t pointer = 0;
    Vec2 position; // virtual units, in the root's space
    Vec2 wheel;    // scroll amount for Wheel, in virtual units
};

struct KeyEvent {
    SDL_Keycode key = SDLK_UNKNOWN;
    std::uint16_t mods = 0; // SDL_Keymod bits
    bool down = true;
    bool repeat = false;
    std::string text; // for text input events; key is SDLK_UNKNOWN then

    bool Shift() const { return (mods & KMOD_SHIFT) != 0; }
    bool Ctrl() const { return (mods & KMOD_CTRL) != 0; }
};

} // namespace ui
