#pragma once
// One-shot notifications waiting for their due time, on a monotonic clock. Pure bookkeeping: the
// owner asks for what is due from its frame loop and delivers it.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class NotificationQueue {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    // Longer delays are cut to this; no game reminder is meant for later than a year.
    static constexpr std::int64_t kMaxDelaySeconds = 366LL * 24 * 3600;

    struct Pending {
        std::string title;
        std::string text;
        TimePoint due;
        std::uint64_t order = 0; // scheduling order, for equal due times
    };

    // A negative delay counts as 0: due at once.
    void Schedule(std::string_view title, std::string_view text, std::int64_t delaySeconds,
                  TimePoint now);
    // Removes and returns everything due at `now`, earliest first, equal times in scheduling
    // order.
    std::vector<Pending> TakeDue(TimePoint now);
    // Removes and returns everything still waiting, earliest first.
    std::vector<Pending> TakeAll();
    void Clear() { m_Pending.clear(); }
    std::size_t Size() const { return m_Pending.size(); }
    std::optional<TimePoint> NextDue() const;

private:
    std::vector<Pending> m_Pending;
    std::uint64_t m_NextOrder = 0;
};

} // namespace platform
