/*
 * Tests how local notifications are planned and handed to the platform service. The work runs in
 * three stages: FactsFrom reads the game and the stored option into NotificationFacts, Plan turns
 * facts into delays and text keys without touching a service, and ScheduleNotifications withdraws
 * the old notifications and schedules the localized new ones. The first tests feed Plan directly,
 * the fixture checks the calls that reach a recording service, and the last test reads facts from
 * a running game. SetUp on the schedule must come before the service is used at all.
 */
#include "core/Localization.h"
#include "engine/PreferenceStore.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/RecordingServices.h"
#include "host/GameHost.h"
#include "options/OptionsMenu.h"
#include "services/NotificationSchedule.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Shorter than the two-hour minimum for workers that stop by themselves, so cases that reach that
// rule with this value expect 7200.
constexpr float kBaseAutomation = 600.5f; // ten minutes, no bonus

// One row of facts with the delays expected from them, in seconds. An empty optional means that
// the notification must not be planned, which is different from a delay of zero.
struct PlanCase {
    const char* name;
    std::int32_t automated;
    double rate;
    std::int32_t capacity;
    std::int32_t used;
    float automationSecs;
    std::int32_t stampLevel;
    std::int64_t princessSecs;
    std::optional<std::int64_t> productionStopped;
    std::optional<std::int64_t> princess;
};

class NotificationPlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(NotificationPlan, DelaysFollowStorageAutomationAndThePrincess)
{
    const PlanCase& c = GetParam();
    NotificationFacts facts;
    facts.m_HasActiveGame = true;
    facts.m_BuildingsAutomated = c.automated;
    facts.m_NetProductionRate = c.rate;
    facts.m_StorageCapacity = c.capacity;
    facts.m_StorageUsed = c.used;
    facts.m_AutomationDurationInSecs = c.automationSecs;
    facts.m_PunchCardStampLevel = c.stampLevel;
    facts.m_SecondsUntilPrincessVisit = c.princessSecs;

    // These stay empty if the plan leaves a notification out, so the comparison after the loop
    // checks both its presence and its delay.
    std::optional<std::int64_t> production;
    std::optional<std::int64_t> princess;
    for (const PlannedNotification& n : NotificationSchedule::Plan(facts)) {
        // Planned game notifications carry localization keys; only the debug one carries finished
        // text.
        EXPECT_FALSE(n.m_IsLiteral);
        if (n.m_Header == "Notification_ProductionStopped_Heading") {
            EXPECT_EQ(n.m_Text, "Notification_ProductionStopped_Message");
            production = n.m_Seconds;
        } else if (n.m_Header == "Notification_Princess_Heading") {
            EXPECT_EQ(n.m_Text, "Notification_Princess_Message");
            princess = n.m_Seconds;
        } else {
            ADD_FAILURE() << "unexpected " << n.m_Header;
        }
    }
    EXPECT_EQ(production, c.productionStopped);
    EXPECT_EQ(princess, c.princess);
}

