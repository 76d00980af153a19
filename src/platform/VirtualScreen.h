#pragma once
// The portrait virtual resolution the game is laid out in, and how it maps onto a window of any
// size: scaled uniformly to fit and centred, leaving bars on the longer side.
namespace platform {

inline constexpr int kVirtualWidth = 540;
inline constexpr int kVirtualHeight = 960;

struct Letterbox {
    float scale = 1.0f; // window pixels per virtual unit
    float offsetX = 0.0f;
    float offsetY = 0.0f;

    float ToPixelX(float x) const { return offsetX + x * scale; }
    float ToPixelY(float y) const { return offsetY + y * scale; }
    float ToVirtualX(float px) const { return (px - offsetX) / scale; }
    float ToVirtualY(float py) const { return (py - offsetY) / scale; }
};

// A window with no area yet (minimised, mid-resize) gets the identity mapping.
Letterbox ComputeLetterbox(int pixelWidth, int pixelHeight, int virtualWidth = kVirtualWidth,
                           int virtualHeight = kVirtualHeight);

} // namespace platform
