#pragma once
// A part of an SVG picture as a document of its own: the root's view box and size narrowed to
// the part, so that only what is shown is rasterised (the title's landscape is wider than most
// windows and cropped at its sides).
#include "ui/toolkit/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// `part` in fractions of the picture (0 to 1 across and down). Nothing when the root element
// does not state its size and view box as plain numbers in the same proportions, or the part is
// empty or reaches outside the picture.
std::optional<std::string> CropSvg(std::string_view document, const Rect& part);

} // namespace ui
