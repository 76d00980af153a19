#pragma once
// Keeps the lower part of a frame (the draw requests under a chosen panel depth: the screen, not
// the effects, menus and windows over it) in a texture of its own, and redraws only the parts of
// it whose requests changed. The output is cut into tiles; each tile remembers a hash of what was
// drawn over it, and only tiles whose hash changed are drawn again, merged into rectangles. Each
// frame then copies that layer to the output once and draws the rest over it.
//
// Only the software renderer keeps a layer. On an accelerated one, drawing into a texture and
// then from it makes the rasteriser finish one before it starts the other: measured on Mesa's
// software rasteriser, the main thread saved a third of its time but the frame took three times
// as long.
#include "platform/SdlHandles.h"
#include "ui/toolkit/DrawList.h"

#include <cstdint>
#include <vector>

namespace ui {

class SoftwareCopies;

class FrameCache {
public:
    static constexpr int kTile = 32; // pixels

    // Draws the sorted `list` over `clear` to the renderer's current target: what lies under
    // `cachedBelowDepth` from the kept layer, the rest straight. On an accelerated renderer,
    // without texture targets, or with nothing under that depth, everything is drawn straight.
    // `copies` tells textures apart and, on the software renderer, draws the pictures.
    RenderStats Render(SDL_Renderer* renderer, const DrawList& list, SoftwareCopies& copies,
                       SDL_Color clear, int cachedBelowDepth);
    // Drops the layer (call before the renderer goes); the next frame is drawn whole.
    void Release();

    // The rectangles of the layer redrawn in the last frame, in pixels (for tests).
    const std::vector<SDL_Rect>& LastRegions() const { return m_Regions; }

private:
    bool PrepareLayer(SDL_Renderer* renderer, int width, int height);
    void HashTiles(const DrawList& list, std::size_t count, SoftwareCopies& copies,
                   SDL_Color clear);
    void CollectRegions();

    SDL_Renderer* m_Renderer = nullptr;
    platform::TexturePtr m_Layer;
    bool m_NoTargets = false; // the renderer cannot draw into textures
    int m_Width = 0;
    int m_Height = 0;
    int m_TilesX = 0;
    int m_TilesY = 0;
    bool m_Whole = true; // the layer holds nothing yet: every tile is drawn
    std::vector<std::uint64_t> m_Hashes;
    std::vector<std::uint64_t> m_Previous;
    std::vector<SDL_Rect> m_Regions;
};

} // namespace ui
