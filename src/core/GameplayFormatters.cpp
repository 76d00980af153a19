/*
 * Turns amounts, counts and durations into label text. Amounts branch first on the screen reader:
 * with it on they become words or ungrouped choices of full digits, without it they are shortened
 * from 100'000 up. Durations are reduced to whole seconds, split into hours, minutes and seconds,
 * and joined from two-digit pieces. The reader's hooks and the last time texts live in
 * function-local statics behind small accessors, so they persist between calls until replaced or
 * reset.
 */
#include "core/GameplayFormatters.h"

#include "core/Formatting.h"
#include "core/Localization.h"
#include "engine/NumberFormat.h"

#include <array>
#include <climits>
#include <cmath>
#include <optional>

namespace {

// Either member may be empty: without isEnabled the reader counts as off, and without formatNumber
// the money text falls back to N0.
struct ScreenReaderHooks {
    std::function<bool()> isEnabled;
    std::function<std::string(std::uint64_t)> formatNumber;
};

ScreenReaderHooks& Hooks()
{
    static ScreenReaderHooks hooks;
    return hooks;
}

// Labels ask for the same remaining time many times a frame; each formatter keeps its last text.
struct LastTimeText {
    // Empty until a text has been stored, so the first comparison fails even for 0 seconds.
    std::optional<std::int64_t> seconds;
    std::string text;
};

LastTimeText& LastTimeString()
{
    static LastTimeText last;
    return last;
}

// Kept apart from LastTimeString because one second count has two texts: 45296 is "12h 34m 56s"
// there and "12:34" here.
LastTimeText& LastClockString()
{
    static LastTimeText last;
    return last;
}

// Built once on first use and indexed by the value itself, so 61 entries cover 0 to 60.
const std::array<std::string, 61>& TwoDigitTexts()
{
    static const std::array<std::string, 61> texts = [] {
        std::array<std::string, 61> t;
        for (int i = 0; i < 61; ++i) {
            t[static_cast<std::size_t>(i)] = engine::NumberFormat::TwoDigits(i);
        }
        return t;
    }();
    return texts;
}

// Minutes and seconds fall inside the table; hours above 60 go to the formatter. The cast to int
// holds because WholeSeconds limits the hours to 596523.
std::string TwoDigits(std::int64_t value)
{
    if (value >= 0 && value <= 60) {
        return TwoDigitTexts()[static_cast<std::size_t>(value)];
    }
    return engine::NumberFormat::TwoDigits(static_cast<int>(value));
}

// Whole seconds of a duration; what cannot be represented counts as 0.
std::int64_t WholeSeconds(float timeInSecs, bool roundUp)
{
    const float t = std::fabs(timeInSecs);
    // Under the default rounding mode a tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4, where rounding up gives 3 and 4.
    const float s = roundUp ? std::ceil(t) : std::nearbyint(t);
    // NaN and infinity fail isfinite. INT_MAX as a float is 2147483648, which still passes and
    // fits the 64-bit result.
    if (!std::isfinite(s) || s > static_cast<float>(INT_MAX)) {
        return 0;
    }
    return static_cast<std::int64_t>(s);
}

// One decimal of amount / divisor, the tenths taken to the nearest integer (ties to even).
std::string Abbreviated(std::uint64_t money, float divisor)
{
    const float amount = static_cast<float>(money);
    // The divisor is a tenth of the unit, so the rounded quotient counts tenths: 1'250'000 /
    // 100'000 is 12.5, which rounds to 12 and gives 1.2.
    const float v = std::nearbyint(amount / divisor) / 10.0f;
    return engine::NumberFormat::N1(static_cast<double>(v));
}

} // namespace

