/*
 * Holds the buildings of one location and moves their output into the shared storage.
 * UpdateProduction runs the buildings first, while AddProduct collects goods in a tally with one
 * bit per touched product, and then delivers that tally to Gameplay. Init has to come before the
 * rest, since it sets the location type that new buildings receive and sizes the tally that
 * AddProduct checks against. Save and Load carry the buildings to and from plain states in slot
 * order.
 */
#include "simulation/Location.h"

#include "core/Database.h"
#include "simulation/Gameplay.h"

#include <algorithm>
#include <bit>
#include <limits>

void Location::Init(LocationTypes department)
{
    m_LocationType = department;
    m_AllBuildings.clear();
    m_ModifiedProducts.assign(static_cast<std::size_t>(Database::sProductCount), 0);
}

Building& Location::CreateBuilding()
{
    auto building = std::make_unique<Building>();
    // The slot count is read before the building joins the list, so the first one gets index 0 and
    // each index equals its position.
    building->InitBuildingh(m_LocationType, GetSlotCount());
    m_AllBuildings.push_back(std::move(building));
    return *m_AllBuildings.back();
}

Building& Location::AddNewBuilding()
{
    Building& building = CreateBuilding();
    // Load uses CreateBuilding directly, so restoring saved buildings does not lengthen their
    // record again.
    if (Gameplay* game = Gameplay::Instance()) {
        game->OnBuildingAddedToRecord(*this);
    }
    return building;
}

Building* Location::GetBuilding(std::int32_t index)
{
    return index >= 0 && index < GetSlotCount()
               ? m_AllBuildings[static_cast<std::size_t>(index)].get()
               : nullptr;
}

const Building* Location::GetBuilding(std::int32_t index) const
{
    // Shares the range check of the other overload, which only reads, so casting const away
    // changes nothing.
    return const_cast<Location*>(this)->GetBuilding(index);
}

std::int32_t Location::GetAutomationCount() const
{
    std::int32_t count = 0;
    for (const auto& building : m_AllBuildings) {
        count += building->m_Manual ? 0 : 1;
    }
    return count;
}

void Location::UpdateProduction(float deltaTime)
{
    const auto size = static_cast<std::size_t>(Database::sProductCount);
    static_assert(Database::sProductCount <= 64, "one tally bit per product value");
    if (m_ModifiedProducts.size() < size) {
        m_ModifiedProducts.assign(size, 0);
    }
    // Anything tallied outside an update is dropped here and never delivered.
    std::fill(m_ModifiedProducts.begin(), m_ModifiedProducts.end(), 0);
    m_TalliedProducts = 0;

    // Every building sees the storage as it stood before this location's deliveries.
    for (const auto& building : m_AllBuildings) {
        building->UpdateProduction(deltaTime, *this, true, 0);
    }

    Gameplay* game = Gameplay::Instance();
    // Each round takes the lowest set bit and clears it. With products 3 and 5 tallied the mask is
    // 40: the first round yields 3 and leaves 32, the second yields 5 and leaves 0.
    for (std::uint64_t tallied = m_TalliedProducts; tallied != 0; tallied &= tallied - 1) {
        const auto value = static_cast<std::size_t>(std::countr_zero(tallied));
        const std::int32_t count = m_ModifiedProducts[value];
        if (count > 0 && game != nullptr) {
            // The report tells what reached the storage, not what the buildings made past its
            // capacity.
            const std::int32_t before = game->m_StorageUsed;
            game->AddProduct(static_cast<Products>(value), count);
            const std::int32_t delivered = game->m_StorageUsed - before;
            game->ReportDelivered(m_LocationType, static_cast<Products>(value), delivered);
            if (delivered > 0) {
                game->Events().GoodsMade.Raise(static_cast<Products>(value), delivered);
            }
        }
        m_ModifiedProducts[value] = 0;
    }
    m_TalliedProducts = 0;
}

void Location::AddProduct(Products product, std::int32_t count)
{
    const auto value = static_cast<std::int64_t>(product);
    // The tally is empty until Init has run, so every product is turned away before that.
    if (value < 0 || value >= static_cast<std::int64_t>(m_ModifiedProducts.size())) {
        return;
    }
    // Counts from a save can be as large as the type; the tally stops there instead of wrapping.
    std::int32_t& tally = m_ModifiedProducts[static_cast<std::size_t>(value)];
    // The sum is formed in 64 bits: 2,147,483,600 plus 100 is stored as 2,147,483,647.
    tally = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        static_cast<std::int64_t>(tally) + count, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
    // Keeps the shift below 64, the width of the mask.
    if (value < Database::sProductCount) {
        m_TalliedProducts |= std::uint64_t{1} << value;
    }
}

bool Location::HasProductionErrors() const
{
    for (const auto& building : m_AllBuildings) {
        if (building->GetProductionError() != Building::EProductionError::None) {
            return true;
        }
    }
    return false;
}

float Location::GetNetProductionRatio() const
{
    float ratio = 0.0f;
    for (const auto& building : m_AllBuildings) {
        if (!building->m_Manual) {
            ratio += building->GetNetProductionRatio();
        }
    }
    return ratio;
}

std::vector<BuildingState> Location::Save() const
{
    std::vector<BuildingState> states;
    states.reserve(m_AllBuildings.size());
    for (const auto& building : m_AllBuildings) {
        states.push_back(building->Save());
    }
    return states;
}

void Location::Load(const std::vector<BuildingState>& buildings)
{
    // Destroys the present buildings, so pointers to them end here. State i then becomes slot i.
    m_AllBuildings.clear();
    for (const BuildingState& state : buildings) {
        CreateBuilding().Load(state);
    }
}
