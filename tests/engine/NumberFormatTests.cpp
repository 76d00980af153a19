/*
 * Checks number texts per culture and the mapping from a device's locale tag to a game language
 * and locale. The culture is static state in NumberFormat: SetCulture normalizes a name or falls
 * back to en_US, and later N0 and N1 calls use the result, so tests set en_US again when done. Two
 * tables drive the parameterized tests, one row per run. Tags come either straight from the table
 * or from environment variables, which ScopedEnv changes for the length of a block.
 */
#include "engine/NumberFormat.h"
#include "engine/testing/LogCapture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using engine::NumberFormat;

// One row: the value is formatted in the culture and compared with n0, the text without decimals,
// and n1, the text with one decimal.
struct FormatCase {
    const char* culture;
    double value;
    const char* n0;
    const char* n1;
};

class NumberTexts : public testing::TestWithParam<FormatCase> {
protected:
    // Runs after every row, failed ones too, so the next test does not inherit a foreign culture.
    void TearDown() override { NumberFormat::SetCulture("en_US"); }
};

TEST_P(NumberTexts, FormatInTheCulture)
{
    const auto& c = GetParam();
    NumberFormat::SetCulture(c.culture);
    EXPECT_EQ(NumberFormat::N0(c.value), c.n0) << c.culture << " " << c.value;
    EXPECT_EQ(NumberFormat::N1(c.value), c.n1) << c.culture << " " << c.value;
}

// Separators and group sizes come from the culture. Hindi groups the last three digits and then
// pairs, so 1234567 becomes 12,34,567; French uses the narrow no-break space U+202F, written as an
// escape because it looks like a plain space. Rounding happens per text: 0.25 gives "0" without
// decimals and "0.3" with one. 1.2f is slightly more than 1.2 once widened to double, and must
// still print as "1.2".
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTexts,
    testing::Values(
        FormatCase{"en_US", 1234.5, "1,235", "1,234.5"}, FormatCase{"en_US", 0, "0", "0.0"},
        FormatCase{"en_US", 999, "999", "999.0"}, FormatCase{"en_US", 99999, "99,999", "99,999.0"},
        FormatCase{"en_US", 1234567890123.0, "1,234,567,890,123", "1,234,567,890,123.0"},
        // Halves round away from zero.
        FormatCase{"en_US", 0.5, "1", "0.5"}, FormatCase{"en_US", 2.5, "3", "2.5"},
        FormatCase{"en_US", 0.25, "0", "0.3"}, FormatCase{"en_US", -2.5, "-3", "-2.5"},
        FormatCase{"en_US", 1.2f, "1", "1.2"}, // single-precision values as the formatters pass
        FormatCase{"de_DE", 1234.5, "1.235", "1.234,5"}, FormatCase{"de_DE", 2.5, "3", "2,5"},
        FormatCase{"de-AT", 1000, "1\u00a0000", "1\u00a0000,0"},
        // Four-digit numbers are grouped even where the culture would not group them.
        FormatCase{"es_ES", 1234, "1.234", "1.234,0"},
        FormatCase{"fr_FR", 1234567, "1\u202f234\u202f567", "1\u202f234\u202f567,0"},
        // Western digits everywhere.
        FormatCase{"ar_EG", 1234, "1,234", "1,234.0"},
        FormatCase{"hi_IN", 1234567, "12,34,567", "12,34,567.0"}));

TEST(NumberFormat, CultureNamesAreNormalizedAndUnknownOnesFallBack)
{
    engine::testing::LogCapture capture;
    // The first three names are known: encoding suffix, dash and lower-case region are tidied, and
    // a bare language stays as it is. The other four, including the empty name, fall back to
    // en_US.
    for (auto [given, culture] : {std::pair{"de_DE.UTF-8", "de_DE"},
                                  {"de-de", "de_DE"},
                                  {"de", "de"},
                                  {"xx_YY", "en_US"},
                                  {"", "en_US"},
                                  {"C", "en_US"},
                                  {"12", "en_US"}}) {
        NumberFormat::SetCulture(given);
        EXPECT_EQ(NumberFormat::Culture(), culture) << given;
    }
    // The loop ended on an unknown name, so this shows that the fallback governs the formatting
    // and not just the reported name.
    EXPECT_EQ(NumberFormat::N1(1234.5), "1,234.5");
    // One warning for each of the four unknown names, and none for the three that were merely
    // normalized.
    EXPECT_EQ(capture.Count(engine::log::Level::Warning, "Unknown culture"), 4);
    NumberFormat::SetCulture("en_US");
}

TEST(NumberFormat, TwoDigitsIsPlainAndCultureFree)
{
    // A culture with a dot as group separator would show up in 12345 as "12.345" if TwoDigits used
    // it.
    NumberFormat::SetCulture("de_DE");
    // Padding applies to the digits and the sign goes in front, so -5 gives "-05" and not "-5".
    // INT32_MIN is included because its magnitude does not fit in an int, so a plain negation
    // would overflow.
    for (auto [value, text] : {std::pair{0, "00"},
                               {5, "05"},
                               {10, "10"},
                               {60, "60"},
                               {100, "100"},
                               {12345, "12345"},
                               {-5, "-05"},
                               {INT32_MIN, "-2147483648"}}) {
        EXPECT_EQ(NumberFormat::TwoDigits(value), text);
    }
    NumberFormat::SetCulture("en_US");
}

