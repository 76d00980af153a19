/*
 * Draws a sorted request list by hashing what covers each tile and repainting only the tiles whose
 * hash differs from the last frame's. Render chooses each frame between drawing straight, into a
 * layer texture, or into the window's own surface. The two kept ways share the same steps:
 * HashTiles, CollectRegions, then DrawRegions. Each has its own pair of hash lists, swapped once
 * compared, and its own flag that forces a whole redraw. While KeepsWindow and PrepareLayer run,
 * m_Mode still names the last frame's way, which is how they notice that their kept pixels are out
 * of date.
 */
#include "ui/toolkit/FrameCache.h"

#include "ui/toolkit/SoftwareCopies.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace ui {

namespace {

// Above this share of dirty tiles the layer is drawn in one pass.
constexpr int kWholePercent = 60;

// The result depends on the order in which values are mixed in, so two requests that swap places
// over a tile change its hash. Unsigned overflow simply wraps.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

// Takes the exact bit pattern, so a move by a fraction of a pixel counts. 0.0 and -0.0 differ as
// well, which costs at most a needless redraw.
std::uint64_t Bits(float f)
{
    return std::bit_cast<std::uint32_t>(f);
}

std::uint64_t RectBits(const SDL_Rect& r)
{
    // Going through 32 bits first keeps a negative coordinate from being sign-extended over the
    // upper half of the 64-bit value.
    return Mix(Mix(Mix(static_cast<std::uint32_t>(r.x), static_cast<std::uint32_t>(r.y)),
                   static_cast<std::uint32_t>(r.w)),
               static_cast<std::uint32_t>(r.h));
}

// A renderer that cannot be queried counts as not software, and Render then draws it straight.
bool IsSoftware(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

} // namespace

// The hash lists may stay, since the two whole flags make the next comparison ignore them. The
// zero size makes SetSize work out the tile counts again, and clearing m_NoTargets gives texture
// targets another try.
void FrameCache::Release()
{
    m_Layer.reset();
    m_Renderer = nullptr;
    m_NoTargets = false;
    m_Whole = true;
    m_FrameWhole = true;
    m_Width = m_Height = 0;
    m_Mode = Mode::Straight;
    m_WindowPixels = nullptr;
    m_DrawnOver.clear();
}

// Areas are only queued here; MarkDrawnOver applies them once the next frame's hashes are known.
// Forgetting the pixel pointer makes KeepsWindow see a new surface and ask for a whole redraw,
// which covers the queued areas too.
void FrameCache::DrawnOver(const SDL_Rect* area)
{
    if (area == nullptr) {
        m_WindowPixels = nullptr; // the next frame is drawn whole, if it is kept in the window
        m_DrawnOver.clear();
    } else if (area->w > 0 && area->h > 0) {
        m_DrawnOver.push_back(*area);
    }
}

// A texture belongs to the renderer that created it, so a change of renderer drops everything kept
// before target support is asked for again.
void FrameCache::UseRenderer(SDL_Renderer* renderer)
{
    if (renderer != m_Renderer) {
        Release();
        m_Renderer = renderer;
        m_NoTargets = SDL_RenderTargetSupported(renderer) != SDL_TRUE;
    }
}

void FrameCache::SetSize(int width, int height)
{
    if (width != m_Width || height != m_Height) {
        m_Width = width;
        m_Height = height;
        // Rounded up so that a partial tile at the edge counts: a height of 1080 gives (1080 + 31)
        // / 32 = 34 rows, the last one 24 pixels high.
        m_TilesX = (width + kTile - 1) / kTile;
        m_TilesY = (height + kTile - 1) / kTile;
        m_Whole = true;
        m_FrameWhole = true;
    }
}

// Tells whether the window can keep frames, which needs the viewport to start at the origin and
// both it and the surface to have exactly the output's size. True does not mean that the last
// frame is still there; that is passed on through m_FrameWhole.
bool FrameCache::KeepsWindow(SDL_Renderer* renderer, const SoftwareCopies& copies, int width,
                             int height)
{
    UseRenderer(renderer);
    SDL_Surface* window = copies.Output();
    const std::optional<SDL_Rect> viewport = copies.StraightViewport();
    if (window == nullptr || !viewport || viewport->x != 0 || viewport->y != 0 ||
        viewport->w != width || viewport->h != height || window->w != width ||
        window->h != height) {
        return false;
    }
    // A new surface (the window was resized or drawn over) holds nothing of the last frame.
    if (window->pixels != m_WindowPixels || m_Mode != Mode::Window) {
        m_FrameWhole = true;
    }
    m_WindowPixels = window->pixels;
    return true;
}

bool FrameCache::PrepareLayer(SDL_Renderer* renderer, int width, int height)
{
    UseRenderer(renderer);
    if (m_NoTargets || width <= 0 || height <= 0) {
        return false;
    }
    if (!m_Layer || width != m_Width || height != m_Height) {
        m_Layer.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, width, height));
        if (!m_Layer) {
            // Remembered until Release or a change of renderer, so that a failed creation is not
            // repeated every frame.
            m_NoTargets = true;
            return false;
        }
        // The copy to the output has to replace its pixels and is one to one, so neither blending
        // nor filtering is wanted.
        SDL_SetTextureBlendMode(m_Layer.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(m_Layer.get(), SDL_ScaleModeNearest);
        SetSize(width, height);
        // SetSize sets this only when the size changes, but a texture just created holds nothing
        // worth keeping at an unchanged size either.
        m_Whole = true;
    }
    if (m_Mode != Mode::Layer) {
        m_Whole = true; // the layer was not kept while the frame was drawn otherwise
    }
    return true;
}

