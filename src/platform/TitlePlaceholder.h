#pragma once
// A stand-in title screen drawn straight with SDL until the screen system takes over: a dusk sky
// over a lake, the game's name and a subtitle, laid out in the virtual portrait resolution.
#include "platform/Font.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class TitlePlaceholder {
public:
    // Needs fonts/DejaVuSans-Bold.ttf and fonts/DejaVuSans.ttf under `assetsDir`.
    static std::optional<TitlePlaceholder> Create(const std::filesystem::path& assetsDir,
                                                  std::string& error);

    // Fills the whole drawable area of `pixelWidth` x `pixelHeight`.
    void Draw(SDL_Renderer* renderer, int pixelWidth, int pixelHeight);

private:
    TitlePlaceholder(Font title, Font body);
    void FitFonts(float scale);

    Font m_TitleFont;
    Font m_BodyFont;
    float m_FontScale = 0.0f;
    TextTexture m_Title;
    TextTexture m_Subtitle;
    TextTexture m_Footer;
};

} // namespace platform
