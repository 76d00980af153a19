/*
 * Turns marked-up text into cached textures, one for each run on a line, and paints them. Setters
 * that affect the layout only raise m_Dirty; the work waits for Draw, which compares the wanted
 * size, wrap width and renderer with those of the cache. If something differs, Draw calls Rebuild
 * at ever smaller sizes until FitsBox accepts or the floor is reached. The cache is in pixels, so
 * painting divides by the scale to get virtual units.
 */
#include "ui/toolkit/Label.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// The widest piece of text that wrapping may not break: a word between spaces, where Chinese,
// Japanese and Korean characters each count as a word of their own.
float WidestWord(const std::vector<TextRun>& runs, const platform::Font& font)
{
    float widest = 0;
    for (const TextRun& run : runs) {
        std::string word;
        const auto measure = [&] {
            if (!word.empty()) {
                widest = std::max(widest, static_cast<float>(font.Measure(word).x));
                word.clear();
            }
        };
        for (std::size_t at = 0; at < run.text.size();) {
            // NextCodePoint moves `at` past the character, so start to `at` spans all its bytes
            // and a multi-byte character is appended whole.
            const std::size_t start = at;
            const char32_t cp = platform::NextCodePoint(run.text, at);
            if (cp == U' ' || cp == U'\n' || cp >= 0x2E80) {
                measure();
            } else {
                word.append(run.text, start, at - start);
            }
        }
        // The last word of a run has no separator after it to trigger the measuring.
        measure();
    }
    return widest;
}

} // namespace

Label::Label(std::string text, float fontSize, std::string name)
    : Widget(std::move(name)), m_Text(std::move(text)), m_FontSize(fontSize)
{
}

void Label::SetText(std::string text)
{
    // Setting the same text again keeps the cache, so callers may do it every frame without
    // rendering glyphs anew.
    if (text != m_Text) {
        m_Text = std::move(text);
        m_Dirty = true;
    }
}

void Label::SetFontSize(float size)
{
    if (size != m_FontSize) {
        m_FontSize = size;
        m_Dirty = true;
    }
}

void Label::SetFontStyle(FontStyle style)
{
    if (style != m_Style) {
        m_Style = style;
        m_Dirty = true;
    }
}

void Label::SetAlignment(HAlign h, VAlign v)
{
    if (h != m_HAlign) {
        m_Dirty = true; // lines are aligned inside the block when it is built
    }
    // Vertical alignment only moves the finished block in Draw, so it needs no rebuild.
    m_HAlign = h;
    m_VAlign = v;
}

void Label::SetWrap(bool wrap)
{
    if (wrap != m_Wrap) {
        m_Wrap = wrap;
        m_Dirty = true;
    }
}

void Label::SetEffect(TextEffect effect, Color color)
{
    // Effects reuse the cached glyph textures at draw time, so the cache stays valid.
    m_Effect = effect;
    m_EffectColor = color;
}

void Label::SetLineSpacing(float spacing)
{
    if (spacing != m_LineSpacing) {
        m_LineSpacing = spacing;
        m_Dirty = true;
    }
}

void Label::SetMinFontScale(float scale)
{
    scale = std::clamp(scale, 0.1f, 1.0f);
    if (scale != m_MinFontScale) {
        m_MinFontScale = scale;
        m_Dirty = true;
    }
}

std::string Label::AccessibleText() const
{
    // A non-empty text from the base class wins; otherwise the label's own text is used without
    // its colour codes.
    const std::string set = Widget::AccessibleText();
    return set.empty() ? StripMarkup(m_Text) : set;
}