// Mixes a request into every tile its bounds touch, in drawing order. A request that moves changes
// the tiles it left, where it is no longer mixed in, as well as those it reached, so both are
// drawn again.
void FrameCache::HashTiles(const DrawList& list, std::size_t first, std::size_t last,
                           SoftwareCopies& copies, std::vector<std::uint64_t>& hashes) const
{
    const SDL_Rect output{0, 0, m_Width, m_Height};
    const auto& commands = list.Commands();
    for (std::size_t i = first; i < last; ++i) {
        const DrawCommand& cmd = commands[i];
        SDL_Rect b = list.Bounds(cmd);
        if (b.w <= 0 || b.h <= 0 || !SDL_IntersectRect(&b, &output, &b)) {
            continue;
        }
        std::uint64_t h = cmd.texture != nullptr ? copies.Identity(cmd.texture) : 0;
        h = Mix(h, cmd.source ? RectBits(*cmd.source) : 1);
        h = Mix(h, (Bits(cmd.target.x) << 32) | Bits(cmd.target.y));
        h = Mix(h, (Bits(cmd.target.w) << 32) | Bits(cmd.target.h));
        h = Mix(h, (Bits(cmd.angle) << 32) | static_cast<std::uint32_t>(cmd.flip));
        h = Mix(h, (Uint32{cmd.color.r} << 24) | (Uint32{cmd.color.g} << 16) |
                       (Uint32{cmd.color.b} << 8) | cmd.color.a);
        if (cmd.clip >= 0) {
            // The rectangle is hashed rather than its index, which can shift between frames
            // without changing a pixel.
            h = Mix(h, RectBits(list.Clips()[static_cast<std::size_t>(cmd.clip)]));
        }
        // Bounds with x = 30 and w = 40 cover pixels 30 to 69, so columns 30 / 32 = 0 to 69 / 32 =
        // 2.
        const int tx0 = b.x / kTile, tx1 = (b.x + b.w - 1) / kTile;
        const int ty0 = b.y / kTile, ty1 = (b.y + b.h - 1) / kTile;
        for (int ty = ty0; ty <= ty1; ++ty) {
            std::uint64_t* row = &hashes[static_cast<std::size_t>(ty) * m_TilesX];
            for (int tx = tx0; tx <= tx1; ++tx) {
                row[tx] = Mix(row[tx], h);
            }
        }
    }
}

