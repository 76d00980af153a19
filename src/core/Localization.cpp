/*
 * Loads comma-separated text tables into one process-wide dictionary and answers lookups in the
 * current language. A file passes from LoadTable to LoadTableText, which has ParseCsv split it
 * into rows, maps the header's columns to languages and stores one cell per language under each
 * key. Get then picks the cell by the current language's index. LocalizationLoader runs this for a
 * list of files, whose order decides which text wins when tables share a key.
 */
#include "core/Localization.h"

#include "engine/Log.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

namespace {

struct Dictionary {
    // Key -> one text per supported language, in SupportedLanguages() order.
    std::unordered_map<std::string, std::vector<std::string>> texts;
    // The name and its index describe the same choice and must change together, as SetLanguage
    // does; the defaults rely on English being first in SupportedLanguages.
    std::string language = "English";
    std::size_t languageIndex = 0;
    std::set<std::string, std::less<>> reportedMissing;
};

Dictionary& Dict()
{
    static Dictionary dictionary;
    return dictionary;
}

// The match is exact and case-sensitive, so "german" is unknown.
std::optional<std::size_t> LanguageIndex(std::string_view language)
{
    const auto& languages = Localization::SupportedLanguages();
    const auto it = std::find(languages.begin(), languages.end(), language);
    if (it == languages.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - languages.begin());
}

std::string_view TrimHeader(std::string_view cell)
{
    while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) {
        cell.remove_prefix(1);
    }
    while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t')) {
        cell.remove_suffix(1);
    }
    return cell;
}

} // namespace

// The position in this list is the cell index within every entry. English must stay first, because
// Get falls back to cell 0 and a fresh Dictionary starts there.
const std::vector<std::string>& Localization::SupportedLanguages()
{
    static const std::vector<std::string> languages = {
        "English", "German",     "French", "Spanish", "Portoguese",
        "Chinese", "Japanese",   "Korean", "Russian", "Vietnamese",
        "Italian", "Indonesian", "Polish", "Turkish", "Czech"};
    return languages;
}

std::string Localization::Get(std::string_view key)
{
    Dictionary& d = Dict();
    const auto it = d.texts.find(std::string(key));
    if (it == d.texts.end()) {
        // insert reports whether the key is new, which limits the warning to the first miss;
        // labels may ask for the same key over and over.
        if (d.reportedMissing.insert(std::string(key)).second) {
            engine::log::Warning("[Localization] Missing text for key '{}'.", key);
        }
        return std::string(key);
    }
    const std::vector<std::string>& cells = it->second;
    // The index is in range because LoadTableText sizes every entry to the full language count.
    if (!cells[d.languageIndex].empty()) {
        return cells[d.languageIndex];
    }
    // An untranslated cell shows the English text rather than nothing.
    return cells[0];
}

// True even for a key whose cells are all empty; Find is the stricter test.
bool Localization::Exists(std::string_view key)
{
    return Dict().texts.count(std::string(key)) != 0;
}

std::optional<std::string> Localization::Find(std::string_view key, std::string_view language)
{
    const auto index = LanguageIndex(language);
    const auto it = Dict().texts.find(std::string(key));
    // Unlike Get, an empty cell is reported as missing rather than replaced by English.
    if (!index || it == Dict().texts.end() || it->second[*index].empty()) {
        return std::nullopt;
    }
    return it->second[*index];
}

const std::string& Localization::GetLanguage()
{
    return Dict().language;
}

// Both fields are written only after the name has been found, so a refused name leaves the old
// pair intact.
bool Localization::SetLanguage(std::string_view language)
{
    const auto index = LanguageIndex(language);
    if (!index) {
        engine::log::Warning("[Localization] Unknown language '{}'; keeping {}.", language,
                             Dict().language);
        return false;
    }
    Dict().language = std::string(language);
    Dict().languageIndex = *index;
    return true;
}

void Localization::Reset()
{
    Dict() = Dictionary{};
}

// Walks the text once, character by character, with inQuotes deciding whether commas and line ends
// separate or are plain text. Rows may differ in length; callers must check the size before
// indexing.
std::optional<std::vector<Localization::Row>> Localization::ParseCsv(std::string_view text,
                                                                     std::string& error)
{
    // A UTF-8 byte order mark would otherwise become part of the first field, and a quote after it
    // would no longer open a quoted field.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    std::vector<Row> rows;
    Row row;
    std::string field;
    bool inQuotes = false;
    bool fieldStarted = false; // the row has content, so a line end closes it
    std::size_t line = 1;
    std::size_t quoteLine = 0;

    auto endRow = [&] {
        row.push_back(std::move(field));
        // A moved-from string has an unspecified value, so it is cleared before reuse; the row
        // below is treated the same way.
        field.clear();
        // An empty line yields a single empty field and is dropped, while a line holding just a
        // comma yields two and is kept.
        const bool blank = row.size() == 1 && row[0].empty();
        if (!blank) {
            rows.push_back(std::move(row));
        }
        row.clear();
        fieldStarted = false;
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inQuotes) {
            if (c == '"') {
                // Two quotes inside a quoted field stand for one, and the second is skipped:
                // "a""b" becomes a"b. A single quote ends the quoted part.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == '\n') {
                    ++line;
                }
                field += c;
            }
            continue;
        }
        switch (c) {
        case '"':
            // A quote opens a quoted field only at its start; the line is remembered for the error
            // message.
            if (field.empty()) {
                inQuotes = true;
                quoteLine = line;
            } else {
                field += c; // a stray quote inside an unquoted field is text
            }
            fieldStarted = true;
            break;
        case ',':
            row.push_back(std::move(field));
            field.clear();
            fieldStarted = true;
            break;
        case '\r':
            // In a CR LF pair the CR is skipped and the LF ends the row, so the line is counted
            // once. A lone CR falls through and ends the row itself.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                break;
            }
            [[fallthrough]];
        case '\n':
            ++line;
            endRow();
            break;
        default:
            field += c;
            fieldStarted = true;
            break;
        }
    }
    if (inQuotes) {
        error = "a quoted field opened on line " + std::to_string(quoteLine) + " is never closed";
        return std::nullopt;
    }
    // Closes a last row that has no line end. After a final line break nothing is pending and no
    // extra row appears.
    if (fieldStarted || !field.empty() || !row.empty()) {
        endRow();
    }
    return rows;
}

