#include "ui/toolkit/SoftwareCopies.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ui {

namespace {

// Pictures at least this large (pixels) are checked once for being opaque.
constexpr int kOpaqueArea = 256 * 256;

// What was not drawn for this many frames is dropped.
constexpr int kKeepFrames = 240;

// Turned copies are copied in bands of this many rows.
constexpr int kBandRows = 16;

// The texture's own scale mode is kept in the two low bits of its user data, next to its number.
constexpr std::uintptr_t kModeBits = 3;

SDL_ScaleMode OwnMode(SDL_Texture* texture)
{
    const auto data = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture));
    return static_cast<SDL_ScaleMode>(data & kModeBits);
}

#if !defined(__SSE2__)
Uint32 Lerp(Uint32 a, Uint32 b, Uint32 f)
{
    const Uint32 g = 256 - f;
    const Uint32 rb = (((a & 0x00ff00ffu) * g + (b & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
    const Uint32 ag = (((a >> 8) & 0x00ff00ffu) * g + ((b >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
    return rb | ag;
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

#if !defined(__SSE2__)
Uint32 Modulate(Uint32 p, SDL_Color m)
{
    const Uint32 a = ((p >> 24) * m.a + 127) / 255;
    const Uint32 r = (((p >> 16) & 0xff) * m.r + 127) / 255;
    const Uint32 g = (((p >> 8) & 0xff) * m.g + 127) / 255;
    const Uint32 b = ((p & 0xff) * m.b + 127) / 255;
    return a << 24 | r << 16 | g << 8 | b;
}
#endif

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

// The largest opaque rectangle of the width x height picture `argb` found by moving in from
// all four edges alike; empty when there is none worth having.
SDL_Rect OpaqueInside(const std::vector<Uint32>& argb, int width, int height)
{
    if (argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return {};
    }
    const auto opaque = [&](int inset) {
        for (int y = inset; y < height - inset; ++y) {
            const Uint32* row = &argb[static_cast<std::size_t>(y) * width];
            for (int x = inset; x < width - inset; ++x) {
                if ((row[x] >> 24) != 0xff) {
                    return false;
                }
            }
        }
        return true;
    };
    const int step = std::max(4, std::min(width, height) / 32);
    for (int inset = 0; inset <= std::min(width, height) / 4; inset += step) {
        if (opaque(inset)) {
            return {inset, inset, width - 2 * inset, height - 2 * inset};
        }
    }
    return {};
}

} // namespace

void SoftwareCopies::BeginFrame(SDL_Renderer* renderer)
{
    if (renderer != m_Renderer) {
        Release();
        m_Renderer = renderer;
    }
    ++m_Frame;
}

void SoftwareCopies::EndFrame()
{
    const int keep = m_Frame - kKeepFrames;
    std::erase_if(m_Prepared, [keep](const auto& e) { return e.second.lastFrame < keep; });
    std::erase_if(m_Pixels, [keep](const auto& e) { return e.second.lastFrame < keep; });
    std::erase_if(m_Opaque, [keep](const auto& e) { return e.second.lastFrame < keep; });
}

void SoftwareCopies::Release()
{
    m_Prepared.clear();
    m_Pixels.clear();
    m_Opaque.clear();
    m_Turned.reset();
    m_TurnedWidth = 0;
    m_TurnedHeight = 0;
    m_Renderer = nullptr;
}

SoftwareCopies::TextureKey SoftwareCopies::KeyOf(SDL_Texture* texture)
{
    auto data = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture));
    if (data == 0) {
        // A texture not seen before, even if another one lived at the same address.
        SDL_ScaleMode mode = SDL_ScaleModeLinear;
        SDL_GetTextureScaleMode(texture, &mode);
        data = (++m_NextId << 2) | (static_cast<std::uintptr_t>(mode) & kModeBits);
        SDL_SetTextureUserData(texture, reinterpret_cast<void*>(data));
    }
    return {texture, data};
}

void SoftwareCopies::Copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& target,
                          SDL_ScaleMode mode, SDL_Color color, bool blend)
{
    SDL_ScaleMode current = mode;
    if (SDL_GetTextureScaleMode(texture, &current) == 0 && current != mode) {
        SDL_RenderFlush(m_Renderer);
        SDL_SetTextureScaleMode(texture, mode);
    }
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_BlendMode own = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &own);
    if (!blend) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE); // the renderer notes it per copy
    }
    SDL_RenderCopy(m_Renderer, texture, &source, &target);
    if (!blend) {
        SDL_SetTextureBlendMode(texture, own);
    }
}

