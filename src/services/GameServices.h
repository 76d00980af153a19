#pragma once
// The platform-services side of the game in one place: the ad system and the controller's ad
// offer, the notification schedule, the analytics facade and the rate prompt, built with their
// settings. Connect() subscribes them to the controller's events.
#include "services/AdOffer.h"
#include "services/AdSystem.h"
#include "services/GameAnalytics.h"
#include "services/NotificationSchedule.h"
#include "services/RateAppPrompt.h"
#include "services/ServicesSettings.h"
#include "simulation/Event.h"

#include <map>
#include <string>

class Gameplay;

namespace engine {
class RoutineScheduler;
}

class GameServices {
public:
    // Everything referenced must outlive this object.
    GameServices(
        Gameplay& gameplay, engine::RoutineScheduler& scheduler, RateAppRecord& rateRecord,
        ServicesSettings settings = ServicesSettings::Load(ServicesSettings::DefaultFile()));

    AdSystem& Ads() { return m_AdSystem; }
    AdOffer& Offer() { return m_AdOffer; }
    NotificationSchedule& Notifications() { return m_Notifications; }
    GameAnalytics& Analytics() { return m_Analytics; }
    RateAppPrompt& RatePrompt() { return m_RatePrompt; }
    const ServicesSettings& Settings() const { return m_Settings; }

    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // Before the first frame (the components' start). From then on the ad system's own update
    // runs every frame through the scheduler, also on the title screen and during a catch-up.
    void Start();
    void Update(float deltaTime);
    void OnApplicationFocus(bool focus);
    void OnApplicationPause(bool paused);
    // The game was loaded from its records.
    void OnGameLoaded();

    // The controller's ad timer, reminders and analytics come here, its texts go to the screen
    // reader's voice and it asks the reader whether it is on, while the handles live.
    [[nodiscard]] EventSubscriptions Connect();

    void UpdateAdTimer(float deltaTime);
    void SetUpNotifications();
    void CancelAllNotifications();
    void ScheduleNotifications();
    void SendAnalyticsEvent(const std::string& name,
                            const std::map<std::string, std::string>& parameters);
    // Gameplay.UpdateAnalytics.
    void SendAnalyticsState();

private:
    Gameplay& m_Gameplay;
    engine::RoutineScheduler& m_Scheduler;
    ServicesSettings m_Settings;
    AdSystem m_AdSystem;
    AdOffer m_AdOffer;
    NotificationSchedule m_Notifications;
    GameAnalytics m_Analytics;
    RateAppPrompt m_RatePrompt;
};
