#pragma once
// A TrueType font at one pixel size with fallback faces for the scripts it lacks, and a text
// texture that is rendered once and redrawn from its cache until its text, font or size changes.
#include "platform/SdlHandles.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One face of a font file; collections (.ttc) hold several, chosen by index.
struct FontFace {
    std::filesystem::path file;
    long index = 0;
};

// The game's faces of one weight, main face first: DejaVu Sans, Noto Sans, then Noto Sans CJK
// (its Japanese face; see CjkFaceIndex). Each is taken from `fontsDir`, else from the system
// folders where Debian's font packages put it; faces found nowhere are left out.
std::vector<FontFace> GameFontFaces(const std::filesystem::path& fontsDir, bool bold);
// Han characters are drawn differently in Chinese, Japanese and Korean: the face of the
// CJK collection that a dictionary language reads best in.
long CjkFaceIndex(std::string_view language);
// The code point of UTF-8 text at `at`, which moves past it; a broken sequence reads as U+FFFD,
// one byte long.
char32_t NextCodePoint(std::string_view utf8, std::size_t& at);

// True for a collection file (.ttc), whose face index CjkFaceIndex chooses.
bool IsFontCollection(const std::filesystem::path& file);

class Font {
public:
    // Starts SDL_ttf for as long as the font lives. Logs and returns nullopt with `error` filled
    // when the file is missing or not a font.
    static std::optional<Font> Open(const std::filesystem::path& file, int pixelSize,
                                    std::string& error);
    // The first face is the font; each glyph it lacks is drawn from the first later face that
    // has it. Later faces are opened only when a text needs a glyph the ones before lack (most
    // texts never open the large CJK collection); one that cannot be opened is logged then and
    // left out.
    static std::optional<Font> Open(std::span<const FontFace> faces, int pixelSize,
                                    std::string& error);

    Font(Font&& other) noexcept;
    Font& operator=(Font&& other) noexcept;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    TTF_Font* Handle() const { return m_Faces.empty() ? nullptr : m_Faces.front().get(); }
    // How many faces of the chain are open so far.
    std::size_t OpenFaces() const;
    int Size() const { return m_Size; }
    // Changes the size in place; cached text textures notice and render again.
    bool SetSize(int pixelSize);
    int LineHeight() const;
    SDL_Point Measure(std::string_view utf8) const;
    // The text in white on transparency, every glyph from the face that has it, on one baseline.
    SurfacePtr Render(std::string_view utf8) const;
    // The characters of the text that no face has (drawn as boxes), in order of appearance.
    std::vector<char32_t> MissingGlyphs(std::string_view utf8) const;

private:
    Font() = default;
    void Release();
    struct Run {
        std::size_t face;
        std::string text;
    };
    // The text cut where the face that draws it changes.
    std::vector<Run> Runs(std::string_view utf8) const;
    // Face `index` of the chain, opened on first use; null when it cannot be opened.
    TTF_Font* Face(std::size_t index) const;
    bool Provides(std::size_t face, char32_t cp) const;

    bool m_OwnsTtf = false;
    // One entry per face of the chain; later ones stay null until a glyph is looked up in them.
    mutable std::vector<FontPtr> m_Faces;
    std::vector<FontFace> m_Files;
    mutable std::vector<bool> m_Tried;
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
