/*
 * Breaks coloured text into lines no wider than a limit and works out where lines and blocks sit
 * in their box. The runs are first cut into words, spaces and newlines; WrapRuns then goes through
 * these once, always adding to the last line. Widths come from the caller's measuring function,
 * and a line's width is the sum of its pieces as measured one by one. Tokens keep their run's
 * colour, so a line can hold several colours.
 */
#include "ui/toolkit/TextLayout.h"

namespace ui {

namespace {

std::size_t Utf8Length(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    if ((lead >> 5) == 0x6) {
        return 2;
    }
    if ((lead >> 4) == 0xE) {
        return 3;
    }
    if ((lead >> 3) == 0x1E) {
        return 4;
    }
    return 1; // a stray continuation byte counts alone
}

// A word (or a run of spaces) in one colour.
struct Token {
    std::string text;
    std::optional<Color> color;
    bool space = false;
    bool newline = false;
};

// Tokens do not cross runs: "ab  cd" in one run gives "ab", two spaces and "cd", while a word
// coloured in two halves gives two tokens that WrapRuns joins again. A newline token has no text.
std::vector<Token> Tokenise(const std::vector<TextRun>& runs)
{
    std::vector<Token> tokens;
    for (const auto& run : runs) {
        std::size_t i = 0;
        const std::string& s = run.text;
        while (i < s.size()) {
            if (s[i] == '\n') {
                tokens.push_back({"", run.color, false, true});
                ++i;
                continue;
            }
            const bool space = s[i] == ' ';
            std::size_t j = i;
            while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space) {
                ++j;
            }
            tokens.push_back({s.substr(i, j - i), run.color, space, false});
            i = j;
        }
    }
    return tokens;
}

void Append(TextLine& line, const std::string& text, const std::optional<Color>& color, float width)
{
    if (text.empty()) {
        return;
    }
    // Neighbours of the same colour share a run, so a line has a new run only where the colour
    // changes.
    if (!line.runs.empty() && line.runs.back().color == color) {
        line.runs.back().text += text;
    } else {
        line.runs.push_back({text, color});
    }
    line.width += width;
}

// Goes back over several runs if need be, since trailing spaces may be in different colours; a run
// of nothing but spaces is removed whole.
void TrimTrailingSpaces(TextLine& line, const MeasureText& measure)
{
    while (!line.runs.empty()) {
        auto& last = line.runs.back().text;
        const auto end = last.find_last_not_of(' ');
        if (end == std::string::npos) {
            line.width -= measure(last);
            line.runs.pop_back();
            continue;
        }
        if (end + 1 < last.size()) {
            line.width -= measure(std::string_view(last).substr(end + 1));
            last.erase(end + 1);
        }
        break;
    }
    // Taking off separately measured pieces can end slightly below zero.
    if (line.width < 0) {
        line.width = 0;
    }
}

} // namespace

std::vector<TextLine> WrapRuns(const std::vector<TextRun>& runs, float maxWidth,
                               const MeasureText& measure)
{
    // There is one line from the start, so lines.back() is always valid and empty text gives one
    // empty line.
    std::vector<TextLine> lines(1);
    // A limit of zero or less turns wrapping off; newlines still break.
    const bool wrap = maxWidth > 0;
    const auto tokens = Tokenise(runs);

    // Word tokens of different colours without a space between them form one word.
    for (std::size_t t = 0; t < tokens.size();) {
        const Token& token = tokens[t];
        if (token.newline) {
            TrimTrailingSpaces(lines.back(), measure);
            lines.emplace_back();
            ++t;
            continue;
        }
        // A line begun by a newline counts as well, so spaces at its start are dropped too.
        if (token.space) {
            // Spaces at the start of a wrapped line are dropped; at the start of the text kept.
            if (!(lines.size() > 1 && lines.back().runs.empty())) {
                Append(lines.back(), token.text, token.color, measure(token.text));
            }
            ++t;
            continue;
        }
        std::size_t end = t;
        float wordWidth = 0;
        while (end < tokens.size() && !tokens[end].space && !tokens[end].newline) {
            wordWidth += measure(tokens[end].text);
            ++end;
        }
        TextLine& line = lines.back();
        // With a limit of 100, a line at 70 and a word of 35, the sum of 105 moves the word down.
        // An empty line is never left behind for this.
        if (wrap && !line.runs.empty() && line.width + wordWidth > maxWidth) {
            TrimTrailingSpaces(line, measure);
            // Growing the vector may move its lines, so `line` must not be used after this; the
            // code below asks for lines.back() again.
            lines.emplace_back();
        }
        if (!wrap || wordWidth <= maxWidth) {
            for (std::size_t k = t; k < end; ++k) {
                Append(lines.back(), tokens[k].text, tokens[k].color, measure(tokens[k].text));
            }
            t = end;
            continue;
        }
        // A word wider than the line: break it between characters.
        for (std::size_t k = t; k < end; ++k) {
            const std::string& s = tokens[k].text;
            for (std::size_t i = 0; i < s.size();) {
                // A character cut off at the end of the text claims more bytes than are left, so
                // the length is limited to those.
                const std::size_t n =
                    std::min(Utf8Length(static_cast<unsigned char>(s[i])), s.size() - i);
                const std::string ch = s.substr(i, n);
                const float w = measure(ch);
                // A character wider than the limit still goes on an empty line; without that check
                // a blank line would come before it. With a limit of 25 and characters 10 wide,
                // each line takes two.
                if (!lines.back().runs.empty() && lines.back().width + w > maxWidth) {
                    lines.emplace_back();
                }
                Append(lines.back(), ch, tokens[k].color, w);
                i += n;
            }
        }
        t = end;
    }
    TrimTrailingSpaces(lines.back(), measure);
    return lines;
}

// A line wider than its box gives a negative offset: 120 in 100 starts at -10 when centred,
// sticking out equally on both sides, and at -20 when set right.
float AlignOffset(HAlign align, float lineWidth, float boxWidth)
{
    switch (align) {
    case HAlign::Left:
        return 0;
    case HAlign::Center:
        return (boxWidth - lineWidth) / 2;
    case HAlign::Right:
        return boxWidth - lineWidth;
    }
    return 0;
}

// The same sums downwards, for the height of the whole content: 40 in a box of 100 starts at 30 in
// the middle and at 60 at the bottom.
float AlignOffset(VAlign align, float contentHeight, float boxHeight)
{
    switch (align) {
    case VAlign::Top:
        return 0;
    case VAlign::Middle:
        return (boxHeight - contentHeight) / 2;
    case VAlign::Bottom:
        return boxHeight - contentHeight;
    }
    return 0;
}

} // namespace ui
