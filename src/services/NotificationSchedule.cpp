/*
 * Plans local reminders from a snapshot of the game and hands them to the notification service.
 * ScheduleNotifications collects the facts, withdraws earlier notifications and passes each
 * planned entry to AddNotification. Plan and TimeToFullStorage work from the facts alone and do
 * not touch the service. SetUp has to run first: until it sets m_NotificationsInitialized, adding
 * and cancelling do nothing.
 */
#include "services/NotificationSchedule.h"

#include "core/Localization.h"
#include "engine/Log.h"
#include "options/OptionsMenu.h"
#include "simulation/Gameplay.h"

#include <algorithm>
#include <cmath>

engine::NotificationChannel NotificationSchedule::Channel()
{
    return {"default", "Notifications", "Main notifications"};
}

// With a capacity of 100, 40 used and a rate of 0.5, the room of 60 fills in 120 seconds.
double NotificationSchedule::TimeToFullStorage(const NotificationFacts& facts)
{
    const double rate = facts.m_NetProductionRate;
    // Written as a negation so that NaN is caught along with zero and negative rates.
    if (!(rate > 0.0)) {
        return -1.0;
    }
    // Converting before subtracting avoids 32-bit overflow. Full storage gives 0 and overfull
    // storage a negative time, and Plan treats both like "never fills".
    const double room =
        static_cast<double>(facts.m_StorageCapacity) - static_cast<double>(facts.m_StorageUsed);
    return room / rate;
}

std::vector<PlannedNotification> NotificationSchedule::Plan(const NotificationFacts& facts)
{
    std::vector<PlannedNotification> plan;
    if (facts.m_Debug_Notifications) {
        plan.push_back({kTestNotificationSeconds, "Test Notification",
                        "This is a local test notification.", true});
    }
    if (facts.m_BuildingsAutomated >= 1) {
        const double t = TimeToFullStorage(facts);
        const double d = facts.m_AutomationDurationInSecs;
        // Production stops at whichever comes first, full storage (t) or the end of automation
        // (d), and each case has its own minimum. With d = 10000, t = 5000 gives 5000 and t = 1200
        // is raised to 3600. With t = -1, d = 10000 stays as it is, while d = 600.5 is raised to
        // 7200.
        const double delay =
            (t > 0.0 && t < d)
                ? std::max(t, static_cast<double>(kMinProductionStoppedSeconds))
                : std::max(d, static_cast<double>(kProductionStoppedFallbackSeconds));
        plan.push_back({static_cast<std::int64_t>(delay), "Notification_ProductionStopped_Heading",
                        "Notification_ProductionStopped_Message", false});
    }
    if (facts.m_PunchCardStampLevel >= 1) {
        const std::int64_t v = facts.m_SecondsUntilPrincessVisit;
        // A princess who is already due (0) is announced after 1800 seconds, not at once; a wait
        // of 5000 is kept.
        plan.push_back({v <= kMinPrincessSeconds ? kMinPrincessSeconds : v,
                        "Notification_Princess_Heading", "Notification_Princess_Message", false});
    }
    return plan;
}

NotificationFacts NotificationSchedule::FactsFrom(Gameplay& gameplay) const
{
    NotificationFacts facts;
    facts.m_HasActiveGame = gameplay.HasActiveGame();
    facts.m_NotificationsAllowed = OptionsMenu::AllowNotifications();
    double rate = 0.0;
    // Ratios are summed with their sign, so a location with a negative one lowers the total. The
    // entries are used without a null check and must be set.
    for (const auto& location : gameplay.m_AllLocations) {
        rate += location->GetNetProductionRatio();
    }
    facts.m_NetProductionRate = rate;
    facts.m_StorageCapacity = gameplay.GetStorage();
    facts.m_StorageUsed = gameplay.m_StorageUsed;
    facts.m_BuildingsAutomated = gameplay.m_BuildingsAutomated;
    // Without a database the default duration of NotificationFacts stays in force.
    if (const Database* database = gameplay.GetDatabase()) {
        facts.m_AutomationDurationInSecs = database->GetAutomationDurationInSecs();
    }
    facts.m_PunchCardStampLevel = gameplay.GetPunchCardStampLevel();
    facts.m_SecondsUntilPrincessVisit = m_PrincessVisit ? m_PrincessVisit() : 0;
    facts.m_Debug_Notifications = m_Debug_Notifications;
    return facts;
}

void NotificationSchedule::SetUp()
{
    engine::Notifications& service = engine::Services::GetNotifications();
    // On a repeated set-up, what an earlier run left behind is withdrawn before the channel is
    // initialised again.
    if (m_NotificationsInitialized) {
        CancelAllNotifications();
    }
    service.Initialize(Channel());
    m_NotificationsInitialized = true;
    service.RequestPermission();
}

void NotificationSchedule::ScheduleNotifications(Gameplay& gameplay)
{
    // Checked before FactsFrom so that no facts are gathered without a game. The other overload
    // repeats the check because it can be called directly.
    if (!gameplay.HasActiveGame()) {
        return;
    }
    ScheduleNotifications(FactsFrom(gameplay));
}

void NotificationSchedule::ScheduleNotifications(const NotificationFacts& facts)
{
    if (!facts.m_HasActiveGame) {
        return;
    }
    // Cancelling comes before the option check, so turning notifications off also withdraws those
    // already scheduled. It also keeps repeated calls from piling up duplicates.
    CancelAllNotifications();
    if (!facts.m_NotificationsAllowed) {
        return;
    }
    for (const PlannedNotification& planned : Plan(facts)) {
        // Literal entries go out as they are; for the others Plan carries only text keys, which
        // are looked up here.
        if (planned.m_IsLiteral) {
            engine::log::Info("[Notifications] Scheduling test notification in {} seconds",
                              planned.m_Seconds);
            AddNotification(planned.m_Seconds, planned.m_Header, planned.m_Text, "test");
        } else {
            AddNotification(planned.m_Seconds, Localization::Get(planned.m_Header),
                            Localization::Get(planned.m_Text), planned.m_Header);
        }
    }
}

void NotificationSchedule::AddNotification(std::int64_t seconds, std::string_view header,
                                           std::string_view text, std::string_view /*id*/)
{
    if (!m_NotificationsInitialized) {
        return;
    }
    engine::Services::GetNotifications().Schedule(header, text, seconds);
}

void NotificationSchedule::CancelAllNotifications()
{
    if (!m_NotificationsInitialized) {
        return;
    }
    engine::Notifications& service = engine::Services::GetNotifications();
    service.CancelAllScheduled();
    service.CancelAllDelivered();
}

void NotificationSchedule::SetNotificationsAllowed(bool allowed)
{
    Gameplay::m_NotificationsAllowed = allowed;
}
