/*
 * Turns a picture widget into image commands on the draw context, by one of three routes. An empty
 * sprite name gives one rectangle in the widget colour. With slices set, the picture goes out as
 * up to nine pieces whose edges are worked out both in the picture and in the widget. Otherwise
 * one copy is sent, and only there do the kept proportions, the part, the detail and the flip
 * count. The setters just store values, which Draw reads afresh on each call.
 */
#include "ui/toolkit/Sprite.h"

#include "ui/toolkit/Resources.h"

#include <algorithm>
#include <cmath>

namespace ui {

Sprite::Sprite(std::string spriteName, std::string name)
    : Widget(std::move(name)), m_Sprite(std::move(spriteName))
{
}

void Sprite::SetSlices(const Insets& border, float borderScale)
{
    m_Slices = border;
    m_BorderScale = borderScale;
}

void Sprite::SetFlip(bool horizontal, bool vertical)
{
    // Combining the two flags with | gives an integer, hence the cast back; both together mirror
    // across and down.
    m_Flip = static_cast<SDL_RendererFlip>((horizontal ? SDL_FLIP_HORIZONTAL : 0) |
                                           (vertical ? SDL_FLIP_VERTICAL : 0));
}

void Sprite::Draw(DrawContext& ctx)
{
    const Vec2 size = ActualSize();
    if (size.x <= 0 || size.y <= 0 || GetColor().a <= 0) {
        return;
    }
    const Rect whole{0, 0, size.x, size.y};
    if (m_Sprite.empty() || ctx.resources == nullptr || ctx.renderer == nullptr) {
        // Upright fills go straight to the renderer, which fills far faster than it stretches a
        // white texel; turned ones need the texture. Without a renderer (tests) the command
        // still shows what would be drawn.
        const bool upright = std::fabs(ctx.toPixels.b) < 1e-6f;
        SDL_Texture* white = !upright && ctx.resources && ctx.renderer
                                 ? ctx.resources->sprites.White(ctx.renderer)
                                 : nullptr;
        ctx.Image(white, whole, GetColor());
        return;
    }
    auto& sprites = ctx.resources->sprites;

    if (m_Slices) {
        const auto image = sprites.Get(ctx.renderer, m_Sprite, 0, 0);
        // The cuts are measured for the real picture, so a placeholder is drawn whole and untinted
        // instead.
        if (image.placeholder || !image.texture) {
            ctx.Image(image.texture, whole, Color::White(), image.source);
            return;
        }
        const Insets& b = *m_Slices;
        // Four cut positions bound three columns: a picture 64 wide with borders 10 and 12 is cut
        // at 0, 10, 52 and 64.
        const int sx[4] = {0, static_cast<int>(b.left), image.width - static_cast<int>(b.right),
                           image.width};
        const int sy[4] = {0, static_cast<int>(b.top), image.height - static_cast<int>(b.bottom),
                           image.height};
        // Borders shrink together when the widget is smaller than both of them.
        const float fitX =
            std::min(1.0f, size.x / std::max(1.0f, (b.left + b.right) * m_BorderScale));
        const float fitY =
            std::min(1.0f, size.y / std::max(1.0f, (b.top + b.bottom) * m_BorderScale));
        // Borders of 10 and 10 at scale 2 need 40 units; in a widget 30 wide the fit is 0.75, so
        // the edges are 0, 15, 15, 30 and the middle column vanishes.
        float dx[4] = {0, b.left * m_BorderScale * fitX, size.x - b.right * m_BorderScale * fitX,
                       size.x};
        float dy[4] = {0, b.top * m_BorderScale * fitY, size.y - b.bottom * m_BorderScale * fitY,
                       size.y};
        // Slice edges on whole pixels, so that neighbours meet without a seam or an overlap
        // (renderers cut a copy's position and size to pixels each on its own).
        const Transform& m = ctx.toPixels;
        // Rounding happens in pixels and is then turned back into widget units: at scale 1.5
        // without offset, 15 lands on 22.5, becomes 23 and returns as 15.33. It holds only for
        // unturned, unmirrored drawing, and a scale above zero keeps the division defined.
        if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d > 0) {
            for (float& x : dx) {
                x = (std::round(m.a * x + m.tx) - m.tx) / m.a;
            }
            for (float& y : dy) {
                y = (std::round(m.d * y + m.ty) - m.ty) / m.d;
            }
        }
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
                const Rect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
                // Columns or rows squeezed to nothing, or borders that overlap in the picture,
                // give no command.
                if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0) {
                    ctx.Image(image.texture, dst, GetColor(), image.Part(src));
                }
            }
        }
        return;
    }

    Rect target = whole;
    if (m_PreserveAspect) {
        const Vec2 natural = sprites.NaturalSize(ctx.renderer, m_Sprite);
        if (natural.x > 0 && natural.y > 0) {
            // The smaller ratio makes the whole picture fit: 50 x 50 in a widget of 200 x 100
            // gives scale 2 and a target of 100 x 100 starting at x 50.
            const float s = std::min(size.x / natural.x, size.y / natural.y);
            target = {(size.x - natural.x * s) / 2, (size.y - natural.y * s) / 2, natural.x * s,
                      natural.y * s};
        }
    }
    // The size asked for is in output pixels, rounded up: 100 units at pixel scale 1.5 and detail
    // 0.5 ask for 75. The target stays the same, so a lower detail is stretched over it.
    const auto image = sprites.Get(
        ctx.renderer, m_Sprite, static_cast<int>(std::ceil(target.w * ctx.pixelScale * m_Detail)),
        static_cast<int>(std::ceil(target.h * ctx.pixelScale * m_Detail)), m_Part);
    if (!image.texture) {
        return;
    }
    ctx.Image(image.texture, target, image.placeholder ? Color::White() : GetColor(), image.source,
              m_Flip);
}

} // namespace ui