// When `before` cannot be compared, all tiles count as dirty and the share test returns the whole
// output, so the loops further down index only lists of equal size.
void FrameCache::CollectRegions(const std::vector<std::uint64_t>& now,
                                const std::vector<std::uint64_t>& before, bool whole,
                                std::vector<SDL_Rect>& regions) const
{
    regions.clear();
    const std::size_t tiles = now.size();
    whole = whole || before.size() != tiles;
    std::size_t dirty = 0;
    if (!whole) {
        for (std::size_t i = 0; i < tiles; ++i) {
            dirty += now[i] != before[i] ? 1 : 0;
        }
    } else {
        dirty = tiles;
    }
    if (dirty == 0) {
        return;
    }
    // Of 60 by 34 tiles, 2040 in all, 1224 dirty ones are enough for a single whole region.
    if (dirty * 100 >= tiles * kWholePercent) {
        regions.push_back({0, 0, m_Width, m_Height});
        return;
    }
    // Runs of dirty tiles in each row; a run with the same columns as one in the row above
    // grows that rectangle downwards.
    std::vector<std::size_t> open; // regions that reached the row above
    // Both lists hold indices, not pointers, because `regions` may reallocate as it grows.
    std::vector<std::size_t> next;
    for (int ty = 0; ty < m_TilesY; ++ty) {
        next.clear();
        const std::size_t base = static_cast<std::size_t>(ty) * m_TilesX;
        for (int tx = 0; tx < m_TilesX;) {
            if (now[base + tx] == before[base + tx]) {
                ++tx;
                continue;
            }
            const int from = tx;
            while (tx < m_TilesX && now[base + tx] != before[base + tx]) {
                ++tx;
            }
            // Dirty columns 2 and 3 in row 1 give {64, 32, 64, 32}; the same columns in row 2 make
            // it 64 high, while columns 2 to 4 there would start a new rectangle.
            const SDL_Rect run{from * kTile, ty * kTile, (tx - from) * kTile, kTile};
            const auto above = std::find_if(open.begin(), open.end(), [&](std::size_t r) {
                return regions[r].x == run.x && regions[r].w == run.w;
            });
            if (above != open.end()) {
                regions[*above].h += kTile;
                next.push_back(*above);
            } else {
                regions.push_back(run);
                next.push_back(regions.size() - 1);
            }
        }
        std::swap(open, next);
    }
    // Tiles at the right and bottom may reach past the output: with a width of 100, a run in
    // column 3 starts at 96 and is cut from 32 to 4 pixels. This waits until the merging is done,
    // which compares full tile widths.
    for (SDL_Rect& r : regions) {
        r.w = std::min(r.w, m_Width - r.x);
        r.h = std::min(r.h, m_Height - r.y);
    }
}

RenderStats FrameCache::DrawLayer(SDL_Renderer* renderer, const DrawList& list,
                                  SoftwareCopies* pictures, std::size_t count, SDL_Color clear,
                                  bool hidden)
{
    RenderStats stats;
    if (m_Regions.empty()) {
        return stats;
    }
    // Null stands for the window, and setting null later selects it again.
    SDL_Texture* output = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, m_Layer.get()) != 0) {
        // The new hashes are already in m_Previous, so without this the tiles left undrawn would
        // pass for current.
        m_Whole = true; // try again whole next frame
        return stats;
    }
    stats = DrawRegions(renderer, list, pictures, count, m_Regions, clear, hidden);
    SDL_SetRenderTarget(renderer, output);
    return stats;
}

