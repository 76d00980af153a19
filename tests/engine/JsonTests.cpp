/*
 * Checks the JSON wrapper through round trips and refusals. Texts go through Parse, which gives
 * back either a value or an error text, or through TryParse, which gives an empty optional on
 * failure. DumpLine turns a value back into one line of text, so several tests feed its output or
 * input through the parser to compare both ends. ParseLimits bounds length and depth, and
 * ReadField copies single members into typed variables.
 */
#include "engine/Json.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using engine::json::Json;

TEST(Json, ParsesAndKeepsMemberOrder)
{
    auto result = engine::json::Parse(R"({"z":1,"a":[true,null,"x"],"m":{"k":2.5}})");
    ASSERT_TRUE(result) << result.error;
    // A map sorted by key would put "a" first, so finding "z" here shows that insertion order is
    // kept.
    EXPECT_EQ(result.value->begin().key(), "z");
    EXPECT_EQ(engine::json::DumpLine(*result.value),
              R"({"z":1,"a":[true,null,"x"],"m":{"k":2.5}})");
}

TEST(Json, RefusesBadTextsWithAReason)
{
    for (const char* text : {"", "   ", "{", "{\"a\":}", "[1,2,]", "{'a':1}", "{\"a\":1} x",
                             "// c\n{}", "nul", "\"unterminated", "{\"a\":1,\"a\"}", "01"}) {
        auto result = engine::json::Parse(text);
        EXPECT_FALSE(result) << text;
        EXPECT_FALSE(result.error.empty()) << text;
        EXPECT_EQ(engine::json::TryParse(text), std::nullopt);
    }
}

TEST(Json, DepthLimitCountsOnlyStructureOutsideStrings)
{
    // The first number is the longest text accepted, the second the deepest nesting.
    const engine::json::ParseLimits limits{1000, 3};
    EXPECT_TRUE(engine::json::Parse("[[[1]]]", limits));
    // The escaped quote does not end the string, so the braces after it are still text and the
    // depth stays at 1.
    EXPECT_TRUE(engine::json::Parse(R"({"a":"[[[[[[\"{{{{"})", limits));
    auto deep = engine::json::Parse("[[[[1]]]]", limits);
    EXPECT_FALSE(deep);
    EXPECT_NE(deep.error.find("deeper than 3"), std::string::npos);

    // A hostile text nested a million deep is refused before it is parsed.
    const std::string hostile(1'000'000, '[');
    EXPECT_FALSE(engine::json::Parse(hostile));
}

TEST(Json, LengthLimit)
{
    const engine::json::ParseLimits limits{10, 64};
    // This text has 9 characters and passes the limit of 10; adding ",5" makes it 11.
    EXPECT_TRUE(engine::json::Parse("[1,2,3,4]", limits));
    auto result = engine::json::Parse("[1,2,3,4,5]", limits);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("longer than 10"), std::string::npos);
}

TEST(Json, DumpLineEscapesLineBreaksAndReplacesBadUtf8)
{
    // The literal with \xff is split because a hex escape takes in every hex digit that follows,
    // and "b" is one.
    Json value = {{"text", "two\nlines\ttab"},
                  {"bad", std::string("a\xff"
                                      "b")},
                  {"umlaut", "fünf"}};
    const std::string line = engine::json::DumpLine(value);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find('\t'), std::string::npos);
    EXPECT_NE(line.find("\"umlaut\":\"fünf\""), std::string::npos);
    auto back = engine::json::TryParse(line);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["text"], "two\nlines\ttab");
    // The lone byte 0xFF comes back as U+FFFD, which is EF BF BD in UTF-8; the text around it is
    // kept.
    EXPECT_EQ((*back)["bad"], "a\xef\xbf\xbd"
                              "b");
}

TEST(Json, ReadFieldOverwritesOnlyWhatFits)
{
    // m_Flag holds a string although the target is a bool: that read returns false and leaves the
    // target alone. A missing member also leaves its target alone but counts as success.
    const Json record = *engine::json::TryParse(R"({"m_Money":120,"m_Name":"x","m_Flag":"no"})");
    int money = 5;
    std::string name = "old";
    bool flag = true;
    float missing = 2.5f;
    EXPECT_TRUE(engine::json::ReadField(record, "m_Money", money));
    EXPECT_TRUE(engine::json::ReadField(record, "m_Name", name));
    EXPECT_FALSE(engine::json::ReadField(record, "m_Flag", flag));
    EXPECT_TRUE(engine::json::ReadField(record, "m_Missing", missing));
    EXPECT_EQ(money, 120);
    EXPECT_EQ(name, "x");
    EXPECT_TRUE(flag);
    EXPECT_EQ(missing, 2.5f);
    EXPECT_FALSE(engine::json::ReadField(Json::array(), "m_Money", money));
}

} // namespace
