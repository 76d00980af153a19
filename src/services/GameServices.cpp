#include "services/GameServices.h"

#include "engine/Routines.h"
#include "engine/Time.h"
#include "services/AnalyticsEvents.h"
#include "simulation/Gameplay.h"

GameServices::GameServices(Gameplay& gameplay, engine::RoutineScheduler& scheduler,
                           RateAppRecord& rateRecord, ServicesSettings settings)
    : m_Gameplay(gameplay), m_Scheduler(scheduler), m_Settings(std::move(settings)),
      m_AdOffer(gameplay, scheduler), m_RatePrompt(scheduler, rateRecord, m_Settings)
{
    m_AdOffer.ApplySettings(m_Settings.m_AdOffer);
    m_RatePrompt.SetScreenReaderQuery(
        [&gameplay] { return gameplay.Hooks().IsScreenReaderActive(); });
}

GameServices::~GameServices()
{
    m_Scheduler.CancelInvoke(this);
}

void GameServices::Start()
{
    m_AdSystem.Start();
    m_Analytics.Start();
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
