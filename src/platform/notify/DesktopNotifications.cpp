/*
 * Connects a queue of timed reminders to a sender that displays them. Schedule only stores;
 * nothing appears until Poll takes the due entries and passes them on. TakeForHandoff instead
 * empties the queue for delivery by other means. InstalledDesktopNotifications gives the service
 * to engine::Services and keeps a bare pointer, which it uses only while that service is still the
 * installed one.
 */
#include "platform/notify/DesktopNotifications.h"

#include "platform/notify/LibnotifySender.h"

namespace platform {

DesktopNotifications::DesktopNotifications(std::unique_ptr<NotificationSender> sender, Now now)
    : m_Sender(sender ? std::move(sender) : std::make_unique<LibnotifySender>()),
      m_Now(now ? std::move(now) : [] { return std::chrono::steady_clock::now(); })
{
}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::Initialize(const engine::NotificationChannel& channel)
{
    m_Sender->Open(channel);
}

void DesktopNotifications::Schedule(std::string_view title, std::string_view text,
                                    std::int64_t delaySeconds)
{
    // The time comes from the same clock that Poll reads, so the two can be compared.
    m_Queue.Schedule(title, text, delaySeconds, m_Now());
}

void DesktopNotifications::CancelAllScheduled()
{
    m_Queue.Clear();
}

void DesktopNotifications::CancelAllDelivered()
{
    m_Sender->CloseAllShown();
}

int DesktopNotifications::Poll()
{
    // Runs even with an empty queue, because notifications shown earlier can still have events
    // pending.
    m_Sender->Pump();
    if (m_Queue.Size() == 0) {
        return 0;
    }
    int shown = 0;
    for (const NotificationQueue::Pending& due : m_Queue.TakeDue(m_Now())) {
        // A reminder that fails to show is not counted, and it is not scheduled again here.
        shown += m_Sender->Show(due.title, due.text) ? 1 : 0;
    }
    return shown;
}

std::vector<HandedReminder> DesktopNotifications::TakeForHandoff()
{
    const auto steadyNow = m_Now();
    const auto wallNow = std::chrono::system_clock::now();
    std::vector<HandedReminder> handed;
    for (const NotificationQueue::Pending& pending : m_Queue.TakeAll()) {
        // Steady-clock times mean nothing outside this run, so the remaining wait is added to the
        // wall clock: due in 90 seconds at wall time 1000 gives 1090. An overdue reminder gets a
        // time already past.
        const auto due = wallNow + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                       pending.due - steadyNow);
        handed.push_back(
            {pending.title, pending.text,
             std::chrono::duration_cast<std::chrono::seconds>(due.time_since_epoch()).count()});
    }
    return handed;
}

InstalledDesktopNotifications::InstalledDesktopNotifications(
    std::unique_ptr<NotificationSender> sender)
{
    auto service = std::make_unique<DesktopNotifications>(std::move(sender));
    // Taken before the move, which leaves `service` empty.
    m_Service = service.get();
    engine::Services::SetNotifications(std::move(service));
}

InstalledDesktopNotifications::~InstalledDesktopNotifications()
{
    // Only addresses are compared, as m_Service may already be destroyed; a replacement installed
    // by someone else stays.
    if (&engine::Services::GetNotifications() == m_Service) {
        engine::Services::SetNotifications(nullptr);
    }
}

int InstalledDesktopNotifications::Poll()
{
    // Someone may have replaced the service since (a test, a reset): then there is nothing here.
    if (&engine::Services::GetNotifications() != m_Service) {
        return 0;
    }
    return m_Service->Poll();
}

std::vector<HandedReminder> InstalledDesktopNotifications::TakeForHandoff()
{
    if (&engine::Services::GetNotifications() != m_Service) {
        return {};
    }
    return m_Service->TakeForHandoff();
}

} // namespace platform
