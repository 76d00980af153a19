/*
 * Supplies the current time in whole seconds, either from the system clock or from a value set by
 * hand, and converts time points to and from text and numbers. The clock functions share one
 * state, while the conversions keep none and depend only on their arguments. Packed date values
 * are built on ticks: writing goes from time point to ticks to marked value to decimal text, and
 * reading takes the same steps backwards. Readers of text report bad input as nullopt instead of
 * throwing.
 */
#include "engine/Clock.h"

#include <array>
#include <cctype>
#include <charconv>
#include <fmt/format.h>
#include <limits>

namespace engine {
namespace {

using namespace std::chrono;

// `now` has a meaning only while `injected` is true. Otherwise the system clock is read on each
// call.
struct ClockState {
    bool injected = false;
    TimePoint now{};
};

ClockState& State()
{
    static ClockState state;
    return state;
}

// The order follows weekday::c_encoding, where Sunday is 0, so an index here can be compared with
// it directly.
constexpr std::array<std::string_view, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr std::int64_t kEpochDays = 719162;
constexpr std::int64_t kTicksPerSecond = 10'000'000;
// 719162 * 86400 * 10,000,000 = 621,355,968,000,000,000 ticks, which fits a signed 64-bit value.
constexpr std::int64_t kEpochTicks = kEpochDays * 86400 * kTicksPerSecond;
// 9999-12-31 23:59:59.9999999, the last tick the text form allows.
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

// The two top bits hold the kind and the low 62 the ticks. kMaxTicks is about 3.16e18 and 2^62
// about 4.61e18, so a valid tick count never reaches the kind bits.
constexpr std::uint64_t kKindUtc = 1ull << 62;
constexpr std::uint64_t kKindLocal = 1ull << 63;
constexpr std::uint64_t kTicksMask = kKindUtc - 1;

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast matters because tolower is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string_view Trim(std::string_view text)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A cursor over the text that reads the fixed fields of the pattern.
struct Reader {
    std::string_view text;
    std::size_t pos = 0;

    bool Literal(char c)
    {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // True only when at least one space was read, so it serves both as a required gap and, with
    // the result ignored, as an optional one.
    bool Spaces()
    {
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] == ' ') {
            ++pos;
        }
        return pos > start;
    }
    // Moves the cursor only when the full count of letters is there.
    std::optional<std::string_view> Letters(std::size_t count)
    {
        if (pos + count > text.size()) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (!std::isalpha(static_cast<unsigned char>(text[pos + i]))) {
                return std::nullopt;
            }
        }
        auto word = text.substr(pos, count);
        pos += count;
        return word;
    }
    // Between minDigits and maxDigits decimal digits.
    std::optional<int> Number(std::size_t minDigits, std::size_t maxDigits)
    {
        std::size_t n = 0;
        int value = 0;
        // Stops at maxDigits even if more digits follow. The next field then fails on the
        // leftover: for the year "20234" this reads 2023, and the space expected after it is a
        // '4'.
        while (n < maxDigits && pos + n < text.size() &&
               std::isdigit(static_cast<unsigned char>(text[pos + n]))) {
            value = value * 10 + (text[pos + n] - '0');
            ++n;
        }
        if (n < minDigits) {
            return std::nullopt;
        }
        pos += n;
        return value;
    }
    bool AtEnd() const { return pos == text.size(); }
};

// The index starts at 0, so a month needs 1 added before it becomes a calendar month.
template <std::size_t N>
std::optional<unsigned> IndexOf(const std::array<std::string_view, N>& names, std::string_view word)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (EqualsNoCase(names[i], word)) {
            return static_cast<unsigned>(i);
        }
    }
    return std::nullopt;
}

} // namespace

TimePoint Clock::UtcNow()
{
    const auto& state = State();
    if (state.injected) {
        return state.now;
    }
    // TimePoint counts whole seconds, so the fraction is cut off downwards.
    return floor<seconds>(system_clock::now());
}

void Clock::SetNow(TimePoint now)
{
    State() = {true, now};
}

// On a running system clock this first freezes the time at the current second. From then on it
// moves only through Advance or SetNow, until UseSystemClock is called.
void Clock::Advance(std::chrono::seconds by)
{
    auto& state = State();
    if (!state.injected) {
        state = {true, UtcNow()};
    }
    state.now += by;
}

void Clock::UseSystemClock()
{
    State() = {};
}

bool Clock::IsInjected()
{
    return State().injected;
}

std::string FormatRfc1123(TimePoint t)
{
    // floor rounds towards the past before 1970 too, so the time of day left over is never
    // negative.
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss hms{t - day};
    const weekday wd{day};
    // Takes the names from the fixed tables rather than from a locale, so the text stays English
    // everywhere.
    return fmt::format("{}, {:02} {} {:04} {:02}:{:02}:{:02} GMT", kDays[wd.c_encoding()],
                       static_cast<unsigned>(ymd.day()),
                       kMonths[static_cast<unsigned>(ymd.month()) - 1],
                       static_cast<int>(ymd.year()), hms.hours().count(), hms.minutes().count(),
                       hms.seconds().count());
}

