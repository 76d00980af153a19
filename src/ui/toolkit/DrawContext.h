#pragma once
// What a widget sees while it queues its drawing: its transform to pixels, the alpha it inherits,
// the panel depth and clip it draws under, the draw list and the resources.
#include "ui/toolkit/DrawList.h"
#include "ui/toolkit/Geometry.h"
#include "ui/toolkit/TextureAtlas.h"

#include <optional>

namespace ui {

struct UiResources;

struct DrawContext {
    DrawList* list = nullptr;
    UiResources* resources = nullptr;
    SDL_Renderer* renderer = nullptr; // null when drawing only to the list (tests)
    Transform toPixels;               // widget local space -> pixels
    float pixelScale = 1.0f;          // pixels per virtual unit of the view
    float alpha = 1.0f;               // inherited alpha times the widget's own
    float textScale = 1.0f;           // larger text for the player who asked for it
    bool highContrast = false;
    int depth = 0;
    int clip = -1;
    std::optional<SDL_Rect> clipRect;

    // Queues `texture` (or a solid fill when null) over `local`, a rectangle in the widget's
    // local space, keeping the transform's scale and rotation.
    void Image(SDL_Texture* texture, const Rect& local, Color color,
               std::optional<SDL_Rect> source = std::nullopt,
               SDL_RendererFlip flip = SDL_FLIP_NONE) const;
    void Fill(const Rect& local, Color color) const { Image(nullptr, local, color); }
    // A texture at its own pixel size with its top left at `local` (text); drawn unscaled by the
    // view because it was rendered for it already.
    void PixelImage(const PackedTexture& texture, Vec2 local, int width, int height,
                    Color color) const;
};

} // namespace ui
