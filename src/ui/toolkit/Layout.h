#pragma once
// Anchored layout maths and the mapping of a window onto the virtual portrait resolution.
#include "ui/toolkit/Geometry.h"

namespace ui {

// Where a widget sits in its parent. Per axis, min == max pins the widget to that fraction of
// the parent (the widget's own `pivot` fraction lands there, plus the offset, with its own
// size); min < max stretches it between the two fractions, inset by the margins.
struct Anchor {
    Vec2 min{0, 0};
    Vec2 max{0, 0};
    Vec2 pivot{0, 0};

    static constexpr Anchor At(float fx, float fy) { return {{fx, fy}, {fx, fy}, {fx, fy}}; }
    static constexpr Anchor TopLeft() { return At(0, 0); }
    static constexpr Anchor Top() { return At(0.5f, 0); }
    static constexpr Anchor TopRight() { return At(1, 0); }
    static constexpr Anchor Left() { return At(0, 0.5f); }
    static constexpr Anchor Center() { return At(0.5f, 0.5f); }
    static constexpr Anchor Right() { return At(1, 0.5f); }
    static constexpr Anchor BottomLeft() { return At(0, 1); }
    static constexpr Anchor Bottom() { return At(0.5f, 1); }
    static constexpr Anchor BottomRight() { return At(1, 1); }
    static constexpr Anchor Fill() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}}; }
    // Full width, pinned to an edge vertically.
    static constexpr Anchor TopStretch() { return {{0, 0}, {1, 0}, {0.5f, 0}}; }
    static constexpr Anchor MiddleStretch() { return {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}}; }
    static constexpr Anchor BottomStretch() { return {{0, 1}, {1, 1}, {0.5f, 1}}; }
    // Full height, pinned to an edge horizontally.
    static constexpr Anchor LeftStretch() { return {{0, 0}, {0, 1}, {0, 0.5f}}; }
    static constexpr Anchor RightStretch() { return {{1, 0}, {1, 1}, {1, 0.5f}}; }

    friend bool operator==(const Anchor&, const Anchor&) = default;
};

// The widget's rectangle in its parent's local space (origin at the parent's top left).
Rect ComputeRect(Vec2 parentSize, const Anchor& anchor, const Insets& margins, Vec2 offset,
                 Vec2 size);

// How the window's pixels cover the virtual resolution. The base size (portrait, 540 x 960) is
// always fully visible: a wider window (tablet) gets a wider virtual area, a taller one (a long
// phone) a taller area, so nothing is cropped and nothing is letterboxed.
struct ViewMapping {
    Vec2 virtualSize{540, 960};
    float scale = 1.0f; // pixels per virtual unit

    Vec2 ToVirtual(Vec2 pixel) const { return {pixel.x / scale, pixel.y / scale}; }
    Vec2 ToPixel(Vec2 v) const { return {v.x * scale, v.y * scale}; }
    // Width over height of the virtual area, as the window shows it.
    float Aspect() const { return virtualSize.x / virtualSize.y; }
};

inline constexpr Vec2 kBaseVirtualSize{540, 960};

// A window of no area (minimised) keeps the base size at scale 1.
ViewMapping ComputeViewMapping(int pixelWidth, int pixelHeight, Vec2 base = kBaseVirtualSize);

} // namespace ui
