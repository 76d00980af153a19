/*
 * Scans text once from left to right, keeping open colours on a stack and gathering plain
 * characters until a code arrives. StripMarkup joins the runs of the same parser, so both agree on
 * what counts as a code.
 */
#include "ui/toolkit/Markup.h"

namespace ui {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Length of a colour code or "[-]" starting at `i`, 0 when there is none.
std::size_t CodeLength(std::string_view text, std::size_t i)
{
    if (text.compare(i, 3, "[-]") == 0) {
        return 3;
    }
    // The length test comes first to keep text[i + 7] in range; the caller has already matched the
    // opening bracket.
    if (i + 8 <= text.size() && text[i + 7] == ']' && ParseHexColor(text.substr(i + 1, 6))) {
        return 8;
    }
    return 0;
}

} // namespace

std::optional<Color> ParseHexColor(std::string_view hex)
{
    if (hex.size() != 6) {
        return std::nullopt;
    }
    int v[6];
    for (std::size_t i = 0; i < 6; ++i) {
        v[i] = HexDigit(hex[i]);
        if (v[i] < 0) {
            return std::nullopt;
        }
    }
    return Color::Rgb(static_cast<std::uint8_t>(v[0] * 16 + v[1]),
                      static_cast<std::uint8_t>(v[2] * 16 + v[3]),
                      static_cast<std::uint8_t>(v[4] * 16 + v[5]));
}

std::vector<TextRun> ParseMarkup(std::string_view text)
{
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    std::string current;
    auto flush = [&] {
        if (current.empty()) {
            return;
        }
        std::optional<Color> color;
        if (!stack.empty()) {
            color = stack.back();
        }
        // A code need not change the colour: "a[-]b" with none open becomes the single run "ab".
        if (!runs.empty() && runs.back().color == color) {
            runs.back().text += current;
        } else {
            runs.push_back({std::move(current), color});
        }
        // A moved-from string has unspecified content, so it is emptied explicitly before reuse.
        current.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t code = text[i] == '[' ? CodeLength(text, i) : 0;
        if (code == 0) {
            current += text[i++];
            continue;
        }
        // Must precede the stack change, as the gathered text belongs to the colour open until
        // now.
        flush();
        if (code == 3) {
            if (!stack.empty()) {
                stack.pop_back();
            }
        } else {
            // The dereference holds because CodeLength returns 8 only if these six digits parsed.
            stack.push_back(*ParseHexColor(text.substr(i + 1, 6)));
        }
        i += code;
    }
    flush();
    return runs;
}

std::string StripMarkup(std::string_view text)
{
    std::string out;
    for (const auto& run : ParseMarkup(text)) {
        out += run.text;
    }
    return out;
}

} // namespace ui
