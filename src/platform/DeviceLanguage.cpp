/*
 * Turns the first locale SDL reports into a normalised tag for the engine, and lets the engine
 * read the environment when that tag is empty.
 */
#include "platform/DeviceLanguage.h"

#include <SDL.h>
#include <cctype>

namespace platform {
namespace {

std::string Cased(std::string_view text, bool upper)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The character functions are undefined for negative values, which a plain char above 127
        // can have.
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            break; // a tag part never holds separators
        }
        out.push_back(static_cast<char>(upper ? std::toupper(u) : std::tolower(u)));
    }
    return out;
}

} // namespace

std::string LocaleTag(std::string_view language, std::string_view country)
{
    std::string tag = Cased(language, false);
    if (tag.empty()) {
        return {};
    }
    const std::string region = Cased(country, true);
    if (!region.empty()) {
        tag += '_';
        tag += region;
    }
    return tag;
}

std::string PreferredLocaleTag()
{
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) {
        return {};
    }
    std::string tag;
    if (locales[0].language != nullptr) {
        // The country is null when the locale names just a language, and a string_view must not be
        // built from null.
        tag = LocaleTag(locales[0].language, locales[0].country ? locales[0].country : "");
    }
    // The tag holds its own copy of the characters, so the list can go; one call frees all of it.
    SDL_free(locales);
    return tag;
}

engine::DeviceLocale DeviceLocale()
{
    const std::string tag = PreferredLocaleTag();
    return tag.empty() ? engine::DeviceLocaleFromEnvironment() : engine::DeviceLocaleFromTag(tag);
}

} // namespace platform
