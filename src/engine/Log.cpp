/*
 * Sends formatted lines to a sink or standard error and, if open, to a log file. The output
 * targets and the debug switches live in one state behind one mutex, which the functions that
 * touch them lock first. Opening a file, setting a sink and switching components can therefore
 * happen between any two lines.
 */
#include "engine/Log.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace engine::log {
namespace {

struct LogState {
    // Recursive because the sink runs while the lock is held: a sink that logs or reads a debug
    // switch on the same thread would otherwise deadlock.
    std::recursive_mutex mutex;
    std::ofstream file;
    Sink sink;
    std::map<std::string, bool, std::less<>> debug;
};

LogState& State()
{
    static LogState state;
    return state;
}

char LevelLetter(Level level)
{
    switch (level) {
    case Level::Info:
        return 'I';
    case Level::Warning:
        return 'W';
    case Level::Error:
        return 'E';
    }
    return '?';
}

// Wall-clock UTC time of day; deliberately not the injectable game clock, so that a test that
// moves game time does not scramble the order of the log.
std::string TimeOfDay()
{
    using namespace std::chrono;
    const auto now = floor<seconds>(system_clock::now());
    const hh_mm_ss hms{now - floor<days>(now)};
    return fmt::format("{:02}:{:02}:{:02}", hms.hours().count(), hms.minutes().count(),
                       hms.seconds().count());
}

} // namespace

std::string FormatLine(Level level, std::string_view text)
{
    return fmt::format("{} {} {}", TimeOfDay(), LevelLetter(level), text);
}

void Write(Level level, std::string_view text)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Formatted under the lock, so the times follow the order in which lines are written.
    const std::string line = FormatLine(level, text);
    if (state.sink) {
        // The sink gets the bare text and the level; the time and letter go only to standard error
        // and the file. A sink does not stop the file output.
        state.sink(level, text);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (state.file.is_open()) {
        state.file << line << '\n';
        // Flushed per line so that the last lines reach the file even if the process ends
        // abruptly.
        state.file.flush();
    }
}

bool OpenFile(const std::filesystem::path& file)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file.is_open()) {
        state.file.close();
    }
    // Clears error flags left from earlier use, since a stream in a failed state ignores writes.
    state.file.clear();
    state.file.open(file, std::ios::out | std::ios::app);
    return state.file.is_open();
}

void CloseFile()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file.is_open()) {
        state.file.close();
    }
}

void SetSink(Sink sink)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sink = std::move(sink);
}

void SetDebug(std::string_view component, bool enabled)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (enabled) {
        // A component is on when its key is present; switching it off erases the key.
        state.debug.insert_or_assign(std::string(component), true);
    } else if (auto it = state.debug.find(component); it != state.debug.end()) {
        state.debug.erase(it);
    }
}

bool IsDebug(std::string_view component)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.debug.find(component) != state.debug.end();
}

void ResetDebugSwitches()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.debug.clear();
}

std::span<const std::string_view> DebugComponents()
{
    // Every name the game's modules pass to IsDebug and Debug.
    static constexpr std::string_view kComponents[] = {
        "Accessibility", "Ad System",       "App",      "Cloud Save",
        "Load&Save",     "Online Services", "Platform", "Speech",
    };
    return kComponents;
}

} // namespace engine::log
