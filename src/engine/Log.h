#pragma once
// Log output at three levels. Callers put the module prefix ("[Boosts] ") into the text and gate
// informational lines with their own debug switch; warnings and errors are always written.
#include <filesystem>
#include <fmt/format.h>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Info, Warning, Error };

// Writes one line to standard error and, once opened, to the log file.
void Write(Level level, std::string_view text);

// Opens (appends to) the log file; lines written before are not repeated.
bool OpenFile(const std::filesystem::path& file);
void CloseFile();

// Replaces the standard-error sink (tests capture lines here); an empty function restores it.
using Sink = std::function<void(Level, std::string_view)>;
void SetSink(Sink sink);

// Per-component debug switches ("Boosts", "Cloud Save", ...), set from the command line or a test.
void SetDebug(std::string_view component, bool enabled);
bool IsDebug(std::string_view component);
void ResetDebugSwitches();
// The components whose informational lines a debug switch turns on.
std::span<const std::string_view> DebugComponents();

// The line as written to standard error and the file: "14:05:09 W [Boosts] text" (UTC time of day,
// level letter I, W or E).
std::string FormatLine(Level level, std::string_view text);

template <class... Args> void Info(fmt::format_string<Args...> f, Args&&... args)
{
    Write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args> void Warning(fmt::format_string<Args...> f, Args&&... args)
{
    Write(Level::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args> void Error(fmt::format_string<Args...> f, Args&&... args)
{
    Write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
}

// An informational line written only while the component's debug switch is on.
template <class... Args>
void Debug(std::string_view component, fmt::format_string<Args...> f, Args&&... args)
{
    if (IsDebug(component)) {
        Write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
    }
}

} // namespace engine::log
