/*
 * Checks which analytics events leave the game and with what names, parameters and value types. A
 * recording service takes the place of the real one, so each test calls a sender and then reads
 * the recorded events. There are two routes: AnalyticsEvents sends directly to the service, while
 * the GameAnalytics facade forwards nothing and at most logs a complaint. Text parameters arriving
 * through SendFromHook are turned into typed values or left to the facade, depending on the event.
 */
#include "engine/testing/LogCapture.h"
#include "engine/testing/RecordingServices.h"
#include "host/GameHost.h"
#include "services/AnalyticsEvents.h"
#include "services/GameAnalytics.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::AnalyticsParameters;
using engine::AnalyticsValue;
using engine::testing::RecordingAnalytics;

// The service registry and the facade's static members outlive a single test, so both are reset
// before and after each one. Otherwise an opt-out in one test would carry over into the next.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Services::Reset();
        GameAnalytics::ResetStatics();
        auto fake = std::make_unique<RecordingAnalytics>();
        // The services take ownership in the next step; this pointer stays usable until they are
        // reset.
        recorder = fake.get();
        engine::Services::SetAnalytics(std::move(fake));
    }
    void TearDown() override
    {
        engine::Services::Reset();
        GameAnalytics::ResetStatics();
    }

    RecordingAnalytics* recorder = nullptr;
};

TEST_F(AnalyticsTest, TheProgressSummaryIsFourEventsInOrderWithTypedValues)
{
    ProgressSummary s;
    s.m_ScreenReaderActive = true;
    s.m_ResetCount = 2;
    // Total play time is sent as whole seconds with the fraction cut off, so 59.9 becomes 59 and
    // not 60. The time since the last reset keeps its fraction and goes out as 12.25.
    s.m_TotalPlayTime = 59.9;
    s.m_PlayTimeSinceLastReset = 12.25;
    s.m_BoostsUsed = 7;
    s.m_StampLevel = 3;
    s.m_GrandfatheredQuests = 11;
    s.m_HomesteadLevel = 4;
    AnalyticsEvents::SendProgressSummary(s);

    // Stops the test here if the count is wrong, because the lines below index into the list.
    ASSERT_EQ(recorder->events.size(), 4u);
    EXPECT_EQ(recorder->events[0].name, "Accessibility_Enabled");
    EXPECT_EQ(recorder->events[0].parameters, (AnalyticsParameters{{"enabled", true}}));
    EXPECT_EQ(recorder->events[1].name, "GameResetCount");
    EXPECT_EQ(recorder->events[1].parameters,
              (AnalyticsParameters{{"resetcount", std::int64_t{2}}}));
    EXPECT_EQ(recorder->events[2].name, "Homestead");
    EXPECT_EQ(recorder->events[2].parameters,
              (AnalyticsParameters{{"buildoutlevel", std::int64_t{4}}}));
    EXPECT_EQ(recorder->events[3].name, "PlayerStats");
    // Values compare by type as well as by number, so the integers are spelled out as
    // std::int64_t. The reset count and the homestead level appear here a second time, under other
    // names than in their own events.
    const AnalyticsParameters stats{
        {"totalResetCount", std::int64_t{2}}, {"totalPlayTime", std::int64_t{59}},
        {"playTimeSinceLastReset", 12.25},    {"boostsUsed", std::int64_t{7}},
        {"stampLevel", std::int64_t{3}},      {"grandfatheredQuests", std::int64_t{11}},
        {"homesteadLevel", std::int64_t{4}},
    };
    EXPECT_EQ(recorder->events[3].parameters, stats);
}

