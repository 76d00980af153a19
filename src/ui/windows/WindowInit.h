#pragma once
// How the screen system hands its arguments to a window it has just created: the window's
// class (or any part of its tree) implements the initialiser for its kind.
//
//     class QuestInfoWindow : public GameWindow, public WindowInitializer<Quest*> {
//         void Init(Quest* quest) override;
//     };
#include "core/Identifiers.h"
#include "ui/toolkit/Widget.h"

#include <cstdint>
#include <functional>
#include <string>

template <class... Args> class WindowInitializer {
public:
    virtual ~WindowInitializer() = default;
    virtual void Init(Args... args) = 0;
};

// The help window's topics.
enum class HelpWindowTopic : std::int32_t {
    NONE = 0,
    WORLDMAP = 1,
    CITY = 2,
    CASTLE = 3,
    BUYLOCATION = 7,
    LOCATION = 8,
    PRINCESS = 9,
    HOMESTEAD = 10,
};

// Windows that close with their own animation when the screen system closes the open windows.
class AnimatedClose {
public:
    virtual ~AnimatedClose() = default;
    virtual void CloseWindow() = 0;
};

// The help arrow's part, from "UIElements/HelpArrow".
class HelpArrowPart {
public:
    virtual ~HelpArrowPart() = default;
    virtual void Init(ui::Vec2 pos, float dir, const std::string& text, bool top,
                      std::function<void(ui::Widget*)> progressCallback, bool swipe) = 0;
    virtual void RemoveArrow() = 0;
};

// The first part of type T in a created tree: the root itself, else a descendant, depth first.
template <class T> T* FindWindowPart(ui::Widget* widget)
{
    if (widget == nullptr) {
        return nullptr;
    }
    if (auto* part = dynamic_cast<T*>(widget)) {
        return part;
    }
    for (const auto& child : widget->Children()) {
        if (T* part = FindWindowPart<T>(child.get())) {
            return part;
        }
    }
    return nullptr;
}