// One row: the raw tag, then the expected language name and the expected cleaned locale.
struct TagCase {
    const char* tag;
    const char* language;
    const char* locale;
};

class DeviceTags : public testing::TestWithParam<TagCase> {};

TEST_P(DeviceTags, MapToLanguageNameAndLocale)
{
    const auto& c = GetParam();
    const auto device = engine::DeviceLocaleFromTag(c.tag);
    EXPECT_EQ(device.language, c.language) << c.tag;
    EXPECT_EQ(device.locale, c.locale) << c.tag;
}

// Anything after a dot or an @ is dropped, dashes become underscores, and a missing region is
// filled in, as in "pt" to pt_BR. Chinese depends on script or region: zh_TW is traditional, while
// a bare "zh" gives plain "Chinese". The old code "in" becomes "id". A known locale without a
// language of its own, such as nl_NL, yields English but keeps its locale; unknown or malformed
// tags yield English with en_US.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceTags,
    testing::Values(TagCase{"de_DE.UTF-8", "German", "de_DE"}, TagCase{"de-AT", "German", "de_AT"},
                    TagCase{"de", "German", "de_DE"}, TagCase{"de_DE@euro", "German", "de_DE"},
                    TagCase{"en_GB.UTF-8", "English", "en_GB"}, TagCase{"fr_CA", "French", "fr_CA"},
                    TagCase{"es_MX", "Spanish", "es_MX"}, TagCase{"pt_BR", "Portuguese", "pt_BR"},
                    TagCase{"pt", "Portuguese", "pt_BR"}, TagCase{"ko_KR", "Korean", "ko_KR"},
                    TagCase{"ja_JP", "Japanese", "ja_JP"}, TagCase{"tr_TR", "Turkish", "tr_TR"},
                    TagCase{"cs_CZ", "Czech", "cs_CZ"}, TagCase{"pl_PL", "Polish", "pl_PL"},
                    TagCase{"it_IT", "Italian", "it_IT"}, TagCase{"id_ID", "Indonesian", "id_ID"},
                    TagCase{"in_ID", "Indonesian", "id_ID"},
                    TagCase{"vi_VN", "Vietnamese", "vi_VN"},
                    TagCase{"ru_RU.KOI8-R", "Russian", "ru_RU"}, TagCase{"zh", "Chinese", "zh_CN"},
                    TagCase{"zh_CN.UTF-8", "ChineseSimplified", "zh_CN"},
                    TagCase{"zh_TW", "ChineseTraditional", "zh_TW"},
                    TagCase{"zh_Hant_HK", "ChineseTraditional", "zh_Hant_HK"},
                    TagCase{"zh-Hans", "ChineseSimplified", "zh_Hans_CN"},
                    TagCase{"nl_NL.UTF-8", "English", "nl_NL"},
                    TagCase{"sr_RS@latin", "English", "sr_RS"}, TagCase{"C", "English", "en_US"},
                    TagCase{"POSIX", "English", "en_US"}, TagCase{"C.UTF-8", "English", "en_US"},
                    TagCase{"", "English", "en_US"}, TagCase{"xx_YY", "English", "en_US"},
                    TagCase{"12_34", "English", "en_US"}));

// Sets or clears an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    // A null value removes the variable, while an empty string sets it to empty; the tests need
    // both. The name is kept as a pointer, so it must outlive the object, as the literals here do.
    ScopedEnv(const char* name, const char* value) : m_Name(name)
    {
        // The old value is copied into a string before the change, because setenv may invalidate
        // the pointer that getenv returned.
        if (const char* old = std::getenv(name)) {
            m_Old = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        // An empty optional means that the variable did not exist before, which is different from
        // having been empty, so it is removed again.
        if (m_Old) {
            setenv(m_Name, m_Old->c_str(), 1);
        } else {
            unsetenv(m_Name);
        }
    }

private:
    const char* m_Name;
    std::optional<std::string> m_Old;
};

TEST(DeviceLocale, EnvironmentPrecedence)
{
    {
        // LC_ALL wins over the other two. At the end of each block the objects restore the
        // environment, so the next block starts from the original one.
        ScopedEnv all("LC_ALL", "fr_FR.UTF-8"), messages("LC_MESSAGES", "de_DE"),
            lang("LANG", "ja_JP");
        EXPECT_EQ(engine::DeviceLocaleFromEnvironment().language, "French");
    }
    {
        // LC_ALL exists but is empty; that counts as not set, and LC_MESSAGES decides.
        ScopedEnv all("LC_ALL", ""), messages("LC_MESSAGES", "de_DE"), lang("LANG", "ja_JP");
        EXPECT_EQ(engine::DeviceLocaleFromEnvironment().language, "German");
    }
    {
        // With both LC variables gone, LANG is the last source that is asked.
        ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "ja_JP");
        EXPECT_EQ(engine::DeviceLocaleFromEnvironment().locale, "ja_JP");
    }
    {
        // With no source at all the result is the same default as for an empty tag.
        ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", nullptr);
        const auto device = engine::DeviceLocaleFromEnvironment();
        EXPECT_EQ(device.language, "English");
        EXPECT_EQ(device.locale, "en_US");
    }
}

} // namespace