std::string GameplayFormatters::FormatMoneyString(std::uint64_t money, bool ignoreAccessibility)
{
    if (IsScreenReaderEnabled()) {
        // Even then the digits are written in full; the abbreviations below are reached only with
        // the reader off.
        if (ignoreAccessibility) {
            return engine::NumberFormat::N0(static_cast<double>(money));
        }
        const std::string& language = Localization::GetLanguage();
        if (language == "English" && money >= 1000) {
            return HumanFriendlyInteger::IntegerToWritten(money);
        }
        if (language == "German" && money >= 1000) {
            return HumanFriendlyInteger::IntegerToWritten_German(money);
        }
        // Other languages hear ICU's words: digits grouped in the device's culture can be
        // misread by a voice of another language ("7,500" as "seven, five hundred").
        if (language != "English" && language != "German" && money >= 1000) {
            if (std::string words =
                    engine::NumberFormat::SpellOut(Localization::LocaleOf(language), money);
                !words.empty()) {
                return words;
            }
        }
        // Amounts under 1000 arrive here in every language, as do larger ones for which SpellOut
        // returned no words.
        if (Hooks().formatNumber) {
            return Hooks().formatNumber(money);
        }
        return engine::NumberFormat::N0(static_cast<double>(money));
    }

    if (money < 100'000) {
        return engine::NumberFormat::N0(static_cast<double>(money));
    }
    if (money < 1'000'000) {
        return Abbreviated(money, 100.0f) + " " + Localization::Get("Thousand_Short");
    }
    if (money < 1'000'000'000) {
        return Abbreviated(money, 100'000.0f) + " " + Localization::Get("Million_Short");
    }
    if (money < 1'000'000'000'000) {
        return Abbreviated(money, 1e8f) + (IsBillionAMilliard() ? " Mrd" : " B");
    }
    return Abbreviated(money, 1e11f) + (IsBillionAMilliard() ? " B" : " T");
}

std::string GameplayFormatters::FormatNumberString(std::int32_t number, bool ignoreAccessibility)
{
    return FormatMoneyString(static_cast<std::uint64_t>(static_cast<std::int64_t>(number)),
                             ignoreAccessibility);
}

// In these languages 10^9 is a milliard and 10^12 a billion, so FormatMoneyString writes "Mrd" and
// then "B" where the others get "B" and "T".
bool GameplayFormatters::IsBillionAMilliard()
{
    const std::string& language = Localization::GetLanguage();
    return language == "German" || language == "French" || language == "Italian";
}

std::string GameplayFormatters::FormatTimeString(float timeInSecs, bool roundUpSecs)
{
    const std::int64_t s = WholeSeconds(timeInSecs, roundUpSecs);
    LastTimeText& last = LastTimeString();
    // The text depends on nothing but the whole seconds, so calls with and without rounding up can
    // share one remembered entry.
    if (last.seconds == s) {
        return last.text;
    }
    const std::int64_t h = s / 3600;
    const std::int64_t m = (s - 3600 * h) / 60;
    const std::int64_t sec = s - 3600 * h - 60 * m;
    std::string text;
    if (h >= 1) {
        text += TwoDigits(h) + "h ";
    }
    // Once hours are shown the minutes stay even at 0, so 3605 seconds has an hour, a minute and a
    // second part.
    if (m >= 1 || h >= 1) {
        text += TwoDigits(m) + "m ";
    }
    text += TwoDigits(sec) + "s";
    last.seconds = s;
    last.text = text;
    return text;
}

std::string GameplayFormatters::FormatTimeAsClockString(float timeInSecs)
{
    // Rounding up keeps a countdown from showing zero early: 0.2 seconds left still counts as 1.
    const std::int64_t s = WholeSeconds(timeInSecs, true);
    LastTimeText& last = LastClockString();
    if (last.seconds == s) {
        return last.text;
    }
    const std::int64_t h = s / 3600;
    const std::int64_t m = (s - 3600 * h) / 60;
    const std::int64_t sec = s - 3600 * h - 60 * m;
    // Below an hour the pair is minutes and seconds; from an hour on it is hours and minutes, and
    // the seconds are dropped: 3725 shows 1 and 2, not the 5.
    std::string text =
        h == 0 ? TwoDigits(m) + ":" + TwoDigits(sec) : TwoDigits(h) + ":" + TwoDigits(m);
    last.seconds = s;
    last.text = text;
    return text;
}

std::string GameplayFormatters::GetNextStringToSymbol(char symbol, std::string& text)
{
    return formatting::GetNextStringToSymbol(symbol, text);
}

std::string GameplayFormatters::RemoveSubstring(int startIndex, int count, std::string& text)
{
    return formatting::RemoveSubstring(startIndex, count, text);
}

void GameplayFormatters::SetScreenReaderHooks(
    std::function<bool()> isEnabled, std::function<std::string(std::uint64_t)> formatNumber)
{
    Hooks().isEnabled = std::move(isEnabled);
    Hooks().formatNumber = std::move(formatNumber);
}

bool GameplayFormatters::IsScreenReaderEnabled()
{
    // The first test matters because calling an empty std::function throws.
    return Hooks().isEnabled && Hooks().isEnabled();
}

void GameplayFormatters::ResetFormatterState()
{
    Hooks() = {};
    LastTimeString() = {};
    LastClockString() = {};
}