class SoftwareCopies::TargetScope {
public:
    TargetScope(SDL_Renderer* renderer, SDL_Texture* target)
        : m_Renderer(renderer), m_Previous(SDL_GetRenderTarget(renderer)),
          m_Clipped(SDL_RenderIsClipEnabled(renderer) == SDL_TRUE)
    {
        SDL_RenderGetClipRect(renderer, &m_Clip);
        m_Ok = SDL_SetRenderTarget(renderer, target) == 0;
    }
    ~TargetScope()
    {
        SDL_SetRenderTarget(m_Renderer, m_Previous);
        SDL_RenderSetClipRect(m_Renderer, m_Clipped ? &m_Clip : nullptr);
    }
    TargetScope(const TargetScope&) = delete;
    TargetScope& operator=(const TargetScope&) = delete;
    bool Ok() const { return m_Ok; }

private:
    SDL_Renderer* m_Renderer;
    SDL_Texture* m_Previous;
    SDL_Rect m_Clip{};
    bool m_Clipped;
    bool m_Ok = false;
};

platform::TexturePtr SoftwareCopies::Render(SDL_Texture* texture, const SDL_Rect& source, int width,
                                            int height, SDL_Color tint)
{
    platform::TexturePtr out(SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_TARGET, width, height));
    if (!out) {
        return nullptr;
    }
    {
        const TargetScope scope(m_Renderer, out.get());
        if (!scope.Ok()) {
            return nullptr;
        }
        SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 0);
        SDL_RenderClear(m_Renderer);
        const bool same = width == source.w && height == source.h;
        const SDL_Rect whole{0, 0, width, height};
        Copy(texture, source, whole, same ? SDL_ScaleModeNearest : OwnMode(texture),
             {tint.r, tint.g, tint.b, 255}, false);
        SDL_RenderFlush(m_Renderer);
    }
    SDL_SetTextureBlendMode(out.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(out.get(), SDL_ScaleModeNearest);
    KeyOf(out.get());
    return out;
}

std::vector<Uint32> SoftwareCopies::Read(SDL_Texture* target, int width, int height)
{
    std::vector<Uint32> argb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const TargetScope scope(m_Renderer, target);
    if (!scope.Ok() || SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                            argb.data(), width * 4) != 0) {
        argb.clear();
    }
    return argb;
}

