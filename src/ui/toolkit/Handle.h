#pragma once
// A weak reference to a widget: it reads as null once the widget is destroyed, so callbacks and
// routines that outlive a widget can check before touching it.
#include <memory>

namespace ui {

class Widget;

template <class T = Widget> class WidgetHandle {
public:
    WidgetHandle() = default;
    WidgetHandle(std::weak_ptr<void> life, T* widget) : m_Life(std::move(life)), m_Widget(widget) {}

    T* Get() const { return m_Life.expired() ? nullptr : m_Widget; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = {}; }

    friend bool operator==(const WidgetHandle& a, const WidgetHandle& b)
    {
        return a.Get() == b.Get();
    }

private:
    std::weak_ptr<void> m_Life;
    T* m_Widget = nullptr;
};

} // namespace ui
