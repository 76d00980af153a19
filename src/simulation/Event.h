#pragma once
// A small event with subscriptions that end when their handle is destroyed, so a closed screen
// can never be called. Raising it allocates nothing.
#include <functional>
#include <memory>
#include <vector>

template <class... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;

    class Subscription {
    public:
        Subscription() = default;
        explicit Subscription(std::shared_ptr<Callback> callback) : m_Callback(std::move(callback))
        {
        }
        void Reset() { m_Callback.reset(); }
        explicit operator bool() const { return m_Callback != nullptr; }

    private:
        std::shared_ptr<Callback> m_Callback;
    };

    [[nodiscard]] Subscription Subscribe(Callback callback)
    {
        auto shared = std::make_shared<Callback>(std::move(callback));
        std::erase_if(m_Subscribers, [](const std::weak_ptr<Callback>& s) { return s.expired(); });
        m_Subscribers.push_back(shared);
        return Subscription(std::move(shared));
    }

    void Raise(Args... args) const
    {
        for (const std::weak_ptr<Callback>& subscriber : m_Subscribers) {
            if (const std::shared_ptr<Callback> callback = subscriber.lock()) {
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
