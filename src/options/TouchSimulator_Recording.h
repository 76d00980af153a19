#pragma once
// A recorded sequence of touches over the interface: when each touch went down and for how long,
// and the pointer's position sampled at a fixed interval. It records from the pointer the window
// reports, replays as one simulated finger scaled to the window it plays in, and is kept as a
// JSON file of our own:
//
//   {"interval": 0.15, "resolution": [540, 960],
//    "touches": [{"start": 1.25, "duration": 0.1, "finger": 0}, ...],
//    "positions": [[270, 480], ...]}
//
// Positions are window pixels from the top left. A file is outside input: reading it checks
// every value and refuses the whole file with a reason rather than playing part of it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TouchSimulator_Recording {
public:
    struct RecordedTouch {
        double m_StartTime = 0.0; // seconds from the start of the recording
        float m_Duration = 0.0f;  // seconds the finger stays down
        std::int32_t m_FingerId = 0;
        bool operator==(const RecordedTouch&) const = default;
    };
    struct Position {
        float x = 0.0f;
        float y = 0.0f;
        bool operator==(const Position&) const = default;
    };
    enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
    // The touch handed to the interface.
    struct SimulatedTouch {
        TouchPhase phase = TouchPhase::Began;
        Position position;
        std::int32_t fingerId = 0;
        std::int32_t tapCount = 1;
    };

    // Whatever a file claims, a recording stays within these (about a day at the interval).
    static constexpr std::size_t kMaxTouches = 200'000;
    static constexpr std::size_t kMaxPositions = 1'000'000;
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    float m_RecordingInterval = 0.15f;
    std::int32_t m_RecordingResolution[2] = {100, 100};
    std::vector<RecordedTouch> m_RecordedTouches;
    std::vector<Position> m_RecordedPositions;

    // --- recording, from the pointer and its first button
    void StartRecording(Position pointer, bool buttonDown, std::int32_t width, std::int32_t height);
    void UpdateRecording(float deltaTime, Position pointer, bool buttonDown);
    void FinishRecording();

    // --- playback into a window of the given size
    void StartPlayback(std::int32_t width, std::int32_t height);
    void UpdatePlayback(float deltaTime);
    // 1 while a touch is down, else 0.
    int TouchCount() const { return m_ActiveTouch ? 1 : 0; }
    const SimulatedTouch& GetTouch() const { return m_CurrentTouch_Converted; }
    Position CurrentPosition() const { return m_CurrentPosition; }
    Position PositionScale() const { return m_PositionScale; }
    // Every touch has been played and the last sample reached.
    bool IsFinished() const;
    double Timer() const { return timer; }

    // --- the file
    std::string ToJson() const;
    // Null with `error` saying why when the text is not a recording this game can play.
    static std::optional<TouchSimulator_Recording> FromJson(std::string_view text,
                                                            std::string& error);
    bool Save(const std::string& path, std::string& error) const;
    static std::optional<TouchSimulator_Recording> Load(const std::string& path,
                                                        std::string& error);

private:
    void StartTouch();
    void Activate(const RecordedTouch& touch);

    std::optional<RecordedTouch> m_ActiveTouch;
    SimulatedTouch m_CurrentTouch_Converted;
    double timer = 0.0;
    float m_PositionIntervalTimer = 0.0f;
    std::size_t m_RecordedTouchIndex = 0;
    std::size_t m_RecordedTouchPositionIndex = 0;
    Position m_CurrentPosition;
    Position m_PositionScale{1.0f, 1.0f};
    // While recording, where the pointer is now.
    Position m_Pointer;
};
