#pragma once
// A stand-in for window kinds whose content comes later: it shows the window's title and a
// note, accepts the kind's initialiser and closes through the screen system like the real one.
#include "ui/GameWindow.h"
#include "ui/ScreenSystem.h"
#include "ui/windows/WindowInit.h"

#include <functional>
#include <string>

class Quest;
class Location;
class Building;
class QuickBoostSlot;

class PlaceholderWindow
    : public GameWindow,
      public WindowInitializer<>,
      public WindowInitializer<bool>,
      public WindowInitializer<Quest*>,
      public WindowInitializer<Location*, Building*>,
      public WindowInitializer<QuickBoostSlot*>,
      public WindowInitializer<DatabaseIdentifiers::LocationTypes>,
      public WindowInitializer<HelpWindowTopic, DatabaseIdentifiers::LocationTypes>,
      public AnimatedClose {
public:
    // `titleKey` names the window; `close` hides it through its Show operation.
    PlaceholderWindow(std::string name, const std::string& titleKey, std::function<void()> close);

    void Init() override {}
    void Init(bool) override {}
    void Init(Quest*) override {}
    void Init(Location*, Building*) override {}
    void Init(QuickBoostSlot*) override {}
    void Init(DatabaseIdentifiers::LocationTypes) override {}
    void Init(HelpWindowTopic, DatabaseIdentifiers::LocationTypes) override {}
    void CloseWindow() override;
    void OnBack() override { CloseWindow(); }

    ui::Widget* FirstFocus() override;

    // Registers a placeholder under every window path that has no factory yet.
    static void RegisterMissing(ScreenSystem::Registry& registry);

private:
    std::function<void()> m_Close;
};
