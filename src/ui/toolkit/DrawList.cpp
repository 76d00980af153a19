#include "ui/toolkit/DrawList.h"

#include "ui/toolkit/SoftwareCopies.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace ui {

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

int DrawList::AddClip(const SDL_Rect& clip)
{
    m_Clips.push_back(clip);
    return static_cast<int>(m_Clips.size()) - 1;
}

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
    if (x0 == t.x && y0 == t.y && x1 == t.x + t.w && y1 == t.y + t.h) {
        return true;
    }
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
    const int sx0 = whole.x + static_cast<int>(std::lround(f0 * static_cast<float>(whole.w)));
    const int sx1 = whole.x + static_cast<int>(std::lround(f1 * static_cast<float>(whole.w)));
    const int sy0 = whole.y + static_cast<int>(std::lround(g0 * static_cast<float>(whole.h)));
    const int sy1 = whole.y + static_cast<int>(std::lround(g1 * static_cast<float>(whole.h)));
    source = SDL_Rect{sx0, sy0, std::max(1, sx1 - sx0), std::max(1, sy1 - sy0)};
    return true;
}

} // namespace

void DrawList::Render(SDL_Renderer* renderer, SoftwareCopies* copies) const
{
    if (renderer == nullptr) {
        return;
    }
    SDL_RendererInfo info{};
    if (copies != nullptr &&
        (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0)) {
        copies = nullptr;
    }
    if (copies != nullptr) {
        copies->BeginFrame(renderer);
    }
    int activeClip = -1;
    SDL_RenderSetClipRect(renderer, nullptr);
    for (const auto& cmd : m_Commands) {
        if (cmd.color.a == 0 || cmd.target.w <= 0 || cmd.target.h <= 0) {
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
        const int wantedClip = upright ? -1 : cmd.clip;
        if (wantedClip != activeClip) {
            activeClip = wantedClip;
            SDL_RenderSetClipRect(renderer, activeClip >= 0
                                                ? &m_Clips[static_cast<std::size_t>(activeClip)]
                                                : nullptr);
        }
        if (cmd.texture == nullptr) {
            // Opaque fills need no blending, which makes them several times cheaper in software.
            SDL_SetRenderDrawBlendMode(renderer, cmd.color.a == 255 ? SDL_BLENDMODE_NONE
                                                                    : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a);
            SDL_RenderFillRectF(renderer, &target);
            continue;
        }
        if (copies != nullptr && upright && cmd.flip == SDL_FLIP_NONE) {
            int tw = 1, th = 1;
            if (!source) {
                SDL_QueryTexture(cmd.texture, nullptr, nullptr, &tw, &th);
            }
            copies->DrawUpright(cmd, source.value_or(SDL_Rect{0, 0, tw, th}), target);
            continue;
        }
        if (copies != nullptr && !upright) {
            copies->DrawTurned(cmd, activeClip >= 0 ? &m_Clips[static_cast<std::size_t>(activeClip)]
                                                    : nullptr);
            continue;
        }
        SDL_SetTextureColorMod(cmd.texture, cmd.color.r, cmd.color.g, cmd.color.b);
        SDL_SetTextureAlphaMod(cmd.texture, cmd.color.a);
        const SDL_Rect* src = source ? &*source : nullptr;
        if (upright && cmd.flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(renderer, cmd.texture, src, &target);
        } else {
            SDL_RenderCopyExF(renderer, cmd.texture, src, &target, cmd.angle, nullptr, cmd.flip);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    if (copies != nullptr) {
        copies->EndFrame();
    }
}

} // namespace ui
