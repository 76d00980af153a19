/*
 * Checks the replaceable clock and the two forms in which times are written: RFC 1123 text and
 * 64-bit tick values. The clock tests inject a time, move it and return to the system clock. The
 * format tests convert known times both ways, then try inputs at and beyond the limits, where
 * parsing must give nullopt and not a wrong time. At() builds the expected times for all of them.
 */
#include "engine/Clock.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;
using engine::Clock;
using engine::TimePoint;

// Builds a UTC time from calendar fields by adding the time of day to the date. Nothing is checked
// here, so callers must pass a real date.
TimePoint At(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0)
{
    return sys_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} + seconds{ss};
}

class ClockTest : public testing::Test {
protected:
    // The injected time is static, so it is removed here even when an assertion ends a test early;
    // otherwise it would leak into the next one.
    void TearDown() override { Clock::UseSystemClock(); }
};

TEST_F(ClockTest, InjectedNowMovesOnlyWhenTold)
{
    EXPECT_FALSE(Clock::IsInjected());
    // Rounded down to whole seconds, so the fraction of the current second cannot make this time
    // later than the clock's own reading.
    const auto before = floor<seconds>(system_clock::now());
    EXPECT_LE(before, Clock::UtcNow());

    Clock::SetNow(At(2023, 1, 3, 14, 5, 9));
    EXPECT_TRUE(Clock::IsInjected());
    EXPECT_EQ(Clock::UtcNow(), At(2023, 1, 3, 14, 5, 9));
    // Going back 25 hours crosses midnight: 3 January 14:05:09 becomes 2 January 13:05:09.
    Clock::Advance(hours{-25});
    EXPECT_EQ(Clock::UtcNow(), At(2023, 1, 2, 13, 5, 9));

    Clock::UseSystemClock();
    EXPECT_FALSE(Clock::IsInjected());
    EXPECT_LE(before, Clock::UtcNow());
}

TEST_F(ClockTest, AdvanceWithoutInjectionStartsFromTheRealNow)
{
    const auto before = floor<seconds>(system_clock::now());
    Clock::Advance(hours{24});
    EXPECT_TRUE(Clock::IsInjected());
    // At least a day ahead, not exactly: the real clock may tick on between the two readings.
    EXPECT_GE(Clock::UtcNow(), before + hours{24});
}

struct RfcCase {
    TimePoint time;
    const char* text;
};

class Rfc1123Format : public testing::TestWithParam<RfcCase> {};

TEST_P(Rfc1123Format, FormatsAndParsesBack)
{
    const auto& c = GetParam();
    EXPECT_EQ(engine::FormatRfc1123(c.time), c.text);
    // The parser returns an optional, and an empty one never equals a time, so a failed parse
    // fails here too.
    EXPECT_EQ(engine::ParseRfc1123(c.text), c.time);
}

// The dates sit at the edges of the calendar: the epoch, leap days in 2024 and 2000, the start of
// March in 2100, which has no leap day, and years 1 and 9999, where the year must keep four
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rfc1123Format,
    testing::Values(RfcCase{At(2023, 1, 3, 14, 5, 9), "Tue, 03 Jan 2023 14:05:09 GMT"},
                    RfcCase{At(1970, 1, 1), "Thu, 01 Jan 1970 00:00:00 GMT"},
                    RfcCase{At(2024, 2, 29, 23, 59, 59), "Thu, 29 Feb 2024 23:59:59 GMT"},
                    RfcCase{At(2000, 2, 29, 12, 0, 0), "Tue, 29 Feb 2000 12:00:00 GMT"},
                    RfcCase{At(2100, 3, 1), "Mon, 01 Mar 2100 00:00:00 GMT"},
                    RfcCase{At(1, 1, 1), "Mon, 01 Jan 0001 00:00:00 GMT"},
                    RfcCase{At(9999, 12, 31, 23, 59, 59), "Fri, 31 Dec 9999 23:59:59 GMT"},
                    RfcCase{At(2023, 12, 31, 8, 30, 0), "Sun, 31 Dec 2023 08:30:00 GMT"}));

TEST(Rfc1123Parse, AcceptsHarmlessVariations)
{
    const auto expected = At(2023, 1, 3, 14, 5, 9);
    for (const char* text : {"  Tue, 03 Jan 2023 14:05:09 GMT \t", "tue, 03 jan 2023 14:05:09 gmt",
                             "TUE, 03 JAN 2023 14:05:09 GMT", "Tue, 3 Jan 2023 14:05:09 GMT",
                             "03 Jan 2023 14:05:09 GMT", "Tue,  03  Jan 2023 14:05:09 UTC",
                             "Tue,03 Jan 2023 14:05:09 GMT"}) {
        // Outer and doubled blanks, letter case, a one-digit day, a missing day name and UTC for
        // GMT all give the same time.
        EXPECT_EQ(engine::ParseRfc1123(text), expected) << text;
    }
}

