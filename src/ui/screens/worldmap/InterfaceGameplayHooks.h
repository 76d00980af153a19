#pragma once
// The controller's calls that the interface answers: the unlock effect and the buttons of the
// world map, the catch-up overlay (and after a long catch-up the while-you-were-away window),
// and speech through the screen reader. A mixin over the other subsystems' hooks:
//     InterfaceGameplayHooks<ProgressionGameplayHooks<QuestGameplayHooks<GameplayHooks>>> hooks;
#include "accessibility/Orvane_AccessibilityManager.h"
#include "simulation/GameplayHooks.h"
#include "ui/ScreenSystem.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/windows/AwayReportWindow.h"

#include <string>
#include <utility>

template <class Base> class InterfaceGameplayHooks : public Base {
public:
    using LocationTypes = typename Base::LocationTypes;

    template <class... Args>
    explicit InterfaceGameplayHooks(Args&&... args) : Base(std::forward<Args>(args)...)
    {
    }

    void ShowTimeCatchupScreen(bool show) override
    {
        Base::ShowTimeCatchupScreen(show);
        ScreenSystem::ShowTimeCatchupScreen(show);
        AwayReportWindow::OnCatchupOverlay(show);
    }
    void OnLocationBought(LocationTypes location) override
    {
        Base::OnLocationBought(location);
        GameWorld::UpdateLocationButtons();
    }
    void PlayUnlockEffect(LocationTypes location) override
    {
        Base::PlayUnlockEffect(location);
        GameWorld::PlayUnlockFXForLocation(location);
    }
    void Say(const std::string& text) override
    {
        Base::Say(text);
        Orvane_AccessibilityManager::Say(text, true, true,
                                         Orvane_AccessibilityManager::EInterrupt::Elements);
    }
    bool IsScreenReaderActive() const override { return Orvane_AccessibilityManager::IsEnabled(); }
};
