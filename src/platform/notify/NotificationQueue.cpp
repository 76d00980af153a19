/*
 * Keeps waiting notifications unsorted in one vector and orders them only when they are taken out.
 * Schedule turns a delay into an absolute due time and stamps a rising order number; TakeDue and
 * TakeAll sort by due time and then by that number, so the vector's own order carries no meaning.
 */
#include "platform/notify/NotificationQueue.h"

#include <algorithm>

namespace platform {

void NotificationQueue::Schedule(std::string_view title, std::string_view text,
                                 std::int64_t delaySeconds, TimePoint now)
{
    // Clamped before the addition, so that a huge delay cannot overflow the time point: -5 becomes
    // 0, and anything above 31622400 becomes 31622400.
    const std::int64_t delay = std::clamp<std::int64_t>(delaySeconds, 0, kMaxDelaySeconds);
    m_Pending.push_back(
        {std::string(title), std::string(text), now + std::chrono::seconds(delay), m_NextOrder++});
}

std::vector<NotificationQueue::Pending> NotificationQueue::TakeDue(TimePoint now)
{
    std::vector<Pending> due;
    const auto notYet = std::stable_partition(m_Pending.begin(), m_Pending.end(),
                                              [now](const Pending& p) { return p.due <= now; });
    // This moves the strings out and leaves hollow entries behind, which must be erased right
    // after.
    due.assign(std::make_move_iterator(m_Pending.begin()), std::make_move_iterator(notYet));
    m_Pending.erase(m_Pending.begin(), notYet);
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    return due;
}

std::optional<NotificationQueue::TimePoint> NotificationQueue::NextDue() const
{
    if (m_Pending.empty()) {
        return std::nullopt;
    }
    return std::min_element(m_Pending.begin(), m_Pending.end(),
                            [](const Pending& a, const Pending& b) { return a.due < b.due; })
        ->due;
}

std::vector<NotificationQueue::Pending> NotificationQueue::TakeAll()
{
    std::vector<Pending> all = std::move(m_Pending);
    // A moved-from vector is only promised to be valid; clear() makes it certainly empty.
    m_Pending.clear();
    std::sort(all.begin(), all.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    return all;
}

} // namespace platform
