/*
 * Collects a frame's draw commands and plays them to an SDL renderer. The order of calls is Clear,
 * then AddClip and Push, then Sort, then GroupTextures, which relies on equal depths lying
 * together, and last Render. Commands name their clip by its index in m_Clips, so a command and
 * its clip must come from the same filling of the list. A Sort after GroupTextures would bring
 * back the queued order and undo the grouping.
 */
#include "ui/toolkit/DrawList.h"

#include "ui/toolkit/SoftwareCopies.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace ui {

// Channels are clamped before rounding, so values outside 0 to 1 cannot wrap: 0.5 gives 128 and
// 1.2 gives 255.
SDL_Color ToSdl(Color c)
{
    auto channel = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void DrawList::Clear()
{
    m_Commands.clear();
    m_Clips.clear();
    m_NextOrder = 0;
}

// The index returned goes into DrawCommand::clip; the first is 0, and a negative one means no
// clip.
int DrawList::AddClip(const SDL_Rect& clip)
{
    m_Clips.push_back(clip);
    return static_cast<int>(m_Clips.size()) - 1;
}

// Replaces whatever order the caller set, so that Sort can keep commands of equal depth in the
// order they were queued.
void DrawList::Push(DrawCommand command)
{
    command.order = m_NextOrder++;
    m_Commands.push_back(command);
}

void DrawList::Sort()
{
    std::stable_sort(m_Commands.begin(), m_Commands.end(),
                     [](const DrawCommand& a, const DrawCommand& b) {
                         return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
                     });
}

// Pulls later commands with the same texture up behind the first, which saves texture switches. A
// command moves just when it overlaps nothing it would jump over, so the picture stays the same:
// A1 B A2 becomes A1 A2 B if A2 and B lie apart, and stays as it is if they touch.
void DrawList::GroupTextures()
{
    // How far ahead a request looks for others of its texture; a screen's repeated parts (cards,
    // rows) lie well within it, and it keeps the work per frame small.
    constexpr std::size_t kLookAhead = 48;
    const std::size_t n = m_Commands.size();
    // Indexed like m_Commands, which therefore stays untouched until the new order is complete.
    std::vector<SDL_Rect> bounds(n);
    for (std::size_t i = 0; i < n; ++i) {
        bounds[i] = Bounds(m_Commands[i]);
    }
    std::vector<char> taken(n, 0);
    std::vector<std::size_t> order;
    order.reserve(n);
    std::vector<std::size_t> passed; // requests a later one would have to move ahead of
    for (std::size_t i = 0; i < n; ++i) {
        if (taken[i] != 0) {
            continue;
        }
        order.push_back(i);
        const DrawCommand& first = m_Commands[i];
        // A solid fill has no texture to share, so nothing is gathered behind it.
        if (first.texture == nullptr) {
            continue;
        }
        passed.clear();
        SDL_Rect around{}; // what `passed` covers, to skip most of the checks
        for (std::size_t j = i + 1; j < n && j <= i + kLookAhead; ++j) {
            if (m_Commands[j].depth != first.depth) {
                break;
            }
            // Already placed ahead of this group, so it is not something a later command would
            // jump over.
            if (taken[j] != 0) {
                continue;
            }
            const SDL_Rect& b = bounds[j];
            bool free = m_Commands[j].texture == first.texture;
            // The box around everything passed is tested first; just a hit there costs the check
            // against the single rectangles. Empty bounds draw nothing and may move freely.
            if (free && b.w > 0 && b.h > 0 && SDL_HasIntersection(&b, &around)) {
                free = std::none_of(passed.begin(), passed.end(), [&](std::size_t k) {
                    return SDL_HasIntersection(&b, &bounds[k]) == SDL_TRUE;
                });
            }
            if (free) {
                taken[j] = 1;
                order.push_back(j);
            } else if (b.w > 0 && b.h > 0) {
                // A blocked command of the same texture lands here too, so a later one that
                // overlaps it cannot overtake it.
                passed.push_back(j);
                SDL_UnionRect(&around, &b, &around);
            }
        }
    }
    std::vector<DrawCommand> grouped;
    grouped.reserve(n);
    for (const std::size_t i : order) {
        grouped.push_back(m_Commands[i]);
    }
    m_Commands = std::move(grouped);
}

namespace {

// Cuts an upright command down to its clip rectangle, with the matching part of the texture.
// The software renderer draws nothing for a clipped copy of a tiny texture (a solid fill), so
// upright commands are clipped here instead. False when nothing is left.
bool ClipCommand(const DrawCommand& cmd, const SDL_Rect& clip, SDL_FRect& target,
                 std::optional<SDL_Rect>& source)
{
    const SDL_FRect& t = cmd.target;
    const float x0 = std::max(t.x, static_cast<float>(clip.x));
    const float y0 = std::max(t.y, static_cast<float>(clip.y));
    const float x1 = std::min(t.x + t.w, static_cast<float>(clip.x + clip.w));
    const float y1 = std::min(t.y + t.h, static_cast<float>(clip.y + clip.h));
    if (x1 <= x0 || y1 <= y0) {
        return false;
    }
    target = {x0, y0, x1 - x0, y1 - y0};
    source = cmd.source;
    // Wholly inside the clip, so the source needs no cutting and an unset one stays unset.
    if (x0 == t.x && y0 == t.y && x1 == t.x + t.w && y1 == t.y + t.h) {
        return true;
    }
    // A solid fill has a null texture: the query fails and leaves 1 by 1, which ends at the single
    // texel case below.
    int tw = 1, th = 1;
    SDL_QueryTexture(cmd.texture, nullptr, nullptr, &tw, &th);
    const SDL_Rect whole = source.value_or(SDL_Rect{0, 0, tw, th});
    if (whole.w <= 1 && whole.h <= 1) {
        return true; // one texel looks the same at any size
    }
    // Flipped commands show the texture mirrored, so the kept part is mirrored too.
    float f0 = (x0 - t.x) / t.w, f1 = (x1 - t.x) / t.w;
    float g0 = (y0 - t.y) / t.h, g1 = (y1 - t.y) / t.h;
    if (cmd.flip & SDL_FLIP_HORIZONTAL) {
        std::tie(f0, f1) = std::make_pair(1 - f1, 1 - f0);
    }
    if (cmd.flip & SDL_FLIP_VERTICAL) {
        std::tie(g0, g1) = std::make_pair(1 - g1, 1 - g0);
    }
    // The kept fractions of the target are applied to the source. A target from 100 to 300 clipped
    // to 150 to 300 keeps 0.25 to 1, so 40 texels give 10 to 40; flipped horizontally the
    // fractions are 0 to 0.75 and give 0 to 30.
    const int sx0 = whole.x + static_cast<int>(std::lround(f0 * static_cast<float>(whole.w)));
    const int sx1 = whole.x + static_cast<int>(std::lround(f1 * static_cast<float>(whole.w)));
    const int sy0 = whole.y + static_cast<int>(std::lround(g0 * static_cast<float>(whole.h)));
    const int sy1 = whole.y + static_cast<int>(std::lround(g1 * static_cast<float>(whole.h)));
    // Rounding can bring both edges to the same texel, and an empty source would draw nothing, so
    // at least one is kept.
    source = SDL_Rect{sx0, sy0, std::max(1, sx1 - sx0), std::max(1, sy1 - sy0)};
    return true;
}

} // namespace

void RenderStats::Add(const RenderStats& other)
{
    commands += other.commands;
    textureSwitches += other.textureSwitches;
    pixels += other.pixels;
}

// The whole pixels a command may touch after its turn and clip, or an empty rectangle if it draws
// nothing. GroupTextures tests overlaps with it and RenderRange skips and counts by it, so it must
// not come out too small.
SDL_Rect DrawList::Bounds(const DrawCommand& cmd) const
{
    const SDL_FRect& t = cmd.target;
    if (cmd.color.a == 0 || t.w <= 0 || t.h <= 0) {
        return {};
    }
    float x0 = t.x, y0 = t.y, x1 = t.x + t.w, y1 = t.y + t.h;
    if (cmd.angle != 0.0f) {
        const float radians = cmd.angle * 3.14159265358979f / 180.0f;
        // Half extents of the upright box around a turned rectangle: 100 by 20 turned by 90
        // degrees gives about 12 by 52, margin included.
        const float cs = std::fabs(std::cos(radians)), sn = std::fabs(std::sin(radians));
        const float cx = t.x + t.w / 2, cy = t.y + t.h / 2;
        // A pixel more each way: turned copies place their centre on whole pixels and filter.
        const float ex = (cs * t.w + sn * t.h) / 2 + 2, ey = (sn * t.w + cs * t.h) / 2 + 2;
        x0 = cx - ex, y0 = cy - ey, x1 = cx + ex, y1 = cy + ey;
    }
    // Rounded outwards, so partly covered pixels count: 10.2 to 20.5 becomes 10 to 21.
    SDL_Rect r{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    r.w = static_cast<int>(std::ceil(x1)) - r.x;
    r.h = static_cast<int>(std::ceil(y1)) - r.y;
    if (cmd.clip >= 0) {
        SDL_Rect cut{};
        if (!SDL_IntersectRect(&r, &m_Clips[static_cast<std::size_t>(cmd.clip)], &cut)) {
            return {};
        }
        r = cut;
    }
    return r;
}

RenderStats DrawList::Render(SDL_Renderer* renderer, SoftwareCopies* copies) const
{
    if (renderer == nullptr) {
        return {};
    }
    SDL_RendererInfo info{};
    // The copies serve just a software renderer; with another one, or when its info cannot be
    // read, drawing goes through SDL alone.
    if (copies != nullptr &&
        (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0)) {
        copies = nullptr;
    }
    if (copies != nullptr) {
        copies->BeginFrame(renderer);
    }
    const RenderStats stats = RenderRange(renderer, copies, 0, m_Commands.size(), nullptr);
    if (copies != nullptr) {
        copies->EndFrame();
    }
    return stats;
}

namespace {

bool TinyTexture(const DrawCommand& cmd, const std::optional<SDL_Rect>& source)
{
    int tw = 1, th = 1;
    if (!source) {
        SDL_QueryTexture(cmd.texture, nullptr, nullptr, &tw, &th);
    }
    const SDL_Rect whole = source.value_or(SDL_Rect{0, 0, tw, th});
    return whole.w <= 1 && whole.h <= 1;
}

// Two missing clips count as the same.
bool SameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b)
{
    return a.has_value() == b.has_value() &&
           (!a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h));
}

} // namespace

