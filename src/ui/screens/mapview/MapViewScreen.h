#pragma once
// The thin screen over the world map: it brings the menus and the map in and offers the ways to
// the market and the quests. Until the world map is drawn, it shows a painted overview.
#include "ui/GameScreen.h"

namespace ui {
class Button;
class Label;
class Sprite;
} // namespace ui

class MapViewScreen : public GameScreen {
public:
    MapViewScreen();
    ~MapViewScreen() override;

    static constexpr const char* kResourcePath = "UIElements/Screens/Screen_MapView";
    static void Register(ScreenSystem::Registry& registry);

    static MapViewScreen* Instance() { return s_Instance; }

    void GoToMarket();
    void GoToQuests();
    void OnBack() override;
    void GoToNextScreen() override;
    void ResolutionChanged() override;
    std::string AccessibleText() const override;

    ui::Button* m_MarketButton = nullptr;
    ui::Button* m_QuestsButton = nullptr;
    ui::Button* m_OptionsButton = nullptr;

protected:
    void Create() override;
    void RefreshTexts() override;

private:
    void LayoutMap();

    static MapViewScreen* s_Instance;
    ui::Sprite* m_Map = nullptr;
    ui::Label* m_Title = nullptr;
};
