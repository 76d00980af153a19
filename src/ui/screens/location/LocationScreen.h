#pragma once
// The screen of one production location: a scrollable grid of building buttons (one per
// slot), the slot and automation counts, the refresh-all control and the add-slot button with
// the next slot's price. It reads the game and acts only through the game's operations.
#include "core/Identifiers.h"
#include "engine/Routines.h"
#include "ui/GameScreen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ui {
class Button;
class Grid;
class Label;
class PositionTween;
class ScrollView;
class Sprite;
} // namespace ui

class AddBuildingButton;
class BuildingButton;
class Location;

// Pieces the screen's price display shares with the add-slot card.
namespace location_screen {
// The slot price on `label` (red while unaffordable) and as spoken on `access`.
void ShowPrice(ui::Label& label, ui::Widget& access, std::uint64_t price, bool affordable);
// A short sideways shake of `widget`, stopped until played.
ui::PositionTween& AddJiggle(ui::Widget& widget);
void PlayJiggle(ui::PositionTween& jiggle);
} // namespace location_screen

class LocationScreen : public GameScreen {
public:
    using LocationTypes = DatabaseIdentifiers::LocationTypes;

    static constexpr const char* kResourcePath = "UIElements/Screens/Screen_Location";
    // Room kept free for the top and bottom menus, which the screen system draws over it.
    static constexpr float kTopMenuSpace = 118.0f;
    static constexpr float kBottomMenuSpace = 100.0f;

    // The location screen, its building button and the product popup.
    static void Register(ScreenSystem::Registry& registry);

    // Where the screen learns which location to show and tells which one it showed: the world
    // map's selection. Without hooks it shows the last location passed to Enter.
    struct WorldHooks {
        std::function<LocationTypes()> selectedLocation;
        std::function<void(LocationTypes)> rememberLocation;
    };
    static void SetWorldHooks(WorldHooks hooks);
    // Selects `location` and switches to its screen without a fade, as entering it from the
    // world map does; this location wins once over the world map's selection.
    static void Enter(LocationTypes location);
    static LocationTypes SelectedLocation();
    static void ResetStatics();

    static LocationScreen* Instance() { return s_Instance; }

    LocationScreen();
    ~LocationScreen() override;

    void AddNewBuilding();
    void RefreshAllButton();
    void UpdateLocationStats();
    void UpdateMoneyAndStorageDisplay();
    LocationTypes GetLocationType() const;
    void OnScrollViewDragStart() { m_ScrollViewDragging = true; }
    void OnScrollViewDragEnded() { m_ScrollViewDragging = false; }
    BuildingButton* CreateBuildingButton(int i);

    void OnBack() override;
    void OnClose() override;
    void Open() override;
    void GoToNextScreen() override;
    void ResolutionChanged() override;
    std::string AccessibleText() const override;
    void Update(float dt) override;

    ui::Label* m_BuildingCountLabel = nullptr;
    ui::Label* m_AutomationCountLabel = nullptr;
    ui::Sprite* m_RefreshAllIcon = nullptr;
    ui::Grid* m_BuildingGrid = nullptr;
    ui::Widget* m_BuildingGridWidget = nullptr;
    std::vector<BuildingButton*> m_AllBuildings;
    ui::ScrollView* m_BuildingsScrollView = nullptr;
    std::int32_t m_Buttonwidth = 0;
    ui::Sprite* m_BackgroundImage = nullptr;
    BuildingButton* m_FocusBuilding = nullptr;
    Location* m_Location = nullptr;
    std::string m_NewBuildingSFX = "level_up";
    std::string m_AutomationSound = "boost";
    std::string m_ErrorSound = "error";
    bool m_ScrollViewDragging = false;
    ui::Label* m_PriceLabel = nullptr;
    ui::Button* m_PriceLabel_Access = nullptr;
    std::uint32_t m_TempPrice = 0;
    std::uint64_t m_TempMoney = 0;
    bool m_NewBuildingAffordable = false;
    bool m_NewBuildingAffordableLastUpdate = false;
    float m_PriceRecheckTimer = 1.0f;
    ui::PositionTween* m_NoMoneyTweenJiggle = nullptr;

    // Not part of the screen's state: the name above the counts, the refresh control, the card
    // after the last building.
    ui::Label* m_LocationNameLabel = nullptr;
    ui::Button* m_RefreshAllButton = nullptr;
    AddBuildingButton* m_AddBuildingCard = nullptr;

protected:
    void Create() override;

private:
    engine::Routine _UpdateBuildings();
    engine::Routine _FocusOnNewestBuilding();
    // Springs the grid so that m_FocusBuilding stands at the top of the view.
    void ScrollToFocusBuilding();
    void BuildLayout();
    void PlaceGridAtWidget();
    void UpdateGridColumns();
    float ScrollPanelWidth() const;

    static LocationScreen* s_Instance;
    static WorldHooks s_WorldHooks;
    static LocationTypes s_EnteredLocation;
    static bool s_EnteredPending;

    // A spring towards this scroll offset while set (the newest building).
    bool m_Springing = false;
    ui::Vec2 m_SpringTarget;
};
