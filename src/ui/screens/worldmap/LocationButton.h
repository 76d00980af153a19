#pragma once
// One location on the world map: its building picture (a plot while not owned), its name on a
// banner, a marker and the price over a plot still for sale, a small attention icon when something
// there needs the player, and the screen reader's entry. A tap enters or offers the location.
#include "accessibility/Orvane_BaseElement_3D.h"
#include "core/Identifiers.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Handle.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class Orvane_ElementLayer;
class HomesteadPicture;

namespace world_map {
// "Particles/BuildingUnlockFX": a flash and a spray of stars that remove themselves.
std::unique_ptr<ui::Widget> MakeUnlockFX();
} // namespace world_map

class LocationButton : public ui::Button {
public:
    using LocationTypes = DatabaseIdentifiers::LocationTypes;

    static constexpr float kStatusInterval = 0.15f;
    // The princess's icon stays as it is for this long after the application started.
    static constexpr double kPrincessQuietSeconds = 420.0;

    explicit LocationButton(LocationTypes location);

    // The building picture by location while owned; "building_plot" otherwise.
    static std::string OwnedPicture(LocationTypes location);
    // The attention icon's reason for the screen reader, for a location that has one.
    static std::string StatusText(LocationTypes location);

    void UpdateLocationState();
    void OnEnterLocation();
    void PlayUnlockFX();
    // The homestead's button draws the estate at its level instead of one picture.
    void ShowHomesteadLevel(std::int32_t level);
    // The status check of the location (the icon's rule); nullopt leaves the icon alone.
    std::optional<bool> CheckStatus() const;

    // Joins the map's screen-reader group; `shown` tells whether the map is on screen.
    void AttachAccessibility(Orvane_ElementLayer& layer, std::function<bool()> shown);
    // Shows the focus glow while the reader's focus is on this location.
    void SetHighlighted(bool highlighted);

    bool IsStatusIconShown() const;
    bool PlayerOwnsLocation() const { return m_PlayerOwnsLocation; }

    void Update(float dt) override;

    LocationTypes m_Location;
    ui::Sprite* m_LocationTexture = nullptr;
    ui::Label* m_LocationName = nullptr;
    ui::Widget* m_MapMarker = nullptr;
    ui::Widget* m_StatusIcon = nullptr;
    std::unique_ptr<AccessibleButton_3D> m_BuyLocationButton_Access;
    std::unique_ptr<AccessibleLabel_3D> m_StatusIcon_Access;
    bool m_PlayerOwnsLocation = false;
    float m_StatusTimer = kStatusInterval;
    ui::WidgetHandle<> newFXm_UnlockFX;

    ui::Widget* m_PriceTag = nullptr;
    ui::Label* m_PriceLabel = nullptr;

private:
    void UpdateAccessibleBounds();
    void KeepLabelsInView();
    void UpdatePriceColour();

    ui::Widget* m_NameBanner = nullptr;
    ui::Sprite* m_FocusGlow = nullptr;
    ui::Sprite* m_Shadow = nullptr;
    HomesteadPicture* m_HomesteadPicture = nullptr;
};
