#include "ui/toolkit/DrawList.h"

#include <algorithm>
#include <cmath>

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

void DrawList::Render(SDL_Renderer* renderer) const
{
    if (renderer == nullptr) {
        return;
    }
    int clip = -2;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const auto& cmd : m_Commands) {
        if (cmd.color.a == 0 || cmd.target.w <= 0 || cmd.target.h <= 0) {
            continue;
        }
        if (cmd.clip != clip) {
            clip = cmd.clip;
            if (clip >= 0) {
                SDL_RenderSetClipRect(renderer, &m_Clips[static_cast<std::size_t>(clip)]);
            } else {
                SDL_RenderSetClipRect(renderer, nullptr);
            }
        }
        if (cmd.texture == nullptr) {
            SDL_SetRenderDrawColor(renderer, cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a);
            SDL_RenderFillRectF(renderer, &cmd.target);
            continue;
        }
        SDL_SetTextureColorMod(cmd.texture, cmd.color.r, cmd.color.g, cmd.color.b);
        SDL_SetTextureAlphaMod(cmd.texture, cmd.color.a);
        const SDL_Rect* source = cmd.source ? &*cmd.source : nullptr;
        if (cmd.angle == 0.0f && cmd.flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(renderer, cmd.texture, source, &cmd.target);
        } else {
            SDL_RenderCopyExF(renderer, cmd.texture, source, &cmd.target, cmd.angle, nullptr,
                              cmd.flip);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

} // namespace ui