TEST_F(AnalyticsTest, TheSummaryOfARunningGame)
{
    GameHost host;
    // The game asks for the homestead level through a question, so the test installs an answer of
    // 5 that can be recognized in the event.
    const EventSubscription level =
        host.Game().Questions().HomesteadLevel.Install([] { return 5; });
    host.Game().m_TotalPlayTime = 3600.7;
    // The start of the game sent one summary already.
    const std::size_t before = recorder->Named("PlayerStats").size();
    AnalyticsEvents::UpdateAnalytics(host.Game());
    const auto stats = recorder->Named("PlayerStats");
    // Exactly one more than before: the call sends one summary, and the one from the start of the
    // game is not counted again.
    ASSERT_EQ(stats.size(), before + 1);
    EXPECT_EQ(stats.back().parameters.at("totalPlayTime"), AnalyticsValue{std::int64_t{3600}});
    EXPECT_EQ(stats.back().parameters.at("homesteadLevel"), AnalyticsValue{std::int64_t{5}});
    // A count of zero is still sent as a parameter, not left out.
    EXPECT_EQ(stats.back().parameters.at("grandfatheredQuests"), AnalyticsValue{std::int64_t{0}});
}

TEST_F(AnalyticsTest, DirectEventsCarryTheirNamesAndParameters)
{
    AnalyticsEvents::BoughtRecipe(DatabaseIdentifiers::Products::Logs);
    AnalyticsEvents::QuestCompleted("Quest_Farm_3", 59.9, 1);
    AnalyticsEvents::HomesteadComplete();
    AnalyticsEvents::MoreGamesScreenOpened();
    AnalyticsEvents::MoreGameTryButtonClicked();
    ASSERT_EQ(recorder->events.size(), 5u);
    // The product is part of the event name, so this event carries no parameters.
    EXPECT_EQ(recorder->events[0].name, "BoughtRecipe_Logs");
    EXPECT_TRUE(recorder->events[0].parameters.empty());
    EXPECT_EQ(recorder->events[1].name, "Quest_Completed");
    // The play time loses its fraction here too, 59.9 becoming 59, and the quest identifier stays
    // text.
    EXPECT_EQ(recorder->events[1].parameters,
              (AnalyticsParameters{{"questID", std::string("Quest_Farm_3")},
                                   {"totalPlayTime", std::int64_t{59}},
                                   {"totalResetCount", std::int64_t{1}}}));
    EXPECT_EQ(recorder->events[2].name, "HomesteadComplete");
    EXPECT_EQ(recorder->events[3].name, "MoreGamesScreenOpened");
    EXPECT_EQ(recorder->events[4].name, "MoreGame_TryButtonClicked");
}

// When sent is false the event belongs to the facade, and typed is not looked at.
struct HookCase {
    const char* name;
    std::string event;
    std::map<std::string, std::string> parameters;
    bool sent;
    AnalyticsParameters typed;
};

class HookEvents : public AnalyticsTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(HookEvents, TextValuesAreTypedOrGoToTheFacade)
{
    const HookCase& c = GetParam();
    AnalyticsEvents::SendFromHook(c.event, c.parameters);
    if (!c.sent) {
        // The facade forwards nothing to the service, so an event left to it must not show up in
        // the recording.
        EXPECT_TRUE(recorder->events.empty());
        return;
    }
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->events[0].name, c.event);
    EXPECT_EQ(recorder->events[0].parameters, c.typed);
}

