#pragma once
// Where things stand on the world map picture, and how its units map onto the interface: the
// thirteen location places and the picture's size, in map units with the origin at the
// picture's centre and y upwards (the convention of the chest spots).
#include "core/Identifiers.h"
#include "ui/toolkit/Geometry.h"

#include <array>

namespace world_map {

using LocationTypes = DatabaseIdentifiers::LocationTypes;

inline constexpr const char* kMapSprite = "world_map";
inline constexpr ui::Vec2 kMapUnits{2200, 3060};
// Virtual units per map unit: the picture is about two phone screens wide.
inline constexpr float kMapScale = 0.5f;
inline constexpr ui::Vec2 kMapSize{kMapUnits.x * kMapScale, kMapUnits.y* kMapScale};
// The side of a location's picture, in virtual units.
inline constexpr float kBuildingSize = 240.0f * kMapScale;

struct LocationPlace {
    LocationTypes location;
    float x;
    float y;
};

// North to south, then west to east: the order the screen reader walks the map in.
inline constexpr std::array<LocationPlace, 13> kLocationPlaces{{
    {LocationTypes::Mine, -680, 910},
    {LocationTypes::Castle, 0, 870},
    {LocationTypes::Quarry, 700, 860},
    {LocationTypes::Workshop, -400, 500},
    {LocationTypes::Princess, 780, 400},
    {LocationTypes::Lumberyard, -800, 80},
    {LocationTypes::City, 0, 50},
    {LocationTypes::Furnace, 260, -320},
    {LocationTypes::Blacksmith, -450, -360},
    {LocationTypes::Jeweler, 230, -640},
    {LocationTypes::Farm, -640, -760},
    {LocationTypes::Merchant, 760, -960},
    {LocationTypes::Homestead, 20, -1030},
}};

// A map point (centre origin, y up) in the map picture's own virtual space (top-left, y down).
constexpr ui::Vec2 ToPicture(float x, float y)
{
    return {(x + kMapUnits.x * 0.5f) * kMapScale, (kMapUnits.y * 0.5f - y) * kMapScale};
}

} // namespace world_map
