#pragma once
// The world map: a picture of the kingdom that scrolls both ways, one button per location, the
// treasure chest at one of its thirteen spots and the unlock effect of a bought location. It is
// the hub between the screens; one instance ("UIElements/WorldMap") lives under the screen
// system's world layer for the whole run.
#include "accessibility/Orvane_BaseElement.h"
#include "actions/Refusal.h"
#include "core/Identifiers.h"
#include "progression/TreasureChest.h"
#include "ui/ScreenSystem.h"
#include "ui/screens/worldmap/HomesteadOnMap.h"
#include "ui/toolkit/Handle.h"
#include "ui/toolkit/Widget.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {
class AlphaTween;
class ScrollView;
class Sprite;
} // namespace ui

class LocationButton;
class TreasureChestWidget;

// Scrolls the map so that a point of the picture comes to the middle of the view (as far as the
// picture's edges allow) with a spring, and says when it has arrived.
class CenterOnChild {
public:
    void CenterOn(ui::Vec2 picturePoint) { m_Point = picturePoint, m_Active = true; }
    bool IsActive() const { return m_Active; }
    void Stop() { m_Active = false; }
    // The scroll offset that centres the point in a view of `view` over `content`.
    ui::Vec2 Target(ui::Vec2 view, ui::Vec2 content) const;
    // Moves `current` towards the target; true in the frame it arrives.
    bool Step(ui::Vec2& current, float dt, ui::Vec2 view, ui::Vec2 content);
    ui::Vec2 Point() const { return m_Point; }

    std::function<void()> onFinished;

private:
    ui::Vec2 m_Point;
    bool m_Active = false;
};

class GameWorld : public ui::Widget, public TreasureChestPresenter {
public:
    using LocationTypes = DatabaseIdentifiers::LocationTypes;

    static constexpr const char* kResourcePath = "UIElements/WorldMap";
    static constexpr const char* kUnlockFXPath = "Particles/BuildingUnlockFX";
    static constexpr float kFadeSeconds = 0.35f;

    // The map, its chest and popups, the unlock effect; also tells the location screen where
    // the player is.
    static void Register(ScreenSystem::Registry& registry);

    GameWorld();
    ~GameWorld() override;

    static GameWorld* Instance() { return s_Instance; }
    // The selection and the remembered place back to their start (tests, a new scene).
    static void ResetStatics();

    static LocationTypes m_SelectedLocation;
    static LocationTypes m_RememberedLocation;

    static void EnterLocation(LocationTypes location);
    static void OpenBuyLocationWindow(LocationTypes location);
    // Nothing when bought, else why not.
    static MaybeRefusal BuyLocation(LocationTypes location, bool paidWithGold);
    static void Show(bool show);
    static void UpdateMap();
    void InitMap();
    static void UpdateLocationButtons();
    static void CenterMapOn(LocationTypes location);
    static void RestrictScrollView();
    static void RemeberMapLocation(LocationTypes location) { m_RememberedLocation = location; }
    static void JumpToRemeberedMapLocation();
    static ui::Widget* GetLocationButton(LocationTypes location);
    static void PlayUnlockFXForLocation(LocationTypes location);

    // The chest: the game side (content, opening) is the progression's chest map; this side
    // places, shows and fades it.
    static void SpawnTreasureChest();
    static void RemoveTreasureChest();
    static void TreasureChestHasBeenOpened();
    static bool HasTreasureChest();
    static MapPoint GetRandomTreasureChestPosition();
    static void CleanupTreasureChestFX() {}
    // The chest now waiting on the map, or null.
    static TreasureChestWidget* GetTreasureChest();
    // Where a chest spot lies in the map picture's virtual space.
    static ui::Vec2 ChestPlace(MapPoint position);

    // TreasureChestPresenter.
    void ShowChest(MapPoint position) override;
    void ShowOpened(bool gems, std::uint32_t amount, bool screenReader) override;
    void FadeOut() override;

    bool IsShown() const;
    // The map picture's size now: the base size, grown to fill a wider or taller view.
    ui::Vec2 MapSize() const;
    float Zoom() const { return m_Zoom; }
    // Whether a thing placed on the map picture (a place, the chest) lies wholly inside the part
    // of the view that the menus leave open.
    bool IsInOpenView(const ui::Widget& widget) const;
    const std::vector<LocationButton*>& Buttons() const { return m_LocationButtons; }
    ui::ScrollView& ScrollView() { return *m_MapScrollView; }
    ui::Sprite& MapTexture() { return *m_MapTexture; }
    CenterOnChild& Centring() { return m_CenterOnChild; }
    Orvane_ElementLayer& AccessGroup() { return *m_Container_Access; }

    void Start() override;
    void Update(float dt) override;

    ui::Widget* m_Container = nullptr;
    std::unique_ptr<Orvane_ElementLayer> m_Container_Access;
    ui::ScrollView* m_MapScrollView = nullptr;
    CenterOnChild m_CenterOnChild;
    ui::Sprite* m_MapTexture = nullptr;
    ui::AlphaTween* m_FadeInTween = nullptr;
    ui::AlphaTween* m_FadeOutTween = nullptr;
    bool m_ShowWorldMap = true;
    bool m_FirstTimeShown = true;
    std::vector<LocationButton*> m_LocationButtons;
    std::array<MapPoint, 13> m_TreasureChestPositions{};
    ui::WidgetHandle<TreasureChestWidget> m_TreasureChest;

private:
    // The steps of a showing: fade-in, first initialisation, the remembered place.
    void OnShown();
    void CenterOnButton(const LocationButton& button);
    void CenterOnPoint(ui::Vec2 picturePoint);
    // Sizes the map to the view and puts the places and the chest at their grown positions.
    void FitToView();
    static TreasureChestMap* ChestMap();

    static GameWorld* s_Instance;
    std::int64_t m_LastShownFrame = -2;
    bool m_Inert = false;
    float m_Zoom = 1.0f;
    // Where the map stood in the last frame it was on show.
    std::optional<ui::Vec2> m_LeftOffset;
    ui::Vec2 m_LeftSize;
    bool m_RestoreLeftOffset = false;
    // The progression whose chest map shows its chests here.
    const void* m_PresentingFor = nullptr;
    HomesteadOnMap m_HomesteadOnMap;
};
