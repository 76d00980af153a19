#pragma once
// A TrueType font at one pixel size, and a text texture that is rendered once and redrawn from
// its cache until its text, font or size changes.
#include "platform/SdlHandles.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Font {
public:
    // Starts SDL_ttf for as long as the font lives. Logs and returns nullopt with `error` filled
    // when the file is missing or not a font.
    static std::optional<Font> Open(const std::filesystem::path& file, int pixelSize,
                                    std::string& error);

    Font(Font&& other) noexcept;
    Font& operator=(Font&& other) noexcept;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    TTF_Font* Handle() const { return m_Font.get(); }
    int Size() const { return m_Size; }
    // Changes the size in place; cached text textures notice and render again.
    bool SetSize(int pixelSize);
    int LineHeight() const;
    SDL_Point Measure(std::string_view utf8) const;

private:
    Font() = default;
    void Release();

    bool m_OwnsTtf = false;
    FontPtr m_Font;
    int m_Size = 0;
};

// Drawn text. The glyphs are rendered white once; colour and alpha are applied when drawing, so
// a colour tween costs nothing. It must be destroyed before the renderer it drew on.
class TextTexture {
public:
    void SetText(std::string text) { m_Text = std::move(text); }
    const std::string& Text() const { return m_Text; }

    // Renders when needed and returns the size in pixels ({0, 0} for empty text or a failure).
    SDL_Point Prepare(SDL_Renderer* renderer, const Font& font);
    // Draws with the top left corner at (x, y).
    void Draw(SDL_Renderer* renderer, const Font& font, int x, int y, SDL_Color color);

private:
    std::string m_Text;
    TexturePtr m_Texture;
    SDL_Point m_Size{0, 0};
    // What the cached texture was made from.
    std::string m_RenderedText;
    const TTF_Font* m_RenderedFont = nullptr;
    int m_RenderedSize = 0;
    const SDL_Renderer* m_RenderedFor = nullptr;
};

} // namespace platform
