#pragma once
// One production location the player owns: its buildings in slot order, advanced together, with
// their output handed to the shared storage in one batch per update, product by product.
#include "core/Identifiers.h"
#include "simulation/Building.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Location {
public:
    using LocationTypes = DatabaseIdentifiers::LocationTypes;
    using Products = DatabaseIdentifiers::Products;

    void Init(LocationTypes department);
    LocationTypes GetLocationType() const { return m_LocationType; }

    Building& CreateBuilding();
    // A building the player gains (bought with the location, or a bought slot): its save record
    // grows with it.
    Building& AddNewBuilding();
    Building* GetBuilding(std::int32_t index);
    const Building* GetBuilding(std::int32_t index) const;
    std::int32_t GetSlotCount() const { return static_cast<std::int32_t>(m_AllBuildings.size()); }
    std::int32_t GetAutomationCount() const;

    void UpdateProduction(float deltaTime);
    void AddProduct(Products product, std::int32_t count);
    bool HasProductionErrors() const;
    float GetNetProductionRatio() const;

    std::vector<BuildingState> Save() const;
    void Load(const std::vector<BuildingState>& buildings);

    // The object's name in the scene: the localized location name.
    std::string m_Name;
    LocationTypes m_LocationType = LocationTypes::None;
    // Buildings keep their address for as long as the location lives (buttons listen to them).
    std::vector<std::unique_ptr<Building>> m_AllBuildings;
    // Delivery tally of the current update, one entry per product value; all zeros in between.
    std::vector<std::int32_t> m_ModifiedProducts;

private:
    // Tally entries written in the current update, one bit per product value, so the delivery
    // visits only those (in ascending order) instead of every product.
    std::uint64_t m_TalliedProducts = 0;
};
