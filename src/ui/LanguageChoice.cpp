/*
 * Turns locale tags, stored preferences and typed text into the language names the dictionaries
 * use. A tag is cut into lower-case parts, its first part is looked up as a system-language name,
 * and OptionsMenu::MapDeviceLanguage turns that name into a dictionary language. Choose puts a
 * valid stored preference ahead of this path, and ApplyAtStart passes the result on to
 * Localization. No state is kept here, and the preference store is only read.
 */
#include "ui/LanguageChoice.h"

#include "core/Localization.h"
#include "engine/PreferenceStore.h"
#include "options/OptionsMenu.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace ui {
namespace {

constexpr std::string_view kLanguageKey = "Option_Language";

// Language codes of the system languages a device can report, by their system names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kSystemLanguages{{
    {"en", "English"},    {"de", "German"},     {"fr", "French"},   {"es", "Spanish"},
    {"pt", "Portuguese"}, {"ko", "Korean"},     {"ja", "Japanese"}, {"tr", "Turkish"},
    {"cs", "Czech"},      {"pl", "Polish"},     {"it", "Italian"},  {"id", "Indonesian"},
    {"in", "Indonesian"}, {"vi", "Vietnamese"}, {"ru", "Russian"},  {"nl", "Dutch"},
    {"sv", "Swedish"},    {"da", "Danish"},     {"fi", "Finnish"},  {"nb", "Norwegian"},
    {"el", "Greek"},      {"uk", "Ukrainian"},
}};

// Goes byte by byte through unsigned char, because std::tolower is undefined for negative values,
// which a plain char holding a non-ASCII byte can have.
std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// "zh_Hant_TW.UTF-8@x" -> {"zh", "hant", "tw"}: the parts before any encoding or modifier.
std::vector<std::string> TagParts(std::string_view tag)
{
    const auto end = tag.find_first_of(".@");
    if (end != std::string_view::npos) {
        tag = tag.substr(0, end);
    }
    std::vector<std::string> parts;
    std::string part;
    for (const char c : tag) {
        if (c == '_' || c == '-') {
            parts.push_back(Lower(part));
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    // The last part has no separator after it, so it is added here. The result therefore has at
    // least one element, even for an empty tag, and callers may use front() unchecked.
    parts.push_back(Lower(part));
    return parts;
}

std::string ChineseVariant(const std::vector<std::string>& parts)
{
    // A bare "zh", or one followed by an empty part as in "zh_", names no script or region and
    // stays the general "Chinese".
    if (parts.size() == 1 || (parts.size() > 1 && parts[1].empty())) {
        return "Chinese";
    }
    // Script and region may stand at any place after the code: "zh_Hant_TW" matches at "hant",
    // "zh-TW" at "tw", while "zh_CN" matches nothing and becomes simplified.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (p == "hant" || p == "tw" || p == "hk" || p == "mo") {
            return "ChineseTraditional";
        }
    }
    return "ChineseSimplified";
}

bool IsOffered(std::string_view language)
{
    const auto& languages = Localization::SupportedLanguages();
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}

} // namespace

std::string LanguageChoice::DeviceLanguageFromTag(std::string_view localeTag)
{
    const std::vector<std::string> parts = TagParts(localeTag);
    const std::string& code = parts.front();
    if (code == "zh") {
        return ChineseVariant(parts);
    }
    // Only the first part counts here, so "de_AT" and "de" both give "German".
    for (const auto& [iso, name] : kSystemLanguages) {
        if (code == iso) {
            return std::string(name);
        }
    }
    return "Unknown";
}

std::string LanguageChoice::DictionaryLanguageFromTag(std::string_view localeTag)
{
    return OptionsMenu::MapDeviceLanguage(DeviceLanguageFromTag(localeTag));
}

std::string LanguageChoice::FromNameOrCode(std::string_view text)
{
    const std::string wanted = Lower(text);
    if (wanted.empty()) {
        return {};
    }
    for (const std::string& language : Localization::SupportedLanguages()) {
        if (Lower(language) == wanted) {
            return language;
        }
    }
    // The result differs from the typed name in its fifth letter. Keep that spelling, since it is
    // the language name returned to the caller.
    if (wanted == "portuguese") {
        return "Portoguese";
    }
    const std::string device = DeviceLanguageFromTag(wanted);
    // A player who asks for Chinese by code means the Chinese the game offers.
    if (device.rfind("Chinese", 0) == 0) {
        return "Chinese";
    }
    std::string mapped = OptionsMenu::MapDeviceLanguage(device);
    // The mapping answers "English" for languages that are not offered. Unless English itself was
    // asked for, that means no match: "xx" becomes "Unknown", then "English", and is returned as
    // empty.
    if (mapped == "English" && device != "English") {
        return {};
    }
    return mapped;
}

std::string LanguageChoice::Choose(const engine::PreferenceStore& store, std::string_view deviceTag)
{
    std::string stored = store.GetString(kLanguageKey, "None");
    // "None" is both the default for a missing preference and the mark of no choice. A stored
    // language that is not offered is passed over but left in the store.
    if (stored != "None" && IsOffered(stored)) {
        return stored;
    }
    return DictionaryLanguageFromTag(deviceTag);
}

std::string LanguageChoice::ApplyAtStart(const engine::PreferenceStore& store,
                                         std::string_view deviceTag)
{
    std::string language = Choose(store, deviceTag);
    Localization::SetLanguage(language);
    return language;
}

} // namespace ui