// The type depends on the parameter and not just on how the text looks: "300" for storage becomes
// a number, while "17" for questID stays text. A numeric parameter that cannot be read, such as
// "lots", is sent as text instead of being dropped.
INSTANTIATE_TEST_SUITE_P(
    Events, HookEvents,
    ::testing::Values(
        HookCase{
            "GemSpending", "GemSpending", {{"purpose", "3"}}, true, {{"purpose", std::int64_t{3}}}},
        HookCase{"StorageSize",
                 "StorageSize",
                 {{"storage", "300"}},
                 true,
                 {{"storage", std::int64_t{300}}}},
        HookCase{"Recipe", "BoughtRecipe_Logs", {}, true, {}},
        HookCase{"QuickBoost",
                 "QuickBoostActivated",
                 {{"boostID", "Boost_MarketDay"}, {"boostsUsed", "4"}},
                 true,
                 {{"boostID", std::string("Boost_MarketDay")}, {"boostsUsed", std::int64_t{4}}}},
        HookCase{"NumericQuestId",
                 "Quest_Completed",
                 {{"questID", "17"}},
                 true,
                 {{"questID", std::string("17")}}},
        HookCase{"UnreadableNumberAsText",
                 "StorageSize",
                 {{"storage", "lots"}},
                 true,
                 {{"storage", std::string("lots")}}},
        HookCase{"FacadeStorageUpgrade", "StorageUpgrade", {}, false, {}},
        HookCase{"FacadeBoostUsed", "BoostUsed", {{"Name", "Boost_MarketDay"}}, false, {}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(AnalyticsTest, SpendingGemsWithoutEnoughStillReportsTheSpend)
{
    GameHost host;
    // Starts as NoError so that a callback that never ran would fail the check below.
    GemSpendResult result = GemSpendResult::NoError;
    host.Game().RemoveGems(50, identifiers::GemSpendPurpose::QuestReroll,
                           [&](GemSpendResult r) { result = r; });
    EXPECT_EQ(result, GemSpendResult::VC_InsufficientFunds);
    // The event is raised once although the spend was refused, so its count stands for attempts
    // and not for gems actually taken.
    EXPECT_EQ(host.Recorder().CountEvents("GemSpending"), 1);
}

TEST_F(AnalyticsTest, TheFacadeComplainsAboutNoneOnlyWhileAnalyticsAreAllowed)
{
    {
        engine::testing::LogCapture log;
        GameAnalytics facade;
        facade.Start();
        EXPECT_EQ(GameAnalytics::Instance(), &facade);
        EXPECT_TRUE(GameAnalytics::m_AllowAnalytics);
        GameAnalytics::LogEvent(GameAnalytics::GameAnalyticsEvent::None);
        // An ordinary event logs no complaint, so the single matching line below comes from None
        // alone.
        GameAnalytics::LogEvent(GameAnalytics::GameAnalyticsEvent::QuestComplete);
        EXPECT_EQ(log.Count(engine::log::Level::Error,
                            "[Analytics] Log Event None received! Not sending any data."),
                  1);
    }
    // The first facade has left its scope and must have cleared the instance, which lets the
    // second one take its place.
    EXPECT_EQ(GameAnalytics::Instance(), nullptr);
    // Has to be set before Start, which reads the player's choice into m_AllowAnalytics.
    recorder->optedOut = true;
    engine::testing::LogCapture log;
    GameAnalytics facade;
    facade.Start();
    EXPECT_FALSE(GameAnalytics::m_AllowAnalytics);
    GameAnalytics::LogEvent(GameAnalytics::GameAnalyticsEvent::None);
    EXPECT_TRUE(log.Lines().empty());
    // The recording was never cleared, so this also covers the QuestComplete logged earlier while
    // analytics were allowed.
    EXPECT_TRUE(recorder->events.empty()) << "the facade forwards nothing";
}

TEST(GameAnalyticsNames, EveryEventNameRoundTrips)
{
    using E = GameAnalytics::GameAnalyticsEvent;
    for (E e : {E::None, E::DoubledReward_Yes, E::DoubledReward_No, E::HomesteadUpgrade,
                E::BoostUsed, E::TutorialStep, E::TutorialComplete, E::DailyGiftClaimed,
                E::QuestClaimed, E::StorageUpgrade, E::QuestComplete, E::PlayerPrestige}) {
        EXPECT_EQ(GameAnalytics::EventFromName(GameAnalytics::EventName(e)), e);
    }
    // Pins the numeric value: adding an enumerator earlier in the list would shift it and fail
    // here.
    EXPECT_EQ(static_cast<int>(E::QuestComplete), 11);
    // GemSpending is sent directly and is not one of the facade's events, so the lookup returns no
    // value instead of falling back to None.
    EXPECT_FALSE(GameAnalytics::EventFromName("GemSpending").has_value());
}

} // namespace
