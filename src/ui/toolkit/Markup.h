#pragma once
// The colour markup of label texts: "[RRGGBB]" starts a colour, "[-]" returns to the one before,
// colours nest; brackets that are no colour code stay in the text as they are.
#include "ui/toolkit/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// A stretch of text in one colour; no colour means the label's own colour.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// "RRGGBB" (six hex digits, either case) as an opaque colour.
std::optional<Color> ParseHexColor(std::string_view hex);

// Splits marked-up text into runs; neighbouring runs of the same colour are merged and empty
// runs dropped. A "[-]" with no colour open is dropped too.
std::vector<TextRun> ParseMarkup(std::string_view text);

// The text without its colour codes, for measuring and for speech.
std::string StripMarkup(std::string_view text);

} // namespace ui
