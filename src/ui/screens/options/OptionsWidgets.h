#pragma once
// The options menu's own widgets, shared by its pages.
#include "ui/toolkit/Button.h"
#include "ui/windows/WindowStyle.h"

#include <string>

namespace options_widgets {

ui::Button& PageButton(ui::Widget& page, std::string name, window_style::ButtonKind kind,
                       ui::Vec2 at, float width = 220.0f);
// The localized text of `key`, at a size that fits the button.
void SetButtonText(ui::Button& button, const std::string& key);

} // namespace options_widgets
