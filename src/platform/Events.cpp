/*
 * Folds the queued SDL events into one summary per frame: flags for window and application
 * changes, plus raw input events in order of arrival. Classify changes just the fields an event
 * concerns, so it can be called repeatedly on one summary, and the last of several resizes sets
 * the size. PumpEvents starts from an empty summary and converts the size once the queue is
 * drained.
 */
#include "platform/Events.h"

namespace platform {

void Classify(const SDL_Event& event, FrameEvents& into)
{
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        into.quit = true;
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        into.focusLost = true;
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        into.focusGained = true;
        return;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        // SIZE_CHANGED also arrives when the program itself changes the size, which RESIZED does
        // not.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            into.resized = true;
            into.width = event.window.data1;
            into.height = event.window.data2;
            break;
        // Unlike minimised and restored, the two focus flags do not cancel each other: a frame
        // that saw both reports both.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            into.focusLost = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            into.focusGained = true;
            break;
        // Within one frame the later of going and coming back wins: a window that is created
        // hidden and then shown is in view.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            into.minimised = true;
            into.restored = false;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            into.restored = true;
            into.minimised = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            into.quit = true;
            break;
        default:
            break;
        }
        return;
    case SDL_KEYDOWN:
        // Just the first press means back. Repeats of a held key, and its release, go on to the
        // input list like other keys.
        if (event.key.repeat == 0 &&
            (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
            into.back = true;
            return;
        }
        into.input.push_back(event);
        return;
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        into.input.push_back(event);
        return;
    default:
        return;
    }
}

FrameEvents PumpEvents(SDL_Window* window)
{
    FrameEvents events;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Classify(event, events);
    }
    // Asked once after the loop, so a burst of resizes costs one query. Without a renderer the
    // event's window units stay.
    if (events.resized && window != nullptr) {
        // The event carries window units; drawing needs pixels, which differ on high-DPI screens.
        if (SDL_Renderer* renderer = SDL_GetRenderer(window)) {
            SDL_GetRendererOutputSize(renderer, &events.width, &events.height);
        }
    }
    return events;
}

} // namespace platform
