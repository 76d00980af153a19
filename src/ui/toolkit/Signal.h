#pragma once
// Listener lists whose subscriptions end when their handle is destroyed, so a closed screen or
// a destroyed widget is never called back. Emitting is safe while listeners subscribe or leave.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

// Ends its subscription when destroyed or reset; movable, not copyable.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : m_Cancel(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : m_Cancel(std::exchange(o.m_Cancel, {})) {}
    Subscription& operator=(Subscription&& o) noexcept
    {
        if (this != &o) {
            Reset();
            m_Cancel = std::exchange(o.m_Cancel, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset()
    {
        if (auto cancel = std::exchange(m_Cancel, {})) {
            cancel();
        }
    }
    bool IsActive() const { return static_cast<bool>(m_Cancel); }

private:
    std::function<void()> m_Cancel;
};

template <class... Args> class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() : m_State(std::make_shared<State>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // The listener stays until the returned subscription goes.
    [[nodiscard]] Subscription Subscribe(Slot slot)
    {
        const auto id = ++m_State->nextId;
        m_State->slots.push_back({id, std::make_shared<Slot>(std::move(slot))});
        std::weak_ptr<State> weak = m_State;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) {
                std::erase_if(state->slots, [id](const Entry& e) { return e.id == id; });
            }
        });
    }

    // Calls every listener subscribed when the call began and still subscribed when its turn
    // comes.
    void Emit(Args... args) const
    {
        const auto state = m_State;
        const auto snapshot = state->slots;
        for (const auto& entry : snapshot) {
            const bool alive = std::any_of(state->slots.begin(), state->slots.end(),
                                           [&](const Entry& e) { return e.id == entry.id; });
            if (alive) {
                (*entry.slot)(args...);
            }
        }
    }

    bool Empty() const { return m_State->slots.empty(); }

private:
    struct Entry {
        unsigned long long id;
        std::shared_ptr<Slot> slot;
    };
    struct State {
        unsigned long long nextId = 0;
        std::vector<Entry> slots;
    };
    std::shared_ptr<State> m_State;
};

} // namespace ui
