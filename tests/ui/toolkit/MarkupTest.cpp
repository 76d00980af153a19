#include "ui/toolkit/Markup.h"

#include "ui/toolkit/TextLayout.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

const Color kRed = Color::Rgb(0xFF, 0, 0);
const Color kGreen = Color::Rgb(0, 0xFF, 0);
const Color kBlue = Color::Rgb(0, 0, 0xFF);

struct MarkupCase {
    const char* text;
    std::vector<TextRun> runs;
};

class MarkupParse : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupParse, SplitsIntoColouredRuns)
{
    EXPECT_EQ(ParseMarkup(GetParam().text), GetParam().runs) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupParse,
    ::testing::Values(MarkupCase{"", {}}, MarkupCase{"plain", {{"plain", std::nullopt}}},
                      MarkupCase{"[FF0000]red[-] plain", {{"red", kRed}, {" plain", std::nullopt}}},
                      MarkupCase{"a[00ff00]b[-]c", {{"a", {}}, {"b", kGreen}, {"c", {}}}},
                      // Nested colours return to the outer one.
                      MarkupCase{"[FF0000]r[0000FF]b[-]r[-]n",
                                 {{"r", kRed}, {"b", kBlue}, {"r", kRed}, {"n", {}}}},
                      // An unclosed colour lasts to the end.
                      MarkupCase{"[00FF00]go", {{"go", kGreen}}},
                      // Brackets that are no colour code stay text.
                      MarkupCase{"[x] [12345] [GGGGGG] [FF0000",
                                 {{"[x] [12345] [GGGGGG] [FF0000", {}}}},
                      MarkupCase{"a[b]c", {{"a[b]c", {}}}},
                      MarkupCase{"[[FF0000]x[-]]", {{"[", {}}, {"x", kRed}, {"]", {}}}},
                      // A stray close has nothing to close and is dropped.
                      MarkupCase{"a[-]b", {{"ab", {}}}},
                      // Same colour twice merges; an empty colour span leaves nothing.
                      MarkupCase{"[FF0000]a[-][FF0000]b[-][00FF00][-]", {{"ab", kRed}}}));

TEST(Markup, StripKeepsLiteralBrackets)
{
    EXPECT_EQ(StripMarkup("[FF0000]5[-] gold [x]"), "5 gold [x]");
}

// Every byte is 10 units wide, which keeps the expected breaks easy to read.
float Fixed(std::string_view s)
{
    return static_cast<float>(s.size()) * 10.0f;
}

std::vector<std::string> LineTexts(const std::vector<TextLine>& lines)
{
    std::vector<std::string> out;
    for (const auto& line : lines) {
        std::string text;
        for (const auto& run : line.runs) {
            text += run.text;
        }
        out.push_back(text);
    }
    return out;
}

struct WrapCase {
    const char* text;
    float width;
    std::vector<std::string> lines;
};

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, BreaksAtSpacesAndNewlines)
{
    const auto& c = GetParam();
    EXPECT_EQ(LineTexts(WrapRuns(ParseMarkup(c.text), c.width, Fixed)), c.lines) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Wrap,
    ::testing::Values(WrapCase{"one two three", 0, {"one two three"}},
                      WrapCase{"one two three", 70, {"one two", "three"}},
                      WrapCase{"one two three", 50, {"one", "two", "three"}},
                      WrapCase{"a\nb", 0, {"a", "b"}}, WrapCase{"a\n\nb", 100, {"a", "", "b"}},
                      // A word wider than the line breaks between characters.
                      WrapCase{"abcdefgh", 30, {"abc", "def", "gh"}},
                      // A coloured part inside a word does not make a break point.
                      WrapCase{"xx [FF0000]ab[-]cd", 40, {"xx", "abcd"}}, WrapCase{"", 50, {""}}));

TEST(Wrap, KeepsColoursAcrossLinesAndMeasuresWithoutTrailingSpace)
{
    const auto lines = WrapRuns(ParseMarkup("[FF0000]red words[-] end"), 60, Fixed);
    ASSERT_EQ(LineTexts(lines), (std::vector<std::string>{"red", "words", "end"}));
    EXPECT_EQ(lines[0].runs[0].color, kRed);
    EXPECT_EQ(lines[1].runs[0].color, kRed);
    EXPECT_EQ(lines[2].runs[0].color, std::nullopt);
    EXPECT_FLOAT_EQ(lines[0].width, 30);
    EXPECT_FLOAT_EQ(lines[1].width, 50);
}

TEST(Wrap, MultiByteCharactersStayWhole)
{
    const auto lines = WrapRuns({{"äöü", std::nullopt}}, 25, Fixed);
    // Each umlaut is two bytes (20 units): one per line, never split.
    EXPECT_EQ(LineTexts(lines), (std::vector<std::string>{"ä", "ö", "ü"}));
}

} // namespace
} // namespace ui
