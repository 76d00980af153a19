#pragma once
// The system clipboard and the opening of web links through SDL.
#include <string>
#include <string_view>

namespace platform {

class SdlClipboard {
public:
    // The clipboard's text, "" when it is empty or holds no text.
    std::string GetText() const;
    bool SetText(std::string_view text);
};

class SdlUrlOpener {
public:
    // Opens http and https links in the system browser. Anything else (file paths, other
    // schemes, text with spaces or control characters) is refused and logged, because the
    // link comes from settings data and the system handler would act on whatever it names.
    bool Open(std::string_view url);

    static bool IsOpenableUrl(std::string_view url);
};

} // namespace platform
