/*
 * Adapts SDL's clipboard and link calls, and the platform's locale lookup, to the engine's service
 * interfaces. An InstalledSdlServices object hands the adapters to the engine's registry when
 * built and clears them when destroyed, so its lifetime decides when they can be reached. Failed
 * SDL calls are logged and reported as false.
 */
#include "platform/SystemServices.h"

#include "engine/Log.h"
#include "platform/DeviceLanguage.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <memory>

namespace platform {

std::string SdlClipboard::GetText() const
{
    char* text = SDL_GetClipboardText(); // "" (never null) when empty, but be safe
    if (text == nullptr) {
        return {};
    }
    std::string result(text);
    // SDL allocated this text, so it is released with SDL_free, after the copy has been made.
    SDL_free(text);
    return result;
}

bool SdlClipboard::SetText(std::string_view text)
{
    // A string_view need not end in a zero, which SDL's C interface requires.
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) != 0) {
        engine::log::Warning("[Platform] Clipboard could not be set: {}", SDL_GetError());
        return false;
    }
    return true;
}

bool SdlUrlOpener::IsOpenableUrl(std::string_view url)
{
    const auto startsWith = [url](std::string_view prefix) {
        if (url.size() <= prefix.size()) {
            return false;
        }
        return std::equal(prefix.begin(), prefix.end(), url.begin(), [](char p, char u) {
            return p == std::tolower(static_cast<unsigned char>(u)); // schemes ignore case
        });
    };
    if (!startsWith("https://") && !startsWith("http://")) {
        return false;
    }
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Blocks the space, the control characters and DEL. Because the byte is unsigned, UTF-8
        // bytes from 0x80 up pass instead of comparing as negative.
        return u <= 0x20 || u == 0x7f;
    });
}

bool SdlUrlOpener::Open(std::string_view url)
{
    if (!IsOpenableUrl(url)) {
        engine::log::Warning("[Platform] Refused to open a link that is not http or https");
        return false;
    }
    const std::string copy(url);
    if (SDL_OpenURL(copy.c_str()) != 0) {
        engine::log::Warning("[Platform] The link could not be opened: {}", SDL_GetError());
        return false;
    }
    return true;
}

engine::DeviceLocale SdlDeviceLanguage::Get() const
{
    return DeviceLocale();
}

InstalledSdlServices::InstalledSdlServices()
{
    engine::Services::SetClipboard(std::make_unique<SdlClipboard>());
    engine::Services::SetUrlOpener(std::make_unique<SdlUrlOpener>());
    engine::Services::SetDeviceLanguage(std::make_unique<SdlDeviceLanguage>());
}

InstalledSdlServices::~InstalledSdlServices()
{
    engine::Services::SetClipboard(nullptr);
    engine::Services::SetUrlOpener(nullptr);
    engine::Services::SetDeviceLanguage(nullptr);
}

} // namespace platform
