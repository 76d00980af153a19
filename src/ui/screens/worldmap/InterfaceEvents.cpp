/*
 * Routes three game events to static calls on the screens. The lambdas capture nothing, so they
 * hold no pointer to a widget or to the game; the subscriptions are gathered in one list, and the
 * caller must keep that list for as long as the interface should respond.
 */
#include "ui/screens/worldmap/InterfaceEvents.h"

#include "simulation/Gameplay.h"
#include "ui/ScreenSystem.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/windows/AwayReportWindow.h"

namespace interface_events {

EventSubscriptions Connect(Gameplay& game)
{
    using LocationTypes = GameEvents::LocationTypes;
    GameEvents& events = game.Events();
    EventSubscriptions kept;
    kept.push_back(events.CatchupScreen.Subscribe([](bool show) {
        ScreenSystem::ShowTimeCatchupScreen(show);
        AwayReportWindow::OnCatchupOverlay(show);
    }));
    kept.push_back(
        events.LocationBought.Subscribe([](LocationTypes) { GameWorld::UpdateLocationButtons(); }));
    kept.push_back(events.UnlockEffect.Subscribe(
        [](LocationTypes location) { GameWorld::PlayUnlockFXForLocation(location); }));
    // No speech here: the services of every host speak the game's texts, once.
    return kept;
}

} // namespace interface_events
