#pragma once
// The game controller's local notifications: when the player leaves, one reminder for when
// automated production stops and one for the princess's next gift; when the player comes back,
// all of them are withdrawn. The notifications go to engine::Services' notification service.
#include "engine/Services.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Gameplay;

// What the schedule depends on, read at the moment of leaving.
struct NotificationFacts {
    bool m_HasActiveGame = false;
    bool m_NotificationsAllowed = true;
    // Items per second of all automated buildings, ingredients taken off.
    double m_NetProductionRate = 0.0;
    std::int32_t m_StorageCapacity = 0;
    std::int32_t m_StorageUsed = 0;
    std::int32_t m_BuildingsAutomated = 0;
    float m_AutomationDurationInSecs = 600.5f;
    std::int32_t m_PunchCardStampLevel = 0;
    // Seconds until the princess visits again; 0 when she is already due.
    std::int64_t m_SecondsUntilPrincessVisit = 0;
    bool m_Debug_Notifications = false;
};

struct PlannedNotification {
    std::int64_t m_Seconds = 0;
    std::string m_Header; // a text key, or the literal text of the test notification
    std::string m_Text;
    bool m_IsLiteral = false;
};

class NotificationSchedule {
public:
    static constexpr std::int64_t kMinProductionStoppedSeconds = 3600;
    static constexpr std::int64_t kProductionStoppedFallbackSeconds = 7200;
    static constexpr std::int64_t kMinPrincessSeconds = 1800;
    static constexpr std::int64_t kTestNotificationSeconds = 60;

    static engine::NotificationChannel Channel();

    // Seconds until storage is full at rate r, or -1 when nothing fills it.
    static double TimeToFullStorage(const NotificationFacts& facts);
    // The notifications for these facts, in scheduling order (the active-game and option
    // checks are ScheduleNotifications' own).
    static std::vector<PlannedNotification> Plan(const NotificationFacts& facts);

    // The facts of the running game. The princess is asked through the source set below.
    NotificationFacts FactsFrom(Gameplay& gameplay) const;
    using PrincessVisitSource = std::function<std::int64_t()>;
    void SetPrincessVisitSource(PrincessVisitSource source) { m_PrincessVisit = std::move(source); }

    // The controller's start: the channel, permission; everything withdrawn when already done.
    void SetUp();
    void ScheduleNotifications(Gameplay& gameplay);
    void ScheduleNotifications(const NotificationFacts& facts);
    void AddNotification(std::int64_t seconds, std::string_view header, std::string_view text,
                         std::string_view id);
    void CancelAllNotifications();
    static void SetNotificationsAllowed(bool allowed);

    bool m_NotificationsInitialized = false;
    bool m_Debug_Notifications = false;

private:
    PrincessVisitSource m_PrincessVisit;
};
