/*
 * Checks how an amount is put into a text. A plain token is replaced, while a plural block first
 * picks the form that the current language uses for the amount and then writes the amount at its
 * #. The language is static state in Localization, so the parameterised cases set it first and
 * reset it afterwards. The last tests cover blocks that don't parse, the list of forms in a block
 * and the forms whole numbers need.
 */
#include "core/Localization.h"
#include "engine/PluralRules.h"
#include "engine/testing/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr const char* kGems = "{XX, plural, one {# gem} other {# gems}}";
// Russian "few" and "other" read the same here, so a result with that word can't tell which of the
// two was picked.
constexpr const char* kRussianGems =
    "{XX, plural, one {# самоцвет} few {# самоцвета} many {# самоцветов} other {# самоцвета}}";
constexpr const char* kPolishGems =
    "{XX, plural, one {# klejnot} few {# klejnoty} many {# klejnotów} other {# klejnotu}}";
constexpr const char* kCzechGems =
    "{XX, plural, one {# drahokam} few {# drahokamy} many {# drahokamu} other {# drahokamů}}";

struct FillCase {
    const char* name;
    const char* language;
    const char* text;
    // The amount arrives as text that is already formatted, so its number has to be recovered from
    // digits, group marks or words before a form can be chosen.
    const char* value;
    const char* expected;
};

class Filling : public ::testing::TestWithParam<FillCase> {
protected:
    void TearDown() override { Localization::Reset(); }
};

TEST_P(Filling, PicksTheFormTheLanguageUses)
{
    const FillCase& c = GetParam();
    // A refused language leaves the current one in place, and the case would then test the wrong
    // plural rules.
    ASSERT_TRUE(Localization::SetLanguage(c.language));
    EXPECT_EQ(Localization::Fill(c.text, "XX", c.value), c.expected);
}

