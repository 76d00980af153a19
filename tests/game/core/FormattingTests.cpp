/*
 * Checks how amounts, durations and split texts are turned into what the player reads or hears.
 * The formatters depend on process-wide state: the game language, the number culture and the
 * screen reader hooks. FormatterTest sets these through Use() before a formatter is called and
 * puts them back afterwards. Most tests then walk a table of inputs with their exact expected
 * text, blanks included.
 */
#include "core/Formatting.h"
#include "core/GameplayFormatters.h"
#include "core/Localization.h"
#include "engine/NumberFormat.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Game language, culture and screen reader for one formatting case.
class FormatterTest : public ::testing::Test {
protected:
    // Loads a table with just the short forms for thousand and million, so the longer suffixes in
    // the expectations don't come from it. The assertion ends this function alone, not the calling
    // test.
    void Use(const char* language, const char* culture, bool screenReader = false)
    {
        ASSERT_TRUE(Localization::LoadTableText("KEY,English,German\n"
                                                "Thousand_Short,K,Tsd.\n"
                                                "Million_Short,M,Mio.\n",
                                                "test.csv", true));
        Localization::SetLanguage(language);
        engine::NumberFormat::SetCulture(culture);
        if (screenReader) {
            // The number hook answers with a marker, so an expected "reader 999" proves that the
            // amount went to the hook and not to the code that writes words.
            GameplayFormatters::SetScreenReaderHooks(
                [] { return true; }, [](std::uint64_t n) { return "reader " + std::to_string(n); });
        }
    }
    // Runs after failed tests too, so a German culture or an installed hook can't leak into the
    // next case.
    void TearDown() override
    {
        Localization::Reset();
        GameplayFormatters::ResetFormatterState();
        engine::NumberFormat::SetCulture("en_US");
    }
};

struct MoneyCase {
    const char* language;
    const char* culture;
    bool screenReader;
    // Asks for plain digits even with a reader on. The amount is then not shortened either:
    // 1,250,000 instead of 1.2 M.
    bool ignoreAccessibility;
    std::uint64_t money;
    const char* expected;
};

class MoneyFormat : public FormatterTest, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(MoneyFormat, MatchesTheTable)
{
    const MoneyCase& c = GetParam();
    Use(c.language, c.culture, c.screenReader);
    EXPECT_EQ(GameplayFormatters::FormatMoneyString(c.money, c.ignoreAccessibility), c.expected);
}

