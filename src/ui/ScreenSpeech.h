#pragma once
// The few screen-reader calls the screen system and its screens make, in one place.
#include <string>

namespace ui {
class Widget;
}

namespace screen_speech {

bool IsEnabled();
// Queues a text that interrupts element speech; an empty text silences it.
void Say(const std::string& text);
// Moves the keyboard's and the reader's focus to the widget and reads it.
void Select(ui::Widget& widget);
void EnableMagicGestures(bool enable);

} // namespace screen_speech
