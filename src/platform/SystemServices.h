#pragma once
// The engine's clipboard, link and device-language services backed by SDL. The clipboard needs
// the window's video subsystem running.
#include "engine/Services.h"

#include <string>
#include <string_view>

namespace platform {

class SdlClipboard final : public engine::Clipboard {
public:
    // The clipboard's text, "" when it is empty or holds no text.
    std::string GetText() const override;
    bool SetText(std::string_view text) override;
};

class SdlUrlOpener final : public engine::UrlOpener {
public:
    // Opens http and https links in the system browser. Anything else (file paths, other
    // schemes, text with spaces or control characters) is refused and logged, because the
    // link comes from settings data and the system handler would act on whatever it names.
    bool Open(std::string_view url) override;

    static bool IsOpenableUrl(std::string_view url);
};

class SdlDeviceLanguage final : public engine::DeviceLanguage {
public:
    engine::DeviceLocale Get() const override;
};

// Installs the three into engine::Services and restores the defaults when it goes away, which
// must happen before the window closes.
class InstalledSdlServices {
public:
    InstalledSdlServices();
    ~InstalledSdlServices();
    InstalledSdlServices(const InstalledSdlServices&) = delete;
    InstalledSdlServices& operator=(const InstalledSdlServices&) = delete;
};

} // namespace platform