TEST(Rfc1123Parse, RefusesBadTexts)
{
    for (const char* text : {"",
                             "   ",
                             "garbage",
                             "Tue, 03 Jan 2023",
                             "Tue, 03 Jan 2023 14:05 GMT",
                             "Wed, 03 Jan 2023 14:05:09 GMT", // day name does not fit the date
                             "Tue, 29 Feb 2023 14:05:09 GMT", // not a leap year
                             "Thu, 29 Feb 1900 00:00:00 GMT", // century, not a leap year
                             "Tue, 32 Jan 2023 14:05:09 GMT",
                             "Tue, 03 Foo 2023 14:05:09 GMT",
                             "Tue, 03 Jan 2023 24:00:00 GMT",
                             "Tue, 03 Jan 2023 14:60:09 GMT",
                             "Tue, 03 Jan 2023 14:05:60 GMT",
                             "Tue, 03 Jan 2023 14:05:09 CET",
                             "Tue, 03 Jan 2023 14:05:09 GMT x",
                             "Tue, 03 Jan 0000 00:00:00 GMT",
                             "Tue, 03 Jan 23 14:05:09 GMT",
                             "Tue, 003 Jan 2023 14:05:09 GMT",
                             "Tues, 03 Jan 2023 14:05:09 GMT",
                             "2023-01-03T14:05:09Z"}) {
        // Many of these are one step from a valid text. Hour 24 and second 60 are refused, not
        // carried over, and the year needs four digits and starts at 0001.
        EXPECT_EQ(engine::ParseRfc1123(text), std::nullopt) << text;
    }
}

TEST(Rfc1123, RoundTripsEveryDayOverFourYears)
{
    // The range covers 1,461 days, with the leap day of 2024 among them. Hour, minute and second
    // all differ, so swapped fields would show.
    for (auto t = At(2023, 1, 1, 13, 7, 5); t < At(2027, 1, 1); t += days{1}) {
        const auto text = engine::FormatRfc1123(t);
        ASSERT_EQ(engine::ParseRfc1123(text), t) << text;
    }
}

// One time in both numeric forms. Ticks count 100 ns steps from 0001-01-01, so a second is
// 10,000,000 of them; dateValue is the same count with bit 62 set as the kind mark. Year 1 shows
// the mark alone: 0 ticks, but 4611686018427387904.
struct TickCase {
    TimePoint time;
    std::int64_t ticks;
    std::int64_t dateValue;
};

class Ticks : public testing::TestWithParam<TickCase> {};

TEST_P(Ticks, ConvertBothWays)
{
    const auto& c = GetParam();
    EXPECT_EQ(engine::ToTicks(c.time), c.ticks);
    EXPECT_EQ(engine::FromTicks(c.ticks), c.time);
    EXPECT_EQ(engine::TextToTicks(engine::TicksToText(c.ticks)), c.ticks);
    EXPECT_EQ(engine::ToDateValue(c.time), c.dateValue);
    EXPECT_EQ(engine::FormatDateValue(c.time), std::to_string(c.dateValue));
    EXPECT_EQ(engine::ParseDateValue(std::to_string(c.dateValue)), c.time);
    // A value without the kind mark reads the same.
    EXPECT_EQ(engine::FromDateValue(c.ticks), c.time);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Ticks,
    testing::Values(TickCase{At(1, 1, 1), 0, 4611686018427387904},
                    TickCase{At(1970, 1, 1), 621355968000000000, 5233041986427387904},
                    TickCase{At(2023, 1, 3, 14, 5, 9), 638083515090000000, 5249769533517387904},
                    TickCase{At(2024, 2, 29), 638447616000000000, 5250133634427387904},
                    TickCase{At(9999, 12, 31, 23, 59, 59), 3155378975990000000,
                             7767064994417387904}));

TEST(Ticks, SubSecondTicksFallToTheirSecond)
{
    // The last seven digits are the fraction: 9.9999999 seconds past 14:05 falls to 14:05:09.
    EXPECT_EQ(engine::FromTicks(638083515099999999), At(2023, 1, 3, 14, 5, 9));
    // One tick before 1970 must fall to the earlier second. Rounding towards zero would give
    // 1970-01-01 00:00:00 instead.
    EXPECT_EQ(engine::FromTicks(621355967999999999), At(1969, 12, 31, 23, 59, 59));
}

TEST(Ticks, BadTextsAndValues)
{
    // The 20-digit number is too large for 64 bits and must be refused, not wrapped or cut off.
    for (const char* text : {"", " ", "abc", "12x", "1.5", "0x10", "99999999999999999999", "--1"}) {
        EXPECT_EQ(engine::TextToTicks(text), std::nullopt) << text;
    }
    EXPECT_EQ(engine::TextToTicks(" 42 "), 42);
    EXPECT_EQ(engine::TextToTicks("-7"), -7);
    EXPECT_EQ(engine::ParseDateValue("garbage"), std::nullopt);
    // Beyond 9999-12-31 in the tick bits.
    EXPECT_EQ(engine::FromDateValue((1ll << 62) | 3155378976000000000ll), std::nullopt);
    // As plain ticks a negative number is readable, but as a date value the low 62 bits of -5 are
    // 2^62 - 5, far past the end of year 9999.
    EXPECT_EQ(engine::ParseDateValue("-5"), std::nullopt);
}

TEST(Ticks, LocalKindValueReadsItsUtcTicks)
{
    const std::uint64_t local = 1ull << 63;
    // The value is put together unsigned because bit 63 is the sign bit of the signed type; after
    // the cast it is negative, and its low bits must still be read as UTC ticks.
    const auto value = static_cast<std::int64_t>(local | 638083515090000000ull);
    EXPECT_EQ(engine::FromDateValue(value), At(2023, 1, 3, 14, 5, 9));
    // Ticks just below zero (an east-of-UTC offset on 0001-01-01) wrap into the top of the range.
    const std::uint64_t wrapped = (1ull << 62) - 36'000'000'000ull; // one hour before year 1
    // An hour is 36,000,000,000 ticks. Taken from 2^62 it leaves a count beyond year 9999, so the
    // result is nullopt and not a date.
    EXPECT_EQ(engine::FromDateValue(static_cast<std::int64_t>(local | wrapped)), std::nullopt);
}

} // namespace
