#pragma once
// Culture-aware number texts in the player's culture, through ICU.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class NumberFormat {
public:
    // ICU locale name such as "en_US" or "de_DE" ("de-DE", "de_DE.UTF-8" and "de" are read too);
    // unknown names fall back to "en_US", which is also the culture until one is set.
    static void SetCulture(std::string_view locale);
    static const std::string& Culture();

    static std::string N0(double value);     // "{0:n0}": grouped, no decimals, half away from zero
    static std::string N1(double value);     // "{0:n1}": grouped, one decimal
    static std::string TwoDigits(int value); // "00": at least two digits, no grouping

    // The number in words in an ICU locale ("ru": "семь тысяч пятьсот"), for the screen reader;
    // empty when ICU has no words for the locale.
    static std::string SpellOut(std::string_view locale, std::uint64_t value);
    // The number that words in the locale stand for (the reverse of SpellOut), as digits.
    static std::string ParseSpelledOut(std::string_view locale, std::string_view words);
};

// The device's language as an English language name ("English", "German", ...) and the ICU
// locale it implies. Headless it comes from LC_ALL, then LC_MESSAGES, then LANG (the first set).
// Names: English, German, French, Spanish, Portuguese, Korean, Japanese, Turkish, Czech, Polish,
// Italian, Indonesian, Vietnamese, Russian, and for Chinese "Chinese" (bare "zh"),
// "ChineseSimplified" or "ChineseTraditional"; every other language, "C" and bad tags give
// "English". A language without country takes its likely one ("de" -> "de_DE").
struct DeviceLocale {
    std::string language; // e.g. "German"; "English" when unknown
    std::string locale;   // e.g. "de_DE"
};
DeviceLocale DeviceLocaleFromEnvironment();
DeviceLocale DeviceLocaleFromTag(std::string_view tag); // "de_DE.UTF-8", "de-AT", "pt_BR"

// The ISO 639-1 code of a language name ("German" -> "de", the dictionary's "Portoguese" and
// "Portuguese" -> "pt"); empty for unknown names.
std::string_view LanguageCode(std::string_view language);

} // namespace engine