void Label::Rebuild(DrawContext& ctx, int pixelSize, float wrapPixels)
{
    // The inputs are recorded before the early returns, so an empty text or a missing font also
    // counts as built and Draw does not retry until an input changes.
    m_Pieces.clear();
    m_BlockPixels = {0, 0};
    m_LinesLaidOut = 0;
    m_Dirty = false;
    m_BuiltPixelSize = pixelSize;
    m_BuiltWrap = wrapPixels;
    m_BuiltFor = ctx.renderer;
    if (m_Text.empty() || ctx.resources == nullptr) {
        return;
    }
    const platform::Font* font = ctx.resources->fonts.Get(m_Style, pixelSize);
    if (font == nullptr) {
        return;
    }
    // Without a renderer the text is only laid out: sizes, lines and fit, no glyphs.
    const bool render = ctx.renderer != nullptr;
    if (render) {
        // Counts builds, not draws: a label that shrinks twice in one Draw adds three.
        ++m_RenderCount;
    }
    const auto runs = ParseMarkup(m_Text);
    const auto lines = WrapRuns(runs, wrapPixels, [font](std::string_view s) {
        return static_cast<float>(font->Measure(s).x);
    });
    // Zero when wrapping is off, which makes the word test in FitsBox pass; the block width covers
    // that case.
    m_WidestWord = wrapPixels > 0 ? WidestWord(runs, *font) : 0.0f;
    const float lineHeight = static_cast<float>(font->LineHeight());
    const float spacing = m_LineSpacing * ctx.pixelScale;
    float blockWidth = 0;
    for (const auto& line : lines) {
        blockWidth = std::max(blockWidth, line.width);
    }
    float top = 0;
    for (const auto& line : lines) {
        // Lines are aligned against the widest line, not the widget; Draw later places the whole
        // block in the box.
        float x = std::round(AlignOffset(m_HAlign, line.width, blockWidth));
        for (std::size_t r = 0; render && r < line.runs.size(); ++r) {
            const TextRun& run = line.runs[r];
            platform::SurfacePtr surface = font->Render(run.text);
            if (!surface) {
                engine::log::Warning("[UI] Text could not be rendered: {}", TTF_GetError());
                continue;
            }
            Piece piece;
            if (TextureAtlas::Pays(ctx.renderer)) {
                piece.texture = ctx.resources->sprites.Pack(ctx.renderer, surface.get());
            } else {
                piece.texture.own.reset(SDL_CreateTextureFromSurface(ctx.renderer, surface.get()));
            }
            if (piece.texture.Texture() == nullptr) {
                continue;
            }
            SDL_SetTextureBlendMode(piece.texture.Texture(), SDL_BLENDMODE_BLEND);
            piece.offset = {x, top};
            piece.width = surface->w;
            piece.height = surface->h;
            piece.color = run.color;
            // The next run on the line starts where this one's rendered surface ends.
            x += static_cast<float>(surface->w);
            m_Pieces.push_back(std::move(piece));
        }
        top += lineHeight + spacing;
    }
    m_LinesLaidOut = lines.size();
    // The loop adds spacing after the last line too, so one is taken off: 3 lines of 30 with
    // spacing 4 reach 102 and give a height of 98.
    m_BlockPixels = {blockWidth, lines.empty() ? 0 : top - spacing};
}

bool Label::FitsBox(float pixelScale) const
{
    const Vec2 box = ActualSize() * pixelScale;
    // An auto-sized label has no fixed box, and a box without area could not be met at any size,
    // so neither causes shrinking.
    if (m_AutoSize || box.x <= 0 || box.y <= 0) {
        return true;
    }
    // One line may be taller than a tight box: its leading is not ink.
    const bool tallEnough = m_LinesLaidOut <= 1 || m_BlockPixels.y <= box.y + 0.5f;
    return m_BlockPixels.x <= box.x + 0.5f && m_WidestWord <= box.x + 0.5f && tallEnough;
}

