/*
 * Resolves anchors into rectangles and fits the virtual resolution to a window, without keeping
 * state. ComputeRect treats the axes separately, so a widget can stretch across one and stay
 * pinned on the other.
 */
#include "ui/toolkit/Layout.h"

namespace ui {

namespace {

// One axis: start and extent.
std::pair<float, float> Axis(float parent, float min, float max, float pivot, float marginLow,
                             float marginHigh, float offset, float size)
{
    if (min == max) {
        // Margins play no part here. Parent 400, fraction 0.5, offset 10, size 100 and pivot 0.5
        // give a start of 160.
        return {parent * min + offset - size * pivot, size};
    }
    const float start = parent * min + marginLow + offset;
    // The offset shifts both ends, so it moves without resizing; margins that leave no room give
    // zero extent.
    const float end = parent * max - marginHigh + offset;
    return {start, end > start ? end - start : 0.0f};
}

} // namespace

Rect ComputeRect(Vec2 parentSize, const Anchor& anchor, const Insets& margins, Vec2 offset,
                 Vec2 size)
{
    const auto [x, w] = Axis(parentSize.x, anchor.min.x, anchor.max.x, anchor.pivot.x, margins.left,
                             margins.right, offset.x, size.x);
    const auto [y, h] = Axis(parentSize.y, anchor.min.y, anchor.max.y, anchor.pivot.y, margins.top,
                             margins.bottom, offset.y, size.y);
    return {x, y, w, h};
}

ViewMapping ComputeViewMapping(int pixelWidth, int pixelHeight, Vec2 base)
{
    ViewMapping view;
    view.virtualSize = base;
    if (pixelWidth <= 0 || pixelHeight <= 0 || base.x <= 0 || base.y <= 0) {
        return view;
    }
    const float pw = static_cast<float>(pixelWidth);
    const float ph = static_cast<float>(pixelHeight);
    // The axis that fits tighter sets the scale; the other axis shows more than the base.
    view.scale = std::min(pw / base.x, ph / base.y);
    // For 1080 x 2400 pixels and a 540 x 960 base, the scale is 2 and the area 540 x 1200.
    view.virtualSize = {pw / view.scale, ph / view.scale};
    return view;
}

} // namespace ui
