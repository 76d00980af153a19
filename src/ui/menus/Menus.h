#pragma once
// The menu bars and the popups, registered under their resource paths.
#include "ui/ScreenSystem.h"

namespace menus {

// "UIElements/TopMenu", "UIElements/BottomMenu", the gem, money and reward popups.
void Register(ScreenSystem::Registry& registry);

} // namespace menus
