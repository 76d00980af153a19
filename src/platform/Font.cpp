/*
 * Draws UTF-8 text through a chain of font faces and keeps the result as a texture. Font::Open
 * loads the main face; later ones are loaded by Face when Provides first asks them for a glyph.
 * Runs cuts a text into stretches by face, and Measure and Render use those faces directly,
 * relying on Runs having opened them. TextTexture calls Render when its text, font, size or
 * renderer has changed, and applies colour while drawing.
 */
#include "platform/Font.h"

#include "engine/Log.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace platform {

// `at` must be below the text's size, as the lead byte is read without a check. Stray continuation
// bytes and sequences cut off by the end still advance by one, so a loop over the text ends.
char32_t NextCodePoint(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || at + length > text.size()) {
        ++at;
        return U'\uFFFD';
    }
    // The mask strips the length bits from the lead byte. For C3 A9 it is 0x7F >> 2 = 0x1F, which
    // leaves 3; the next byte adds 0x29, giving (3 << 6) | 0x29 = 0xE9.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return cp;
}

std::vector<FontFace> GameFontFaces(const std::filesystem::path& fontsDir, bool bold)
{
    static const std::filesystem::path kSystemFolders[] = {"/usr/share/fonts/truetype/noto",
                                                           "/usr/share/fonts/opentype/noto",
                                                           "/usr/share/fonts/truetype/dejavu"};
    const std::string_view names[] = {
        bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf",
        bold ? "NotoSans-Bold.ttf" : "NotoSans-Regular.ttf",
        bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc",
    };
    std::vector<FontFace> faces;
    std::error_code ec;
    for (std::string_view name : names) {
        // Starts at the game's own copy and moves to the next folder while the current path does
        // not exist. The path from the last folder is therefore tested after the loop.
        std::filesystem::path found = fontsDir / name;
        for (const auto& folder : kSystemFolders) {
            if (std::filesystem::exists(found, ec)) {
                break;
            }
            found = folder / name;
        }
        // A missing main face is still listed first, so Font::Open fails on it by name instead of
        // letting a fallback take its place.
        if (std::filesystem::exists(found, ec)) {
            faces.push_back({found, 0});
        } else if (faces.empty()) {
            faces.push_back({fontsDir / name, 0}); // opening it names what is missing
        }
    }
    return faces;
}

long CjkFaceIndex(std::string_view language)
{
    // Noto Sans CJK's collection: JP, KR, SC, TC, HK.
    if (language == "Korean") {
        return 1;
    }
    if (language == "Chinese") {
        return 2;
    }
    // Index 0, the Japanese face, also serves every language not named above.
    return 0;
}

bool IsFontCollection(const std::filesystem::path& file)
{
    return file.extension() == ".ttc";
}

std::optional<Font> Font::Open(const std::filesystem::path& file, int pixelSize, std::string& error)
{
    // A span over a local is enough, because the other Open copies the faces into the font.
    const FontFace face{file, 0};
    return Open(std::span<const FontFace>(&face, 1), pixelSize, error);
}

std::optional<Font> Font::Open(std::span<const FontFace> faces, int pixelSize, std::string& error)
{
    if (faces.empty()) {
        error = "No font file was given";
        engine::log::Error("[Platform] {}", error);
        return std::nullopt;
    }
    if (TTF_Init() != 0) {
        error = fmt::format("The font library could not start: {}", TTF_GetError());
        engine::log::Error("[Platform] {}", error);
        return std::nullopt;
    }
    Font font;
    // SDL_ttf counts its starts, and each font gives back one. Setting the flag right away means
    // that the early return below also gives it back, through the destructor.
    font.m_OwnsTtf = true;
    font.m_Size = pixelSize > 0 ? pixelSize : 1;
    // The three lists run in parallel: one index means the same face in m_Files, m_Faces and
    // m_Tried.
    font.m_Files.assign(faces.begin(), faces.end());
    font.m_Faces.resize(faces.size());
    font.m_Tried.assign(faces.size(), false);
    // Opening the main face here is what lets Handle and LineHeight use the front entry without
    // loading it.
    if (font.Face(0) == nullptr) {
        error = fmt::format("The font {} could not be opened: {}", faces[0].file.string(),
                            TTF_GetError());
        engine::log::Error("[Platform] {}", error);
        return std::nullopt;
    }
    return font;
}

// Opens a face inside a const method by way of mutable members, so even const use of one Font
// should stay on one thread.
TTF_Font* Font::Face(std::size_t index) const
{
    if (index >= m_Faces.size()) {
        return nullptr;
    }
    if (!m_Tried[index]) {
        // Marked before the attempt, so a file that fails is tried and logged once, not for each
        // glyph looked up.
        m_Tried[index] = true;
        const FontFace& file = m_Files[index];
        m_Faces[index].reset(TTF_OpenFontIndex(file.file.string().c_str(), m_Size, file.index));
        // A failure of face 0 is reported by Open as an error; a fallback's failure costs some
        // glyphs and is a warning.
        if (!m_Faces[index] && index > 0) {
            engine::log::Warning("[Platform] The font {} could not be opened: {}; its scripts "
                                 "fall back to boxes.",
                                 file.file.string(), TTF_GetError());
        }
    }
    return m_Faces[index].get();
}