void Label::Draw(DrawContext& ctx)
{
    const float scale = ctx.pixelScale > 0 ? ctx.pixelScale : 1.0f;
    // The size the layout was made for; larger text starts above it and may shrink back to it.
    const int designSize = std::max(1, static_cast<int>(std::lround(m_FontSize * scale)));
    // A text scale below 1 has no effect. Font size 28 at scale 2 has a design size of 56; a text
    // scale of 1.5 asks for 84.
    const int pixelSize =
        std::max(designSize, static_cast<int>(std::lround(m_FontSize * scale * ctx.textScale)));
    // Zero turns wrapping off. An auto-sized label takes its width from its text, so that width
    // cannot also limit the text.
    const float wrap = m_Wrap && !m_AutoSize ? ActualSize().x * scale : 0.0f;
    // Compares with the requested size, not the built one; otherwise a label that had shrunk would
    // rebuild at every draw.
    if (m_Dirty || pixelSize != m_RequestedPixelSize || std::fabs(wrap - m_BuiltWrap) > 0.5f ||
        ctx.renderer != m_BuiltFor) {
        m_RequestedPixelSize = pixelSize;
        const int floor = std::max(1, static_cast<int>(std::lround(designSize * m_MinFontScale)));
        int size = pixelSize;
        Rebuild(ctx, size, wrap);
        // Longer translations shrink in steps until they fit or reach the floor; a larger text
        // stops at the design size on the way, so it never ends smaller than it would be anyway.
        while (size > floor && !FitsBox(scale)) {
            // Each step drops at least one pixel but not below the floor, so the loop ends. From
            // 84 with a design size of 56 it tries 77, 70, 64, 58, then 56 instead of 53.
            int next = std::max(floor, std::min(size - 1, static_cast<int>(size * 0.92f)));
            if (size > designSize && next < designSize) {
                next = designSize;
            }
            size = next;
            Rebuild(ctx, size, wrap);
        }
        m_Overflows = !FitsBox(scale);
    }
    if (ctx.resources != nullptr) {
        for (Piece& piece : m_Pieces) {
            ctx.resources->sprites.Settle(ctx.renderer, piece.texture);
        }
    }
    m_TextSize = {m_BlockPixels.x / scale, m_BlockPixels.y / scale};
    Vec2 box = ActualSize();
    if (m_AutoSize) {
        // The box is updated in the same draw, so the origin below does not use the previous
        // text's size.
        SetSize(m_TextSize);
        box = m_TextSize;
    }
    const Vec2 origin{AlignOffset(m_HAlign, m_TextSize.x, box.x),
                      AlignOffset(m_VAlign, m_TextSize.y, box.y)};
    const Color base = GetColor();
    // Returns before the effects, so the halo replaces any outline or shadow.
    if (ctx.highContrast) {
        DrawHighContrast(ctx, origin, scale);
        return;
    }
    // At least one pixel, converted to virtual units: a requested size of 48 gives 3 pixels.
    const float o = std::max(1.0f, std::round(pixelSize / 16.0f)) / scale;
    static constexpr Vec2 kOutline[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    static constexpr Vec2 kShadow[1] = {{1, 1}};
    // Without an effect this points at kShadow, but the count of 0 keeps it from being read.
    const Vec2* offsets = m_Effect == TextEffect::Outline ? kOutline : kShadow;
    const int effectCount = m_Effect == TextEffect::Outline  ? 4
                            : m_Effect == TextEffect::Shadow ? 1
                                                             : 0;
    // Multiplying the alphas makes the effect fade together with the label.
    const Color effect = m_EffectColor.WithAlpha(m_EffectColor.a * base.a);
    // All effect copies are painted before the text, so one piece's outline cannot cover its
    // neighbour's glyphs.
    for (int i = 0; i < effectCount; ++i) {
        for (const auto& piece : m_Pieces) {
            const Vec2 at = origin + piece.offset * (1.0f / scale) + offsets[i] * o;
            ctx.PixelImage(piece.texture, at, piece.width, piece.height, effect);
        }
    }
    for (const auto& piece : m_Pieces) {
        // A markup colour replaces the label's colour but takes its alpha, so coloured words fade
        // with the rest.
        const Color color = piece.color ? piece.color->WithAlpha(base.a) : base;
        ctx.PixelImage(piece.texture, origin + piece.offset * (1.0f / scale), piece.width,
                       piece.height, color);
    }
}

TextInk Label::InkOf(const Piece& piece) const
{
    const Color base = GetColor();
    return HighContrastInk(piece.color ? piece.color->WithAlpha(base.a) : base);
}

void Label::DrawHighContrast(DrawContext& ctx, Vec2 origin, float scale) const
{
    // Whatever lies behind, every glyph sits in a solid halo of the opposite brightness, two
    // pixels or more all round.
    const float o = std::max(2.0f, std::round(static_cast<float>(m_BuiltPixelSize) / 12.0f));
    static constexpr Vec2 kHalo[8] = {{-1, 0},  {1, 0},  {0, -1}, {0, 1},
                                      {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    // Worked out once for each piece, in the order of m_Pieces, and shared by the eight halo
    // passes and the final ink pass.
    std::vector<TextInk> inks;
    inks.reserve(m_Pieces.size());
    for (const auto& piece : m_Pieces) {
        inks.push_back(InkOf(piece));
    }
    // Every halo first, so that no piece's halo covers its neighbour's glyphs.
    for (const Vec2& direction : kHalo) {
        for (std::size_t i = 0; i < m_Pieces.size(); ++i) {
            const Piece& piece = m_Pieces[i];
            // Here the halo distance is still in pixels, so it is added before the division by the
            // scale.
            const Vec2 at = origin + (piece.offset + direction * o) * (1.0f / scale);
            ctx.PixelImage(piece.texture, at, piece.width, piece.height, inks[i].halo);
        }
    }
    for (std::size_t i = 0; i < m_Pieces.size(); ++i) {
        const Piece& piece = m_Pieces[i];
        ctx.PixelImage(piece.texture, origin + piece.offset * (1.0f / scale), piece.width,
                       piece.height, inks[i].ink);
    }
}

} // namespace ui
