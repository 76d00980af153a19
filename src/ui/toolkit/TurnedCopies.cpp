// Turned and mirrored copies for the software renderer (see SoftwareCopies): each output pixel is
// sampled once from the picture, and on the window it is blended straight into its pixels.
#include "ui/toolkit/SoftwareCopies.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ui {

namespace {

// Turned copies through a texture are copied in bands of this many rows.
constexpr int kBandRows = 16;

#if !defined(__SSE2__)
Uint32 Lerp(Uint32 a, Uint32 b, Uint32 f)
{
    const Uint32 g = 256 - f;
    const Uint32 rb = (((a & 0x00ff00ffu) * g + (b & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
    const Uint32 ag = (((a >> 8) & 0x00ff00ffu) * g + ((b >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
    return rb | ag;
}

Uint32 Modulate(Uint32 p, SDL_Color m)
{
    const Uint32 a = ((p >> 24) * m.a + 127) / 255;
    const Uint32 r = (((p >> 16) & 0xff) * m.r + 127) / 255;
    const Uint32 g = (((p >> 8) & 0xff) * m.g + 127) / 255;
    const Uint32 b = ((p & 0xff) * m.b + 127) / 255;
    return a << 24 | r << 16 | g << 8 | b;
}
#endif

// The colour between four texels: p[0] p[1] on one row, p[pitch] p[pitch + 1] below, at the
// fractions fu across and fv down (0..255), times `mod` (per channel, 256 for one).
#if defined(__SSE2__)
Uint32 Bilinear(const Uint32* p, std::ptrdiff_t pitch, Uint32 fu, Uint32 fv, __m128i mod)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i top =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    const __m128i bottom =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + pitch)), zero);
    const __m128i down = _mm_set1_epi16(static_cast<short>(fv));
    const __m128i up = _mm_set1_epi16(static_cast<short>(256 - fv));
    const __m128i rows =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, up), _mm_mullo_epi16(bottom, down)), 8);
    const __m128i across = _mm_set1_epi16(static_cast<short>(fu));
    const __m128i back = _mm_set1_epi16(static_cast<short>(256 - fu));
    const __m128i mixed =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(rows, back),
                                     _mm_mullo_epi16(_mm_srli_si128(rows, 8), across)),
                       8);
    // 255 * 256 still fits the unsigned lanes.
    const __m128i modulated = _mm_srli_epi16(_mm_mullo_epi16(mixed, mod), 8);
    return static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(modulated, zero)));
}
#endif

// `s` over `d` as SDL's blended copy into a window without alpha computes it, to the bit: each
// channel s * a / 256 + d * (255 - a) / 256, each part cut down on its own.
Uint32 Over(Uint32 s, Uint32 d)
{
    const Uint32 a = s >> 24;
    if (a == 0) {
        return d;
    }
    if (a == 255) {
        return (s & 0x00ffffffu) | (d & 0xff000000u);
    }
    const Uint32 b = 255 - a;
    const Uint32 rb =
        (((s & 0x00ff00ffu) * a) >> 8 & 0x00ff00ffu) + (((d & 0x00ff00ffu) * b) >> 8 & 0x00ff00ffu);
    const Uint32 g =
        (((s & 0x0000ff00u) * a) >> 8 & 0x0000ff00u) + (((d & 0x0000ff00u) * b) >> 8 & 0x0000ff00u);
    return rb | g | (d & 0xff000000u);
}

// Where along a row (x from 0) lo <= f0 + df * x < hi holds, narrowed into [from, to).
void Narrow(float f0, float df, float lo, float hi, float& from, float& to)
{
    if (std::fabs(df) < 1e-9f) {
        if (f0 < lo || f0 >= hi) {
            to = from;
        }
        return;
    }
    float a = (lo - f0) / df;
    float b = (hi - f0) / df;
    if (a > b) {
        std::swap(a, b);
    }
    from = std::max(from, a);
    to = std::min(to, b);
}

} // namespace

// One turned copy: where its picture lies and how each output pixel finds its texels.
struct SoftwareCopies::Turn {
    const Uint32* src = nullptr; // the picture with a transparent border of one texel
    int pitch = 0;               // texels per row, border included
    int width = 0;               // without the border
    int height = 0;
    float cs = 1, sn = 0; // the turn
    float cx = 0, cy = 0; // its centre, in the viewport's pixels
    float ox = 0, oy = 0; // the centre in the target's pixels
    float sx = 1, sy = 1; // texels per target pixel
    float mirrorX = 1, mirrorY = 1;
    SDL_Color mod{255, 255, 255, 255};

