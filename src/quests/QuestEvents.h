#pragma once
// The quest list's part in the game: it makes progress every 2 seconds (and after each
// quick-boost start), answers whether a quest is active, and fills a new game's first quests.
#include "simulation/Event.h"

class Gameplay;

namespace quest_events {

// Subscribed for as long as the returned handles live.
[[nodiscard]] EventSubscriptions Connect(Gameplay& game);

} // namespace quest_events