// Draws the commands from `first` up to but not including `last`, in list order and limited to
// `region` when one is given. A `last` beyond the end is cut back.
RenderStats DrawList::RenderRange(SDL_Renderer* renderer, SoftwareCopies* copies, std::size_t first,
                                  std::size_t last, const SDL_Rect* region) const
{
    RenderStats stats;
    if (renderer == nullptr) {
        return stats;
    }
    std::optional<SDL_Rect> activeClip;
    SDL_RenderSetClipRect(renderer, region);
    if (region != nullptr) {
        activeClip = *region;
    }
    SDL_Texture* lastTexture = nullptr;
    last = std::min(last, m_Commands.size());
    for (std::size_t i = first; i < last; ++i) {
        const DrawCommand& cmd = m_Commands[i];
        if (cmd.color.a == 0 || cmd.target.w <= 0 || cmd.target.h <= 0) {
            continue;
        }
        SDL_Rect bounds = Bounds(cmd);
        if (bounds.w <= 0 || bounds.h <= 0 ||
            (region != nullptr && !SDL_IntersectRect(&bounds, region, &bounds))) {
            continue;
        }
        SDL_FRect target = cmd.target;
        std::optional<SDL_Rect> source = cmd.source;
        // Upright commands are clipped here; only turned ones need the renderer's clip.
        const bool upright = cmd.angle == 0.0f;
        if (cmd.clip >= 0 && upright &&
            !ClipCommand(cmd, m_Clips[static_cast<std::size_t>(cmd.clip)], target, source)) {
            continue;
        }
        // The renderer's clip hides a stretched texel altogether, so those are cut here too.
        if (region != nullptr && upright && cmd.texture != nullptr && TinyTexture(cmd, source)) {
            // Works on a copy that holds the already clipped target and source, so the cut to the
            // region adds to the command's own clip instead of replacing it.
            DrawCommand cut = cmd;
            cut.target = target;
            cut.source = source;
            if (!ClipCommand(cut, *region, target, source)) {
                continue;
            }
        }
        std::optional<SDL_Rect> wantedClip;
        if (region != nullptr) {
            wantedClip = *region;
        }
        // The renderer holds a single clip rectangle, so a turned command gets the overlap of its
        // own clip and the region, and is skipped if there is none.
        if (!upright && cmd.clip >= 0) {
            SDL_Rect clip = m_Clips[static_cast<std::size_t>(cmd.clip)];
            if (region != nullptr && !SDL_IntersectRect(&clip, region, &clip)) {
                continue;
            }
            wantedClip = clip;
        }
        if (!SameClip(wantedClip, activeClip)) {
            activeClip = wantedClip;
            SDL_RenderSetClipRect(renderer, activeClip ? &*activeClip : nullptr);
        }
        ++stats.commands;
        // Counts the bounding box, so a turned command counts more than it covers. The cast comes
        // first so that the product is computed in double.
        stats.pixels += static_cast<double>(bounds.w) * bounds.h;
        // Solid fills leave lastTexture alone: a texture, a fill and the same texture again count
        // as one switch.
        if (cmd.texture != nullptr && cmd.texture != lastTexture) {
            ++stats.textureSwitches;
            lastTexture = cmd.texture;
        }
        if (cmd.texture == nullptr) {
            // Opaque fills need no blending, which makes them several times cheaper in software.
            SDL_SetRenderDrawBlendMode(renderer, cmd.color.a == 255 ? SDL_BLENDMODE_NONE
                                                                    : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a);
            SDL_RenderFillRectF(renderer, &target);
            continue;
        }
        // Flipped upright commands are not handled by the copies and go on to the SDL calls below.
        if (copies != nullptr && upright && cmd.flip == SDL_FLIP_NONE) {
            int tw = 1, th = 1;
            if (!source) {
                SDL_QueryTexture(cmd.texture, nullptr, nullptr, &tw, &th);
            }
            copies->DrawUpright(cmd, source.value_or(SDL_Rect{0, 0, tw, th}), target);
            continue;
        }
        // Takes the uncut command together with the clip, because a turned picture cannot be
        // clipped by narrowing its target.
        if (copies != nullptr && !upright) {
            copies->DrawTurned(cmd, activeClip ? &*activeClip : nullptr);
            continue;
        }
        // Colour and alpha stay set on the texture, which other commands may share, so they are
        // written before each copy here.
        SDL_SetTextureColorMod(cmd.texture, cmd.color.r, cmd.color.g, cmd.color.b);
        SDL_SetTextureAlphaMod(cmd.texture, cmd.color.a);
        const SDL_Rect* src = source ? &*source : nullptr;
        if (upright && cmd.flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(renderer, cmd.texture, src, &target);
        } else {
            SDL_RenderCopyExF(renderer, cmd.texture, src, &target, cmd.angle, nullptr, cmd.flip);
        }
    }
    // Leaves the renderer without a clip, so that later drawing is not cut to the last one used.
    SDL_RenderSetClipRect(renderer, nullptr);
    return stats;
}

} // namespace ui
