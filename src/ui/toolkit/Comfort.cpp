#include "ui/toolkit/Comfort.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr float kInkContrast = 7.0f;

float Linear(float channel)
{
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(Color c)
{
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

} // namespace

float ContrastRatio(Color a, Color b)
{
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TextInk HighContrastInk(Color color)
{
    const Color opaque = color.WithAlpha(1.0f);
    // Dark text keeps a light halo and light text a dark one, whichever already stands further.
    const bool dark =
        ContrastRatio(opaque, Color::White()) >= ContrastRatio(opaque, Color::Black());
    const Color halo = dark ? Color::White() : Color::Black();
    const Color target = dark ? Color::Black() : Color::White();
    Color ink = opaque;
    for (int step = 1; step <= 20 && ContrastRatio(ink, halo) < kInkContrast; ++step) {
        ink = Lerp(opaque, target, static_cast<float>(step) / 20.0f);
    }
    // A dimmed text is as clear as any other; an invisible one stays invisible.
    const float alpha = color.a > 0.01f ? 1.0f : color.a;
    return {ink.WithAlpha(alpha), halo.WithAlpha(alpha)};
}

} // namespace ui