// Parsing and the header check come before any change to the dictionary, so a table that fails
// there leaves the existing texts alone, even with replace set.
bool Localization::LoadTableText(std::string_view text, std::string_view fileName, bool replace)
{
    std::string error;
    const auto rows = ParseCsv(text, error);
    if (!rows) {
        engine::log::Error("[Localization] ERROR: {}: {}.", fileName, error);
        return false;
    }
    if (rows->empty()) {
        engine::log::Error("[Localization] ERROR: {} has no header row.", fileName);
        return false;
    }
    // Header: the key column, then one column per language in any order.
    const Row& header = rows->front();
    // Maps each file column to a language index: the header "KEY,German,English" gives none, 1, 0.
    // Column 0 stays unset because it holds the key.
    std::vector<std::optional<std::size_t>> columns(header.size());
    for (std::size_t c = 1; c < header.size(); ++c) {
        columns[c] = LanguageIndex(TrimHeader(header[c]));
        if (!columns[c] && !TrimHeader(header[c]).empty()) {
            engine::log::Warning("[Localization] {}: column '{}' is not a known language; "
                                 "ignored.",
                                 fileName, header[c]);
        }
    }

    Dictionary& d = Dict();
    // Only texts and the record of missing keys are emptied; the chosen language stays.
    if (replace) {
        d.texts.clear();
        d.reportedMissing.clear();
    }
    const std::size_t languageCount = SupportedLanguages().size();
    std::set<std::string> seen;
    for (std::size_t r = 1; r < rows->size(); ++r) {
        const Row& row = (*rows)[r];
        if (row.empty() || row[0].empty()) {
            continue;
        }
        const std::string& key = row[0];
        // Tracks keys of this table alone, so overriding a key from an earlier table draws no
        // warning.
        if (!seen.insert(key).second) {
            engine::log::Warning("[Localization] {}: key '{}' appears twice; the later row wins.",
                                 fileName, key);
        }
        auto& cells = d.texts[key];
        // A new key gets an empty cell for every language, which the indexing in Get and Find
        // depends on; an existing key keeps its cells.
        cells.resize(languageCount);
        // Both bounds are needed because a row may be shorter or longer than the header. Languages
        // without a cell here keep their earlier text, but an empty cell overwrites it.
        for (std::size_t c = 1; c < row.size() && c < columns.size(); ++c) {
            if (columns[c]) {
                cells[*columns[c]] = row[c];
            }
        }
        d.reportedMissing.erase(key);
    }
    return true;
}

bool Localization::LoadTable(const std::filesystem::path& file, bool replace)
{
    // Binary mode passes line ends on unchanged, leaving CR LF to ParseCsv.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::log::Error("[Localization] ERROR: Could not open the text table {}.",
                           file.string());
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return LoadTableText(content.str(), file.filename().string(), replace);
}

// False means the list itself was empty; LoadTable logs trouble with a single table.
bool LocalizationLoader::LoadLocalizationFiles()
{
    if (m_LocalizationFiles.empty()) {
        engine::log::Warning(
            "[Localization] WARNING: No localization files specified. If this is intential and "
            "LocalizationLoader is not needed, you can remove it from the scene.");
        return false;
    }
    bool first = true;
    for (const auto& file : m_LocalizationFiles) {
        // Skipping before `first` is cleared lets the first entry that has a path be the one that
        // replaces the dictionary.
        if (file.empty()) {
            engine::log::Warning(
                "[Localization] ERROR: Localization file not specified. Please check that there "
                "are no null entries in the file list. This might be a non-crucial error, "
                "skipping this entry.");
            continue;
        }
        Localization::LoadTable(file, first);
        first = false;
    }
    return true;
}

std::vector<std::filesystem::path>
LocalizationLoader::TablesInFolder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> tables;
    std::error_code ec;
    // With the error code overload a folder that cannot be opened gives an end iterator instead of
    // an exception, so the loop is skipped and the list stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".csv") {
            tables.push_back(entry.path());
        }
    }
    if (ec) {
        engine::log::Error("[Localization] ERROR: Could not read the folder {}: {}.",
                           folder.string(), ec.message());
    }
    // Directory order is unspecified, and later tables override earlier ones, so sorting keeps the
    // outcome the same on every machine.
    std::sort(tables.begin(), tables.end());
    return tables;
}

std::filesystem::path LocalizationLoader::DefaultFolder()
{
    return std::filesystem::path(HM_ASSETS_DIR) / "localization";
}
