/*
 * Samples the mouse once a frame into a recording, or replaces the real pointer's events with
 * mouse events made from one. The two factories choose the mode, and Frame does the work for both.
 * It must run before the game reads the input list, because playback edits that list in place.
 * m_Down holds the button state of the last frame in either mode; playback compares against it to
 * find presses and releases, and the marker takes its colour from it. A recording reaches the disk
 * only through Finish.
 */
#include "ui/TouchSimulatorPlayer.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace {

using Position = TouchSimulator_Recording::Position;

constexpr int kMarkerSize = 32;

// Covers the wheel and real fingers as well as the mouse, so none of them can mix with the
// simulated finger. Keys and window events are not listed and still reach the game during
// playback.
bool IsPointerEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        return true;
    default:
        return false;
    }
}

SDL_Event Button(Uint32 type, Position at)
{
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(std::lround(at.x));
    e.button.y = static_cast<Sint32>(std::lround(at.y));
    return e;
}

SDL_Event Motion(Position at, bool down)
{
    SDL_Event e{};
    // The state field tells a drag from a hover: the left button's mask while the finger is down,
    // zero otherwise.
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.state = down ? SDL_BUTTON_LMASK : 0;
    e.motion.x = static_cast<Sint32>(std::lround(at.x));
    e.motion.y = static_cast<Sint32>(std::lround(at.y));
    return e;
}

} // namespace

TouchSimulatorPlayer TouchSimulatorPlayer::Recorder(std::filesystem::path file)
{
    TouchSimulatorPlayer player;
    player.m_RecordingMode = true;
    // Frame returns at once without a recording, so an empty one has to exist before the first
    // frame.
    player.m_Recording.emplace();
    player.m_File = std::move(file);
    return player;
}

TouchSimulatorPlayer TouchSimulatorPlayer::Player(TouchSimulator_Recording recording)
{
    TouchSimulatorPlayer player;
    player.m_Recording = std::move(recording);
    return player;
}

void TouchSimulatorPlayer::Frame(float dt, SDL_Point windowSize, std::vector<SDL_Event>& input)
{
    if (!m_Recording) {
        return;
    }
    const int width = windowSize.x;
    const int height = windowSize.y;
    if (m_RecordingMode) {
        int x = 0;
        int y = 0;
        // A click quicker than a frame still counts: it is held for this one frame.
        const bool pressed = std::any_of(input.begin(), input.end(), [](const SDL_Event& e) {
            // Presses that SDL makes up from touches carry SDL_TOUCH_MOUSEID and are not counted
            // here.
            return e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT &&
                   e.button.which != SDL_TOUCH_MOUSEID;
        });
        const bool down = (SDL_GetMouseState(&x, &y) & SDL_BUTTON_LMASK) != 0 || pressed;
        const Position pointer{static_cast<float>(x), static_cast<float>(y)};
        if (!m_Started) {
            m_Started = true;
            // The first frame only sets the starting state, so its dt is not used. The size is
            // raised to at least 1, as a window can report zero.
            m_Recording->StartRecording(pointer, down, std::max(width, 1), std::max(height, 1));
        } else {
            m_Recording->UpdateRecording(dt, pointer, down);
        }
        m_Down = down;
        return;
    }

    // The recording stands in for the real pointer from the first frame.
    std::erase_if(input, IsPointerEvent);
    if (!m_Playing) {
        // With the default delay of 1.0 and frames of 0.25, three frames return early and the
        // fourth reaches zero and starts playback. Real pointer events are already removed during
        // the wait.
        m_PlaybackDelay -= dt;
        if (m_PlaybackDelay > 0.0f) {
            return;
        }
        m_Playing = true;
        m_Recording->StartPlayback(std::max(width, 1), std::max(height, 1));
    } else {
        m_Recording->UpdatePlayback(dt);
    }
    const Position at = m_Recording->CurrentPosition();
    const bool down = m_Recording->TouchCount() == 1 &&
                      m_Recording->GetTouch().phase != TouchSimulator_Recording::TouchPhase::Ended;
    // Motion goes in before the button event, so the pointer has arrived when a press or release
    // is handled. It carries the previous button state: a new press at another place is a hover
    // there, then a button down. A negative x is no position and sends nothing.
    if (at != m_Sent && at.x >= 0.0f) {
        input.push_back(Motion(at, m_Down));
        m_Sent = at;
    }
    // Only a change sends an event, so a finger held for many frames gives one press and later one
    // release.
    if (down != m_Down) {
        input.push_back(Button(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, at));
        m_Down = down;
    }
}

std::optional<SDL_Rect> TouchSimulatorPlayer::DrawFingerMarker(SDL_Renderer* renderer,
                                                               SDL_Point windowSize) const
{
    if (m_RecordingMode || !m_Recording || !m_Playing || renderer == nullptr) {
        return std::nullopt;
    }
    const Position at = m_Recording->CurrentPosition();
    if (at.x == -1.0f && at.y == -1.0f) {
        return std::nullopt;
    }
    // Window units to the renderer's pixels (they differ on high-density screens).
    const int windowWidth = windowSize.x;
    const int windowHeight = windowSize.y;
    int pixelWidth = 1;
    int pixelHeight = 1;
    SDL_GetRendererOutputSize(renderer, &pixelWidth, &pixelHeight);
    const float sx = static_cast<float>(pixelWidth) / static_cast<float>(std::max(windowWidth, 1));
    const float sy =
        static_cast<float>(pixelHeight) / static_cast<float>(std::max(windowHeight, 1));
    // Centres the marker on the finger. In a window 400 units wide drawn with 800 pixels, sx is 2,
    // so a finger at x = 100 gives 200 - 16 = 184 as the left edge.
    const SDL_Rect marker{static_cast<int>(at.x * sx) - kMarkerSize / 2,
                          static_cast<int>(at.y * sy) - kMarkerSize / 2, kMarkerSize, kMarkerSize};
    // A viewport or clip left over from drawing the interface would shift or cut the marker.
    // Neither is put back afterwards.
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    if (m_Down) {
        SDL_SetRenderDrawColor(renderer, 0xE0, 0x20, 0x20, 0xFF);
    } else {
        SDL_SetRenderDrawColor(renderer, 0x20, 0xC0, 0x40, 0xFF);
    }
    SDL_RenderFillRect(renderer, &marker);
    return marker;
}

bool TouchSimulatorPlayer::Finish()
{
    // Having nothing to write counts as success: in playback, or when no frame was ever recorded,
    // no file is touched.
    if (!m_RecordingMode || !m_Recording || !m_Started) {
        return true;
    }
    m_Recording->FinishRecording();
    std::string error;
    if (!m_Recording->Save(m_File.string(), error)) {
        engine::log::Error("[App] The touch recording was not written: {}", error);
        return false;
    }
    engine::log::Info("[App] {} touches recorded into {}", m_Recording->m_RecordedTouches.size(),
                      m_File.string());
    return true;
}
