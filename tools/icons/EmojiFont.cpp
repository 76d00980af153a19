/*
 * Opens a font through SDL_ttf, starting that library when it is not yet running, and turns single
 * code points into cropped pictures; a failure gives an empty result and a message in `error`.
 */
#include "EmojiFont.h"

#include "Surfaces.h"

#include <fmt/format.h>

namespace icons {

std::optional<EmojiFont> EmojiFont::Open(const std::filesystem::path& file, std::string& error)
{
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        error = TTF_GetError();
        return std::nullopt;
    }
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), kNativeSize);
    if (font == nullptr) {
        error = TTF_GetError();
        return std::nullopt;
    }
    return EmojiFont(font);
}

EmojiFont::~EmojiFont() = default;

Image EmojiFont::Render(char32_t codePoint, std::string& error) const
{
    const auto cp = static_cast<Uint32>(codePoint);
    if (!m_Font || TTF_GlyphIsProvided32(m_Font.get(), cp) == 0) {
        error = fmt::format("the font has no glyph U+{:04X}", cp);
        return {};
    }
    SDL_Surface* surface =
        TTF_RenderGlyph32_Blended(m_Font.get(), cp, SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        error = TTF_GetError();
        return {};
    }
    // Image holds its pixels in its own vector, so the surface can be freed before the crop.
    Image image = FromSurface(surface);
    SDL_FreeSurface(surface);
    // Alpha of 8 or less counts as empty, so a barely visible fringe does not widen the crop.
    return image.CropToContent(8);
}

} // namespace icons
