#pragma once
// The touch recorder in the window: records the pointer's touches into a recording file while
// the game is played, or plays a recording back in place of the real pointer (scaled to the
// window's size, after a short delay) and draws a finger marker where the simulated finger is.
#include "options/TouchSimulator_Recording.h"

#include <SDL.h>
#include <filesystem>
#include <optional>
#include <vector>

class TouchSimulatorPlayer {
public:
    // Records into `file`, written when the game ends.
    static TouchSimulatorPlayer Recorder(std::filesystem::path file);
    static TouchSimulatorPlayer Player(TouchSimulator_Recording recording);

    // Before the frame's input reaches the game, in a window of `windowSize` (window units).
    // Recording samples the pointer; playing takes the real pointer's events out of `input` and
    // puts the simulated finger's in.
    void Frame(float dt, SDL_Point windowSize, std::vector<SDL_Event>& input);
    // After the interface has drawn: the marker, 32 x 32 pixels, red while the finger is down.
    // Returns where it drew (renderer pixels), if it did.
    std::optional<SDL_Rect> DrawFingerMarker(SDL_Renderer* renderer, SDL_Point windowSize) const;
    // Recording: the last touch kept and the file written. False (logged) when it fails.
    bool Finish();

    bool m_RecordingMode = false;
    float m_PlaybackDelay = 1.0f;
    std::optional<TouchSimulator_Recording> m_Recording;

    bool IsPlaying() const { return m_Playing; }
    bool IsFingerDown() const { return m_Down; }

private:
    std::filesystem::path m_File;
    bool m_Started = false;
    bool m_Playing = false;
    bool m_Down = false;
    TouchSimulator_Recording::Position m_Sent{-1.0f, -1.0f};
};
