/*
 * Formats numbers for the current culture, reads language tags into a language name and an ICU
 * locale, and turns numbers into words and back. Two grouped formatters, with no decimals and with
 * one, are built when the culture is set and kept in one shared object, which Formatting() hands
 * out and Mutex() guards. Culture names and device tags both pass through ParseTag, which makes
 * their spelling uniform before ICU sees them. Spelling out takes its locale as an argument and
 * touches none of that shared state.
 */
#include "engine/NumberFormat.h"

#include "engine/Log.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/rbnf.h>
#include <unicode/uloc.h>
#include <utility>

namespace engine {
namespace {

constexpr const char* kFallbackCulture = "en_US";

struct Formatters {
    std::string culture = kFallbackCulture;
    std::unique_ptr<icu::number::LocalizedNumberFormatter> n0;
    std::unique_ptr<icu::number::LocalizedNumberFormatter> n1;
};

std::mutex& Mutex()
{
    static std::mutex mutex;
    return mutex;
}

// ICU's list mixes bare languages and longer locales, so a language counts when an entry equals it
// or continues with an underscore. "fi" is met by "fi_FI" but not by "fil", whose third character
// is a letter.
bool IsAvailableLanguage(const std::string& language)
{
    const int32_t count = uloc_countAvailable();
    for (int32_t i = 0; i < count; ++i) {
        const char* name = uloc_getAvailable(i);
        std::string_view available(name);
        if (available == language || (available.size() > language.size() &&
                                      available.substr(0, language.size()) == language &&
                                      available[language.size()] == '_')) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<icu::number::LocalizedNumberFormatter> MakeFormatter(const icu::Locale& locale,
                                                                     int fractionDigits)
{
    using namespace icu::number;
    // Aligned grouping: "1.234" even where the culture's own rule would leave four digits bare,
    // as the "n" format does; half away from zero as the "n" format rounds.
    return std::make_unique<LocalizedNumberFormatter>(
        NumberFormatter::withLocale(locale)
            .grouping(UNUM_GROUPING_ON_ALIGNED)
            .precision(Precision::fixedFraction(fractionDigits))
            .roundingMode(UNUM_ROUND_HALFUP));
}

// Does not lock by itself: SetCulture calls it with the mutex held, and one thread cannot lock a
// std::mutex twice.
void Build(Formatters& f, const std::string& culture)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale(culture.c_str());
    // Western digits in every culture, like the platform's number formats.
    locale.setKeywordValue("numbers", "latn", status);
    f.culture = culture;
    f.n0 = MakeFormatter(locale, 0);
    f.n1 = MakeFormatter(locale, 1);
}

// Built for the fallback culture on first use, so n0 and n1 exist even when no culture was ever
// set. Hold Mutex() while using the reference: SetCulture replaces both formatters, which would
// destroy one in use.
Formatters& Formatting()
{
    static Formatters formatters = [] {
        Formatters f;
        Build(f, kFallbackCulture);
        return f;
    }();
    return formatters;
}

std::string Format(const icu::number::LocalizedNumberFormatter& formatter, double value)
{
    UErrorCode status = U_ZERO_ERROR;
    auto formatted = formatter.formatDouble(value, status);
    std::string out;
    if (U_SUCCESS(status)) {
        auto text = formatted.toString(status);
        if (U_SUCCESS(status)) {
            text.toUTF8String(out);
        }
    }
    // The status runs through both ICU steps, so a failure in either ends in the plain text of
    // std::to_string, ungrouped and with six decimals: 1234.5 gives "1234.500000".
    if (U_FAILURE(status)) {
        log::Error("[Formatting] Could not format {}: {}", value, u_errorName(status));
        return std::to_string(value);
    }
    return out;
}

struct ParsedTag {
    std::string language; // lower case, empty when none
    std::string script;   // title case
    std::string region;   // upper case
};

// "de_DE.UTF-8", "de-AT", "zh_Hant_TW", "sr_RS@latin", "pt_BR" -> its parts.
ParsedTag ParseTag(std::string_view tag)
{
    ParsedTag parsed;
    // Encoding and modifier go first; otherwise "de_DE.UTF-8" would split into "de", "DE.UTF" and
    // "8", and the country would be lost.
    if (auto cut = tag.find_first_of(".@"); cut != std::string_view::npos) {
        tag = tag.substr(0, cut);
    }
    std::size_t index = 0;
    while (!tag.empty()) {
        const auto sep = tag.find_first_of("_-");
        std::string part(tag.substr(0, sep));
        tag = sep == std::string_view::npos ? std::string_view{} : tag.substr(sep + 1);
        bool alpha = !part.empty(), digits = !part.empty();
        for (char c : part) {
            alpha = alpha && std::isalpha(static_cast<unsigned char>(c));
            digits = digits && std::isdigit(static_cast<unsigned char>(c));
        }
        // The first part must be a language of two or three letters, or the whole tag is given up:
        // "C" and "POSIX" yield an empty ParsedTag.
        if (index == 0) {
            if (!alpha || part.size() < 2 || part.size() > 3) {
                return {};
            }
            for (auto& c : part) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            parsed.language = part == "in" ? "id" : part; // the old code for Indonesian
        } else if (alpha && part.size() == 4 && parsed.script.empty() && parsed.region.empty()) {
            // A script counts only before a region, and the first one wins. "HANT" is lowered to
            // "hant", then gets its capital: "Hant".
            for (auto& c : part) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
            parsed.script = part;
        } else if (((alpha && part.size() == 2) || (digits && part.size() == 3)) &&
                   parsed.region.empty()) {
            // Two letters or three digits make a region, so "es_419" keeps "419". Parts that fit
            // neither shape are skipped.
            for (auto& c : part) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            parsed.region = part;
        }
        ++index;
    }
    return parsed;
}

// The device's language as the platform names it; "English" for every language without one.
std::string LanguageName(const ParsedTag& tag)
{
    struct Entry {
        const char* code;
        const char* name;
    };
    static constexpr Entry kNames[] = {
        {"en", "English"},    {"de", "German"}, {"fr", "French"},   {"es", "Spanish"},
        {"pt", "Portuguese"}, {"ko", "Korean"}, {"ja", "Japanese"}, {"tr", "Turkish"},
        {"cs", "Czech"},      {"pl", "Polish"}, {"it", "Italian"},  {"id", "Indonesian"},
        {"vi", "Vietnamese"}, {"ru", "Russian"}};
    if (tag.language == "zh") {
        // The platform tells the two scripts apart and keeps "Chinese" for the bare language.
        const std::string& s = tag.script;
        const std::string& r = tag.region;
        // The script outranks the region: "zh_Hans_TW" is Simplified in spite of TW, while "zh_TW"
        // has no script and is Traditional by its region.
        if (s == "Hant" || (s.empty() && (r == "TW" || r == "HK" || r == "MO"))) {
            return "ChineseTraditional";
        }
        if (s == "Hans" || !r.empty()) {
            return "ChineseSimplified";
        }
        return "Chinese";
    }
    for (const auto& e : kNames) {
        if (tag.language == e.code) {
            return e.name;
        }
    }
    return "English";
}

} // namespace

// Rebuilds the name from the parsed parts, so "de-de" and "de_DE.UTF-8" both become "de_DE". Only
// the language is checked against ICU's list; the script and country are taken as given.
void NumberFormat::SetCulture(std::string_view locale)
{
    const ParsedTag tag = ParseTag(locale);
    std::string culture = tag.language;
    if (!culture.empty() && !tag.script.empty()) {
        culture += "_" + tag.script;
    }
    if (!culture.empty() && !tag.region.empty()) {
        culture += "_" + tag.region;
    }
    if (culture.empty() || !IsAvailableLanguage(tag.language)) {
        log::Warning("[Formatting] Unknown culture \"{}\", using {}", locale, kFallbackCulture);
        culture = kFallbackCulture;
    }
    std::lock_guard lock(Mutex());
    Build(Formatting(), culture);
}

const std::string& NumberFormat::Culture()
{
    std::lock_guard lock(Mutex());
    return Formatting().culture;
}

// 1234.5 gives "1,235" in en_US and "1.235" in de_DE; -0.5 gives "-1".
std::string NumberFormat::N0(double value)
{
    std::lock_guard lock(Mutex());
    return Format(*Formatting().n0, value);
}

std::string NumberFormat::N1(double value)
{
    std::lock_guard lock(Mutex());
    return Format(*Formatting().n1, value);
}

std::string NumberFormat::TwoDigits(int value)
{
    // The "00" pattern: plain digits and sign, the same in every culture.
    const bool negative = value < 0;
    // Negating as unsigned also covers INT_MIN, whose magnitude 2147483648 does not fit in an int.
    const unsigned magnitude =
        negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    std::string digits = std::to_string(magnitude);
    // The zero goes in before the sign, which does not count as a digit: -5 becomes "05", then
    // "-05".
    if (digits.size() < 2) {
        digits.insert(0, 2 - digits.size(), '0');
    }
    return negative ? "-" + digits : digits;
}

// The name comes from the tag as parsed, and a country filled in by ICU goes only into the locale.
// A bare "zh" therefore keeps the name "Chinese" while its locale becomes "zh_CN".
DeviceLocale DeviceLocaleFromTag(std::string_view tag)
{
    const ParsedTag parsed = ParseTag(tag);
    if (parsed.language.empty() || !IsAvailableLanguage(parsed.language)) {
        return {"English", kFallbackCulture};
    }
    std::string region = parsed.region;
    if (region.empty()) {
        // A bare language takes its most likely country: "de" -> "de_DE".
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale likely(
            (parsed.language + (parsed.script.empty() ? "" : "_" + parsed.script)).c_str());
        likely.addLikelySubtags(status);
        if (U_SUCCESS(status)) {
            region = likely.getCountry();
        }
    }
    std::string locale = parsed.language;
    if (!parsed.script.empty()) {
        locale += "_" + parsed.script;
    }
    if (!region.empty()) {
        locale += "_" + region;
    }
    return {LanguageName(parsed), locale};
}

DeviceLocale DeviceLocaleFromEnvironment()
{
    // An empty variable counts as unset, but the first filled one decides alone: LC_ALL=C gives
    // English even with LANG=de_DE.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            return DeviceLocaleFromTag(value);
        }
    }
    return {"English", kFallbackCulture};
}