// When the storage fills first, the delay is the filling time but at least 3600: 600 places at 1
// per second give 600 s, raised to 3600, while 1000 places at 0.1 give 10000 s, kept because the
// workers run 10800.5 s. When the workers stop first, the delay is their running time in whole
// seconds but at least 7200: 600.5 becomes 7200 and 18000.5 becomes 18000. A full storage or a
// rate of zero or less also gives 7200. The princess needs a stamp level above zero and waits at
// least 1800.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationPlan,
    ::testing::Values(
        PlanCase{"NoAutomationBought", 0, 1.0, 500, 0, kBaseAutomation, 0, 0, {}, {}},
        PlanCase{"StorageAlreadyFull", 2, 1.0, 500, 500, kBaseAutomation, 0, 0, 7200, {}},
        PlanCase{"NothingAutomatedRunning", 2, 0.0, 500, 0, kBaseAutomation, 0, 0, 7200, {}},
        PlanCase{"ConsumingMoreThanMade", 2, -0.5, 500, 0, kBaseAutomation, 0, 0, 7200, {}},
        // 600 free places at 1 per second: full in 10 minutes while the workers run 30.
        PlanCase{"FullBeforeAutomationEnds", 1, 1.0, 700, 100, 1800.5f, 0, 0, 3600, {}},
        PlanCase{"FullJustBeforeLongAutomationEnds", 1, 0.1, 1000, 0, 10800.5f, 0, 0, 10000, {}},
        PlanCase{"AutomationEndsFirst", 1, 0.01, 1000, 0, kBaseAutomation, 0, 0, 7200, {}},
        PlanCase{"LongAutomationEndsFirst", 1, 0.01, 1000, 0, 18000.5f, 0, 0, 18000, {}},
        PlanCase{"StampLevelZero", 0, 0.0, 100, 0, kBaseAutomation, 0, 600, {}, {}},
        PlanCase{"GiftDueInTenMinutes", 0, 0.0, 100, 0, kBaseAutomation, 1, 600, {}, 1800},
        PlanCase{"GiftAlreadyDue", 0, 0.0, 100, 0, kBaseAutomation, 3, 0, {}, 1800},
        PlanCase{"GiftAtTheLimit", 0, 0.0, 100, 0, kBaseAutomation, 1, 1800, {}, 1800},
        PlanCase{"GiftInFiveHours", 0, 0.0, 100, 0, kBaseAutomation, 1, 18000, {}, 18000},
        PlanCase{"Both", 1, 1.0, 700, 100, 1800.5f, 2, 79200, 3600, 79200}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(NotificationPlanDebug, TheTestNotificationComesFirstAfterOneMinute)
{
    NotificationFacts facts;
    // The remaining facts keep their defaults, which plan nothing else, so the debug notification
    // stands alone.
    facts.m_Debug_Notifications = true;
    const auto plan = NotificationSchedule::Plan(facts);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_TRUE(plan[0].m_IsLiteral);
    EXPECT_EQ(plan[0].m_Seconds, 60);
    EXPECT_EQ(plan[0].m_Header, "Test Notification");
    EXPECT_EQ(plan[0].m_Text, "This is a local test notification.");
}

// Connects a recording service and an English text table, and prepares facts that plan both game
// notifications. The schedule itself is not set up here, so that a test can also look at the state
// before SetUp.
class NotificationScheduleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Services::Reset();
        auto fake = std::make_unique<engine::testing::RecordingNotifications>();
        service = fake.get();
        engine::Services::SetNotifications(std::move(fake));
        // The titles and texts checked below come from this table; a key in their place would show
        // that the lookup was skipped.
        ASSERT_TRUE(Localization::LoadTableText(
            "KEY,English\n"
            "Notification_ProductionStopped_Heading,Workers idle\n"
            "Notification_ProductionStopped_Message,Your storage is full.\n"
            "Notification_Princess_Heading,The princess\n"
            "Notification_Princess_Message,She has a gift for you.\n",
            "n.csv", true));
        facts.m_HasActiveGame = true;
        facts.m_BuildingsAutomated = 1;
        facts.m_PunchCardStampLevel = 1;
    }
    void TearDown() override
    {
        engine::Services::Reset();
        Localization::Reset();
    }

    engine::testing::RecordingNotifications* service = nullptr;
    NotificationSchedule schedule;
    NotificationFacts facts;
};

TEST_F(NotificationScheduleTest, SetUpOpensTheChannelAndAsksPermission)
{
    schedule.SetUp();
    ASSERT_TRUE(service->channel.has_value());
    EXPECT_EQ(service->channel->id, "default");
    EXPECT_EQ(service->channel->name, "Notifications");
    EXPECT_EQ(service->channel->description, "Main notifications");
    EXPECT_EQ(service->permissionRequests, 1);
    // The first start has nothing of its own to withdraw, so it must not cancel.
    EXPECT_EQ(service->cancelScheduledCalls, 0);
    schedule.SetUp();
    EXPECT_EQ(service->cancelScheduledCalls, 1) << "a second start withdraws everything first";
    EXPECT_EQ(service->cancelDeliveredCalls, 1);
}

TEST_F(NotificationScheduleTest, SchedulesLocalizedTextsAfterWithdrawingTheOldOnes)
{
    schedule.SetUp();
    schedule.ScheduleNotifications(facts);
    // Production comes before the princess, and the checks below rely on that order.
    ASSERT_EQ(service->scheduled.size(), 2u);
    EXPECT_EQ(service->scheduled[0].title, "Workers idle");
    EXPECT_EQ(service->scheduled[0].text, "Your storage is full.");
    EXPECT_EQ(service->scheduled[0].delaySeconds, 7200);
    EXPECT_EQ(service->scheduled[1].title, "The princess");
    EXPECT_EQ(service->scheduled[1].text, "She has a gift for you.");
    EXPECT_EQ(service->scheduled[1].delaySeconds, 1800);
    EXPECT_EQ(service->cancelScheduledCalls, 1);
    EXPECT_EQ(service->cancelDeliveredCalls, 1);

    schedule.ScheduleNotifications(facts);
    // The second call plans the same two again; without the withdrawal before it the recorder
    // would hold four.
    EXPECT_EQ(service->scheduled.size(), 2u) << "leaving again replaces, never piles up";
}