    // The colours of `count` pixels of row `y` from column `x` (viewport pixels) into `out`;
    // [x0, x1) is what the picture covers, and only that is written.
    void Row(int x, int y, int count, Uint32* out, int& x0, int& x1) const
    {
        const float dy = static_cast<float>(y) + 0.5f - cy;
        const float dx = static_cast<float>(x) + 0.5f - cx;
        const float du = cs * sx * mirrorX, dv = -sn * sy * mirrorY;
        // Texel coordinates (+1 for the border) of the row's first pixel, less half a texel.
        const float u0 = ((cs * dx + sn * dy) * mirrorX + ox) * sx - 0.5f + 1.0f;
        const float v0 = ((-sn * dx + cs * dy) * mirrorY + oy) * sy - 0.5f + 1.0f;
        float from = 0, to = static_cast<float>(count);
        Narrow(u0, du, 0.0f, static_cast<float>(width + 1), from, to);
        Narrow(v0, dv, 0.0f, static_cast<float>(height + 1), from, to);
        x0 = std::clamp(static_cast<int>(std::ceil(from)), 0, count);
        x1 = std::clamp(static_cast<int>(std::ceil(to)), x0, count);
#if defined(__SSE2__)
        // Channels in memory order of ARGB8888 words: blue, green, red, alpha.
        const auto one = [](Uint8 v) { return static_cast<short>(v + (v >> 7)); };
        const __m128i lanes =
            _mm_setr_epi16(one(mod.b), one(mod.g), one(mod.r), one(mod.a), 0, 0, 0, 0);
#else
        const bool modulated = (mod.r & mod.g & mod.b & mod.a) != 255;
#endif
        const int fdu = static_cast<int>(std::lround(du * 65536.0f));
        const int fdv = static_cast<int>(std::lround(dv * 65536.0f));
        int u = static_cast<int>(std::lround((u0 + du * static_cast<float>(x0)) * 65536.0f));
        int v = static_cast<int>(std::lround((v0 + dv * static_cast<float>(x0)) * 65536.0f));
        for (int i = x0; i < x1; ++i, u += fdu, v += fdv) {
            const int ui = std::clamp(u >> 16, 0, width);
            const int vi = std::clamp(v >> 16, 0, height);
            const auto fu = static_cast<Uint32>((u >> 8) & 0xff);
            const auto fv = static_cast<Uint32>((v >> 8) & 0xff);
            const Uint32* p = src + static_cast<std::ptrdiff_t>(vi) * pitch + ui;
#if defined(__SSE2__)
            out[i] = Bilinear(p, pitch, fu, fv, lanes);
#else
            const Uint32 colour = Lerp(Lerp(p[0], p[1], fu), Lerp(p[pitch], p[pitch + 1], fu), fv);
            out[i] = modulated ? Modulate(colour, mod) : colour;
#endif
        }
    }
};

void SoftwareCopies::DrawTurned(const DrawCommand& cmd, const SDL_Rect* clip)
{
    int tw = 0, th = 0;
    SDL_QueryTexture(cmd.texture, nullptr, nullptr, &tw, &th);
    const SDL_Rect source = cmd.source.value_or(SDL_Rect{0, 0, tw, th});
    const Pixels* pixels = source.w > 0 && source.h > 0 && cmd.target.w > 0 && cmd.target.h > 0
                               ? SourcePixels(cmd.texture, source)
                               : nullptr;
    if (pixels == nullptr) {
        SDL_RenderCopyExF(m_Renderer, cmd.texture, &source, &cmd.target, cmd.angle, nullptr,
                          cmd.flip);
        return;
    }
    // Placed as the renderer places turned copies: the target and its centre cut to whole pixels.
    const SDL_FRect t{std::trunc(cmd.target.x), std::trunc(cmd.target.y), std::trunc(cmd.target.w),
                      std::trunc(cmd.target.h)};
    if (t.w <= 0 || t.h <= 0) {
        return;
    }
    const float radians = cmd.angle * 3.14159265358979f / 180.0f;
    Turn turn;
    turn.src = pixels->argb.data();
    turn.pitch = pixels->width + 2;
    turn.width = pixels->width;
    turn.height = pixels->height;
    turn.cs = std::cos(radians);
    turn.sn = std::sin(radians);
    turn.ox = std::trunc(t.w / 2);
    turn.oy = std::trunc(t.h / 2);
    turn.cx = t.x + turn.ox;
    turn.cy = t.y + turn.oy;
    turn.sx = static_cast<float>(source.w) / t.w;
    turn.sy = static_cast<float>(source.h) / t.h;
    turn.mirrorX = (cmd.flip & SDL_FLIP_HORIZONTAL) ? -1.0f : 1.0f;
    turn.mirrorY = (cmd.flip & SDL_FLIP_VERTICAL) ? -1.0f : 1.0f;
    turn.mod = cmd.color;
    // Half the turned rectangle's extent, and a pixel for the centre being cut to whole pixels.
    const float ex = (std::fabs(turn.cs) * t.w + std::fabs(turn.sn) * t.h) / 2 + 1;
    const float ey = (std::fabs(turn.sn) * t.w + std::fabs(turn.cs) * t.h) / 2 + 1;
    SDL_Rect bounds{static_cast<int>(std::floor(turn.cx - ex)),
                    static_cast<int>(std::floor(turn.cy - ey)), 0, 0};
    bounds.w = static_cast<int>(std::ceil(turn.cx + ex)) - bounds.x;
    bounds.h = static_cast<int>(std::ceil(turn.cy + ey)) - bounds.y;
    const std::optional<SDL_Rect> straight = StraightViewport();
    SDL_Rect output{0, 0, 0, 0};
    if (straight) {
        output.w = straight->w;
        output.h = straight->h;
    } else if (SDL_Texture* target = SDL_GetRenderTarget(m_Renderer)) {
        SDL_QueryTexture(target, nullptr, nullptr, &output.w, &output.h);
    } else {
        SDL_GetRendererOutputSize(m_Renderer, &output.w, &output.h);
    }
    SDL_Rect shown{};
    SDL_Rect area{};
    if (!SDL_IntersectRect(&bounds, &output, &shown)) {
        return;
    }
    if (clip == nullptr) {
        area = shown;
    } else if (!SDL_IntersectRect(&shown, clip, &area)) {
        return;
    }
    if (straight) {
        TurnStraight(turn, area, *straight);
    } else {
        TurnThroughTexture(turn, area);
    }
}

