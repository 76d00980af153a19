#pragma once
// The controller's events that the interface answers: the unlock effect and the buttons of the
// world map, and the catch-up overlay (and after a long catch-up the while-you-were-away
// window).
#include "simulation/Event.h"

class Gameplay;

namespace interface_events {

// While the handles live.
[[nodiscard]] EventSubscriptions Connect(Gameplay& game);

} // namespace interface_events
