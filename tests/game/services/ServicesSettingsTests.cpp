/*
 * Tests how ServicesSettings reads the links, offer times, video length and logos from JSON. Load
 * takes a file and FromText takes the text itself; both return usable settings and report problems
 * through the optional error list instead of failing. An entry that can't be accepted keeps its
 * default, so the tests compare the result with a settings object built without any file. The file
 * shipped with the game is checked as well, so a bad edit to it shows up here.
 */
#include "engine/testing/LogCapture.h"
#include "services/ServicesSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(ServicesSettings, TheShippedFileIsCompleteAndValid)
{
    std::vector<std::string> errors;
    const auto s = ServicesSettings::Load(ServicesSettings::DefaultFile(), &errors);
    // The text after the check is evaluated only if the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (const std::string* page :
         {&s.m_RatePageAndroid, &s.m_RatePageIos, &s.m_RatePageDesktop, &s.m_MoreGamesStorePage}) {
        // The pages go through the check that is open to callers, so a shipped link must satisfy
        // it even if it loaded without an error.
        EXPECT_TRUE(ServicesSettings::IsAcceptablePage(*page)) << *page;
    }
    EXPECT_FALSE(s.MoreGamesLogoFor("English").empty());
    EXPECT_FLOAT_EQ(s.m_AdOffer.m_FirstOfferInSec, 120.0f);
    EXPECT_FLOAT_EQ(s.m_AdOffer.m_TimeBetweenAdOffersInMin, 3.0f);
    EXPECT_FLOAT_EQ(s.m_AdOffer.m_TimeBetweenWatchingInMin, 1.5f);
    EXPECT_FLOAT_EQ(s.m_AdOffer.m_TimerThresholdIncrease, 0.2f);
    EXPECT_FLOAT_EQ(s.m_AdOffer.m_OfferDurationInMin, 1.0f);
    EXPECT_FLOAT_EQ(s.m_AdOffer.m_OfferDurationInMin_Accessible, 2.5f);
    EXPECT_GE(s.m_ShowcaseVideoSeconds, 15.0f);
}

// One faulty text and the entry name that the error must contain, so that whoever edits the file
// can find the place.
struct BrokenCase {
    const char* name;
    const char* text;
    const char* entry; // named in the error
};

class BrokenSettings : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSettings, ABrokenEntryIsNamedAndKeepsItsDefault)
{
    const BrokenCase& c = GetParam();
    engine::testing::LogCapture log;
    std::vector<std::string> errors;
    const auto s = ServicesSettings::FromText(c.text, "services.json", &errors);
    // Exactly one error is expected, also when a whole section has the wrong type: its entries
    // aren't reported one by one. The assert also guards the access to errors[0] below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("services.json"), std::string::npos);
    EXPECT_NE(errors[0].find(c.entry), std::string::npos) << errors[0];
    // Settings built without a file serve as the measure, so the test needn't repeat the default
    // values.
    const ServicesSettings defaults;
    EXPECT_EQ(s.m_RatePageDesktop, defaults.m_RatePageDesktop);
    EXPECT_EQ(s.m_MoreGamesStorePage, defaults.m_MoreGamesStorePage);
    EXPECT_FLOAT_EQ(s.m_AdOffer.m_TimeBetweenAdOffersInMin,
                    defaults.m_AdOffer.m_TimeBetweenAdOffersInMin);
    EXPECT_FLOAT_EQ(s.m_ShowcaseVideoSeconds, 15.0f);
}

// The rows cover text that isn't JSON at all, links with a wrong scheme or a space, a number out
// of range (-3), a number given as text, a video of 5 s where 15 is the least, and an array in
// place of an object.
INSTANTIATE_TEST_SUITE_P(
    Entries, BrokenSettings,
    ::testing::Values(BrokenCase{"NotJson", "{", "file"},
                      BrokenCase{"FileLink", R"({"rateAppPages":{"desktop":"file:///etc/passwd"}})",
                                 "rateAppPages.desktop"},
                      BrokenCase{"CommandInLink",
                                 R"({"moreGames":{"storePage":"https://a.example/ x"}})",
                                 "moreGames.storePage"},
                      BrokenCase{"NegativePause", R"({"adOffer":{"timeBetweenAdOffersInMin":-3}})",
                                 "adOffer.timeBetweenAdOffersInMin"},
                      BrokenCase{"PauseAsText", R"({"adOffer":{"timeBetweenAdOffersInMin":"3"}})",
                                 "adOffer.timeBetweenAdOffersInMin"},
                      BrokenCase{"ShortVideo", R"({"showcaseVideo":{"durationInSec":5}})",
                                 "showcaseVideo.durationInSec"},
                      BrokenCase{"SectionNotObject", R"({"adOffer":[]})", "adOffer"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ServicesSettings, LogosFallBackToEnglish)
{
    const auto s = ServicesSettings::FromText(
        R"({"moreGames":{"logos":{"English":"Logo_EN","German":"Logo_DE"}}})", "s.json");
    EXPECT_EQ(s.MoreGamesLogoFor("German"), "Logo_DE");
    // French has no logo of its own, so the English one is returned; with no logos at all the
    // answer is empty.
    EXPECT_EQ(s.MoreGamesLogoFor("French"), "Logo_EN");
    EXPECT_EQ(ServicesSettings{}.MoreGamesLogoFor("French"), "");
}

TEST(ServicesSettings, AMissingFileGivesTheDefaults)
{
    engine::testing::LogCapture log;
    std::vector<std::string> errors;
    const auto s = ServicesSettings::Load("/nonexistent/services.json", &errors);
    // A missing file counts as one error, but the result can still be used: the first offer stays
    // at 120 s and the page is empty.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FLOAT_EQ(s.m_AdOffer.m_FirstOfferInSec, 120.0f);
    EXPECT_TRUE(s.m_RatePageDesktop.empty());
}

} // namespace
