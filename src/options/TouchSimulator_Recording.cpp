/*
 * Records a pointer as position samples at a fixed interval plus a list of touches, and plays them
 * back as one converted touch with the phases Began, Moved and Ended. Recording runs
 * StartRecording, UpdateRecording once a frame, then FinishRecording; playback runs StartPlayback,
 * then UpdatePlayback until IsFinished. Both share timer, m_ActiveTouch and
 * m_PositionIntervalTimer, so one object does one of them at a time. ToJson and FromJson turn the
 * recording into text and back, and Save and Load keep that text in a file.
 */
#include "options/TouchSimulator_Recording.h"

#include "engine/Json.h"
#include "engine/Log.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

using Json = engine::json::Json;

// Screens bigger than this are no screens; a coordinate further out is a broken file.
constexpr double kMaxResolution = 100'000.0;
constexpr double kMaxCoordinate = 1'000'000.0;
constexpr double kMaxSeconds = 7.0 * 24.0 * 3600.0;

// Both bounds are included. out is written before the range is checked, so it counts only when the
// result is true.
bool Finite(const Json& value, double low, double high, double& out)
{
    if (!value.is_number()) {
        return false;
    }
    out = value.get<double>();
    return std::isfinite(out) && out >= low && out <= high;
}

} // namespace

// ---- Recording

void TouchSimulator_Recording::StartRecording(Position pointer, bool buttonDown, std::int32_t width,
                                              std::int32_t height)
{
    timer = 0.0;
    m_RecordedTouches.clear();
    m_RecordedPositions.clear();
    m_ActiveTouch.reset();
    m_RecordingResolution[0] = width;
    m_RecordingResolution[1] = height;
    m_PositionIntervalTimer = 0.0f;
    m_Pointer = pointer;
    // Sample 0 belongs to time 0, so sample i stands for i times the interval. A button already
    // held starts its touch at time 0 as well.
    m_RecordedPositions.push_back(pointer);
    if (buttonDown) {
        StartTouch();
    }
}

void TouchSimulator_Recording::StartTouch()
{
    // The press frame adds no duration yet; UpdateRecording adds the later frames, the one that
    // sees the release included. Recorded touches use finger 0.
    m_ActiveTouch = RecordedTouch{timer, 0.0f, 0};
}

void TouchSimulator_Recording::UpdateRecording(float deltaTime, Position pointer, bool buttonDown)
{
    timer += deltaTime;
    m_PositionIntervalTimer += deltaTime;
    m_Pointer = pointer;
    if (m_PositionIntervalTimer >= m_RecordingInterval) {
        // Subtracting keeps the remainder, so the samples do not drift: with an interval of 0.1
        // and frames of 0.04, the third frame reaches 0.12, takes a sample and carries 0.02 over.
        // One call takes one sample at most; after a long frame the next calls catch up.
        m_PositionIntervalTimer -= m_RecordingInterval;
        m_RecordedPositions.push_back(pointer);
    }
    if (m_ActiveTouch) {
        m_ActiveTouch->m_Duration += deltaTime;
        if (!buttonDown) {
            // Touches are stored as they end. Only one is open at a time, so they still come out
            // in order of their starts, as FromJson demands.
            m_RecordedTouches.push_back(*m_ActiveTouch);
            m_ActiveTouch.reset();
        }
    } else if (buttonDown) {
        StartTouch();
    }
}

// Closes a touch still held at the end, which ToJson would otherwise leave out; its duration runs
// to the last update. A second call changes nothing.
void TouchSimulator_Recording::FinishRecording()
{
    if (m_ActiveTouch) {
        m_RecordedTouches.push_back(*m_ActiveTouch);
        m_ActiveTouch.reset();
    }
}

// ---- Playback

void TouchSimulator_Recording::Activate(const RecordedTouch& touch)
{
    // A copy: UpdatePlayback counts its m_Duration down, and the recording must stay whole for the
    // next playback.
    m_ActiveTouch = touch;
    m_CurrentTouch_Converted.phase = TouchPhase::Began;
    m_CurrentTouch_Converted.position = m_CurrentPosition;
    m_CurrentTouch_Converted.fingerId = touch.m_FingerId;
}

