#pragma once
// Word wrap of coloured runs to a width, independent of any font library: the caller measures.
#include "ui/toolkit/Markup.h"

#include <functional>
#include <string_view>
#include <vector>

namespace ui {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0.0f;
};

// Width of a piece of UTF-8 text in the caller's units.
using MeasureText = std::function<float(std::string_view)>;

// Breaks at spaces and at "\n"; a word longer than the width is broken between characters. A
// width <= 0 wraps only at "\n". Spaces at a break are dropped; every line has at least one
// character unless it was empty in the input.
std::vector<TextLine> WrapRuns(const std::vector<TextRun>& runs, float maxWidth,
                               const MeasureText& measure);

// Left edge of a line of `lineWidth` inside `boxWidth`.
float AlignOffset(HAlign align, float lineWidth, float boxWidth);
float AlignOffset(VAlign align, float contentHeight, float boxHeight);

} // namespace ui
