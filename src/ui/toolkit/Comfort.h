#pragma once
// How the interface suits the player: still pictures instead of motion, larger text, and text
// that always stands out from what lies behind it. The root holds one; tweens, particles and
// labels read it, so no screen needs a check of its own.
#include "ui/toolkit/Geometry.h"

namespace ui {

struct Comfort {
    // Tweens end at once (a looping one rests at its start) and particles stay away.
    bool reducedMotion = false;
    // Every label one step up.
    bool largerText = false;
    // Every text drawn in a colour far from its halo, which it always gets.
    bool highContrast = false;

    static constexpr float kLargerTextScale = 1.2f;
    float TextScale() const { return largerText ? kLargerTextScale : 1.0f; }
    friend bool operator==(const Comfort&, const Comfort&) = default;
};

// The contrast ratio of two colours by the web's accessibility guidelines: 1 (the same) to 21
// (black on white); alpha is ignored.
float ContrastRatio(Color a, Color b);

// What a text of `color` is drawn in under high contrast: an ink of the same hue pushed towards
// black or white until it stands at least 7:1 from its halo, the opposite of the two.
struct TextInk {
    Color ink;
    Color halo;
};
TextInk HighContrastInk(Color color);

} // namespace ui
