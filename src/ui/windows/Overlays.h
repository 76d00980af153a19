#pragma once
// The overlays above everything: the loading screen shown at start, the "please wait" overlay
// and the one shown while the time away is caught up.
#include "ui/ScreenSystem.h"

namespace overlays {

// Registers "UIElements/LoadingScreen", "UIElements/WaitLoadingScreen",
// "UIElements/TimeCatchupScreen", "UIElements/ConfirmationWindow",
// "UIElements/ConfirmationWindow_SaveGameLoad" and "UIElements/PopupWindow".
void RegisterScreenSystemResources(ScreenSystem::Registry& registry);

} // namespace overlays
