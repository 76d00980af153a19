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
// Lenient on letter case, surrounding and repeated spaces, a one-digit day, a missing day name and
// "UTC" for "GMT"; a day name that does not fit the date, an impossible date or any other text
// gives nullopt.
std::optional<TimePoint> ParseRfc1123(std::string_view text);

// 64-bit ticks: 100 ns units since 0001-01-01 00:00:00 UTC, as decimal text in saves.
std::int64_t ToTicks(TimePoint t);
TimePoint FromTicks(std::int64_t ticks);
std::string TicksToText(std::int64_t ticks);
std::optional<std::int64_t> TextToTicks(std::string_view text); // decimal, nullopt otherwise

// The packed 64-bit date value of saves: ticks with bit 62 set to mark UTC. Reading drops the
// kind bits (a local-kind value also holds UTC ticks); nullopt outside 0001-01-01 .. 9999-12-31.
std::int64_t ToDateValue(TimePoint t);
std::optional<TimePoint> FromDateValue(std::int64_t value);
std::string FormatDateValue(TimePoint t);                       // decimal text of ToDateValue
std::optional<TimePoint> ParseDateValue(std::string_view text); // nullopt when unreadable

} // namespace engine
