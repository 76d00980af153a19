// A touch recording file: refused texts say why, accepted ones hold only values playback can
// use, write back to a text that reads as the same recording, and play to their end.
#include "FuzzSupport.h"
#include "options/TouchSimulator_Recording.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool ready = false;
    if (!ready) {
        fuzz::QuietLog();
        ready = true;
    }
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto recording = TouchSimulator_Recording::FromJson(input, error);
    if (!recording) {
        fuzz::Check(!error.empty(), "a refused file says why");
        return 0;
    }
    fuzz::Check(recording->m_RecordingInterval > 0.0f, "the interval advances");
    fuzz::Check(recording->m_RecordingResolution[0] > 0 && recording->m_RecordingResolution[1] > 0,
                "the resolution scales");
    fuzz::Check(!recording->m_RecordedPositions.empty(), "there is a first position");
    std::string again;
    const auto back = TouchSimulator_Recording::FromJson(recording->ToJson(), again);
    fuzz::Check(back.has_value(), "a written recording reads back");
    fuzz::Check(back->m_RecordedTouches.size() == recording->m_RecordedTouches.size(),
                "the same touches");
    // A few seconds of play at 60 frames a second never leave the finite.
    recording->StartPlayback(1080, 1920);
    for (int frame = 0; frame < 600; ++frame) {
        recording->UpdatePlayback(1.0f / 60.0f);
        const auto at = recording->CurrentPosition();
        fuzz::Check(std::isfinite(at.x) && std::isfinite(at.y), "a finite finger");
    }
    return 0;
}
