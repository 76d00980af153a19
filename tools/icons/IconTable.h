#pragma once
// Which emoji (or drawing of ours, for what the font has no picture of) each product and interface
// icon is made from, and how it is changed on the way: recoloured (ores and ingots share a shape),
// faded (empty or off states), overlaid with a recoloured drawing, or marked with a smaller
// second emoji in its corner.
#include "Image.h"

#include <span>
#include <string_view>

namespace icons {

struct IconRecipe {
    std::string_view name{}; // sprite name, also the file name without ".png"
    char32_t glyph = 0;
    std::string_view drawing{}; // an SVG under tools/icons/drawings used instead of the glyph
    float tintStrength = 0.0f;  // 0 keeps the emoji's own colours
    Rgb tint{};
    float alpha = 1.0f;
    std::string_view overlay{}; // an SVG drawn over the whole square, recoloured by overlayTint
    Rgb overlayTint{};
    char32_t badge = 0; // drawn small in the lower right corner, 0 for none
};

std::span<const IconRecipe> ProductIcons();
std::span<const IconRecipe> InterfaceIcons();

} // namespace icons
