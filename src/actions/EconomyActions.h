#pragma once
// The player's actions on the economy: places, buildings, products, recipes, workers, storage
// and sales. Each checks everything first (Check names why it would be refused, and changes
// nothing) and then does the whole of it (Apply, only after a passed check).
#include "actions/GameParts.h"
#include "actions/Outcome.h"
#include "core/Identifiers.h"

#include <cstdint>
#include <optional>

class Building;

namespace actions {

using LocationTypes = DatabaseIdentifiers::LocationTypes;
using Products = DatabaseIdentifiers::Products;

enum class Payment : std::uint8_t { Gold, Gems };

// The building in `slot` (0-based) of an owned location, or why there is none.
MaybeRefusal FindBuilding(const GameParts& parts, LocationTypes location, std::int32_t slot,
                          Building*& building);

struct BuyLocation {
    LocationTypes location = LocationTypes::None;
    Payment payment = Payment::Gold;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

// A new building slot in an owned location.
struct BuyBuilding {
    LocationTypes location = LocationTypes::None;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

// What a building makes; None leaves it empty.
struct SelectProduct {
    LocationTypes location = LocationTypes::None;
    std::int32_t slot = 0;
    Products product = Products::None;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

struct BuyRecipe {
    Products product = Products::None;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

// A worker for a manual building.
struct Automate {
    LocationTypes location = LocationTypes::None;
    std::int32_t slot = 0;
    Payment payment = Payment::Gold;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

// A tap on a building: starts or speeds up a manual cycle, wakes an automated building's worker.
// True when the building produces (or is speeding up) after the tap.
struct Tap {
    LocationTypes location = LocationTypes::None;
    std::int32_t slot = 0;
    MaybeRefusal Check(const GameParts& parts) const;
    bool Apply(const GameParts& parts) const;
};

// A fresh worker shift for an automated building; true when it can produce.
struct RefreshWorker {
    LocationTypes location = LocationTypes::None;
    std::int32_t slot = 0;
    MaybeRefusal Check(const GameParts& parts) const;
    bool Apply(const GameParts& parts) const;
};

// Every worker of a location at once, once its quest reward has unlocked it.
struct RefreshAll {
    LocationTypes location = LocationTypes::None;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

struct BuyStorage {
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

// Sells up to `count` of a product (all of it without a count); returns how many were sold.
struct Sell {
    Products product = Products::None;
    std::optional<std::uint32_t> count;
    MaybeRefusal Check(const GameParts& parts) const;
    std::uint32_t Apply(const GameParts& parts) const;
};

// Money and gems from nowhere: the set-up of a scenario, a test or a tool; no screen offers it.
struct Grant {
    std::uint32_t money = 0;
    std::uint32_t gems = 0;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

} // namespace actions