void TouchSimulator_Recording::StartPlayback(std::int32_t width, std::int32_t height)
{
    timer = 0.0;
    m_ActiveTouch.reset();
    m_RecordedTouchIndex = 0;
    m_CurrentTouch_Converted = {};
    m_CurrentTouch_Converted.tapCount = 1;
    // Scales recorded pixels to the present screen: 1000 by 500 played at 2000 by 500 gives 2.0
    // and 1.0, so x 400 becomes 800. The recorded resolution must not be zero; FromJson accepts 1
    // and up.
    m_PositionScale = {static_cast<float>(width) / static_cast<float>(m_RecordingResolution[0]),
                       static_cast<float>(height) / static_cast<float>(m_RecordingResolution[1])};
    if (engine::log::IsDebug("App")) {
        engine::log::Info("[App] m_PositionScale {:.2f} {:.2f}", m_PositionScale.x,
                          m_PositionScale.y);
    }
    m_PositionIntervalTimer = 0.0f;
    m_RecordedTouchPositionIndex = 0;
    m_CurrentPosition = {-1.0f, -1.0f};
    if (!m_RecordedPositions.empty()) {
        const Position first = m_RecordedPositions.front();
        m_CurrentPosition = {first.x * m_PositionScale.x, first.y * m_PositionScale.y};
    }
    // A touch that starts at 0 shows Began before the first UpdatePlayback. Activate copies
    // m_CurrentPosition, so that has to be set first.
    if (!m_RecordedTouches.empty() && m_RecordedTouches.front().m_StartTime <= 0.0) {
        Activate(m_RecordedTouches.front());
    }
}

void TouchSimulator_Recording::UpdatePlayback(float deltaTime)
{
    timer += deltaTime;
    m_PositionIntervalTimer += deltaTime;
    // Samples come before touches, so that a Began or Ended set below replaces the Moved set here.
    if (m_PositionIntervalTimer >= m_RecordingInterval) {
        m_PositionIntervalTimer -= m_RecordingInterval;
        m_CurrentTouch_Converted.phase = TouchPhase::Moved;
        ++m_RecordedTouchPositionIndex;
        if (m_RecordedTouchPositionIndex < m_RecordedPositions.size()) {
            const Position p = m_RecordedPositions[m_RecordedTouchPositionIndex];
            m_CurrentPosition = {p.x * m_PositionScale.x, p.y * m_PositionScale.y};
        }
        m_CurrentTouch_Converted.position = m_CurrentPosition;
    } else if (m_CurrentTouch_Converted.phase == TouchPhase::Began) {
        m_CurrentTouch_Converted.phase = TouchPhase::Moved;
    }

    if (m_ActiveTouch) {
        if (m_ActiveTouch->m_Duration <= 0.0f) {
            m_ActiveTouch.reset();
            ++m_RecordedTouchIndex;
        } else {
            m_ActiveTouch->m_Duration -= deltaTime;
            // The touch stays active for this update so that the caller can see Ended; the next
            // update drops it, and the one after can start the next touch. A duration of 0.1 at
            // 0.04 a frame goes to 0.06, 0.02 and -0.02, so Ended comes with the third update.
            if (m_ActiveTouch->m_Duration <= 0.0f) {
                m_CurrentTouch_Converted.phase = TouchPhase::Ended;
            }
        }
    } else if (m_RecordedTouchIndex < m_RecordedTouches.size() &&
               m_RecordedTouches[m_RecordedTouchIndex].m_StartTime <= timer) {
        // A touch whose start passed while another was active is not skipped, only begun late.
        Activate(m_RecordedTouches[m_RecordedTouchIndex]);
    }
}

bool TouchSimulator_Recording::IsFinished() const
{
    // Adding 1 on the left, not subtracting it on the right, keeps the size of an empty position
    // list from wrapping below zero. With three samples, index 2 ends the positions.
    return !m_ActiveTouch && m_RecordedTouchIndex >= m_RecordedTouches.size() &&
           m_RecordedTouchPositionIndex + 1 >= m_RecordedPositions.size();
}

// ---- The file

std::string TouchSimulator_Recording::ToJson() const
{
    Json touches = Json::array();
    for (const RecordedTouch& t : m_RecordedTouches) {
        touches.push_back(
            Json{{"start", t.m_StartTime}, {"duration", t.m_Duration}, {"finger", t.m_FingerId}});
    }
    Json positions = Json::array();
    for (const Position& p : m_RecordedPositions) {
        positions.push_back(Json::array({p.x, p.y}));
    }
    const Json file{
        {"interval", m_RecordingInterval},
        {"resolution", Json::array({m_RecordingResolution[0], m_RecordingResolution[1]})},
        {"touches", std::move(touches)},
        {"positions", std::move(positions)}};
    return engine::json::DumpLine(file);
}

