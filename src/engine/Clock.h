#pragma once
// The one injectable UTC "now" and the time-stamp texts built on it.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using TimePoint = std::chrono::sys_seconds;

class Clock {
public:
    static TimePoint UtcNow();
    // Tests and the simulator move time freely; UseSystemClock returns to the real clock.
    static void SetNow(TimePoint now);
    static void Advance(std::chrono::seconds by);
    static void UseSystemClock();
    static bool IsInjected();
};

// RFC 1123 in invariant English: "Tue, 03 Jan 2023 14:05:09 GMT".
std::string FormatRfc1123(TimePoint t);
// Lenient on letter case and surrounding spaces; nullopt when the text does not parse.
std::optional<TimePoint> ParseRfc1123(std::string_view text);

// 64-bit ticks: 100 ns units since 0001-01-01 00:00:00 UTC, as decimal text in saves.
std::int64_t ToTicks(TimePoint t);
TimePoint FromTicks(std::int64_t ticks);
std::string TicksToText(std::int64_t ticks);
std::optional<std::int64_t> TextToTicks(std::string_view text);

} // namespace engine