// Amounts below 100,000 are written in full and shortened from there on. The same letter means
// different sizes: an English B is 10^9, while the German B is 10^12, because German calls 10^9
// Mrd. The cases are named by their index, so a new one in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Amounts, MoneyFormat,
    ::testing::Values(
        MoneyCase{"English", "en_US", false, false, 0, "0"},
        MoneyCase{"English", "en_US", false, false, 99'999, "99,999"},
        MoneyCase{"English", "en_US", false, false, 100'000, "100.0 K"},
        // Rounded to a tenth but not promoted to the next suffix.
        MoneyCase{"English", "en_US", false, false, 999'999, "1,000.0 K"},
        MoneyCase{"English", "en_US", false, false, 1'250'000, "1.2 M"}, // 12.5 -> 12
        MoneyCase{"English", "en_US", false, false, 1'350'000, "1.4 M"}, // 13.5 -> 14
        MoneyCase{"English", "en_US", false, false, 2'500'000'000, "2.5 B"},
        MoneyCase{"English", "en_US", false, false, 3'000'000'000'000, "3.0 T"},
        MoneyCase{"German", "de_DE", false, false, 99'999, "99.999"},
        MoneyCase{"German", "de_DE", false, false, 123'456, "123,5 Tsd."},
        MoneyCase{"German", "de_DE", false, false, 2'500'000'000, "2,5 Mrd"},
        MoneyCase{"German", "de_DE", false, false, 3'000'000'000'000, "3,0 B"},
        // The suffix follows the game language, the digits the culture.
        MoneyCase{"German", "en_US", false, false, 2'500'000'000, "2.5 Mrd"},
        MoneyCase{"Italian", "en_US", false, false, 4'000'000'000, "4.0 Mrd"},
        // Screen reader: words from a thousand on in English and German.
        MoneyCase{"English", "en_US", true, false, 1234, "One Thousand Two Hundred Thirty Four"},
        MoneyCase{"English", "en_US", true, false, 3'000'000'000'000, "Three Trillion"},
        MoneyCase{"English", "en_US", true, false, 999, "reader 999"},
        MoneyCase{"German", "de_DE", true, false, 1025, "eintausend  fünfundzwanzig "},
        // Other languages hear ICU's words from a thousand on, whatever the device's culture.
        MoneyCase{"French", "fr_FR", true, false, 5000, "cinq mille"},
        MoneyCase{"French", "en_US", true, false, 999, "reader 999"},
        MoneyCase{"Russian", "en_US", true, false, 7500, "семь тысяч пятьсот"},
        MoneyCase{"Japanese", "en_US", true, false, 7500, "七千五百"},
        MoneyCase{"English", "en_US", true, true, 1'250'000, "1,250,000"}),
    [](const auto& caseInfo) { return "Case" + std::to_string(caseInfo.index); });

TEST_F(FormatterTest, NumberStringIsTheMoneyStringOfTheCount)
{
    Use("English", "en_US");
    EXPECT_EQ(GameplayFormatters::FormatNumberString(150'000), "150.0 K");
    EXPECT_EQ(GameplayFormatters::FormatNumberString(42), "42");
}

TEST_F(FormatterTest, BillionIsAMilliardInGermanFrenchItalian)
{
    Use("English", "en_US");
    // Walks the supported languages instead of a fixed list, so a newly added one is held to the
    // short scale until it is named here.
    for (const std::string& language : Localization::SupportedLanguages()) {
        Localization::SetLanguage(language);
        const bool expected = language == "German" || language == "French" || language == "Italian";
        EXPECT_EQ(GameplayFormatters::IsBillionAMilliard(), expected) << language;
    }
}

struct WordsCase {
    std::uint64_t n;
    const char* english;
    const char* german;
};

TEST(HumanFriendlyInteger, WritesNumbersInWords)
{
    // The German texts end in blanks and have double blanks inside. The comparison is exact, so
    // tidying the spacing in the code changes these results.
    const WordsCase cases[] = {
        {0, "Zero", "Null"},
        {1, "One", "eins "},
        {13, "Thirteen", "dreizehn "},
        {21, "Twenty One", "einundzwanzig "},
        {40, "Forty", "vierzig "},
        {100, "One Hundred", "einhundert  "},
        {1000, "One Thousand", "eintausend  "},
        {1001, "One Thousand One", "eintausend  eins"},
        {1234, "One Thousand Two Hundred Thirty Four", "eintausend  zweihundert vierunddreissig "},
        {1'500'000, "One Million Five Hundred Thousand", "eine Millionen  fünfhundert tausend  "},
        {2'000'000, "Two Million", "zwei Millionen  "},
        {2'001'000, "Two Million One Thousand", "zwei Millionen  eintausend  "},
    };
    for (const WordsCase& c : cases) {
        EXPECT_EQ(HumanFriendlyInteger::IntegerToWritten(c.n), c.english) << c.n;
        EXPECT_EQ(HumanFriendlyInteger::IntegerToWritten_German(c.n), c.german) << c.n;
    }
    // The second argument picks the form of one. The words above show all three: "eins" at the end
    // of 1001, "ein" joined in "eintausend" and "eine" before "Millionen".
    EXPECT_EQ(HumanFriendlyInteger::zweiergruppe(1, 0), "eins");
    EXPECT_EQ(HumanFriendlyInteger::zweiergruppe(1, 1), "ein");
    EXPECT_EQ(HumanFriendlyInteger::zweiergruppe(1, 2), "eine");
    // The largest amount still has words.
    EXPECT_FALSE(
        HumanFriendlyInteger::IntegerToWritten(std::numeric_limits<std::uint64_t>::max()).empty());
}

struct TimeCase {
    float seconds;
    bool roundUp;
    const char* expected;
};

TEST_F(FormatterTest, TimeStringsInHoursMinutesSeconds)
{
    Use("English", "en_US");
    // The seconds are rounded before they are split, so 59.5 carries into the minutes instead of
    // reading 60s. Leading units that are zero are left out, but those after the first shown unit
    // stay, as in 01h 00m 00s. Hours grow past two digits, the sign is dropped, and infinity and
    // NaN count as zero.
    const TimeCase cases[] = {
        {5.0f, false, "05s"},
        {65.0f, false, "01m 05s"},
        {3600.0f, false, "01h 00m 00s"},
        {3725.0f, false, "01h 02m 05s"},
        {360'000.0f, false, "100h 00m 00s"},
        {59.5f, false, "01m 00s"}, // the tie goes to the even 60
        {58.5f, false, "58s"},
        {59.2f, true, "01m 00s"},
        {-65.0f, false, "01m 05s"},
        {std::numeric_limits<float>::infinity(), false, "00s"},
        {std::numeric_limits<float>::quiet_NaN(), true, "00s"},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(GameplayFormatters::FormatTimeString(c.seconds, c.roundUp), c.expected)
            << c.seconds;
    }
}

TEST_F(FormatterTest, ClockStrings)
{
    Use("English", "en_US");
    // Fractions round up, so a clock with 0.2 seconds left doesn't show zero yet. The sign goes
    // first: -59.1 becomes 59.1 and then 60, while rounding up the negative number would give 59.
    // From an hour on, the two fields are hours and minutes: 3725 is 1 h 2 min 5 s and reads
    // 01:02.
    const std::pair<float, const char*> cases[] = {
        {0.2f, "00:01"}, {65.0f, "01:05"}, {3725.0f, "01:02"}, {-59.1f, "01:00"}, {0.0f, "00:00"}};
    for (const auto& [seconds, expected] : cases) {
        EXPECT_EQ(GameplayFormatters::FormatTimeAsClockString(seconds), expected) << seconds;
    }
}

struct SplitCase {
    const char* text;
    const char* field;
    const char* rest;
};

TEST(CloudTextHelpers, NextStringToSymbol)
{
    // Without the symbol the whole text is the field and nothing remains. "AB" and "AB:" would
    // therefore leave the same empty rest, so the rest alone doesn't show whether a symbol was
    // found.
    const SplitCase cases[] = {{"A:BC", "A", "BC"},
                               {":BC", "", "BC"},
                               {"ABC", "ABC", ""},
                               {"", "", ""},
                               {"AB:", "AB", ""}};
    for (const SplitCase& c : cases) {
        // A fresh string for each case, because the call cuts the field and the symbol off its
        // argument.
        std::string text = c.text;
        EXPECT_EQ(GameplayFormatters::GetNextStringToSymbol(':', text), c.field) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(CloudTextHelpers, RemoveSubstring)
{
    // The arguments are a start and a length, and the piece is cut out of the text itself. Each
    // call therefore works on what the one before left: ABCDEF, ADEF, then AD, where a start of 5
    // lies past the end and changes nothing.
    std::string text = "ABCDEF";
    EXPECT_EQ(GameplayFormatters::RemoveSubstring(1, 2, text), "BC");
    EXPECT_EQ(text, "ADEF");
    // Out-of-range requests take what is there.
    EXPECT_EQ(GameplayFormatters::RemoveSubstring(2, 10, text), "EF");
    EXPECT_EQ(text, "AD");
    EXPECT_EQ(GameplayFormatters::RemoveSubstring(5, 1, text), "");
    EXPECT_EQ(text, "AD");
}

} // namespace
