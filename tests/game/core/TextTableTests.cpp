// Every text of every language in the shipped tables: filled, with the placeholders of the
// English text, and with the plural forms its language needs.
#include "core/Localization.h"
#include "engine/PluralRules.h"
#include "support/TextTables.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using text_tables::Cell;
using text_tables::ShippedCells;

// Compares against plain ASCII ranges, so the result does not depend on the C locale and the bytes
// of a multi-byte UTF-8 character never count as letters. A placeholder directly beside such a
// character therefore still stands alone.
bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The placeholders of a text: a doubled capital standing alone ("XX", "PP", "SS", "YY", ...) and
// numbered ones ("{0}"), with how often each occurs.
std::map<std::string, int> Placeholders(const std::string& text)
{
    // The bound is written as i + 1 < size because size - 1 would wrap around on an empty text. In
    // "XXX" neither pair counts, as each has a third letter beside it, while "5XX" does count,
    // since a digit is no letter. Numbered placeholders have a single digit: "{0}" matches and
    // "{10}" does not.
    std::map<std::string, int> found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const bool before = i > 0 && IsAsciiLetter(text[i - 1]);
        const bool after = i + 2 < text.size() && IsAsciiLetter(text[i + 2]);
        if (text[i] >= 'A' && text[i] <= 'Z' && text[i + 1] == text[i] && !before && !after) {
            ++found[text.substr(i, 2)];
        }
        if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' &&
            text[i + 2] == '}') {
            ++found[text.substr(i, 3)];
        }
    }
    return found;
}

// Lists tokens in map order for failure messages, for example "XX x2, {0} x1".
std::string Describe(const std::map<std::string, int>& placeholders)
{
    std::string out;
    for (const auto& [token, count] : placeholders) {
        out += (out.empty() ? "" : ", ") + token + " x" + std::to_string(count);
    }
    return out.empty() ? "none" : out;
}

// Loads the cells afresh for each test and indexes the English texts by key, as the reference for
// the other languages.
class ShippedTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Cells = ShippedCells();
        // The tests loop over the cells and would pass without checking anything if none were
        // loaded; a fatal failure here keeps the test body from running.
        ASSERT_FALSE(m_Cells.empty());
        for (const Cell& cell : m_Cells) {
            if (cell.language == "English") {
                m_English[cell.key] = cell.text;
            }
        }
    }
    // The plural test changes the current language, which is shared state and would otherwise
    // reach later tests.
    void TearDown() override { Localization::Reset(); }

    std::vector<Cell> m_Cells;
    std::map<std::string, std::string> m_English;
};

TEST_F(ShippedTables, EveryColumnIsAKnownLanguageAndEveryLanguageHasAColumn)
{
    std::map<std::string, std::map<std::string, int>> columns; // table -> language -> cells
    for (const Cell& cell : m_Cells) {
        ++columns[cell.table][cell.language];
    }
    for (const auto& [table, languages] : columns) {
        for (const auto& language : Localization::SupportedLanguages()) {
            EXPECT_TRUE(languages.contains(language)) << table << " has no " << language;
        }
        // With every supported language already found above, an equal count means that the table
        // has no further column.
        EXPECT_EQ(languages.size(), Localization::SupportedLanguages().size())
            << table << " has a column that is no language";
    }
}

TEST_F(ShippedTables, EveryKeyHasATextInEveryLanguage)
{
    for (const Cell& cell : m_Cells) {
        EXPECT_FALSE(cell.text.empty())
            << cell.table << ": '" << cell.key << "' has no " << cell.language << " text";
    }
}

TEST_F(ShippedTables, EveryTextHasThePlaceholdersOfTheEnglishText)
{
    for (const Cell& cell : m_Cells) {
        // A key without an English text yields an empty string here, so any placeholder in its
        // translation is reported as a mismatch.
        const std::string& english = m_English[cell.key];
        const auto expected = Placeholders(english);
        const auto actual = Placeholders(cell.text);
        EXPECT_EQ(actual, expected)
            << cell.table << ": '" << cell.key << "' in " << cell.language << " has "
            << Describe(actual) << " where English has " << Describe(expected) << ": " << cell.text;
        // Reward texts carry an enclosing character at each end that the game removes.
        const bool enclosed =
            english.size() >= 2 && english.front() == '"' && english.back() == '"';
        // Empty texts are left out because front() and back() are undefined on them; the test for
        // missing texts reports those.
        if (enclosed && !cell.text.empty()) {
            EXPECT_TRUE(cell.text.front() == '"' && cell.text.back() == '"')
                << cell.table << ": '" << cell.key << "' in " << cell.language
                << " lacks the enclosing quotes: " << cell.text;
        }
    }
}

TEST_F(ShippedTables, PluralFormsCoverEveryFormTheLanguageNeeds)
{
    // The six plural categories of the Unicode CLDR; a selector must be one of them or an exact
    // number.
    const std::vector<std::string> categories = {"zero", "one", "two", "few", "many", "other"};
    for (const Cell& cell : m_Cells) {
        const std::string where = cell.table + ": '" + cell.key + "' in " + cell.language;
        const std::vector<std::string> needed =
            engine::WholeNumberPluralCategories(Localization::LocaleOf(cell.language));
        std::string filled = cell.text;
        // Fill takes no language argument, so the cell's language has to be current before the
        // text is filled below.
        ASSERT_TRUE(Localization::SetLanguage(cell.language));
        for (const auto& [token, count] : Placeholders(cell.text)) {
            const auto selectors = Localization::PluralSelectors(cell.text, token);
            // Fatal, because the lines below dereference the result.
            ASSERT_TRUE(selectors)
                << where << ": a plural form of " << token << " does not parse: " << cell.text;
            // An empty list means that the text uses this token without plural forms, so there is
            // nothing to cover.
            if (!selectors->empty()) {
                auto has = [&](const std::string& s) {
                    return std::find(selectors->begin(), selectors->end(), s) != selectors->end();
                };
                EXPECT_TRUE(has("other")) << where << ": no 'other' form for " << token;
                for (const std::string& category : needed) {
                    EXPECT_TRUE(has(category))
                        << where << ": no '" << category << "' form for " << token;
                }
                for (const std::string& selector : *selectors) {
                    // An exact form needs something after the sign: "=0" passes, a lone "=" does
                    // not.
                    const bool exact = selector.size() > 1 && selector[0] == '=';
                    EXPECT_TRUE(exact || std::find(categories.begin(), categories.end(),
                                                   selector) != categories.end())
                        << where << ": '" << selector << "' is no plural form";
                }
            }
            // Each pass fills one token and hands the result to the next, so after the loop all
            // tokens found in the cell have been replaced.
            filled = Localization::Fill(filled, token, "7");
        }
        // A plural block that Fill did not resolve would still contain this marker and be shown to
        // the player as raw syntax.
        EXPECT_EQ(filled.find("plural,"), std::string::npos) << where << " fills as " << filled;
    }
}

} // namespace
