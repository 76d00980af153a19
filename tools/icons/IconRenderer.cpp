/*
 * Builds an icon in a fixed order: main picture, tint, fade, centring, overlay, badge. Tint and
 * fade therefore touch only the main picture, and the badge lies on top. When one of the pictures
 * comes out empty, the whole icon is given up.
 */
#include "IconRenderer.h"

#include "Surfaces.h"

#include <algorithm>
#include <cmath>

namespace icons {

namespace {

// Drawings are rasterised this many times larger and scaled down, for smoother edges.
constexpr int kOversample = 4;

Image Drawing(const IconLayout& layout, std::string_view file, std::string& error)
{
    const int side = layout.size * kOversample;
    auto picture = LoadPicture(layout.drawings / file, side, side, error);
    return picture ? std::move(*picture) : Image{};
}

} // namespace

std::optional<Image> RenderIcon(const EmojiFont& font, const IconRecipe& recipe,
                                const IconLayout& layout, std::string& error)
{
    // Cropping a drawing like a glyph keeps blank space around it from making it smaller in the
    // icon.
    Image base = recipe.drawing.empty() ? font.Render(recipe.glyph, error)
                                        : Drawing(layout, recipe.drawing, error).CropToContent(8);
    if (base.Empty()) {
        return std::nullopt;
    }
    if (recipe.tintStrength > 0.0f) {
        base.Colourize(recipe.tint, recipe.tintStrength);
    }
    if (recipe.alpha < 1.0f) {
        base.MultiplyAlpha(recipe.alpha);
    }
    // Size 128 with margin 4 leaves 120: a 100 x 50 picture becomes 120 x 60 and lands at (4, 34).
    const int inner = layout.size - 2 * layout.margin;
    Image fitted = base.FittedInto(inner);

    Image icon(layout.size, layout.size);
    icon.Blend(fitted, (layout.size - fitted.Width()) / 2, (layout.size - fitted.Height()) / 2);

    if (!recipe.overlay.empty()) {
        // Not cropped, so the overlay keeps its drawn position within the square.
        Image overlay = Drawing(layout, recipe.overlay, error);
        if (overlay.Empty()) {
            return std::nullopt;
        }
        overlay.Colourize(recipe.overlayTint, 1.0f);
        icon.Blend(overlay.Resized(layout.size, layout.size), 0, 0);
    }
    if (recipe.badge != 0) {
        Image badge = font.Render(recipe.badge, error);
        if (badge.Empty()) {
            return std::nullopt;
        }
        // A light ring keeps the badge readable where it overlaps the main picture.
        const int ring = std::max(2, layout.size / 40);
        // At size 128 and share 0.5 the ring is 3 and the box 64 - 6 = 58; the outline adds the 6
        // back.
        const int box = static_cast<int>(std::lround(layout.size * layout.badgeShare)) - 2 * ring;
        Image framed = badge.FittedInto(box).WithOutline(ring, Rgb{1.0f, 0.97f, 0.9f}, 0.95f);
        icon.Blend(framed, layout.size - framed.Width(), layout.size - framed.Height());
    }
    return icon;
}

} // namespace icons
