// Values that no play can reach, brought to the nearest state that play can reach before the
// live game is built from the records. Imports, stored saves and converted old saves all pass
// here, so a hand-edited or damaged number can neither break the game nor be saved again.
#include "engine/Log.h"
#include "persistence/LegacySaveConversion.h"
#include "persistence/SaveGame.h"
#include "simulation/Gameplay.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

using LocationTypes = Database::LocationTypes;
using Products = Database::Products;

template <class T> void Bound(std::string_view what, T& value, T lo, T hi)
{
    const T bounded = std::clamp(value, lo, hi);
    if (bounded == value) {
        return;
    }
    engine::log::Warning("[Load&Save] {} was {}, which no game reaches; it is now {}", what, value,
                         bounded);
    value = bounded;
}

template <class T> void AtLeast(std::string_view what, T& value, T lo)
{
    Bound(what, value, lo, std::max(value, lo));
}

void BoundProducts(save_records::PlayerData_HighFrequency& high)
{
    for (std::size_t p = 0; p < high.m_ProductsInStorage.size(); ++p) {
        const auto name = Database::ProductTypeName(static_cast<Products>(p));
        // The None product is never produced, stored or sold.
        const std::int32_t top = p == 0 ? 0 : INT32_MAX;
        Bound(fmt::format("The stored count of {}", name), high.m_ProductsInStorage[p], 0, top);
        if (p < high.m_ProductsSold.size()) {
            Bound(fmt::format("The sold count of {}", name), high.m_ProductsSold[p], 0, top);
        }
    }
}

void BoundCounters(save_records::PlayerData_LowFrequency& low, std::int32_t extensionSize)
{
    // The base capacity only grows from its start, by whole extensions of the game's size.
    if (low.m_StoragePerExtension <= 0) {
        Bound("The storage per extension", low.m_StoragePerExtension, extensionSize, extensionSize);
    }
    AtLeast("The base storage", low.m_Storage, 100);
    AtLeast("The quick boosts used", low.m_QuickBoostsUsed, 0);
    AtLeast("The treasure chests opened", low.m_TreasureChestOpenedCount, 0);
    AtLeast("The automations bought", low.m_BuildingsAutomated, 0);
    AtLeast("The restart count", low.m_GameResetCounter, 0);
}

void BoundBuilding(save_records::BuildingData& b, LocationTypes location, std::size_t index)
{
    const std::string at =
        fmt::format("{} building {}", Database::LocationTypeName(location), index);
    Bound(at + " manual flag", b.m, 0, 1);
    AtLeast(at + " action duration", b.ad, 0);
    // -1 s is the idle timer; a running cycle counts down from its duration.
    Bound(at + " action timer", b.at, -100, std::max(b.ad, 0));
    AtLeast(at + " product count", b.pc, 0);
    // Too long a carry is cut by the building's own load.
    AtLeast(at + " carry-over time", b.co, 0);
    AtLeast(at + " worker time", b.rwt, -100);
}

void BoundBoostSlot(save_records::BoostSlotData& slot, std::size_t index)
{
    const std::string at = fmt::format("Boost slot {}", index);
    // -1 marks a boost that has ended.
    AtLeast(at + " duration", slot.d, -1.0f);
    Bound(at + " time left", slot.rd, -1.0f, slot.d);
}

} // namespace

void Gameplay::BringRecordsIntoReach(SaveGame& records)
{
    BoundProducts(records.playerData_HighFrequency);
    auto& low = records.playerData_LowFrequency;
    BoundCounters(low, m_StoragePerExtension);

    if (m_Database != nullptr && m_Database->m_HasHomesteadLevelsRoot) {
        const auto top = static_cast<std::int32_t>(m_Database->m_HomesteadLevels.size()) - 1;
        Bound("The homestead level", low.m_CurrentEstateLevel, -1, std::max(top, -1));
    } else {
        AtLeast("The homestead level", low.m_CurrentEstateLevel, -1);
    }

    for (std::int32_t l = 0; l < Database::sLocationCount; ++l) {
        const auto type = static_cast<LocationTypes>(l);
        SaveGame::LocationData* record = records.GetLocationData(type);
        if (record == nullptr) {
            continue;
        }
        auto& buildings = record->buildingData;
        const auto index = static_cast<std::size_t>(l);
        const bool owned = index < low.m_LocationOwned.size() && low.m_LocationOwned[index];
        if (!Database::IsProductionLocation(type) || IsDefaultDepartment(type)) {
            if (owned || !buildings.empty()) {
                engine::log::Warning("[Load&Save] {} is never bought and holds no buildings",
                                     Database::LocationTypeName(type));
                buildings.clear();
                if (index < low.m_LocationOwned.size()) {
                    low.m_LocationOwned[index] = false;
                }
            }
            continue;
        }
        if (owned && buildings.empty()) {
            // A location is bought with its first building.
            engine::log::Warning("[Load&Save] {} was owned without a building; it gets its first",
                                 Database::LocationTypeName(type));
            buildings.emplace_back();
        }
        constexpr auto kMost =
            static_cast<std::size_t>(LegacySaveConversion::kMaxBuildingsPerLocation);
        if (buildings.size() > kMost) {
            engine::log::Warning("[Load&Save] {} had {} buildings; it keeps the first {}",
                                 Database::LocationTypeName(type), buildings.size(), kMost);
            buildings.resize(kMost);
        }
        for (std::size_t i = 0; i < buildings.size(); ++i) {
            BoundBuilding(buildings[i], type, i);
        }
    }

    auto& slots = records.boostData.m_BoostSlots;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        BoundBoostSlot(slots[i], i);
    }
}

void Gameplay::FitStorageToCapacity(SaveGame& records)
{
    const std::int64_t capacity = std::max(GetStorage(), 0);
    std::int64_t used = 0;
    for (const std::int32_t count : m_ProductsInStorage) {
        used += count;
    }
    if (used <= capacity) {
        m_StorageUsed = static_cast<std::int32_t>(used);
        return;
    }
    engine::log::Warning("[Load&Save] The storage held {} of {}; it is cut to fit from the last "
                         "product back",
                         used, capacity);
    auto& stored = records.playerData_HighFrequency.m_ProductsInStorage;
    // From the last product back: the raw goods that everything is made of stay longest.
    for (std::size_t p = m_ProductsInStorage.size(); p-- > 0 && used > capacity;) {
        const std::int64_t cut = std::min<std::int64_t>(m_ProductsInStorage[p], used - capacity);
        m_ProductsInStorage[p] -= static_cast<std::int32_t>(cut);
        used -= cut;
        if (p < stored.size()) {
            stored[p] = m_ProductsInStorage[p];
        }
    }
    m_StorageUsed = static_cast<std::int32_t>(used);
}
