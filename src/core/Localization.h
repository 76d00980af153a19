#pragma once
// The text dictionary: tables of texts by key, one column per language, and the current language.
// Every visible text is a key looked up here.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Localization {
public:
    // The fifteen languages, in column order; the names are the dictionary's language names.
    static const std::vector<std::string>& SupportedLanguages();

    // The text of `key` in the current language; English when that cell is empty; the key itself
    // (logged once per key) when the key is unknown.
    static std::string Get(std::string_view key);
    static bool Exists(std::string_view key);
    // The text in a given language, nullopt when the key or the cell is missing (content tests).
    static std::optional<std::string> Find(std::string_view key, std::string_view language);

    static const std::string& GetLanguage();
    // The ICU locale of a dictionary language ("Portoguese" -> "pt"), "en" for unknown names.
    static std::string LocaleOf(std::string_view language);

    // `text` with every `token` ("XX", "PP", ...) replaced by `value`. A plural block
    // "{XX, plural, one {# gem} other {# gems}}" is replaced by the form that the current
    // language's plural rules choose for `value` ("=2 {...}" before the category, "other" when
    // the form is missing), with '#' standing for `value`. A value that is no plain number
    // ("1.2 K", words) takes the "other" form.
    static std::string Fill(std::string_view text, std::string_view token, std::string_view value);
    // The selectors of the first plural block of `token` in `text` ("one", "few", "=0", ...);
    // nullopt when the text has a block that does not parse, empty when it has none.
    static std::optional<std::vector<std::string>> PluralSelectors(std::string_view text,
                                                                   std::string_view token);
    // Unknown names are logged and leave the language unchanged.
    static bool SetLanguage(std::string_view language);

    // Reads one comma-separated table: a header "KEY,English,German,...", then one row per key.
    // `replace` empties the dictionary first; otherwise rows merge into it. False (logged) when the
    // table cannot be read.
    static bool LoadTable(const std::filesystem::path& file, bool replace);
    static bool LoadTableText(std::string_view text, std::string_view fileName, bool replace);

    // Empties the dictionary and returns to English (tests).
    static void Reset();

    using Row = std::vector<std::string>;
    // Splits comma-separated text into rows: quoted fields may hold commas, doubled quotes and
    // line breaks; CR LF and LF both end a row. nullopt (with `error`) for an unterminated quote.
    static std::optional<std::vector<Row>> ParseCsv(std::string_view text, std::string& error);
};

// Feeds the dictionary with the game's tables.
class LocalizationLoader {
public:
    // Each entry one table; an empty path is an unset entry.
    std::vector<std::filesystem::path> m_LocalizationFiles;

    // The first table replaces the dictionary, later ones merge into it.
    bool LoadLocalizationFiles();

    // Every *.csv in the folder, in name order.
    static std::vector<std::filesystem::path> TablesInFolder(const std::filesystem::path& folder);
    static std::filesystem::path DefaultFolder();
};
