#pragma once
// A small event with subscriptions that end when their handle is destroyed, so a closed screen
// can never be called. Raising it allocates nothing.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Keeps one subscription alive; of any event, so a subsystem can hold all of its own together.
class EventSubscription {
public:
    EventSubscription() = default;
    explicit EventSubscription(std::shared_ptr<void> callback) : m_Callback(std::move(callback)) {}
    void Reset() { m_Callback.reset(); }
    explicit operator bool() const { return m_Callback != nullptr; }

private:
    std::shared_ptr<void> m_Callback;
};

using EventSubscriptions = std::vector<EventSubscription>;

template <class... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;

    using Subscription = EventSubscription;

    [[nodiscard]] Subscription Subscribe(Callback callback)
    {
        auto shared = std::make_shared<Callback>(std::move(callback));
        std::erase_if(m_Subscribers, [](const std::weak_ptr<Callback>& s) { return s.expired(); });
        m_Subscribers.push_back(shared);
        return Subscription(std::move(shared));
    }

    void Raise(Args... args) const
    {
        // By position: a handler may subscribe others while the event runs.
        for (std::size_t i = 0; i < m_Subscribers.size(); ++i) {
            if (const std::shared_ptr<Callback> callback = m_Subscribers[i].lock()) {
                (*callback)(args...);
            }
        }
    }

    bool HasSubscribers() const
    {
        for (const auto& subscriber : m_Subscribers) {
            if (!subscriber.expired()) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<std::weak_ptr<Callback>> m_Subscribers;
};
