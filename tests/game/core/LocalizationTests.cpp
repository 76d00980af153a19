/*
 * Checks the way of a text from a CSV file to the player. ParseCsv splits the rows, LoadTableText
 * and LoadTable put them into a static dictionary, and Get and Find read from it.
 * LocalizationLoader does the same for a list of files. Because the dictionary and the current
 * language are static, DictionaryTest resets them after each test. The last test holds the shipped
 * table to the languages and keys it must have.
 */
#include "core/Localization.h"
#include "engine/testing/LogCapture.h"
#include "support/TempPath.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using engine::log::Level;

struct CsvCase {
    const char* name;
    const char* text;
    std::vector<Localization::Row> rows;
};

class CsvParsing : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvParsing, SplitsRowsAndFields)
{
    std::string error;
    const auto rows = Localization::ParseCsv(GetParam().text, error);
    // Stops here on a failed parse, as the next line reads the rows through the result.
    ASSERT_TRUE(rows) << error;
    EXPECT_EQ(*rows, GetParam().rows);
}

// In OnlyQuotes the outer pair of the six quotes encloses the field and the inner four stand for
// two. A quote opens a field just at its start, so the one in 5" tall is text. Two commas make
// three fields, even when the last two are empty, but a blank line makes no row. The byte order
// mark has to go, or the first header cell would not equal KEY.
INSTANTIATE_TEST_SUITE_P(
    Texts, CsvParsing,
    ::testing::Values(CsvCase{"Plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
                      CsvCase{"NoFinalLineEnd", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
                      CsvCase{"CrLf", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
                      CsvCase{"QuotedComma", "k,\"one, two\"\n", {{"k", "one, two"}}},
                      CsvCase{"DoubledQuotes", "k,\"say \"\"hi\"\"\"\n", {{"k", "say \"hi\""}}},
                      CsvCase{"OnlyQuotes", "k,\"\"\"\"\"\"\n", {{"k", "\"\""}}},
                      CsvCase{"LineBreakInQuotes",
                              "k,\"line 1\nline 2\"\nnext,x\n",
                              {{"k", "line 1\nline 2"}, {"next", "x"}}},
                      CsvCase{"EmptyFields", "k,,\n", {{"k", "", ""}}},
                      CsvCase{"EmptyQuotedField", "k,\"\"\n", {{"k", ""}}},
                      CsvCase{"BlankLinesSkipped", "a\n\n\nb\n", {{"a"}, {"b"}}},
                      CsvCase{"ByteOrderMark", "\xEF\xBB\xBFKEY,English\n", {{"KEY", "English"}}},
                      CsvCase{"StrayQuoteIsText", "k,5\" tall\n", {{"k", "5\" tall"}}},
                      CsvCase{"Utf8", "k,fünf\n", {{"k", "fünf"}}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(CsvParsingErrors, UnterminatedQuoteNamesTheLine)
{
    std::string error;
    EXPECT_FALSE(Localization::ParseCsv("a,b\nc,\"open\nmore\n", error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

class DictionaryTest : public ::testing::Test {
protected:
    void TearDown() override { Localization::Reset(); }
};

TEST_F(DictionaryTest, LooksUpTheCurrentLanguageWithEnglishFallback)
{
    // Holds both kinds of gap: an empty French cell and a row that ends before its German cell.
    ASSERT_TRUE(Localization::LoadTableText("KEY,English,German,French\n"
                                            "Hello,Hello,Hallo,\n"
                                            "Only,Only English\n",
                                            "a.csv", true));
    EXPECT_EQ(Localization::GetLanguage(), "English");
    EXPECT_EQ(Localization::Get("Hello"), "Hello");
    EXPECT_TRUE(Localization::SetLanguage("German"));
    EXPECT_EQ(Localization::Get("Hello"), "Hallo");
    EXPECT_EQ(Localization::Get("Only"), "Only English");
    EXPECT_TRUE(Localization::SetLanguage("French"));
    // The empty cell counts as missing, so Get falls back to English. Find below reports the gap
    // instead, which makes it the one to use for checking translations.
    EXPECT_EQ(Localization::Get("Hello"), "Hello");
    EXPECT_FALSE(Localization::Find("Hello", "French"));
    EXPECT_EQ(Localization::Find("Hello", "German"), "Hallo");
}

TEST_F(DictionaryTest, UnknownLanguageKeepsTheCurrentOne)
{
    engine::testing::LogCapture log;
    EXPECT_TRUE(Localization::SetLanguage("Portoguese"));
    EXPECT_FALSE(Localization::SetLanguage("Klingon"));
    EXPECT_EQ(Localization::GetLanguage(), "Portoguese");
    // Counts over both calls, so the accepted language must not have logged anything.
    EXPECT_EQ(log.Count(Level::Warning, "[Localization] "), 1);
}

TEST_F(DictionaryTest, MissingKeyReturnsTheKeyAndIsLoggedOnce)
{
    engine::testing::LogCapture log;
    EXPECT_EQ(Localization::Get("Nowhere"), "Nowhere");
    // The second miss gives the same answer but must not log again, or a text that is looked up
    // repeatedly would flood the log.
    EXPECT_EQ(Localization::Get("Nowhere"), "Nowhere");
    EXPECT_EQ(log.Count(Level::Warning, "[Localization] Missing text for key 'Nowhere'"), 1);
    // A miss must not add the key to the dictionary.
    EXPECT_FALSE(Localization::Exists("Nowhere"));
}

TEST_F(DictionaryTest, LaterTablesMergeAndTheFirstReplaces)
{
    // The last argument tells whether a table replaces what is loaded or merges into it. Old is
    // loaded just to show that the next table drops it.
    ASSERT_TRUE(Localization::LoadTableText("KEY,English\nOld,old\n", "0.csv", true));
    ASSERT_TRUE(Localization::LoadTableText("KEY,English,German\nA,a,A-de\nB,b,\n", "1.csv", true));
    EXPECT_FALSE(Localization::Exists("Old"));
    // Columns may come in any order; a merged table overwrites only its own languages.
    ASSERT_TRUE(Localization::LoadTableText("KEY,German\nB,B-de\nC,C-de\n", "2.csv", false));
    EXPECT_EQ(Localization::Find("A", "German"), "A-de");
    EXPECT_EQ(Localization::Find("B", "English"), "b");
    EXPECT_EQ(Localization::Find("B", "German"), "B-de");
    // A key new in a merged table is added, with no text for the languages that table lacks.
    EXPECT_EQ(Localization::Find("C", "German"), "C-de");
    EXPECT_FALSE(Localization::Find("C", "English"));
}

TEST_F(DictionaryTest, BrokenTableIsRefusedAndLogged)
{
    // Opened before the load so that it sees the error, which has to name the table.
    engine::testing::LogCapture log;
    EXPECT_FALSE(Localization::LoadTableText("KEY,English\nA,\"open\n", "bad.csv", true));
    EXPECT_EQ(log.Count(Level::Error, "[Localization] ERROR: bad.csv"), 1);
    EXPECT_FALSE(Localization::LoadTable("/nonexistent/none.csv", true));
}

TEST_F(DictionaryTest, LoaderWarnsForNoFilesAndForEachEmptyEntry)
{
    engine::testing::LogCapture log;
    // A loader without files reports failure, unlike one whose list merely has gaps, as below.
    LocalizationLoader none;
    EXPECT_FALSE(none.LoadLocalizationFiles());
    EXPECT_EQ(log.Count(Level::Warning, "No localization files specified"), 1);

    // A path of its own for each run keeps parallel runs from deleting each other's files.
    const auto dir = test_support::UniqueTempPath("hm_localization_loader_test");
    std::filesystem::create_directories(dir);
    // Each stream is a temporary, so its file is written and closed at the end of the statement,
    // before the loader reads it. b.csv is created first on purpose: the list must be sorted by
    // name, and notes.txt must be left out.
    std::ofstream(dir / "b.csv") << "KEY,English\nB,bee\n";
    std::ofstream(dir / "a.csv") << "KEY,English\nA,ay\n";
    std::ofstream(dir / "notes.txt") << "not a table";

    LocalizationLoader loader;
    loader.m_LocalizationFiles = LocalizationLoader::TablesInFolder(dir);
    // Must stop on a wrong size, because the lines below use the first entry and insert after it.
    ASSERT_EQ(loader.m_LocalizationFiles.size(), 2u);
    EXPECT_EQ(loader.m_LocalizationFiles[0].filename(), "a.csv");
    // One empty path goes between the tables and one at the end. Each gives a warning and is
    // skipped without ending the load.
    loader.m_LocalizationFiles.insert(loader.m_LocalizationFiles.begin() + 1,
                                      std::filesystem::path{});
    loader.m_LocalizationFiles.emplace_back();
    EXPECT_TRUE(loader.LoadLocalizationFiles());
    EXPECT_EQ(log.Count(Level::Warning, "Localization file not specified"), 2);
    // A comes from the first table and B from the second, so the second was merged and did not
    // replace the first.
    EXPECT_EQ(Localization::Get("A"), "ay");
    EXPECT_EQ(Localization::Get("B"), "bee");
    std::filesystem::remove_all(dir);
}

TEST_F(DictionaryTest, ShippedTableHasEveryLanguageAndTheKeysTheGameUses)
{
    const auto file = LocalizationLoader::DefaultFolder() / "Game.csv";
    std::ifstream in(file);
    std::string header;
    std::getline(in, header);
    std::string expected = "KEY";
    for (const std::string& language : Localization::SupportedLanguages()) {
        expected += "," + language;
    }
    // Compares the whole line, so the order of the languages counts as well. std::getline keeps a
    // carriage return where the stream doesn't translate line ends, and such a header would not
    // match.
    EXPECT_EQ(header, expected);

    ASSERT_TRUE(Localization::LoadTable(file, true));
    // Texts whose quotation marks are part of the text. In the CSV such a mark has to be doubled
    // inside a quoted field, which is easily lost when the table is edited.
    const char* enclosed[] = {
        "XX_PP_Production",          "XX_faster_SS_Production",     "XX_min_AutomationDuration",
        "XX_min_QuickBoostDuration", "Extra_QuickBoost_Slot",       "XX_Cheaper_Storage",
        "XX_Cheaper_Automation",     "Quest_TreasureChestValue_XX", "Quest_RefreshAllButton_SS",
        "XX_Cheaper_PP_Unlock",      "XX_Cheaper_Recipes",          "Double_PrivateInvestor_Boost",
        "Quest_BagOfGold_Reward_XX", "XX_Cheaper_SS_Buildings",     "XX_Cheaper_Buildings_Access",
        "XX_Cheaper_Buildings",      "XX_higher_SS_SalesPrice",     "XX_higher_SalePrices"};
    for (const char* key : enclosed) {
        for (const char* language : {"English", "German"}) {
            const auto text = Localization::Find(key, language);
            ASSERT_TRUE(text) << key << " " << language;
            // Two characters at least, so that the first and the last mark are not the same one
            // and front() is never called on an empty text.
            ASSERT_GE(text->size(), 2u);
            EXPECT_EQ(text->front(), '"') << key;
            EXPECT_EQ(text->back(), '"') << key;
        }
    }
    for (const char* key : {"Thousand_Short", "Million_Short", "Accessibility_BoostRunOut"}) {
        // Looked up with Find in each language, since the English fallback of Get would hide a
        // missing German entry.
        EXPECT_TRUE(Localization::Find(key, "English")) << key;
        EXPECT_TRUE(Localization::Find(key, "German")) << key;
    }
}

} // namespace