// Reads the fields strictly in order and returns at the first that does not fit. Ranges and the
// day name are checked only after the whole text has been read.
std::optional<TimePoint> ParseRfc1123(std::string_view text)
{
    Reader r{Trim(text)};
    // The day name is optional in the grammar but, when present, must match the date.
    std::optional<unsigned> dayName;
    if (r.pos < r.text.size() && std::isalpha(static_cast<unsigned char>(r.text[0]))) {
        auto word = r.Letters(3);
        if (!word || !(dayName = IndexOf(kDays, *word)) || !r.Literal(',')) {
            return std::nullopt;
        }
        // The result is ignored, so "Tue,03 Jan" is accepted as well.
        r.Spaces();
    }
    auto dayNumber = r.Number(1, 2);
    if (!dayNumber || !r.Spaces()) {
        return std::nullopt;
    }
    auto monthWord = r.Letters(3);
    std::optional<unsigned> month = monthWord ? IndexOf(kMonths, *monthWord) : std::nullopt;
    if (!month || !r.Spaces()) {
        return std::nullopt;
    }
    auto yearNumber = r.Number(4, 4);
    if (!yearNumber || !r.Spaces()) {
        return std::nullopt;
    }
    auto hour = r.Number(2, 2);
    if (!hour || !r.Literal(':')) {
        return std::nullopt;
    }
    auto minute = r.Number(2, 2);
    if (!minute || !r.Literal(':')) {
        return std::nullopt;
    }
    auto second = r.Number(2, 2);
    if (!second || !r.Spaces()) {
        return std::nullopt;
    }
    auto zone = r.Letters(3);
    // Trailing spaces were trimmed at the start, so whatever remains after the zone is foreign
    // text.
    if (!zone || !(EqualsNoCase(*zone, "GMT") || EqualsNoCase(*zone, "UTC")) || !r.AtEnd()) {
        return std::nullopt;
    }

    const year_month_day ymd{year{*yearNumber}, std::chrono::month{*month + 1},
                             day{static_cast<unsigned>(*dayNumber)}};
    // This must come before the conversion to sys_days, which would turn 30 Feb 2023 into 2 March
    // instead of failing. A leap second, written as 60, is refused too.
    if (*yearNumber < 1 || !ymd.ok() || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    const sys_days date{ymd};
    // 3 January 2023 was a Tuesday, so "Wed, 03 Jan 2023 ..." is refused.
    if (dayName && weekday{date}.c_encoding() != *dayName) {
        return std::nullopt;
    }
    return TimePoint{date} + hours{*hour} + minutes{*minute} + seconds{*second};
}

std::int64_t ToTicks(TimePoint t)
{
    return t.time_since_epoch().count() * kTicksPerSecond + kEpochTicks;
}

TimePoint FromTicks(std::int64_t ticks)
{
    const std::int64_t sinceEpoch = ticks - kEpochTicks;
    // Floor division, so ticks before 1970 fall to the whole second that holds them.
    std::int64_t secs = sinceEpoch / kTicksPerSecond;
    // Division truncates towards zero: one tick before 1970 gives 0 with remainder -1, and the
    // correction makes it second -1, 23:59:59 on 31 December 1969.
    if (sinceEpoch % kTicksPerSecond < 0) {
        --secs;
    }
    return TimePoint{seconds{secs}};
}

std::string TicksToText(std::int64_t ticks)
{
    return std::to_string(ticks);
}

std::optional<std::int64_t> TextToTicks(std::string_view text)
{
    text = Trim(text);
    // from_chars accepts a minus sign but no plus sign, so a single plus is removed here.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Requires the number to use up the text, so "12x" is refused. A value too large for 64 bits
    // is reported through `ec`.
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Bit 63 stays clear, so the value of a date in range is positive when read as signed.
std::int64_t ToDateValue(TimePoint t)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ToTicks(t)) | kKindUtc);
}

std::optional<TimePoint> FromDateValue(std::int64_t value)
{
    const auto bits = static_cast<std::uint64_t>(value);
    std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // A local-time value holds the UTC ticks too, wrapped into the top of the range when the
    // offset pushed them below zero.
    if ((bits & kKindLocal) != 0 && ticks > static_cast<std::int64_t>(kKindUtc) - 864'000'000'000) {
        ticks -= static_cast<std::int64_t>(kKindUtc);
    }
    // An unwrapped local value is negative and ends here, as do tick counts above the last valid
    // date that still fit in 62 bits.
    if (ticks < 0 || ticks > kMaxTicks) {
        return std::nullopt;
    }
    return FromTicks(ticks);
}

std::string FormatDateValue(TimePoint t)
{
    return TicksToText(ToDateValue(t));
}

// A value with bit 63 set is written as a negative decimal, so a leading minus sign is valid input
// here.
std::optional<TimePoint> ParseDateValue(std::string_view text)
{
    auto value = TextToTicks(text);
    if (!value) {
        return std::nullopt;
    }
    return FromDateValue(*value);
}

} // namespace engine