std::string_view LanguageCode(std::string_view language)
{
    // Names match exactly, case included. Three Chinese names share "zh", so a code does not lead
    // back to one name. The returned views point into string literals and stay valid.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kCodes = {{
        {"English", "en"},
        {"German", "de"},
        {"French", "fr"},
        {"Spanish", "es"},
        {"Portoguese", "pt"},
        {"Portuguese", "pt"},
        {"Chinese", "zh"},
        {"ChineseSimplified", "zh"},
        {"ChineseTraditional", "zh"},
        {"Japanese", "ja"},
        {"Korean", "ko"},
        {"Russian", "ru"},
        {"Vietnamese", "vi"},
        {"Italian", "it"},
        {"Indonesian", "id"},
        {"Polish", "pl"},
        {"Turkish", "tr"},
        {"Czech", "cs"},
    }};
    for (const auto& [name, code] : kCodes) {
        if (name == language) {
            return code;
        }
    }
    return {};
}

namespace {

// Made anew on each call, so the callers share nothing and need no lock. Null when ICU reports a
// failure, which both callers turn into an empty text.
std::unique_ptr<icu::RuleBasedNumberFormat> SpellOutFormat(std::string_view locale)
{
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::RuleBasedNumberFormat>(
        icu::URBNF_SPELLOUT, icu::Locale(std::string(locale).c_str()), status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    format->setLenient(true);
    return format;
}

} // namespace

std::string NumberFormat::SpellOut(std::string_view locale, std::uint64_t value)
{
    const auto format = SpellOutFormat(locale);
    // The format call takes a signed 64-bit integer, and a larger value would turn negative in the
    // cast below.
    if (!format || value > static_cast<std::uint64_t>(INT64_MAX)) {
        return {};
    }
    icu::UnicodeString words;
    format->format(static_cast<int64_t>(value), words);
    std::string out;
    words.toUTF8String(out);
    return out;
}

std::string NumberFormat::ParseSpelledOut(std::string_view locale, std::string_view words)
{
    const auto format = SpellOutFormat(locale);
    if (!format || words.empty()) {
        return {};
    }
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(words.data(), static_cast<int32_t>(words.size())));
    icu::Formattable number;
    icu::ParsePosition position(0);
    // Parsing stops behind the last text it could use and leaves the position there, which is what
    // the check below compares with the full length.
    format->parse(text, number, position);
    // Only words that are a number from end to end ("1.2 K" is none).
    if (position.getIndex() != text.length() || position.getErrorIndex() >= 0) {
        return {};
    }
    UErrorCode status = U_ZERO_ERROR;
    // SpellOut takes no negative values, so its reverse gives none: "minus five" yields an empty
    // text.
    const int64_t whole = number.getInt64(status);
    return U_FAILURE(status) || whole < 0 ? std::string() : std::to_string(whole);
}

} // namespace engine
