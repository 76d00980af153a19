/*
 * Brings up the world map view and hands over to the market or quests by fading out. Create claims
 * the single instance, switches on the menus and the map, releases the preload root and sets the
 * first keyboard focus. The ribbon buttons reach the screen through that instance, so it is set in
 * Create and cleared again by the destructor.
 */
#include "ui/screens/mapview/MapViewScreen.h"

#include "core/Localization.h"
#include "progression/GameRestarter.h"
#include "ui/ScreenSpeech.h"
#include "ui/menus/BottomMenu.h"
#include "ui/screens/mapview/RibbonBars.h"
#include "ui/screens/worldmap/GameWorld.h"
#include "ui/toolkit/UiRoot.h"

MapViewScreen* MapViewScreen::s_Instance = nullptr;

MapViewScreen::MapViewScreen() : GameScreen("Screen_MapView")
{
    SetFades(0.4f, 0.3f);
}

MapViewScreen::~MapViewScreen()
{
    // A duplicate that Create turned away was not the registered instance, so its destruction must
    // leave the pointer to the live screen alone.
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

void MapViewScreen::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<MapViewScreen>(); });
    ribbon_bars::Register(registry);
}

void MapViewScreen::RefreshTexts()
{
    BottomMenu::SetScreenName(Localization::Get("WorldMap"));
}

std::string MapViewScreen::AccessibleText() const
{
    return Localization::Get("WorldMap");
}

void MapViewScreen::Create()
{
    // A second map view destroys itself and returns before it touches the menus, the map or the
    // instance pointer.
    if (s_Instance != nullptr && s_Instance != this) {
        Destroy();
        return;
    }
    s_Instance = this;
    ScreenSystem::ShowTopAndBottomMenu(true);
    ScreenSystem::ShowWorldMap(true);
    GameWorld::Show(true);
    ScreenSystem::ShowBackground(false);
    BottomMenu::SetScreenName(Localization::Get("WorldMap"));
    if (ScreenSystem* system = ScreenSystem::Instance()) {
        if (ui::Widget* preload = system->m_PreloadRoot.Get()) {
            // The preload root stays three more seconds, and the handle is dropped at once so that
            // a later Create does not schedule it again.
            preload->DestroyAfter(3.0f);
            system->m_PreloadRoot.Reset();
        }
    }
    // The keyboard starts on the way to the market.
    if (ScreenSystem* system = ScreenSystem::Instance()) {
        auto* ribbon = dynamic_cast<RibbonBar_PermanentLocations*>(
            system->m_RibbonBar_PermanentLocations.Get());
        if (ribbon != nullptr && Root() != nullptr) {
            Root()->SetFocus(ribbon->m_MarketButton);
        }
    }
    // After a restart the title is skipped and the map opens on the city.
    if (GameRestarter* restarter = GameRestarter::Instance();
        restarter != nullptr && restarter->ShouldMainMenuBeSkipped()) {
        // The flag is cleared as it is used, so one restart skips the title once.
        restarter->SetSkipMainMenu(false);
        GameWorld::CenterMapOn(DatabaseIdentifiers::LocationTypes::City);
        GameWorld::m_RememberedLocation = DatabaseIdentifiers::LocationTypes::City;
    }
}

void MapViewScreen::GoToMarket()
{
    FadeOutTo(ScreenSystem::ScreenId::Market);
}

void MapViewScreen::GoToQuests()
{
    FadeOutTo(ScreenSystem::ScreenId::Quests);
}

void MapViewScreen::OnBack()
{
    // Back does not leave the map: it closes open windows, then toggles the options menu.
    ScreenSystem::CloseOpenWindows();
    ScreenSystem::ToggleOptionsMenu();
}

void MapViewScreen::GoToNextScreen()
{
    GameWorld::CleanupTreasureChestFX();
    GameScreen::GoToNextScreen();
}
