#pragma once
// Chooses the language the game starts in: the player's stored choice, else the device's
// language when the game offers it, else English. Nothing is stored until the player chooses.
#include <string>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace ui {

class LanguageChoice {
public:
    // The device's language, as a system-language name ("German", "Portuguese",
    // "ChineseSimplified", "Unknown"), from a locale tag such as "de_DE", "pt-BR" or "zh_Hant_TW".
    static std::string DeviceLanguageFromTag(std::string_view localeTag);

    // The dictionary language for a device locale tag; "English" for a language not offered.
    static std::string DictionaryLanguageFromTag(std::string_view localeTag);

    // A dictionary language from a player's text: a language name in any letter case
    // ("german"), or a code ("de", "pt_BR"). Empty when the text names no offered language.
    static std::string FromNameOrCode(std::string_view text);

    // The start-up choice: "Option_Language" when it holds an offered language, else the
    // device's language mapped as above.
    static std::string Choose(const engine::PreferenceStore& store, std::string_view deviceTag);

    // Chooses and makes the result the dictionary's current language; returns it.
    static std::string ApplyAtStart(const engine::PreferenceStore& store,
                                    std::string_view deviceTag);
};

} // namespace ui
