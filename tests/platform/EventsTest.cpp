/*
 * Checks how SDL events are condensed into one FrameEvents: flags for quit, back, focus and window
 * state, a new size, and the events passed on as input. Most tests build an event by hand and give
 * it straight to Classify, so they need neither a window nor a queue. The last one pushes events
 * through the real SDL queue and collects them with PumpEvents.
 */
#include "platform/Events.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform {
namespace {

// For a size change, a and b carry the new width and height; the other kinds used here leave them
// at zero.
SDL_Event WindowEvent(Uint8 kind, int a = 0, int b = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event OfType(Uint32 type)
{
    SDL_Event e{};
    e.type = type;
    return e;
}

// The flag is a pointer to member, so a row can name any bool of FrameEvents and the loop reads it
// with events.*flag.
struct Case {
    std::string name;
    SDL_Event event;
    bool FrameEvents::*flag; // null: no flag may be set
    bool passedOn = false;   // handed to the widgets as input
};

TEST(EventsTest, EachEventRaisesItsFlagAndNoOther)
{
    const std::vector<Case> cases{
        {"quit", OfType(SDL_QUIT), &FrameEvents::quit},
        {"terminating", OfType(SDL_APP_TERMINATING), &FrameEvents::quit},
        {"close", WindowEvent(SDL_WINDOWEVENT_CLOSE), &FrameEvents::quit},
        {"escape", Key(SDLK_ESCAPE), &FrameEvents::back},
        {"phone back", Key(SDLK_AC_BACK), &FrameEvents::back},
        {"held escape repeats nothing", Key(SDLK_ESCAPE, 1), nullptr, true},
        {"other key", Key(SDLK_a), nullptr, true},
        {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), &FrameEvents::focusLost},
        {"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), &FrameEvents::focusGained},
        {"background", OfType(SDL_APP_WILLENTERBACKGROUND), &FrameEvents::focusLost},
        {"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), &FrameEvents::minimised},
        {"hidden", WindowEvent(SDL_WINDOWEVENT_HIDDEN), &FrameEvents::minimised},
        {"restored", WindowEvent(SDL_WINDOWEVENT_RESTORED), &FrameEvents::restored},
        {"shown", WindowEvent(SDL_WINDOWEVENT_SHOWN), &FrameEvents::restored},
        {"resized", WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), &FrameEvents::resized},
        {"tap", OfType(SDL_FINGERDOWN), nullptr, true},
        {"click", OfType(SDL_MOUSEBUTTONDOWN), nullptr, true},
    };
    // A flag added to FrameEvents must be listed here too, or an event that raises it by mistake
    // goes unnoticed.
    const std::vector<bool FrameEvents::*> allFlags{
        &FrameEvents::quit,      &FrameEvents::back,        &FrameEvents::resized,
        &FrameEvents::focusLost, &FrameEvents::focusGained, &FrameEvents::minimised,
        &FrameEvents::restored};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameEvents events;
        Classify(c.event, events);
        for (auto flag : allFlags) {
            // True is expected for the row's own flag alone; a null flag matches none of the list,
            // so all must stay false.
            EXPECT_EQ(events.*flag, flag == c.flag);
        }
        // An event that raised a flag is not input as well: the first escape press counts as back
        // and leaves the list empty, while its repeat raises nothing and is passed on.
        EXPECT_EQ(events.input.size(), c.passedOn ? 1u : 0u);
    }
}

TEST(EventsTest, ResizeCarriesTheNewSize)
{
    FrameEvents events;
    Classify(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 720, 1280), events);
    EXPECT_EQ(events.width, 720);
    EXPECT_EQ(events.height, 1280);
}

TEST(EventsTest, TheLaterOfGoingAndComingBackWins)
{
    const struct {
        const char* name;
        std::vector<Uint8> events;
        bool minimised;
    } cases[] = {
        {"created hidden, then shown", {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}, false},
        {"restored, then minimised", {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MINIMIZED}, true},
        {"minimised, then restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One object takes the whole sequence, as within a single frame. Hidden then shown must
        // end with restored set and minimised clear, so the later event has to clear the earlier
        // flag besides setting its own.
        FrameEvents events;
        for (const Uint8 e : c.events) {
            Classify(WindowEvent(e), events);
        }
        EXPECT_EQ(events.minimised, c.minimised);
        EXPECT_EQ(events.restored, !c.minimised);
    }
}

TEST(EventsTest, PumpDrainsTheQueueIntoOneSummary)
{
    // The queue works only while the events subsystem is up, so a failed start ends the test
    // before anything is pushed.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event key = Key(SDLK_ESCAPE);
    SDL_Event quit = OfType(SDL_QUIT);
    SDL_PushEvent(&key);
    SDL_PushEvent(&quit);
    // A single call must report both events, the first not hidden by the second.
    const FrameEvents events = PumpEvents(nullptr);
    EXPECT_TRUE(events.back);
    EXPECT_TRUE(events.quit);
    EXPECT_FALSE(PumpEvents(nullptr).quit); // nothing left over for the next frame
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

} // namespace
} // namespace platform
