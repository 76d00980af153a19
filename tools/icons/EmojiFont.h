#pragma once
// The colour emoji font opened at its bitmap strike; renders one code point as a picture.
#include "Image.h"

#include <SDL_ttf.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace icons {

class EmojiFont {
public:
    // The bitmap font has a single strike at this size; any other size is scaled from it.
    static constexpr int kNativeSize = 109;

    static std::optional<EmojiFont> Open(const std::filesystem::path& file, std::string& error);

    EmojiFont(EmojiFont&&) noexcept = default;
    EmojiFont& operator=(EmojiFont&&) noexcept = default;
    ~EmojiFont();

    // The glyph in full colour, cropped to its visible pixels; empty when the font lacks it.
    Image Render(char32_t codePoint, std::string& error) const;

private:
    struct FontDeleter {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    explicit EmojiFont(TTF_Font* font) : m_Font(font) {}

    std::unique_ptr<TTF_Font, FontDeleter> m_Font;
};

} // namespace icons