RenderStats FrameCache::DrawRegions(SDL_Renderer* renderer, const DrawList& list,
                                    SoftwareCopies* pictures, std::size_t count,
                                    const std::vector<SDL_Rect>& regions, SDL_Color clear,
                                    bool hidden)
{
    RenderStats stats;
    for (const SDL_Rect& region : regions) {
        SDL_RenderSetClipRect(renderer, &region);
        if (!hidden) {
            // A fill, because SDL_RenderClear ignores the clip rectangle and would wipe the tiles
            // being kept. With blending off, a translucent clear colour replaces the old pixels
            // instead of mixing with them.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
            SDL_RenderFillRect(renderer, &region);
        }
        stats.Add(list.RenderRange(renderer, pictures, 0, count, &region));
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    return stats;
}

// Has to run between HashTiles and CollectRegions, as it falsifies the old hashes by means of the
// new ones. If the lists differ in size it can skip the areas, since CollectRegions then draws
// everything.
void FrameCache::MarkDrawnOver()
{
    const SDL_Rect output{0, 0, m_Width, m_Height};
    for (SDL_Rect area : m_DrawnOver) {
        if (m_FramePrevious.size() != m_FrameHashes.size() ||
            !SDL_IntersectRect(&area, &output, &area)) {
            continue;
        }
        for (int ty = area.y / kTile; ty <= (area.y + area.h - 1) / kTile; ++ty) {
            for (int tx = area.x / kTile; tx <= (area.x + area.w - 1) / kTile; ++tx) {
                const std::size_t i = static_cast<std::size_t>(ty) * m_TilesX + tx;
                // A value never equals its own complement, so the tile is certain to count as
                // changed.
                m_FramePrevious[i] = ~m_FrameHashes[i];
            }
        }
    }
    m_DrawnOver.clear();
}

RenderStats FrameCache::Render(SDL_Renderer* renderer, const DrawList& list, SoftwareCopies& copies,
                               SDL_Color clear, int cachedBelowDepth)
{
    RenderStats stats;
    if (renderer == nullptr) {
        return stats;
    }
    int width = 0, height = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
        SDL_QueryTexture(target, nullptr, nullptr, &width, &height);
    } else {
        SDL_GetRendererOutputSize(renderer, &width, &height);
    }
    const auto& commands = list.Commands();
    // The binary search relies on the list being sorted by depth. Depths 0, 0, 5, 9 with
    // cachedBelowDepth 5 give a split of 2: the first two requests go into the layer.
    const auto split = static_cast<std::size_t>(
        std::partition_point(commands.begin(), commands.end(),
                             [&](const DrawCommand& c) { return c.depth < cachedBelowDepth; }) -
        commands.begin());
    SoftwareCopies* pictures = IsSoftware(renderer) ? &copies : nullptr;
    if (pictures != nullptr) {
        pictures->BeginFrame(renderer);
    }
    // Nothing is cleared under a first request that hides the whole output anyway.
    const bool hidden = !commands.empty() && pictures != nullptr &&
                        pictures->Hides(renderer, commands.front(), width, height);
    Mode mode = Mode::Straight;
    if (split > 0 && pictures != nullptr) {
        if (KeepsWindow(renderer, copies, width, height)) {
            mode = Mode::Window;
        } else if (PrepareLayer(renderer, width, height)) {
            mode = Mode::Layer;
        }
    }
    if (mode == Mode::Window) {
        stats = DrawWindow(renderer, list, *pictures, clear, hidden, width, height);
        pictures->EndFrame();
        return stats;
    }
    // Set only now, after KeepsWindow and PrepareLayer have compared it with the last frame's way.
    m_Mode = mode;
    if (mode == Mode::Straight) {
        m_Regions.clear();
        m_FrameRegions.clear();
        m_DrawnOver.clear();
        SDL_RenderSetClipRect(renderer, nullptr);
        if (!hidden) {
            // A clear, not a fill: a rasteriser may drop what it still held of the last frame.
            SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
            SDL_RenderClear(renderer);
        }
        stats = list.RenderRange(renderer, pictures, 0, commands.size(), nullptr);
        if (pictures != nullptr) {
            pictures->EndFrame();
        }
        return stats;
    }
    // Starting from the seed lets a tile that no request touches still notice a new clear colour.
    m_Hashes.assign(static_cast<std::size_t>(m_TilesX) * m_TilesY, Seed(clear));
    HashTiles(list, 0, split, copies, m_Hashes);
    CollectRegions(m_Hashes, m_Previous, m_Whole, m_Regions);
    // Cleared before DrawLayer, which sets it again if the layer cannot be made the target.
    m_Whole = false;
    m_DrawnOver.clear();
    std::swap(m_Previous, m_Hashes);
    // The split is above zero here, so the first request, which `hidden` is about, is among those
    // drawn into the layer.
    stats = DrawLayer(renderer, list, pictures, split, clear, hidden);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, m_Layer.get(), nullptr, nullptr);
    ++stats.commands;
    stats.pixels += static_cast<double>(width) * height;
    stats.Add(list.RenderRange(renderer, pictures, split, commands.size(), nullptr));
    if (pictures != nullptr) {
        pictures->EndFrame();
    }
    return stats;
}

std::uint64_t FrameCache::Seed(SDL_Color clear) const
{
    return Mix(Mix(0x51ed270b27a9c1f3ull, (Uint32{clear.r} << 24) | (Uint32{clear.g} << 16) |
                                              (Uint32{clear.b} << 8) | clear.a),
               (static_cast<std::uint64_t>(m_Width) << 32) | static_cast<std::uint32_t>(m_Height));
}

// Hashes all requests, not just those below the split, since nothing is drawn over the window
// afterwards. SetSize comes before the hash list is sized because it works out the tile counts,
// and it may raise m_FrameWhole, which is cleared only after CollectRegions has read it. Setting
// m_Whole has a later return to the layer draw it in full.
RenderStats FrameCache::DrawWindow(SDL_Renderer* renderer, const DrawList& list,
                                   SoftwareCopies& pictures, SDL_Color clear, bool hidden,
                                   int width, int height)
{
    // The window keeps the frame, so no layer is kept beside it (a whole frame of pixels): a
    // changed tile is drawn again from everything over it, screen and effects alike.
    m_Layer.reset();
    m_Regions.clear();
    m_Previous.clear();
    m_Whole = true;
    SetSize(width, height);
    m_Mode = Mode::Window;
    m_FrameHashes.assign(static_cast<std::size_t>(m_TilesX) * m_TilesY, Seed(clear));
    HashTiles(list, 0, list.Commands().size(), pictures, m_FrameHashes);
    MarkDrawnOver();
    CollectRegions(m_FrameHashes, m_FramePrevious, m_FrameWhole, m_FrameRegions);
    m_FrameWhole = false;
    std::swap(m_FramePrevious, m_FrameHashes);
    return DrawRegions(renderer, list, &pictures, list.Commands().size(), m_FrameRegions, clear,
                       hidden);
}

} // namespace ui
