/*
 * Turns a widget's local rectangle into a pixel command for the draw list. The centre goes through
 * the transform and the size is scaled around it, because SDL turns a copy about its target's
 * centre.
 */
#include "ui/toolkit/DrawContext.h"

namespace ui {

void DrawContext::Image(SDL_Texture* texture, const Rect& local, Color color,
                        std::optional<SDL_Rect> source, SDL_RendererFlip flip) const
{
    if (list == nullptr) {
        return;
    }
    color.a *= alpha;
    if (color.a <= 0.0f) {
        return;
    }
    const Vec2 centre = toPixels.Apply(local.Center());
    const float w = local.w * toPixels.ScaleX();
    const float h = local.h * toPixels.ScaleY();
    DrawCommand cmd;
    cmd.texture = texture;
    cmd.source = source;
    cmd.target = {centre.x - w / 2, centre.y - h / 2, w, h};
    cmd.angle = toPixels.RotationDegrees();
    cmd.flip = flip;
    cmd.color = ToSdl(color);
    cmd.depth = depth;
    cmd.clip = clip;
    list->Push(cmd);
}

void DrawContext::PixelImage(const PackedTexture& texture, Vec2 local, int width, int height,
                             Color color) const
{
    if (texture.Texture() == nullptr) {
        return; // a picture whose atlas went: never a solid box in its place
    }
    // Divides by the view's scale so that Image's scaling cancels out: 30 pixels at scale 1.5
    // become 20 units, then 30 pixels again.
    const float s = pixelScale > 0 ? pixelScale : 1.0f;
    Image(texture.Texture(), {local.x, local.y, width / s, height / s}, color, texture.Source());
}

} // namespace ui
