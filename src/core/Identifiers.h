#pragma once
// The identifiers every part of the game shares: locations, products, why a building stands
// still and what a gem payment is for. Their names are part of the data formats (text keys and
// record keys are built from them), so they are spelled exactly as stored.
#include <cstdint>
#include <optional>
#include <string_view>

struct DatabaseIdentifiers {
    enum class LocationTypes : std::int32_t {
        None = 0,
        City = 1,
        Castle = 2,
        Farm = 3,
        Lumberyard = 4,
        Blacksmith = 5,
        Furnace = 6,
        Jeweler = 7,
        Workshop = 8,
        Quarry = 9,
        Mine = 10,
        Princess = 11,
        Homestead = 12,
        Merchant = 13,
    };

    enum class Products : std::int32_t {
        None = 0,
        Logs = 1,
        Timber = 2,
        Ladder = 3,
        FishingRod = 4,
        Grain = 5,
        Meat = 6,
        Leather = 7,
        Wool = 8,
        Salt = 9,
        SilverOre = 10,
        GoldOre = 11,
        RawDiamonds = 12,
        Coal = 13,
        Stone = 14,
        IronOre = 15,
        CopperOre = 16,
        MetalParts = 17,
        Tools = 18,
        Armor = 19,
        Weapon = 20,
        Pot = 21,
        SilverNecklace = 22,
        Diamonds = 23,
        DiamondRing = 24,
        Metal = 25,
        Copper = 26,
        Silver = 27,
        Gold = 28,
        Fabric = 29,
        Clothes = 30,
        Food = 31,
        Belt = 32,
    };

    // Per-location lists are indexed 0..12; Merchant (13) has no entry of its own.
    static constexpr std::int32_t sLocationCount = 13;
    // Every value of Products, None included: the length of every per-product list.
    static constexpr std::int32_t sProductCount = 33;
    // Every value of LocationTypes, None and Merchant included.
    static constexpr std::int32_t sLocationTypeValueCount = 14;
    static constexpr LocationTypes sFirstProductionLocation = LocationTypes::Farm;
    static constexpr LocationTypes sLastProductionLocation = LocationTypes::Mine;

    // The enumeration name ("Farm", "Logs"); empty for a value outside the enumeration.
    static std::string_view LocationTypeName(LocationTypes location);
    static std::string_view ProductTypeName(Products product);
    // Exact, case-sensitive names, as the data formats write them.
    static std::optional<LocationTypes> LocationTypeFromName(std::string_view name);
    static std::optional<Products> ProductFromName(std::string_view name);

    // Farm to Mine: bought, hold buildings and produce.
    static constexpr bool IsProductionLocation(LocationTypes location)
    {
        return location >= sFirstProductionLocation && location <= sLastProductionLocation;
    }
    static constexpr bool IsValidProduct(Products product)
    {
        return static_cast<std::int32_t>(product) >= 0 &&
               static_cast<std::int32_t>(product) < sProductCount;
    }
    static constexpr std::int32_t Index(Products product)
    {
        return static_cast<std::int32_t>(product);
    }
    static constexpr std::int32_t Index(LocationTypes location)
    {
        return static_cast<std::int32_t>(location);
    }
};

namespace identifiers {

// Why a building is not producing; Building::EProductionError.
enum class EProductionError : std::int32_t {
    None = 0,
    MissingIngredients = 1,
    AutomationTimedOut = 2,
    StorageFull = 3,
    NoProductSet = 4,
};

// The reason passed with every gem payment; Gameplay::GemSpendPurpose.
enum class GemSpendPurpose : std::int32_t {
    NotSet = 0,
    Boost = 1,
    Automation = 2,
    Location = 3,
    Estate = 4,
    QuestReroll = 5,
};

std::string_view ProductionErrorName(EProductionError error);
std::string_view GemSpendPurposeName(GemSpendPurpose purpose);

// The full screens, by the numbers the screen system switches by and the tips manager stores.
enum class ScreenId : std::int32_t {
    Main = 0,
    MapView = 1,
    StartOver = 2,
    Location = 3,
    Market = 4,
    Quests = 5,
    Upgrades = 6,
    Boosts = 7,
    MoreGames = 9,
    Princess = 10,
    Merchant = 11,
    Homestead = 12,
    RestartRewards = 13,
    None = 14,
};

} // namespace identifiers
