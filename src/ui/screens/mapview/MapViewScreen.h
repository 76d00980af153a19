#pragma once
// The thin screen over the world map: it brings in the menus, the map and the two ribbon bars
// (the kingdom's banner, and the ways to the market and the quests), and leaves by a fade.
#include "ui/GameScreen.h"

class MapViewScreen : public GameScreen {
public:
    MapViewScreen();
    ~MapViewScreen() override;

    static constexpr const char* kResourcePath = "UIElements/Screens/Screen_MapView";
    // The screen and both ribbon bars.
    static void Register(ScreenSystem::Registry& registry);

    static MapViewScreen* Instance() { return s_Instance; }

    void GoToMarket();
    void GoToQuests();
    void OnBack() override;
    void GoToNextScreen() override;
    std::string AccessibleText() const override;

protected:
    void Create() override;
    void RefreshTexts() override;

private:
    static MapViewScreen* s_Instance;
};
