/*
 * Carries the window's position, size and full-screen or maximised state from one run to the next
 * as a JSON line in the preference store. Restore checks the stored entry, fits it to the present
 * displays and applies it; Frame handles F11 and follows the window as it is moved or resized;
 * Remember writes the result. They share m_Windowed, the last known placement as a plain window,
 * which gives the size to return to after full screen. Remember reads the live window, so it must
 * run before the window is destroyed.
 */
#include "ui/WindowKeeper.h"

#include "core/Localization.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "persistence/PreferenceKeys.h"
#include "ui/ScreenSpeech.h"

namespace {

// Smaller windows than the game allows, or larger than any display, come from a damaged entry.
constexpr int kMaxSide = 16384;

} // namespace

WindowKeeper::WindowKeeper(SDL_Window* window) : m_Window(window)
{
    m_Windowed = platform::ReadPlacement(m_Window, {});
}

std::string WindowKeeper::ToJson(const platform::WindowPlacement& placement)
{
    engine::json::Json j = {{"x", placement.x},
                            {"y", placement.y},
                            {"width", placement.width},
                            {"height", placement.height},
                            {"fullscreen", placement.fullscreen},
                            {"maximised", placement.maximised}};
    return engine::json::DumpLine(j);
}

std::optional<platform::WindowPlacement> WindowKeeper::FromJson(const std::string& text)
{
    const auto j = engine::json::TryParse(text, {4096, 4});
    platform::WindowPlacement p;
    // All six fields are required. One that is missing or unreadable rejects the entry, so a
    // half-filled placement is never returned.
    if (!j || !j->is_object() || !engine::json::ReadField(*j, "x", p.x) ||
        !engine::json::ReadField(*j, "y", p.y) || !engine::json::ReadField(*j, "width", p.width) ||
        !engine::json::ReadField(*j, "height", p.height) ||
        !engine::json::ReadField(*j, "fullscreen", p.fullscreen) ||
        !engine::json::ReadField(*j, "maximised", p.maximised)) {
        return std::nullopt;
    }
    // Negative positions are valid, since a display left of or above the main one has negative
    // coordinates: x = -1920 passes, while a width of 0 does not.
    if (p.width <= 0 || p.height <= 0 || p.width > kMaxSide || p.height > kMaxSide ||
        p.x < -kMaxSide || p.x > kMaxSide || p.y < -kMaxSide || p.y > kMaxSide) {
        return std::nullopt;
    }
    return p;
}

std::optional<platform::WindowPlacement> WindowKeeper::Stored()
{
    const engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    if (!store.HasKey(preference_keys::kWindowState)) {
        return std::nullopt;
    }
    // Callers get the same empty result for no entry and for a bad one; only the bad one is
    // logged.
    auto placement = FromJson(store.GetString(preference_keys::kWindowState, ""));
    if (!placement) {
        engine::log::Warning("[Platform] The stored window placement is unreadable; the window "
                             "opens as on a first start");
    }
    return placement;
}

void WindowKeeper::Restore()
{
    const auto stored = Stored();
    if (!stored) {
        return;
    }
    // The displays of this start, not those of the last: a monitor may have gone meanwhile.
    const std::vector<platform::DisplayArea> displays = platform::UsableDisplayAreas();
    const platform::WindowPlacement fitted = platform::FitToDisplays(*stored, displays);
    // The comparison only decides about the log line; the fitted placement is applied either way.
    if (fitted.x != stored->x || fitted.y != stored->y || fitted.width != stored->width) {
        engine::log::Debug("Platform",
                           "[Platform] The window stood off every display; it is brought back "
                           "onto one");
    }
    platform::ApplyPlacement(m_Window, fitted);
    m_Windowed = fitted;
    // m_Windowed describes the plain window, so both flags are cleared even if the window was just
    // restored to full screen or maximised.
    m_Windowed.fullscreen = false;
    m_Windowed.maximised = false;
}

void WindowKeeper::Frame(const std::vector<SDL_Event>& input)
{
    for (const SDL_Event& event : input) {
        // A held key sends repeated key-down events, which would flip the window back and forth.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 &&
            event.key.repeat == 0) {
            ToggleFullscreen();
        }
    }
    // Skipped while the window is not plain, so the size of a full screen does not overwrite the
    // one to return to.
    if (platform::IsPlainWindow(m_Window)) {
        m_Windowed = platform::ReadPlacement(m_Window, m_Windowed);
    }
}

void WindowKeeper::ToggleFullscreen()
{
    // `full` is the state to switch to, not the present one. SDL's desktop full-screen flag
    // includes the SDL_WINDOW_FULLSCREEN bit, so this test recognises both kinds.
    const bool full = (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN) == 0;
    if (full) {
        // What a window it was goes back when full screen ends.
        m_Windowed = platform::ReadPlacement(m_Window, m_Windowed);
    }
    if (SDL_SetWindowFullscreen(m_Window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::log::Warning("[Platform] Full screen could not be changed: {}", SDL_GetError());
        return;
    }
    if (!full && m_Windowed.width > 0 && m_Windowed.height > 0) {
        // Not every video driver gives the window its size back by itself.
        SDL_SetWindowSize(m_Window, m_Windowed.width, m_Windowed.height);
        SDL_SetWindowPosition(m_Window, m_Windowed.x, m_Windowed.y);
    }
    // Reached only after a successful switch, so a failed one is logged but not announced.
    screen_speech::Say(Localization::Get(full ? "Window_FullScreen" : "Window_InAWindow"));
}

void WindowKeeper::Remember() const
{
    platform::WindowPlacement placement = platform::ReadPlacement(m_Window, m_Windowed);
    // FromJson would reject a placement without a size at the next start, so the entry already
    // stored is kept instead.
    if (placement.width <= 0 || placement.height <= 0) {
        return;
    }
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    store.SetString(preference_keys::kWindowState, ToJson(placement));
    if (!store.Flush()) {
        engine::log::Warning("[Platform] The window's placement could not be stored");
    }
}
