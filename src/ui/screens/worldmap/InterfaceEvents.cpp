#include "ui/screens/worldmap/InterfaceEvents.h"

#include "accessibility/Orvane_AccessibilityManager.h"
#include "simulation/Gameplay.h"
#include "ui/ScreenSystem.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/windows/AwayReportWindow.h"

#include <string>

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
    kept.push_back(events.Spoken.Subscribe([](const std::string& text) {
        Orvane_AccessibilityManager::Say(text, true, true,
                                         Orvane_AccessibilityManager::EInterrupt::Elements);
    }));
    kept.push_back(game.Questions().IsScreenReaderActive.Install(
        [] { return Orvane_AccessibilityManager::IsEnabled(); }));
    return kept;
}

} // namespace interface_events
