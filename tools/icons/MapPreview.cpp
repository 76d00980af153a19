/*
 * Draws a still of the game map: reads the positions, rasterises the world map at `scale`, stamps
 * chests and buildings on it and saves a PNG. Chests go first, so a building covers a chest where
 * they overlap. Without the positions or the world map there is no preview, but a sprite that
 * fails to load is just left out.
 */
#include "MapPreview.h"

#include "Surfaces.h"

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace icons {

namespace {

// The picture each location shows on the map once owned.
const std::map<std::string, std::string> kPictures{
    {"City", "building_market"},
    {"Castle", "building_castle"},
    {"Farm", "building_farm"},
    {"Lumberyard", "building_lumberyard"},
    {"Blacksmith", "building_blacksmith"},
    {"Furnace", "building_furnace"},
    {"Jeweler", "building_jeweler"},
    {"Workshop", "building_workshop"},
    {"Quarry", "building_quarry"},
    {"Mine", "building_mine"},
    {"Princess", "building_princess"},
    {"Homestead", "building_estate"},
    {"Merchant", "building_merchant"},
};

// Picks the locations that `plots` turns into empty plots; the others, such as City and Castle,
// keep their picture.
bool IsProduction(const std::string& location)
{
    static const std::set<std::string> kBought{"Farm",    "Lumberyard", "Blacksmith", "Furnace",
                                               "Jeweler", "Workshop",   "Quarry",     "Mine"};
    return kBought.contains(location);
}

// (cx, cy) is the centre in output pixels: a 48 x 48 picture at (100, 100) starts at (76, 76).
// Blend clips what falls outside the map.
void Stamp(Image& target, const std::filesystem::path& file, float cx, float cy, int size,
           std::string& error)
{
    auto picture = LoadPicture(file, size, size, error);
    if (picture) {
        target.Blend(*picture, static_cast<int>(std::lround(cx - picture->Width() / 2.0f)),
                     static_cast<int>(std::lround(cy - picture->Height() / 2.0f)));
    }
}

} // namespace

bool WriteMapPreview(const std::filesystem::path& spriteDir, const std::filesystem::path& out,
                     float scale, bool plots, std::string& error)
{
    std::ifstream in(spriteDir / "map" / "positions.json");
    // The false turns parse exceptions off, so a missing or broken file gives a discarded value,
    // tested next.
    const auto positions = nlohmann::json::parse(in, nullptr, false);
    if (positions.is_discarded() || !positions.contains("locations")) {
        error = "map/positions.json is missing or not valid JSON";
        return false;
    }
    const float width = positions["size"]["width"].get<float>();
    const float height = positions["size"]["height"].get<float>();
    auto map = LoadPicture(spriteDir / "map" / "world_map.svg",
                           static_cast<int>(std::lround(width * scale)),
                           static_cast<int>(std::lround(height * scale)), error);
    if (!map) {
        return false;
    }
    // With the fallback of 240 and scale 0.5 a building takes 120 pixels and a chest 120 / 3 = 40.
    const int buildingSize =
        static_cast<int>(std::lround(positions.value("buildingSize", 240) * scale));
    const auto chest = spriteDir / "map" / "treasure_chest.svg";
    // A file without chestSpots yields an empty array and so no chests.
    for (const auto& spot : positions.value("chestSpots", nlohmann::json::array())) {
        Stamp(*map, chest, spot["svgX"].get<float>() * scale, spot["svgY"].get<float>() * scale,
              buildingSize / 3, error);
    }
    for (const auto& [name, place] : positions["locations"].items()) {
        const auto picture = kPictures.find(name);
        // A location with no entry in kPictures is skipped without an error.
        if (picture == kPictures.end()) {
            continue;
        }
        const std::string sprite = plots && IsProduction(name) ? "building_plot" : picture->second;
        Stamp(*map, spriteDir / "buildings" / (sprite + ".svg"), place["svgX"].get<float>() * scale,
              place["svgY"].get<float>() * scale, buildingSize, error);
    }
    return map->SavePng(out, error);
}

} // namespace icons