bool Font::Provides(std::size_t face, char32_t cp) const
{
    TTF_Font* font = Face(face);
    return font != nullptr && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp)) != 0;
}

std::size_t Font::OpenFaces() const
{
    return static_cast<std::size_t>(std::count_if(m_Faces.begin(), m_Faces.end(),
                                                  [](const FontPtr& f) { return f != nullptr; }));
}

// Clearing the source's flag keeps its destructor from calling TTF_Quit for a start this font now
// owns. The source ends up without faces, so its Handle returns null.
Font::Font(Font&& other) noexcept
    : m_OwnsTtf(std::exchange(other.m_OwnsTtf, false)), m_Faces(std::move(other.m_Faces)),
      m_Files(std::move(other.m_Files)), m_Tried(std::move(other.m_Tried)), m_Size(other.m_Size)
{
}

Font& Font::operator=(Font&& other) noexcept
{
    if (this != &other) {
        // Closes the old faces and gives back this font's start. The source still holds its own,
        // so its faces stay usable during the move.
        Release();
        m_OwnsTtf = std::exchange(other.m_OwnsTtf, false);
        m_Faces = std::move(other.m_Faces);
        m_Files = std::move(other.m_Files);
        m_Tried = std::move(other.m_Tried);
        m_Size = other.m_Size;
    }
    return *this;
}

Font::~Font()
{
    Release();
}

void Font::Release()
{
    // Faces are closed before TTF_Quit, since a font must not outlive the library that opened it.
    // Clearing the flag makes a second call do nothing.
    m_Faces.clear();
    m_Files.clear();
    m_Tried.clear();
    if (std::exchange(m_OwnsTtf, false)) {
        TTF_Quit();
    }
}

bool Font::SetSize(int pixelSize)
{
    // Sizes below 1 become 1, as in Open. An unchanged size succeeds without touching the faces; a
    // font without faces, such as one moved from, gives false.
    pixelSize = pixelSize > 0 ? pixelSize : 1;
    if (m_Faces.empty() || pixelSize == m_Size) {
        return !m_Faces.empty();
    }
    // Faces not open yet open at the new size when they are first needed.
    for (const FontPtr& face : m_Faces) {
        if (face && TTF_SetFontSize(face.get(), pixelSize) != 0) {
            engine::log::Warning("[Platform] Font size {} refused: {}", pixelSize, TTF_GetError());
            return false;
        }
    }
    m_Size = pixelSize;
    return true;
}

int Font::LineHeight() const
{
    // The main face alone sets the spacing, so it stays the same whichever fallbacks a text needs.
    return m_Faces.empty() ? 0 : TTF_FontLineSkip(m_Faces.front().get());
}

// If "b" is in faces 0 and 2 but "x" only in face 2, "bxb" gives two runs: "b" in face 0 and "xb"
// in face 2. The last letter stays because the running face has it too.
std::vector<Font::Run> Font::Runs(std::string_view utf8) const
{
    std::vector<Run> runs;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::size_t start = at;
        const char32_t cp = NextCodePoint(utf8, at);
        const auto provides = [&](std::size_t face) { return Provides(face, cp); };
        // Spaces and signs that the running face also has stay in its run, so that a mixed
        // text is cut as little as possible.
        if (!runs.empty() && provides(runs.back().face)) {
            runs.back().text.append(utf8.substr(start, at - start));
            continue;
        }
        std::size_t face = 0;
        // The search starts again at the main face, so the chain's order decides. Asking a face
        // also opens it, which stops at the first that has the character.
        while (face < m_Faces.size() && !provides(face)) {
            ++face;
        }
        if (face == m_Faces.size()) {
            face = 0; // no face has it: the main face draws its box
        }
        // Reached with equal faces when characters that no face has follow main-face text: their
        // boxes join that run.
        if (!runs.empty() && runs.back().face == face) {
            runs.back().text.append(utf8.substr(start, at - start));
        } else {
            runs.push_back({face, std::string(utf8.substr(start, at - start))});
        }
    }
    return runs;
}

SDL_Point Font::Measure(std::string_view utf8) const
{
    SDL_Point size{0, 0};
    // Widths add up and the tallest run gives the height; an empty text has no runs and measures
    // {0, 0}.
    for (const Run& run : Runs(utf8)) {
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(m_Faces[run.face].get(), run.text.c_str(), &w, &h);
        size.x += w;
        size.y = std::max(size.y, h);
    }
    return size;
}