// Stops at the first problem, describes it in error and returns nothing; on success error is left
// as it was. Members it does not know are ignored.
std::optional<TouchSimulator_Recording> TouchSimulator_Recording::FromJson(std::string_view text,
                                                                           std::string& error)
{
    engine::json::ParseLimits limits;
    limits.maxLength = kMaxFileBytes;
    limits.maxDepth = 8;
    const engine::json::ParseResult parsed = engine::json::Parse(text, limits);
    if (!parsed) {
        error = "not JSON: " + parsed.error;
        return std::nullopt;
    }
    const Json& root = *parsed.value;
    if (!root.is_object()) {
        error = "not a recording (no object)";
        return std::nullopt;
    }
    TouchSimulator_Recording recording;
    double value = 0.0;
    const auto interval = root.find("interval");
    // Below a millisecond a day of samples would not fit; zero would never advance.
    if (interval == root.end() || !Finite(*interval, 0.001, 60.0, value)) {
        error = "\"interval\" must be a number of seconds from 0.001 to 60";
        return std::nullopt;
    }
    recording.m_RecordingInterval = static_cast<float>(value);

    const auto resolution = root.find("resolution");
    if (resolution == root.end() || !resolution->is_array() || resolution->size() != 2) {
        error = "\"resolution\" must be [width, height]";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        // The floor test refuses fractions: 1080.0 passes, 1080.5 does not. The range makes the
        // cast to std::int32_t fit.
        if (!Finite((*resolution)[i], 1.0, kMaxResolution, value) || value != std::floor(value)) {
            error = "\"resolution\" must hold two whole numbers from 1 to 100000";
            return std::nullopt;
        }
        recording.m_RecordingResolution[i] = static_cast<std::int32_t>(value);
    }

    const auto touches = root.find("touches");
    if (touches == root.end() || !touches->is_array() || touches->size() > kMaxTouches) {
        error = "\"touches\" must be a list of at most 200000 touches";
        return std::nullopt;
    }
    double previous = 0.0;
    for (const Json& t : *touches) {
        const std::string where = "touch " + std::to_string(recording.m_RecordedTouches.size());
        if (!t.is_object()) {
            error = where + " is not an object";
            return std::nullopt;
        }
        RecordedTouch touch;
        const auto start = t.find("start");
        const auto duration = t.find("duration");
        if (start == t.end() || !Finite(*start, 0.0, kMaxSeconds, touch.m_StartTime)) {
            error = where + ": \"start\" must be seconds from 0 to a week";
            return std::nullopt;
        }
        // UpdatePlayback looks only at the touch at m_RecordedTouchIndex, so an earlier start
        // further back would wait behind a later one. Equal starts pass.
        if (touch.m_StartTime < previous) {
            error = where + " starts before the one before it";
            return std::nullopt;
        }
        previous = touch.m_StartTime;
        if (duration == t.end() || !Finite(*duration, 0.0, kMaxSeconds, value)) {
            error = where + ": \"duration\" must be seconds from 0 to a week";
            return std::nullopt;
        }
        touch.m_Duration = static_cast<float>(value);
        if (const auto finger = t.find("finger"); finger != t.end()) {
            if (!Finite(*finger, 0.0, 9.0, value) || value != std::floor(value)) {
                error = where + ": \"finger\" must be a whole number from 0 to 9";
                return std::nullopt;
            }
            touch.m_FingerId = static_cast<std::int32_t>(value);
        }
        recording.m_RecordedTouches.push_back(touch);
    }

    const auto positions = root.find("positions");
    if (positions == root.end() || !positions->is_array() || positions->empty() ||
        positions->size() > kMaxPositions) {
        error = "\"positions\" must be a list of 1 to 1000000 points";
        return std::nullopt;
    }
    for (const Json& p : *positions) {
        double x = 0.0;
        double y = 0.0;
        if (!p.is_array() || p.size() != 2 || !Finite(p[0], -kMaxCoordinate, kMaxCoordinate, x) ||
            !Finite(p[1], -kMaxCoordinate, kMaxCoordinate, y)) {
            error = "position " + std::to_string(recording.m_RecordedPositions.size()) +
                    " is not [x, y] in pixels";
            return std::nullopt;
        }
        recording.m_RecordedPositions.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
    return recording;
}

bool TouchSimulator_Recording::Save(const std::string& path, std::string& error) const
{
    // Written beside and moved over, so a recording cut off half-way never replaces a whole one.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << ToJson() << '\n';
        // One check covers opening, writing and flushing, since a failed stream stays failed. The
        // inner block then closes the file before it is moved.
        if (!out.flush()) {
            error = "cannot write " + temporary;
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot move " + temporary + " to " + path;
        return false;
    }
    return true;
}

std::optional<TouchSimulator_Recording> TouchSimulator_Recording::Load(const std::string& path,
                                                                       std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::string text;
    // One byte above the limit is enough to tell a file that is too big without reading all of it.
    // A shorter file ends the read early, and gcount gives the length really read.
    text.resize(kMaxFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        error = path + " is larger than a recording can be";
        return std::nullopt;
    }
    auto recording = FromJson(text, error);
    if (!recording) {
        error = path + ": " + error;
    }
    return recording;
}
