#pragma once
// The engine's local notifications on the desktop: scheduled reminders wait in a queue and are
// shown when due, checked by Poll from the frame loop (which keeps running while the window is
// minimised). What is still waiting when the game quits is handed to the desktop (see
// ReminderHandoff), so that it arrives with the game closed.
#include "engine/Services.h"
#include "platform/notify/NotificationQueue.h"
#include "platform/notify/ReminderHandoff.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

// Puts a notification on the desktop; the libnotify one is LibnotifySender.
class NotificationSender {
public:
    virtual ~NotificationSender() = default;
    virtual void Open(const engine::NotificationChannel& channel) = 0;
    // False when it could not be shown (logged by the sender).
    virtual bool Show(std::string_view title, std::string_view text) = 0;
    // Withdraws every notification this run has shown.
    virtual void CloseAllShown() = 0;
    // Lets the sender handle its pending events; called by every Poll.
    virtual void Pump() {}
};

class DesktopNotifications final : public engine::Notifications {
public:
    using Now = std::function<NotificationQueue::TimePoint()>;

    // Without a sender, libnotify's; without a clock, the steady clock.
    explicit DesktopNotifications(std::unique_ptr<NotificationSender> sender = nullptr,
                                  Now now = nullptr);
    ~DesktopNotifications() override;

    void Initialize(const engine::NotificationChannel& channel) override;
    // Desktop notifications need no permission.
    void RequestPermission() override {}
    void Schedule(std::string_view title, std::string_view text,
                  std::int64_t delaySeconds) override;
    void CancelAllScheduled() override;
    void CancelAllDelivered() override;

    // Shows what is due; returns how many were shown.
    int Poll();
    // Everything still waiting, with its due time on the wall clock; the queue is left empty.
    std::vector<HandedReminder> TakeForHandoff();
    const NotificationQueue& Queue() const { return m_Queue; }

private:
    std::unique_ptr<NotificationSender> m_Sender;
    Now m_Now;
    NotificationQueue m_Queue;
};

// Installs DesktopNotifications into engine::Services and keeps a handle for the frame loop's
// Poll; the default service returns when it goes away.
class InstalledDesktopNotifications {
public:
    explicit InstalledDesktopNotifications(std::unique_ptr<NotificationSender> sender = nullptr);
    ~InstalledDesktopNotifications();
    InstalledDesktopNotifications(const InstalledDesktopNotifications&) = delete;
    InstalledDesktopNotifications& operator=(const InstalledDesktopNotifications&) = delete;

    int Poll();
    // See DesktopNotifications::TakeForHandoff; empty when the service was replaced.
    std::vector<HandedReminder> TakeForHandoff();

private:
    DesktopNotifications* m_Service;
};

} // namespace platform
