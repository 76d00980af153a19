/*
 * Ties the platform services to the game controller. The constructor applies the settings, Connect
 * routes the controller's events to the service members, and Start has the scheduler drive the ad
 * system. Most methods only forward to the member in charge. Several handlers made by Connect
 * capture this object, so the returned handles must be released before it is destroyed.
 */
#include "services/GameServices.h"

#include "accessibility/Orvane_AccessibilityManager.h"
#include "engine/Routines.h"
#include "engine/Time.h"
#include "services/AnalyticsEvents.h"
#include "simulation/Gameplay.h"

// The settings are moved into m_Settings, and m_RatePrompt is then built from that member, not
// from the emptied argument. This relies on m_Settings being declared before m_RatePrompt, since
// members are initialised in declaration order.
GameServices::GameServices(Gameplay& gameplay, engine::RoutineScheduler& scheduler,
                           RateAppRecord& rateRecord, ServicesSettings settings)
    : m_Gameplay(gameplay), m_Scheduler(scheduler), m_Settings(std::move(settings)),
      m_AdOffer(gameplay, scheduler), m_RatePrompt(scheduler, rateRecord, m_Settings)
{
    m_AdOffer.ApplySettings(m_Settings.m_AdOffer);
    // The query runs when the prompt is about to show, so it sees the reader's state at that
    // moment.
    m_RatePrompt.SetScreenReaderQuery(
        [&gameplay] { return gameplay.Questions().IsScreenReaderActive(); });
}

EventSubscriptions GameServices::Connect()
{
    GameEvents& events = m_Gameplay.Events();
    EventSubscriptions kept;
    kept.push_back(events.AdTimer.Subscribe([this](float deltaTime) { UpdateAdTimer(deltaTime); }));
    kept.push_back(events.AdOfferPacingReset.Subscribe([this] { m_AdOffer.OnGameLoaded(); }));
    kept.push_back(events.NotificationsSetUp.Subscribe([this] { SetUpNotifications(); }));
    kept.push_back(events.NotificationsCancelled.Subscribe([this] { CancelAllNotifications(); }));
    kept.push_back(events.NotificationsScheduled.Subscribe([this] { ScheduleNotifications(); }));
    kept.push_back(events.Analytics.Subscribe(
        [this](const std::string& name, const GameEvents::AnalyticsParameters& parameters) {
            SendAnalyticsEvent(name, parameters);
        }));
    kept.push_back(events.AnalyticsStateDue.Subscribe([this] { SendAnalyticsState(); }));
    // The typed facade hears of quests as they finish and are claimed.
    kept.push_back(events.QuestFinished.Subscribe([](const std::string& questID) {
        // The array lives only for this call and is passed as a span, so LogEvent must not hold on
        // to it.
        const std::string pair[] = {"Quest", questID};
        GameAnalytics::LogEvent(GameAnalytics::GameAnalyticsEvent::QuestComplete, pair);
    }));
    kept.push_back(events.QuestClaimed.Subscribe([](const std::string& questID) {
        const std::string pair[] = {"Quest", questID};
        GameAnalytics::LogEvent(GameAnalytics::GameAnalyticsEvent::QuestClaimed, pair);
    }));
    kept.push_back(events.Spoken.Subscribe(
        [](const std::string& text) { Orvane_AccessibilityManager::Say(text); }));
    // This one supplies an answer instead of listening: the rate prompt and the progress summary
    // both ask this question through Gameplay.
    kept.push_back(m_Gameplay.Questions().IsScreenReaderActive.Install(
        [] { return Orvane_AccessibilityManager::IsEnabled(); }));
    return kept;
}

GameServices::~GameServices()
{
    // The repeating call captures this object, so it must be gone from the scheduler before the
    // members are destroyed.
    m_Scheduler.CancelInvoke(this);
}

void GameServices::Start()
{
    m_AdSystem.Start();
    m_Analytics.Start();
    // A second Start would otherwise update the ad system twice per frame. The delta time is read
    // inside the callback, so each run gets the value of its own frame.
    if (!m_Scheduler.IsInvoking(this, "UpdateAdSystem")) {
        m_Scheduler.InvokeRepeating(this, "UpdateAdSystem", 0.0f, 0.0f,
                                    [this] { Update(engine::Time::DeltaTime()); });
    }
}

void GameServices::Update(float deltaTime)
{
    m_AdSystem.Update(deltaTime);
}

void GameServices::OnApplicationFocus(bool focus)
{
    m_AdSystem.OnApplicationFocus(focus);
}

void GameServices::OnApplicationPause(bool paused)
{
    m_AdSystem.OnApplicationPause(paused);
}

void GameServices::OnGameLoaded()
{
    m_AdOffer.OnGameLoaded();
}

void GameServices::UpdateAdTimer(float deltaTime)
{
    m_AdOffer.UpdateAdTimer(deltaTime);
}

void GameServices::SetUpNotifications()
{
    m_Notifications.SetUp();
}

void GameServices::CancelAllNotifications()
{
    m_Notifications.CancelAllNotifications();
}

void GameServices::ScheduleNotifications()
{
    // Gameplay itself is passed on, so the facts are read when the event fires and not when
    // Connect was called.
    m_Notifications.ScheduleNotifications(m_Gameplay);
}

void GameServices::SendAnalyticsEvent(const std::string& name,
                                      const std::map<std::string, std::string>& parameters)
{
    AnalyticsEvents::SendFromHook(name, parameters);
}

void GameServices::SendAnalyticsState()
{
    AnalyticsEvents::UpdateAnalytics(m_Gameplay);
}