bool SoftwareCopies::IsOpaque(SDL_Texture* texture)
{
    const TextureKey key = KeyOf(texture);
    auto [it, fresh] = m_Opaque.try_emplace(key);
    it->second.lastFrame = m_Frame;
    if (!fresh) {
        return it->second.opaque;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const auto copy = Render(texture, {0, 0, w, h}, w, h, {255, 255, 255, 255});
    if (copy) {
        const auto argb = Read(copy.get(), w, h);
        it->second.opaque = !argb.empty() && std::all_of(argb.begin(), argb.end(), [](Uint32 p) {
            return (p >> 24) == 0xff;
        });
    }
    return it->second.opaque;
}

const SoftwareCopies::Pixels* SoftwareCopies::SourcePixels(SDL_Texture* texture,
                                                           const SDL_Rect& source)
{
    const PixelsKey key{KeyOf(texture), source.x, source.y, source.w, source.h};
    auto [it, fresh] = m_Pixels.try_emplace(key);
    Pixels& pixels = it->second;
    pixels.lastFrame = m_Frame;
    if (fresh) {
        const auto copy = Render(texture, source, source.w, source.h, {255, 255, 255, 255});
        const auto argb = copy ? Read(copy.get(), source.w, source.h) : std::vector<Uint32>{};
        if (!argb.empty()) {
            const int pw = source.w + 2;
            pixels.argb.assign(static_cast<std::size_t>(pw) * (source.h + 2), 0);
            for (int y = 0; y < source.h; ++y) {
                std::memcpy(&pixels.argb[static_cast<std::size_t>(y + 1) * pw + 1],
                            &argb[static_cast<std::size_t>(y) * source.w],
                            static_cast<std::size_t>(source.w) * 4);
            }
            pixels.width = source.w;
            pixels.height = source.h;
        }
    }
    return pixels.argb.empty() ? nullptr : &pixels;
}

void SoftwareCopies::DrawUpright(const DrawCommand& cmd, const SDL_Rect& source,
                                 const SDL_FRect& target)
{
    // The renderer drops the fractions of the position and the size alike.
    const SDL_Rect t{static_cast<int>(target.x), static_cast<int>(target.y),
                     static_cast<int>(target.w), static_cast<int>(target.h)};
    if (t.w <= 0 || t.h <= 0 || source.w <= 0 || source.h <= 0) {
        return;
    }
    const SDL_Color c = cmd.color;
    const bool tinted = (c.r & c.g & c.b) != 255;
    const bool scaled = t.w != source.w || t.h != source.h;
    KeyOf(cmd.texture); // notes the texture's own scale mode before a copy changes it
    if (!tinted && !scaled) {
        const bool opaque =
            c.a == 255 && source.w * source.h >= kOpaqueArea && IsOpaque(cmd.texture);
        Copy(cmd.texture, source, t, SDL_ScaleModeNearest, c, !opaque);
        return;
    }
    const Uint32 tint = Uint32{c.r} << 16 | Uint32{c.g} << 8 | c.b;
    const PreparedKey key{KeyOf(cmd.texture), source.x, source.y, source.w,
                          source.h,           t.w,      t.h,      tint};
    auto [it, fresh] = m_Prepared.try_emplace(key);
    Prepared& prepared = it->second;
    // Only copies that stay put are worth making; a growing picture would make one a frame.
    const bool steady = !fresh && prepared.lastFrame >= m_Frame - 1;
    prepared.lastFrame = m_Frame;
    if (!prepared.texture && steady) {
        prepared.texture = Render(cmd.texture, source, t.w, t.h, c);
        if (prepared.texture && t.w * t.h >= kOpaqueArea) {
            const auto argb = Read(prepared.texture.get(), t.w, t.h);
            prepared.inner = OpaqueInside(argb, t.w, t.h);
            prepared.opaque = prepared.inner.w == t.w && prepared.inner.h == t.h;
        }
    }
    if (!prepared.texture) {
        Copy(cmd.texture, source, t, scaled ? OwnMode(cmd.texture) : SDL_ScaleModeNearest, c, true);
        return;
    }
    SDL_Texture* copy = prepared.texture.get();
    const SDL_Rect& in = prepared.inner;
    if (c.a != 255 || in.w <= 0 || in.h <= 0 || prepared.opaque) {
        Copy(copy, {0, 0, t.w, t.h}, t, SDL_ScaleModeNearest, {255, 255, 255, c.a},
             !(prepared.opaque && c.a == 255));
        return;
    }
    // A frame around an opaque middle: the middle is copied, only the frame blended.
    const SDL_Rect parts[5] = {{0, 0, t.w, in.y},
                               {0, in.y, in.x, in.h},
                               {in.x + in.w, in.y, t.w - in.x - in.w, in.h},
                               {0, in.y + in.h, t.w, t.h - in.y - in.h},
                               in};
    for (int i = 0; i < 5; ++i) {
        const SDL_Rect& part = parts[i];
        if (part.w > 0 && part.h > 0) {
            Copy(copy, part, {t.x + part.x, t.y + part.y, part.w, part.h}, SDL_ScaleModeNearest,
                 {255, 255, 255, 255}, i < 4);
        }
    }
}

bool SoftwareCopies::Hides(SDL_Renderer* renderer, const DrawCommand& cmd, int width,
                           int height) const
{
    const SDL_Color c = cmd.color;
    if (renderer == nullptr || renderer != m_Renderer || cmd.angle != 0.0f ||
        cmd.flip != SDL_FLIP_NONE || cmd.clip >= 0 || (c.r & c.g & c.b & c.a) != 255) {
        return false;
    }
    const SDL_Rect t{static_cast<int>(cmd.target.x), static_cast<int>(cmd.target.y),
                     static_cast<int>(cmd.target.w), static_cast<int>(cmd.target.h)};
    if (t.x > 0 || t.y > 0 || t.x + t.w < width || t.y + t.h < height) {
        return false;
    }
    if (cmd.texture == nullptr) {
        return true; // an opaque fill
    }
    const auto data = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(cmd.texture));
    if (data == 0) {
        return false;
    }
    const TextureKey key{cmd.texture, data};
    int tw = 0, th = 0;
    SDL_QueryTexture(cmd.texture, nullptr, nullptr, &tw, &th);
    const SDL_Rect s = cmd.source.value_or(SDL_Rect{0, 0, tw, th});
    if (s.w == t.w && s.h == t.h) {
        const auto it = m_Opaque.find(key);
        return it != m_Opaque.end() && it->second.opaque;
    }
    const auto it = m_Prepared.find(PreparedKey{key, s.x, s.y, s.w, s.h, t.w, t.h, 0xffffffu});
    return it != m_Prepared.end() && it->second.texture && it->second.opaque;
}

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
    const float cs = std::cos(radians), sn = std::sin(radians);
    const float ox = std::trunc(t.w / 2), oy = std::trunc(t.h / 2);
    const float cx = t.x + ox, cy = t.y + oy;
    // Half the turned rectangle's extent, and a pixel for the centre being cut to whole pixels.
    const float ex = (std::fabs(cs) * t.w + std::fabs(sn) * t.h) / 2 + 1;
    const float ey = (std::fabs(sn) * t.w + std::fabs(cs) * t.h) / 2 + 1;
    SDL_Rect bounds{static_cast<int>(std::floor(cx - ex)), static_cast<int>(std::floor(cy - ey)), 0,
                    0};
    bounds.w = static_cast<int>(std::ceil(cx + ex)) - bounds.x;
    bounds.h = static_cast<int>(std::ceil(cy + ey)) - bounds.y;
    SDL_Rect output{0, 0, 0, 0};
    if (SDL_Texture* target = SDL_GetRenderTarget(m_Renderer)) {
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
    // Each output pixel's centre, turned back into the picture, picks its colour between the
    // four nearest texels; outside the picture is transparent.
    const float sx = static_cast<float>(source.w) / t.w;
    const float sy = static_cast<float>(source.h) / t.h;
    const float mirrorX = (cmd.flip & SDL_FLIP_HORIZONTAL) ? -1.0f : 1.0f;
    const float mirrorY = (cmd.flip & SDL_FLIP_VERTICAL) ? -1.0f : 1.0f;
    const float du = cs * sx * mirrorX, dv = -sn * sy * mirrorY;
    const SDL_Color mod = cmd.color;
#if defined(__SSE2__)
    // Channels in memory order of ARGB8888 words: blue, green, red, alpha.
    const auto one = [](Uint8 v) { return static_cast<short>(v + (v >> 7)); };
    const __m128i lanes =
        _mm_setr_epi16(one(mod.b), one(mod.g), one(mod.r), one(mod.a), 0, 0, 0, 0);
#else
    const bool modulated = (mod.r & mod.g & mod.b & mod.a) != 255;
#endif
    const int pw = pixels->width + 2;
    const Uint32* src = pixels->argb.data();
    const float uMax = static_cast<float>(pixels->width + 1);
    const float vMax = static_cast<float>(pixels->height + 1);
    for (int row = 0; row < area.h; ++row) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(locked) + row * pitch);
        const float dy = static_cast<float>(area.y + row) + 0.5f - cy;
        const float dx = static_cast<float>(area.x) + 0.5f - cx;
        // Texel coordinates (+1 for the border) of the row's first pixel, less half a texel.
        const float u0 = ((cs * dx + sn * dy) * mirrorX + ox) * sx - 0.5f + 1.0f;
        const float v0 = ((-sn * dx + cs * dy) * mirrorY + oy) * sy - 0.5f + 1.0f;
        float from = 0, to = static_cast<float>(area.w);
        Narrow(u0, du, 0.0f, uMax, from, to);
        Narrow(v0, dv, 0.0f, vMax, from, to);
        const int x0 = std::clamp(static_cast<int>(std::ceil(from)), 0, area.w);
        const int x1 = std::clamp(static_cast<int>(std::ceil(to)), x0, area.w);
        if (x1 > x0) {
            auto& band = m_Bands[static_cast<std::size_t>(row / kBandRows)];
            band.first = std::min(band.first, x0);
            band.second = std::max(band.second, x1);
        }
        std::memset(out, 0, static_cast<std::size_t>(x0) * 4);
        std::memset(out + x1, 0, static_cast<std::size_t>(area.w - x1) * 4);
        const int fdu = static_cast<int>(std::lround(du * 65536.0f));
        const int fdv = static_cast<int>(std::lround(dv * 65536.0f));
        int u = static_cast<int>(std::lround((u0 + du * static_cast<float>(x0)) * 65536.0f));
        int v = static_cast<int>(std::lround((v0 + dv * static_cast<float>(x0)) * 65536.0f));
        for (int x = x0; x < x1; ++x, u += fdu, v += fdv) {
            const int ui = std::clamp(u >> 16, 0, pixels->width);
            const int vi = std::clamp(v >> 16, 0, pixels->height);
            const auto fu = static_cast<Uint32>((u >> 8) & 0xff);
            const auto fv = static_cast<Uint32>((v >> 8) & 0xff);
            const Uint32* p = src + static_cast<std::ptrdiff_t>(vi) * pw + ui;
#if defined(__SSE2__)
            out[x] = Bilinear(p, pw, fu, fv, lanes);
#else
            const Uint32 colour = Lerp(Lerp(p[0], p[1], fu), Lerp(p[pw], p[pw + 1], fu), fv);
            out[x] = modulated ? Modulate(colour, mod) : colour;
#endif
        }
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
