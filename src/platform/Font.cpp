#include "platform/Font.h"

#include "engine/Log.h"

#include <fmt/format.h>
#include <utility>

namespace platform {

std::optional<Font> Font::Open(const std::filesystem::path& file, int pixelSize, std::string& error)
{
    if (TTF_Init() != 0) {
        error = fmt::format("The font library could not start: {}", TTF_GetError());
        engine::log::Error("[Platform] {}", error);
        return std::nullopt;
    }
    Font font;
    font.m_OwnsTtf = true;
    font.m_Size = pixelSize > 0 ? pixelSize : 1;
    font.m_Font.reset(TTF_OpenFont(file.string().c_str(), font.m_Size));
    if (!font.m_Font) {
        error = fmt::format("The font {} could not be opened: {}", file.string(), TTF_GetError());
        engine::log::Error("[Platform] {}", error);
        return std::nullopt;
    }
    return font;
}

Font::Font(Font&& other) noexcept
    : m_OwnsTtf(std::exchange(other.m_OwnsTtf, false)), m_Font(std::move(other.m_Font)),
      m_Size(other.m_Size)
{
}

Font& Font::operator=(Font&& other) noexcept
{
    if (this != &other) {
        Release();
        m_OwnsTtf = std::exchange(other.m_OwnsTtf, false);
        m_Font = std::move(other.m_Font);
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
    m_Font.reset();
    if (std::exchange(m_OwnsTtf, false)) {
        TTF_Quit();
    }
}

bool Font::SetSize(int pixelSize)
{
    pixelSize = pixelSize > 0 ? pixelSize : 1;
    if (!m_Font || pixelSize == m_Size) {
        return m_Font != nullptr;
    }
    if (TTF_SetFontSize(m_Font.get(), pixelSize) != 0) {
        engine::log::Warning("[Platform] Font size {} refused: {}", pixelSize, TTF_GetError());
        return false;
    }
    m_Size = pixelSize;
    return true;
}

int Font::LineHeight() const
{
    return m_Font ? TTF_FontLineSkip(m_Font.get()) : 0;
}

SDL_Point Font::Measure(std::string_view utf8) const
{
    SDL_Point size{0, 0};
    if (m_Font && !utf8.empty()) {
        const std::string text(utf8);
        TTF_SizeUTF8(m_Font.get(), text.c_str(), &size.x, &size.y);
    }
    return size;
}

SDL_Point TextTexture::Prepare(SDL_Renderer* renderer, const Font& font)
{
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
    SurfacePtr surface(TTF_RenderUTF8_Blended(font.Handle(), m_Text.c_str(), {255, 255, 255, 255}));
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
    const SDL_Point size = Prepare(renderer, font);
    if (!m_Texture) {
        return;
    }
    SDL_SetTextureColorMod(m_Texture.get(), color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(m_Texture.get(), color.a);
    const SDL_Rect target{x, y, size.x, size.y};
    SDL_RenderCopy(renderer, m_Texture.get(), nullptr, &target);
}

} // namespace platform
