/*
 * Draws upright pictures through SDL's renderer while sparing it repeated scaling, tinting and
 * blending. DrawUpright passes a plain picture straight on; for a scaled or tinted one it keeps a
 * finished copy in m_Prepared once the same request comes in successive frames, and large opaque
 * areas are then copied without blending. Pictures are recognised by the key KeyOf writes into the
 * texture's user data, so that slot must not be used for anything else. BeginFrame has to open
 * each frame, since the frame counter decides what is steady and what EndFrame drops.
 */
#include "ui/toolkit/SoftwareCopies.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace ui {

namespace {

// Pictures at least this large (pixels) are checked once for being opaque.
constexpr int kOpaqueArea = 256 * 256;

// What was not drawn for this many frames is dropped.
constexpr int kKeepFrames = 240;

// The texture's own scale mode is kept in the two low bits of its user data, next to its number.
constexpr std::uintptr_t kModeBits = 3;

// KeyOf must have seen the texture before: user data still at 0 would read as mode 0, which is
// nearest.
SDL_ScaleMode OwnMode(SDL_Texture* texture)
{
    const auto data = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture));
    return static_cast<SDL_ScaleMode>(data & kModeBits);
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
    // A 640 x 320 picture is tried at insets 0, 10, 20 up to 80, so at most nine scans. If a
    // see-through border of 13 pixels surrounds an opaque rest, the inset of 20 is the first to
    // pass and the result is {20, 20, 600, 280}.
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
    // The kept textures belong to the renderer they were made with. Release clears m_Renderer too,
    // so it is set afterwards.
    if (renderer != m_Renderer) {
        Release();
        m_Renderer = renderer;
    }
    ++m_Frame;
    // The software renderer of a window draws into the window's surface, which it fetches the
    // same way; other surface formats, or one that needs locking, go through SDL.
    m_Output = nullptr;
    SDL_RendererInfo info{};
    SDL_Window* window = renderer != nullptr ? SDL_RenderGetWindow(renderer) : nullptr;
    if (window != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
        (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        // Fetched anew in each frame, because SDL invalidates the window's surface when the window
        // is resized.
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface != nullptr && !SDL_MUSTLOCK(surface) &&
            surface->format->format == SDL_PIXELFORMAT_RGB888) {
            m_Output = surface;
        }
    }
}

// Gives the viewport only while renderer coordinates map one to one onto pixels of m_Output: no
// target texture, no scale and a viewport wholly inside the surface.
std::optional<SDL_Rect> SoftwareCopies::StraightViewport() const
{
    if (m_Output == nullptr || SDL_GetRenderTarget(m_Renderer) != nullptr) {
        return std::nullopt;
    }
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(m_Renderer, &sx, &sy);
    if (sx != 1.0f || sy != 1.0f) {
        return std::nullopt;
    }
    SDL_Rect viewport{};
    SDL_RenderGetViewport(m_Renderer, &viewport);
    const SDL_Rect whole{0, 0, m_Output->w, m_Output->h};
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&viewport, &whole, &inside) || inside.x != viewport.x ||
        inside.y != viewport.y || inside.w != viewport.w || inside.h != viewport.h) {
        return std::nullopt;
    }
    return viewport;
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
    m_Output = nullptr;
}

SoftwareCopies::TextureKey SoftwareCopies::KeyOf(SDL_Texture* texture)
{
    auto data = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture));
    if (data == 0) {
        // A texture not seen before, even if another one lived at the same address.
        SDL_ScaleMode mode = SDL_ScaleModeLinear;
        SDL_GetTextureScaleMode(texture, &mode);
        // The counter is raised first, so a noted texture does not hold 0. The first one, with
        // linear filtering (1), gets 1 * 4 + 1 = 5. The mode is noted only on this first sight, so
        // that has to happen before Copy changes it.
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
        // SDL queues draws and may run them later; copies of this texture still waiting would
        // otherwise take on the new mode.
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

// Redirects drawing to a texture for its lifetime and then restores the earlier target and clip,
// also when the switch failed.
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
        // After the target, since a clip set before it would land on the temporary one; null turns
        // clipping off.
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

// Only the colour of the tint goes into the copy. Alpha is left to the later draw, so one copy
// serves a whole fade. Gives null when the texture cannot be made or drawn into.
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
        // Without blending, the picture's own alpha is written into the copy instead of being
        // mixed with the cleared background.
        Copy(texture, source, whole, same ? SDL_ScaleModeNearest : OwnMode(texture),
             {tint.r, tint.g, tint.b, 255}, false);
        SDL_RenderFlush(m_Renderer);
    }
    SDL_SetTextureBlendMode(out.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(out.get(), SDL_ScaleModeNearest);
    KeyOf(out.get());
    return out;
}