SurfacePtr Font::Render(std::string_view utf8) const
{
    const std::vector<Run> runs = Runs(utf8);
    if (runs.empty()) {
        return nullptr;
    }
    // A single face needs no baseline matching, so its surface is returned without a copy.
    if (runs.size() == 1) {
        return SurfacePtr(TTF_RenderUTF8_Blended(m_Faces[runs.front().face].get(),
                                                 runs.front().text.c_str(), {255, 255, 255, 255}));
    }
    std::vector<SurfacePtr> pieces;
    int width = 0;
    // Pieces from different faces must share a baseline. Ascents 10 and 12 with heights of 14 each
    // give ascent 12 and descent max(4, 2) = 4, so a surface 16 high; the first piece goes at y =
    // 12 - 10 = 2, the second at 0.
    int ascent = 0;
    int descent = 0;
    for (const Run& run : runs) {
        TTF_Font* face = m_Faces[run.face].get();
        pieces.emplace_back(TTF_RenderUTF8_Blended(face, run.text.c_str(), {255, 255, 255, 255}));
        if (!pieces.back()) {
            return nullptr;
        }
        width += pieces.back()->w;
        ascent = std::max(ascent, TTF_FontAscent(face));
        descent = std::max(descent, pieces.back()->h - TTF_FontAscent(face));
    }
    SurfacePtr text(
        SDL_CreateRGBSurfaceWithFormat(0, width, ascent + descent, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!text) {
        return nullptr;
    }
    // Filled with transparent white, so the gaps around shorter pieces differ from the glyphs in
    // alpha alone.
    SDL_FillRect(text.get(), nullptr, SDL_MapRGBA(text->format, 255, 255, 255, 0));
    int x = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SDL_Surface* piece = pieces[i].get();
        // Copied, not blended: the pieces do not overlap and keep their own coverage.
        SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
        SDL_Rect at{x, ascent - TTF_FontAscent(m_Faces[runs[i].face].get()), piece->w, piece->h};
        SDL_BlitSurface(piece, nullptr, text.get(), &at);
        x += piece->w;
    }
    return text;
}

// A character that no face has makes this try, and so open, the whole chain. Repeated characters
// are listed each time; line breaks are left out.
std::vector<char32_t> Font::MissingGlyphs(std::string_view utf8) const
{
    std::vector<char32_t> missing;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const char32_t cp = NextCodePoint(utf8, at);
        bool drawn = false;
        for (std::size_t face = 0; face < m_Faces.size() && !drawn; ++face) {
            drawn = Provides(face, cp);
        }
        if (!drawn && cp != U'\n') {
            missing.push_back(cp);
        }
    }
    return missing;
}

SDL_Point TextTexture::Prepare(SDL_Renderer* renderer, const Font& font)
{
    // The size is compared as well as the handle, because SetSize keeps the same handle. A texture
    // is required too, so a failed attempt is repeated on the next call even though the fields
    // below were already updated.
    const bool fresh = m_Texture && m_RenderedText == m_Text && m_RenderedFont == font.Handle() &&
                       m_RenderedSize == font.Size() && m_RenderedFor == renderer;
    if (fresh) {
        return m_Size;
    }
    m_Texture.reset();
    m_Size = {0, 0};
    m_RenderedText = m_Text;
    m_RenderedFont = font.Handle();
    m_RenderedSize = font.Size();
    m_RenderedFor = renderer;
    if (m_Text.empty() || font.Handle() == nullptr || renderer == nullptr) {
        return m_Size;
    }
    SurfacePtr surface = font.Render(m_Text);
    if (!surface) {
        engine::log::Warning("[Platform] Text could not be rendered: {}", TTF_GetError());
        return m_Size;
    }
    m_Texture.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (!m_Texture) {
        engine::log::Warning("[Platform] Text texture could not be made: {}", SDL_GetError());
        return m_Size;
    }
    SDL_SetTextureBlendMode(m_Texture.get(), SDL_BLENDMODE_BLEND);
    m_Size = {surface->w, surface->h};
    return m_Size;
}

void TextTexture::Draw(SDL_Renderer* renderer, const Font& font, int x, int y, SDL_Color color)
{
    // Prepare may replace or drop the texture, so it has to run before the test below.
    const SDL_Point size = Prepare(renderer, font);
    if (!m_Texture) {
        return;
    }
    // The glyphs are white, so multiplying by the colour gives that colour. The texture remembers
    // these values, hence they are set on each draw.
    SDL_SetTextureColorMod(m_Texture.get(), color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(m_Texture.get(), color.a);
    const SDL_Rect target{x, y, size.x, size.y};
    SDL_RenderCopy(renderer, m_Texture.get(), nullptr, &target);
}

} // namespace platform
