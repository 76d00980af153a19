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

std::optional<Image> RenderIcon(const EmojiFont& font, const IconSpec& spec,
                                const IconLayout& layout, std::string& error)
{
    Image base = spec.drawing.empty() ? font.Render(spec.glyph, error)
                                      : Drawing(layout, spec.drawing, error).CropToContent(8);
    if (base.Empty()) {
        return std::nullopt;
    }
    if (spec.tintStrength > 0.0f) {
        base.Colourize(spec.tint, spec.tintStrength);
    }
    if (spec.alpha < 1.0f) {
        base.MultiplyAlpha(spec.alpha);
    }
    const int inner = layout.size - 2 * layout.margin;
    Image fitted = base.FittedInto(inner);

    Image icon(layout.size, layout.size);
    icon.Blend(fitted, (layout.size - fitted.Width()) / 2, (layout.size - fitted.Height()) / 2);

    if (!spec.overlay.empty()) {
        Image overlay = Drawing(layout, spec.overlay, error);
        if (overlay.Empty()) {
            return std::nullopt;
        }
        overlay.Colourize(spec.overlayTint, 1.0f);
        icon.Blend(overlay.Resized(layout.size, layout.size), 0, 0);
    }
    if (spec.badge != 0) {
        Image badge = font.Render(spec.badge, error);
        if (badge.Empty()) {
            return std::nullopt;
        }
        // A light ring keeps the badge readable where it overlaps the main picture.
        const int ring = std::max(2, layout.size / 40);
        const int box = static_cast<int>(std::lround(layout.size * layout.badgeShare)) - 2 * ring;
        Image framed = badge.FittedInto(box).WithOutline(ring, Rgb{1.0f, 0.97f, 0.9f}, 0.95f);
        icon.Blend(framed, layout.size - framed.Width(), layout.size - framed.Height());
    }
    return icon;
}

} // namespace icons
