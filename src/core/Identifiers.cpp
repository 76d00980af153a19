/*
 * Translates the shared enumerations to their stored names and, for locations and products, back
 * again. Each enumeration has a table whose position is the enumeration's value, and two templates
 * do the work: NameOf indexes a table and ValueOf searches it. The public functions only pair a
 * type with its table.
 */
#include "core/Identifiers.h"

#include <array>

namespace {

// The order must follow LocationTypes. The declared size rejects surplus names, but a missing one
// would compile and leave an empty entry at the end.
constexpr std::array<std::string_view, DatabaseIdentifiers::sLocationTypeValueCount> kLocationNames{
    "None",    "City",     "Castle", "Farm", "Lumberyard", "Blacksmith", "Furnace",
    "Jeweler", "Workshop", "Quarry", "Mine", "Princess",   "Homestead",  "Merchant"};

constexpr std::array<std::string_view, DatabaseIdentifiers::sProductCount> kProductNames{
    "None",    "Logs",           "Timber",    "Ladder",      "FishingRod", "Grain",       "Meat",
    "Leather", "Wool",           "Salt",      "SilverOre",   "GoldOre",    "RawDiamonds", "Coal",
    "Stone",   "IronOre",        "CopperOre", "MetalParts",  "Tools",      "Armor",       "Weapon",
    "Pot",     "SilverNecklace", "Diamonds",  "DiamondRing", "Metal",      "Copper",      "Silver",
    "Gold",    "Fabric",         "Clothes",   "Food",        "Belt"};

// Widening to 64 bits before the range check lets a negative or too large value yield an empty
// view instead of an index outside the table.
template <class Enum, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, Enum value)
{
    const auto index = static_cast<std::int64_t>(value);
    return index >= 0 && index < static_cast<std::int64_t>(N) ? names[index] : std::string_view{};
}

// Enum appears only in the return type, so callers must name it. "None" is an ordinary entry and
// returns the value 0; nullopt means that no name matched.
template <class Enum, std::size_t N>
std::optional<Enum> ValueOf(const std::array<std::string_view, N>& names, std::string_view name)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return static_cast<Enum>(i);
        }
    }
    return std::nullopt;
}

// This size is a plain number, so a new error needs both a name and a larger size, or NameOf
// returns an empty view for it.
constexpr std::array<std::string_view, 5> kErrorNames{
    "None", "MissingIngredients", "AutomationTimedOut", "StorageFull", "NoProductSet"};
constexpr std::array<std::string_view, 6> kPurposeNames{"NotSet",   "Boost",  "Automation",
                                                        "Location", "Estate", "QuestReroll"};

} // namespace

std::string_view DatabaseIdentifiers::LocationTypeName(LocationTypes location)
{
    return NameOf(kLocationNames, location);
}

std::string_view DatabaseIdentifiers::ProductTypeName(Products product)
{
    return NameOf(kProductNames, product);
}

std::optional<DatabaseIdentifiers::LocationTypes>
DatabaseIdentifiers::LocationTypeFromName(std::string_view name)
{
    return ValueOf<LocationTypes>(kLocationNames, name);
}

std::optional<DatabaseIdentifiers::Products>
DatabaseIdentifiers::ProductFromName(std::string_view name)
{
    return ValueOf<Products>(kProductNames, name);
}

namespace identifiers {

std::string_view ProductionErrorName(EProductionError error)
{
    return NameOf(kErrorNames, error);
}

std::string_view GemSpendPurposeName(GemSpendPurpose purpose)
{
    return NameOf(kPurposeNames, purpose);
}

} // namespace identifiers
