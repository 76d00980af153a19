#pragma once
// Draws a frame again only where its draw requests changed. The output is cut into tiles; each
// tile remembers a hash of what was drawn over it, and only tiles whose hash changed are drawn
// again, merged into rectangles. The lower part of a frame (the requests under a chosen panel
// depth: the screen, not the effects, menus and windows over it) is kept in a texture of its
// own, the layer, and redrawn there only where its requests changed.
//
// On the software renderer of a window, whose pixels stay from one frame to the next, the frame
// is kept in the window itself instead: a tile whose frame changed is drawn again from all the
// requests over it, and the rest of the window is left alone. Drawing into a texture, the layer
// is copied to the output whole each frame and the rest drawn over it.
//
// An accelerated renderer draws every frame whole: drawing into a texture and then from it makes
// its rasteriser finish one before it starts the other (measured on Mesa's software rasteriser,
// the main thread saved a third of its time but the frame took three times as long), and its
// window's pixels do not stay.
#include "platform/SdlHandles.h"
#include "ui/toolkit/DrawList.h"

#include <cstdint>
#include <vector>

namespace ui {

class SoftwareCopies;

class FrameCache {
public:
    static constexpr int kTile = 32; // pixels

    // Draws the sorted `list` over `clear` to the renderer's current target, keeping what it
    // can (see above). On an accelerated renderer, without texture targets, or with nothing
    // under `cachedBelowDepth`, everything is drawn straight. `copies` tells textures apart and,
    // on the software renderer, draws the pictures.
    RenderStats Render(SDL_Renderer* renderer, const DrawList& list, SoftwareCopies& copies,
                       SDL_Color clear, int cachedBelowDepth);
    // Something else drew over `area` of the window (pixels; null for all of it): it is drawn
    // again next frame.
    void DrawnOver(const SDL_Rect* area);
    // Drops the layer (call before the renderer goes); the next frame is drawn whole.
    void Release();
    // True when the last frame was kept in the window's own pixels (for tests).
    bool KeptInWindow() const { return m_Mode == Mode::Window; }

    // The rectangles drawn again in the last frame, in pixels: of the window when the frame is
    // kept there, else of the layer.
    const std::vector<SDL_Rect>& LastRegions() const
    {
        return m_Mode == Mode::Window ? m_FrameRegions : m_Regions;
    }

private:
    enum class Mode { Straight, Layer, Window };
    void UseRenderer(SDL_Renderer* renderer);
    void SetSize(int width, int height);
    // Whether the window's pixels still hold the last frame as drawn; notes them for the next.
    bool KeepsWindow(SDL_Renderer* renderer, const SoftwareCopies& copies, int width, int height);
    std::uint64_t Seed(SDL_Color clear) const; // of every tile's hash
    // Draws the changed tiles of the frame kept in the window.
    RenderStats DrawWindow(SDL_Renderer* renderer, const DrawList& list, SoftwareCopies& pictures,
                           SDL_Color clear, bool hidden, int width, int height);
    // Draws the layer's changed regions into it; the renderer's target is put back after.
    RenderStats DrawLayer(SDL_Renderer* renderer, const DrawList& list, SoftwareCopies* pictures,
                          std::size_t count, SDL_Color clear, bool hidden);
    // Draws the first `count` requests into each of `regions` over `clear` (unless `hidden`).
    RenderStats DrawRegions(SDL_Renderer* renderer, const DrawList& list, SoftwareCopies* pictures,
                            std::size_t count, const std::vector<SDL_Rect>& regions,
                            SDL_Color clear, bool hidden);
    bool PrepareLayer(SDL_Renderer* renderer, int width, int height);
    // Tiles something else drew over count as changed.
    void MarkDrawnOver();
    void HashTiles(const DrawList& list, std::size_t first, std::size_t last,
                   SoftwareCopies& copies, std::vector<std::uint64_t>& hashes) const;
    // The tiles whose hash changed (all of them when `whole`), merged into rectangles.
    void CollectRegions(const std::vector<std::uint64_t>& now,
                        const std::vector<std::uint64_t>& before, bool whole,
                        std::vector<SDL_Rect>& regions) const;

    SDL_Renderer* m_Renderer = nullptr;
    platform::TexturePtr m_Layer;
    bool m_NoTargets = false; // the renderer cannot draw into textures
    int m_Width = 0;
    int m_Height = 0;
    int m_TilesX = 0;
    int m_TilesY = 0;
    bool m_Whole = true;      // the layer holds nothing yet: every tile is drawn
    bool m_FrameWhole = true; // likewise the window
    Mode m_Mode = Mode::Straight;
    const void* m_WindowPixels = nullptr; // the window's pixels the last frame was kept in
    std::vector<SDL_Rect> m_DrawnOver;
    std::vector<std::uint64_t> m_Hashes; // of the layer's tiles
    std::vector<std::uint64_t> m_Previous;
    std::vector<std::uint64_t> m_FrameHashes; // of the window's tiles
    std::vector<std::uint64_t> m_FramePrevious;
    std::vector<SDL_Rect> m_Regions;
    std::vector<SDL_Rect> m_FrameRegions;
};

} // namespace ui