// Russian goes by the last digits, so 21 takes "one" but 11 takes "many"; Polish keeps "one" for 1
// alone. In English, 1.0 is "other" because visible decimals count. The bytes C2 A0 are a no-break
// space between thousands. That literal is split because the digits of 005 would otherwise be read
// as part of the hex escape. In words, 5000 takes "many" and 2002 takes "few".
INSTANTIATE_TEST_SUITE_P(
    Cases, Filling,
    ::testing::Values(
        FillCase{"PlainToken", "English", "Buy for XX gold", "750", "Buy for 750 gold"},
        FillCase{"EveryToken", "English", "XX and XX", "2", "2 and 2"},
        FillCase{"EnglishOne", "English", kGems, "1", "1 gem"},
        FillCase{"EnglishMany", "English", kGems, "2", "2 gems"},
        FillCase{"EnglishZero", "English", kGems, "0", "0 gems"},
        FillCase{"GroupedThousands", "English", kGems, "1,001", "1,001 gems"},
        FillCase{"OneWithDecimalIsOther", "English", kGems, "1.0", "1.0 gems"},
        FillCase{"AbbreviatedIsOther", "English", kGems, "1.2 K", "1.2 K gems"},
        FillCase{"WordsAreOther", "English", kGems, "One Thousand", "One Thousand gems"},
        FillCase{"RussianOne", "Russian", kRussianGems, "21", "21 самоцвет"},
        FillCase{"RussianFew", "Russian", kRussianGems, "3", "3 самоцвета"},
        FillCase{"RussianMany", "Russian", kRussianGems, "11", "11 самоцветов"},
        FillCase{"RussianGroupedMany", "Russian", kRussianGems,
                 "1\xC2\xA0"
                 "005",
                 "1\xC2\xA0"
                 "005 самоцветов"},
        FillCase{"RussianFraction", "Russian", kRussianGems, "1,5", "1,5 самоцвета"},
        FillCase{"PolishFew", "Polish", kPolishGems, "22", "22 klejnoty"},
        FillCase{"PolishMany", "Polish", kPolishGems, "12", "12 klejnotów"},
        FillCase{"PolishOneOnlyForOne", "Polish", kPolishGems, "21", "21 klejnotów"},
        FillCase{"CzechFew", "Czech", kCzechGems, "4", "4 drahokamy"},
        FillCase{"CzechOther", "Czech", kCzechGems, "5", "5 drahokamů"},
        FillCase{"ExactBeforeCategory", "English",
                 "{XX, plural, =0 {no gems} one {# gem} other {# gems}}", "0", "no gems"},
        FillCase{"MissingFormFallsBackToOther", "Russian",
                 "{XX, plural, one {# самоцвет} other {# самоцвета}}", "5", "5 самоцвета"},
        FillCase{"TwoBlocksOfOneToken", "English",
                 "{XX, plural, one {# hour} other {# hours}}, {XX, plural, one {# try} other "
                 "{# tries}}",
                 "1", "1 hour, 1 try"},
        FillCase{"OtherTokenLeftAlone", "English",
                 "{YY, plural, one {# minute} other {# minutes}} XX", "1",
                 "{YY, plural, one {# minute} other {# minutes}} 1"},
        FillCase{"JapaneseHasOneForm", "Japanese", "ジェムをXX個", "1", "ジェムを1個"},
        // The reader hears large amounts in words; they keep the form of their number.
        FillCase{"RussianWordsMany", "Russian", kRussianGems, "пять тысяч",
                 "пять тысяч самоцветов"},
        FillCase{"PolishWordsFew", "Polish", kPolishGems, "dwa tysiące dwa",
                 "dwa tysiące dwa klejnoty"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FillingBrokenText, IsLoggedAndLeftReadable)
{
    engine::testing::LogCapture log;
    // The outer brace is never closed. The text then falls back to plain token replacement, which
    // is why the 1 ends up inside the block, and the player still sees something.
    const std::string text = Localization::Fill("{XX, plural, one {# gem}", "XX", "1");
    EXPECT_EQ(text, "{1, plural, one {# gem}");
    EXPECT_TRUE(log.Contains("does not parse"));
}

TEST(PluralSelectors, ListsTheFormsOfABlock)
{
    // Three outcomes are kept apart: the forms in written order, an empty list for a text without
    // a block, and no value for a block that doesn't parse. A caller can so tell a text without
    // plurals from a broken one.
    EXPECT_EQ(Localization::PluralSelectors(kRussianGems, "XX"),
              (std::vector<std::string>{"one", "few", "many", "other"}));
    EXPECT_EQ(Localization::PluralSelectors("Buy for XX gold", "XX"), std::vector<std::string>{});
    EXPECT_EQ(Localization::PluralSelectors("{XX, plural, one {# gem} other", "XX"), std::nullopt);
}

TEST(PluralRules, WholeNumbersNeedTheLanguagesForms)
{
    using V = std::vector<std::string>;
    // Sorts the result, so the expectations don't depend on the order in which the engine lists
    // the forms.
    const auto WholeNumberPluralCategories = [](const char* locale) {
        V categories = engine::WholeNumberPluralCategories(locale);
        std::sort(categories.begin(), categories.end());
        return categories;
    };
    EXPECT_EQ(WholeNumberPluralCategories("en"), (V{"one", "other"}));
    EXPECT_EQ(WholeNumberPluralCategories("ja"), (V{"other"}));
    // French "many" is for millions only; Czech "many" for decimals only.
    EXPECT_EQ(WholeNumberPluralCategories("fr"), (V{"one", "other"}));
    EXPECT_EQ(WholeNumberPluralCategories("cs"), (V{"few", "one", "other"}));
    // No "other" here: Russian whole numbers are covered by the three forms, and "other" is left
    // for fractions.
    EXPECT_EQ(WholeNumberPluralCategories("ru"), (V{"few", "many", "one"}));
}

} // namespace
