#include "platform/speech/SpeechBackend.h"

#include "engine/Log.h"

#include <array>
#include <utility>

namespace platform {

std::string_view LanguageCode(std::string_view language)
{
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

void LogSpeech::Say(std::string_view text, bool interrupt)
{
    (void)interrupt;
    engine::log::Info("[Accessibility] Say: {}", text);
}

} // namespace platform
