#pragma once
// Draw requests of one frame, queued while the tree is walked and rendered afterwards in depth
// order (panel depth, then tree order), each with its clip rectangle.
#include "ui/toolkit/Geometry.h"

#include <SDL.h>
#include <cstdint>
#include <optional>
#include <vector>

namespace ui {

struct DrawCommand {
    SDL_Texture* texture = nullptr; // null fills the rectangle with the colour
    std::optional<SDL_Rect> source; // part of the texture; whole texture when empty
    SDL_FRect target{};             // pixels, before rotation
    float angle = 0.0f;             // degrees, clockwise, about the target's centre
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
    int depth = 0;           // drawing depth of the enclosing panel
    std::uint32_t order = 0; // position in tree order, filled in by Push
    int clip = -1;           // index into the clip list, -1 for none
};

class SoftwareCopies;

// What one render did: commands drawn, texture changes between them, and the pixels they
// covered (overdraw is pixels over the output's area).
struct RenderStats {
    int commands = 0;
    int textureSwitches = 0;
    double pixels = 0.0;
    void Add(const RenderStats& other);
};

class DrawList {
public:
    void Clear();
    // Adds a clip rectangle (pixels) and returns its index.
    int AddClip(const SDL_Rect& clip);
    void Push(DrawCommand command);

    // Sorts by depth, keeping tree order among equal depths.
    void Sort();
    // After Sort: draws requests of one depth that share a texture one after another wherever
    // that changes no pixel (a request moves ahead only past requests it does not overlap), so
    // that an accelerated renderer switches textures less often.
    void GroupTextures();
    // With `copies`, pictures on the software renderer go through them (see SoftwareCopies).
    RenderStats Render(SDL_Renderer* renderer, SoftwareCopies* copies = nullptr) const;
    // Commands [first, last) only, within the frame `copies` has begun (or none). With `region`
    // (pixels), only what meets it is drawn, clipped to it.
    RenderStats RenderRange(SDL_Renderer* renderer, SoftwareCopies* copies, std::size_t first,
                            std::size_t last, const SDL_Rect* region) const;
    // The pixels `command` may touch: its rectangle (turned, when it is turned) within its clip;
    // empty when it draws nothing.
    SDL_Rect Bounds(const DrawCommand& command) const;

    const std::vector<DrawCommand>& Commands() const { return m_Commands; }
    const std::vector<SDL_Rect>& Clips() const { return m_Clips; }

private:
    std::vector<DrawCommand> m_Commands;
    std::vector<SDL_Rect> m_Clips;
    std::uint32_t m_NextOrder = 0;
};

SDL_Color ToSdl(Color c);

} // namespace ui