void SoftwareCopies::TurnStraight(const Turn& turn, const SDL_Rect& area, const SDL_Rect& viewport)
{
    // What the renderer still holds queued lies under this copy.
    SDL_RenderFlush(m_Renderer);
    m_Row.resize(static_cast<std::size_t>(area.w));
    auto* base = static_cast<Uint8*>(m_Output->pixels);
    for (int row = 0; row < area.h; ++row) {
        int x0 = 0, x1 = 0;
        turn.Row(area.x, area.y + row, area.w, m_Row.data(), x0, x1);
        auto* out =
            reinterpret_cast<Uint32*>(
                base + static_cast<std::ptrdiff_t>(viewport.y + area.y + row) * m_Output->pitch) +
            viewport.x + area.x;
        for (int x = x0; x < x1; ++x) {
            out[x] = Over(m_Row[static_cast<std::size_t>(x)], out[x]);
        }
    }
}

void SoftwareCopies::TurnThroughTexture(const Turn& turn, const SDL_Rect& area)
{
    if (!m_Turned || area.w > m_TurnedWidth || area.h > m_TurnedHeight) {
        m_TurnedWidth = std::max(m_TurnedWidth, (area.w + 63) / 64 * 64);
        m_TurnedHeight = std::max(m_TurnedHeight, (area.h + 63) / 64 * 64);
        m_Turned.reset(SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, m_TurnedWidth,
                                         m_TurnedHeight));
        if (!m_Turned) {
            m_TurnedWidth = m_TurnedHeight = 0;
            return;
        }
        SDL_SetTextureBlendMode(m_Turned.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(m_Turned.get(), SDL_ScaleModeNearest);
        KeyOf(m_Turned.get());
    }
    void* locked = nullptr;
    int pitch = 0;
    const SDL_Rect region{0, 0, area.w, area.h};
    if (SDL_LockTexture(m_Turned.get(), &region, &locked, &pitch) != 0) {
        return;
    }
    m_Bands.assign(static_cast<std::size_t>((area.h + kBandRows - 1) / kBandRows), {area.w, 0});
    // Outside the picture is transparent.
    for (int row = 0; row < area.h; ++row) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(locked) + row * pitch);
        int x0 = 0, x1 = 0;
        turn.Row(area.x, area.y + row, area.w, out, x0, x1);
        if (x1 > x0) {
            auto& band = m_Bands[static_cast<std::size_t>(row / kBandRows)];
            band.first = std::min(band.first, x0);
            band.second = std::max(band.second, x1);
        }
        std::memset(out, 0, static_cast<std::size_t>(x0) * 4);
        std::memset(out + x1, 0, static_cast<std::size_t>(area.w - x1) * 4);
    }
    SDL_UnlockTexture(m_Turned.get());
    // Copied in bands of rows, each as wide as what it shows, so the corners the turn leaves
    // empty are not blended.
    for (std::size_t b = 0; b < m_Bands.size(); ++b) {
        const auto [left, right] = m_Bands[b];
        if (right <= left) {
            continue;
        }
        const int top = static_cast<int>(b) * kBandRows;
        const SDL_Rect part{left, top, right - left, std::min(kBandRows, area.h - top)};
        const SDL_Rect to{area.x + left, area.y + top, part.w, part.h};
        Copy(m_Turned.get(), part, to, SDL_ScaleModeNearest, {255, 255, 255, 255}, true);
    }
}

} // namespace ui