TEST_F(NotificationScheduleTest, OptionOffStillWithdrawsButSchedulesNothing)
{
    // The player may switch the option off while older notifications are still waiting, so
    // withdrawing has to happen before the option is looked at.
    schedule.SetUp();
    facts.m_NotificationsAllowed = false;
    schedule.ScheduleNotifications(facts);
    EXPECT_TRUE(service->scheduled.empty());
    EXPECT_EQ(service->cancelScheduledCalls, 1);
    EXPECT_EQ(service->cancelDeliveredCalls, 1);
}

TEST_F(NotificationScheduleTest, ADeviceThatNeverStartedAGameSchedulesNothing)
{
    schedule.SetUp();
    // Without a started game the call ends before the withdrawal, unlike with the option off,
    // where one cancel is expected.
    facts.m_HasActiveGame = false;
    schedule.ScheduleNotifications(facts);
    EXPECT_TRUE(service->scheduled.empty());
    EXPECT_EQ(service->cancelScheduledCalls, 0);
}

TEST_F(NotificationScheduleTest, NothingReachesTheServiceBeforeSetUp)
{
    // A service is connected, yet each of these calls must stop inside the schedule, because no
    // channel has been opened.
    schedule.ScheduleNotifications(facts);
    schedule.CancelAllNotifications();
    schedule.AddNotification(10, "a", "b", "id");
    EXPECT_TRUE(service->scheduled.empty());
    EXPECT_EQ(service->cancelScheduledCalls, 0);
    EXPECT_EQ(service->initializeCalls, 0);
}

TEST_F(NotificationScheduleTest, DebugSwitchAddsTheLoggedTestNotification)
{
    engine::testing::LogCapture log;
    schedule.SetUp();
    schedule.m_Debug_Notifications = true;
    // The facts are handed over directly instead of coming from FactsFrom, so their own switch has
    // to be set as well.
    facts.m_Debug_Notifications = true;
    schedule.ScheduleNotifications(facts);
    // The debug notification is added in front of the two normal ones and replaces neither.
    ASSERT_EQ(service->scheduled.size(), 3u);
    EXPECT_EQ(service->scheduled[0].title, "Test Notification");
    EXPECT_TRUE(log.Contains("[Notifications] Scheduling test notification in 60 seconds"));
}

TEST(NotificationFactsFromGame, ReadsTheRunningGameAndTheStoredOption)
{
    GameHost host;
    NotificationSchedule schedule;
    // The time until the visit comes from this callback and not from the game; an odd number shows
    // that it passes through unchanged.
    schedule.SetPrincessVisitSource([] { return std::int64_t{4242}; });
    Gameplay& game = host.Game();
    game.m_StorageUsed = 30;
    game.m_BuildingsAutomated = 2;

    // The option is read again on each FactsFrom call, so a change takes effect without a new
    // schedule.
    engine::PreferenceStore::Instance().SetInt("Option_NotificationsEnabled", 0);
    NotificationFacts facts = schedule.FactsFrom(game);
    EXPECT_FALSE(facts.m_NotificationsAllowed);
    engine::PreferenceStore::Instance().SetInt("Option_NotificationsEnabled", 1);
    facts = schedule.FactsFrom(game);
    EXPECT_TRUE(facts.m_NotificationsAllowed);
    EXPECT_EQ(facts.m_StorageCapacity, game.GetStorage());
    EXPECT_EQ(facts.m_StorageUsed, 30);
    EXPECT_EQ(facts.m_BuildingsAutomated, 2);
    // This is the same base duration that the plan cases use as kBaseAutomation.
    EXPECT_FLOAT_EQ(facts.m_AutomationDurationInSecs, 600.5f);
    EXPECT_EQ(facts.m_SecondsUntilPrincessVisit, 4242);
    // Setting the count of automated buildings above doesn't start any production, so the net rate
    // stays zero.
    EXPECT_DOUBLE_EQ(facts.m_NetProductionRate, 0.0) << "a new game automates nothing";
}

} // namespace
