#pragma once
// The controller's service calls answered by the platform services: the ad offer's timer, the
// reminders, analytics, and the screen reader's voice. A mixin over any GameplayHooks, stacked
// like the quest and progression answers:
//     ServicesGameplayHooks<QuestGameplayHooks<RecordingHooks>> hooks;
//     hooks.SetServices(&services);
#include "accessibility/Orvane_AccessibilityManager.h"
#include "services/GameServices.h"
#include "simulation/GameplayHooks.h"

#include <map>
#include <string>
#include <utility>

template <class Base> class ServicesGameplayHooks : public Base {
public:
    template <class... Args>
    explicit ServicesGameplayHooks(Args&&... args) : Base(std::forward<Args>(args)...)
    {
    }

    // The services must outlive their use here; null detaches them.
    void SetServices(GameServices* services) { m_Services = services; }

    void UpdateAdTimer(float deltaTime) override
    {
        Base::UpdateAdTimer(deltaTime);
        if (m_Services != nullptr) {
            m_Services->UpdateAdTimer(deltaTime);
        }
    }
    void ResetAdOfferPacing() override
    {
        Base::ResetAdOfferPacing();
        if (m_Services != nullptr) {
            m_Services->Offer().OnGameLoaded();
        }
    }
    void SetUpNotifications() override
    {
        Base::SetUpNotifications();
        if (m_Services != nullptr) {
            m_Services->SetUpNotifications();
        }
    }
    void CancelAllNotifications() override
    {
        Base::CancelAllNotifications();
        if (m_Services != nullptr) {
            m_Services->CancelAllNotifications();
        }
    }
    void ScheduleNotifications() override
    {
        Base::ScheduleNotifications();
        if (m_Services != nullptr) {
            m_Services->ScheduleNotifications();
        }
    }
    void SendAnalyticsEvent(const std::string& name,
                            const std::map<std::string, std::string>& parameters) override
    {
        Base::SendAnalyticsEvent(name, parameters);
        if (m_Services != nullptr) {
            m_Services->SendAnalyticsEvent(name, parameters);
        }
    }
    void SendAnalyticsState() override
    {
        Base::SendAnalyticsState();
        if (m_Services != nullptr) {
            m_Services->SendAnalyticsState();
        }
    }
    void Say(const std::string& text) override
    {
        Base::Say(text);
        Orvane_AccessibilityManager::Say(text);
    }
    bool IsScreenReaderActive() const override { return Orvane_AccessibilityManager::IsEnabled(); }

private:
    GameServices* m_Services = nullptr;
};
