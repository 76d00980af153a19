#pragma once
// Small helpers the location screen, its building buttons and the building info window share:
// number texts in the player's culture, the game's colours as widget colours, and sounds.
#include "simulation/Gameplay.h"
#include "ui/toolkit/Geometry.h"

#include <string>
#include <string_view>

namespace location_ui {

// `value` with at most `maxDecimals` decimals, trailing zeros dropped ("0.##" is 2, "0.#" 1),
// with the culture's decimal mark.
std::string Decimals(float value, int maxDecimals);
// Exactly one decimal ("0.0").
std::string OneDecimal(float value);

ui::Color ToColor(const ::Color& color);
// The controller's warning red and dark text colour; the fixed values without a controller.
ui::Color RedColor();
ui::Color DarkTextColor();

// A named effect through the game's sound component, when there is one and effects are on.
void PlaySound(std::string_view effect, float volume = 1.0f);

// "XX", "YY", "ZZ" placeholders: `token` replaced by `value`, in the plural form it asks for.
std::string Replace(const std::string& text, std::string_view token, std::string_view value);

} // namespace location_ui