// The target must be width x height in size, as the null rectangle reads all of it into a buffer
// of just that size. Callers take an empty result as failure.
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

// Examined once per texture and remembered while it keeps being asked about, which relies on its
// pixels staying the same.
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
            // One transparent pixel surrounds the picture: 10 x 6 is stored as 12 x 8, its first
            // pixel at index 13. The noted width and height still count the picture alone.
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
        // Spares the entry of key itself, so prepared stays a valid reference.
        DropStaleSiblings(key);
        prepared.texture = Render(cmd.texture, source, t.w, t.h, c);
        if (prepared.texture && t.w * t.h >= kOpaqueArea) {
            const auto argb = Read(prepared.texture.get(), t.w, t.h);
            prepared.inner = OpaqueInside(argb, t.w, t.h);
            prepared.opaque = prepared.inner.w == t.w && prepared.inner.h == t.h;
        }
    }
    if (!prepared.texture) {
        // Taken until a copy exists, and also when Render failed. OwnMode is needed as an earlier
        // Copy may have left the texture on nearest.
        Copy(cmd.texture, source, t, scaled ? OwnMode(cmd.texture) : SDL_ScaleModeNearest, c, true);
        return;
    }
    SDL_Texture* copy = prepared.texture.get();
    const SDL_Rect& in = prepared.inner;
    // Drawing in parts needs full alpha and a middle smaller than the whole; otherwise the copy is
    // drawn in one piece. The tint is already in it, so only alpha is applied.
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
    // For 640 x 320 with the middle {20, 20, 600, 280} there are strips of 640 x 20 above and
    // below and 20 x 280 at either side. They must not overlap, as a pixel blended twice would
    // come out denser.
    for (int i = 0; i < 5; ++i) {
        const SDL_Rect& part = parts[i];
        if (part.w > 0 && part.h > 0) {
            Copy(copy, part, {t.x + part.x, t.y + part.y, part.w, part.h}, SDL_ScaleModeNearest,
                 {255, 255, 255, 255}, i < 4);
        }
    }
}

void SoftwareCopies::DropStaleSiblings(const PreparedKey& key)
{
    // A growing bar or a colour tween asks for a new copy every few frames; the copies of the
    // steps before are not drawn again.
    const auto& [texture, x, y, w, h, width, height, tint] = key;
    constexpr int kLeast = std::numeric_limits<int>::min();
    // Size and tint come last in the key, so the least size finds the first copy of this source
    // part and its other copies follow directly.
    auto it = m_Prepared.lower_bound(PreparedKey{texture, x, y, w, h, kLeast, kLeast, 0});
    while (it != m_Prepared.end() && std::get<0>(it->first) == texture &&
           std::get<1>(it->first) == x && std::get<2>(it->first) == y &&
           std::get<3>(it->first) == w && std::get<4>(it->first) == h) {
        // Copies drawn in this frame or the last survive, so one picture shown at two sizes keeps
        // both.
        const bool stale = it->first != key && it->second.lastFrame < m_Frame - 1;
        it = stale ? m_Prepared.erase(it) : std::next(it);
    }
}

// Tells whether cmd alone covers width x height with opaque pixels. It answers from what
// DrawUpright has already found out and renders nothing itself, so an unexamined picture yields
// false.
bool SoftwareCopies::Hides(SDL_Renderer* renderer, const DrawCommand& cmd, int width,
                           int height) const
{
    const SDL_Color c = cmd.color;
    if (renderer == nullptr || renderer != m_Renderer || cmd.angle != 0.0f ||
        cmd.flip != SDL_FLIP_NONE || cmd.clip >= 0 || (c.r & c.g & c.b & c.a) != 255) {
        return false;
    }
    // Cut down as in DrawUpright, so the test sees the pixels really drawn: a target 799.6 wide
    // counts as 799 and does not cover 800.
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
    // The colour was found to be white above, so the tint is fixed; the key must be built just as
    // in DrawUpright.
    const auto it = m_Prepared.find(PreparedKey{key, s.x, s.y, s.w, s.h, t.w, t.h, 0xffffffu});
    return it != m_Prepared.end() && it->second.texture && it->second.opaque;
}

} // namespace ui
