// Save records into the live game: the current save set, or a save of the old format converted
// first; both end with a full quest save and the whole set written back.
#include "engine/Log.h"
#include "persistence/LegacySaveConversion.h"
#include "persistence/LoadAndSave.h"
#include "persistence/SaveGame.h"
#include "simulation/Gameplay.h"

namespace {

using LocationTypes = Database::LocationTypes;
using Products = Database::Products;

BuildingState FromRecord(const save_records::BuildingData& data)
{
    BuildingState state;
    state.m_Manual = SaveGame::ConvertBoolLoad(data.m);
    state.m_ActionTimer = SaveGame::ConvertFloatLoad(data.at);
    state.m_ActionDuration = SaveGame::ConvertFloatLoad(data.ad);
    state.m_ProductCount = data.pc;
    state.m_CarryOvertime = SaveGame::ConvertFloatLoad(data.co);
    state.m_RemainingWakeTime = SaveGame::ConvertFloatLoad(data.rwt);
    // A product value outside the catalogue's range makes a building without a product.
    state.m_Product = data.p > 0 && data.p < Database::sProductCount ? static_cast<Products>(data.p)
                                                                     : Products::None;
    return state;
}

BoostSlotRecord FromRecord(const save_records::BoostSlotData& data)
{
    return {data.b, data.id, data.d, data.rd, data.m, data.rm};
}

} // namespace

void Gameplay::LoadGame()
{
    SaveGame* records = SaveGame::saveGame;
    if (records == nullptr) {
        ResetToNewGame();
        return;
    }
    m_Events.AdOfferPacingReset.Raise();

    if (SaveGame::HasLocalSaveGame() || !LoadAndSave::HasKey("HasActiveGame")) {
        records->LoadAll();
    } else {
        // The conversion logs that it found the old format.
        LegacySaveConversion::Settings settings;
        settings.startingMoney = m_StartingMoney;
        settings.storagePerExtension = m_StoragePerExtension;
        settings.quickBoostSlotCount = kQuickBoostSlotCount;
        LegacySaveConversion::ConvertLocalSave(*records, m_Database.get(), settings);
    }
    // This is the reload an import or a restart waited for: from here on the live game is the
    // one in the records.
    records->EndFullSaveBlock();
    LoadFromRecords(*records);

    m_Events.LoadedFromRecords.Raise(*records);
    if (!records->SaveAll()) {
        engine::log::Error("[Load&Save] The loaded save set could not be written back");
    }
    RefreshMoneyAndStorage();
    m_Paused = false;
    m_SaveOnQuit = true;
}

void Gameplay::LoadFromRecords(SaveGame& records)
{
    BringRecordsIntoReach(records);
    m_Events.LoadingTips.Raise(records);
    m_Events.LoadingPrincess.Raise(records);
    const auto& high = records.playerData_HighFrequency;
    const auto& low = records.playerData_LowFrequency;
    m_Money = high.m_Money;
    m_Events.LoadingHomestead.Raise(records);
    m_Events.LoadingStatistics.Raise(records);

    m_Storage = low.m_Storage;
    m_StoragePerExtension = low.m_StoragePerExtension;
    m_QuickBoostsUsed = low.m_QuickBoostsUsed;
    m_TreasureChestOpenedCount = low.m_TreasureChestOpenedCount;
    m_BuildingsAutomated = low.m_BuildingsAutomated;
    m_GameResetCounter = low.m_GameResetCounter;
    m_ChestTimer = high.m_ChestTimer;
    m_HasTreasureChest = false;

    const auto products = static_cast<std::size_t>(Database::sProductCount);
    m_ProductsInStorage.assign(products, 0);
    m_ProductsSold.assign(products, 0);
    m_OwnedRecipes.clear();
    m_StorageUsed = 0;
    // Lists shorter than one entry per product read as 0 beyond their end.
    for (std::size_t p = 0; p < products; ++p) {
        if (p < high.m_ProductsInStorage.size()) {
            m_ProductsInStorage[p] = high.m_ProductsInStorage[p];
        }
        if (p < high.m_ProductsSold.size()) {
            m_ProductsSold[p] = high.m_ProductsSold[p];
        }
        if (p < high.m_RecipeOwned.size() && high.m_RecipeOwned[p]) {
            m_OwnedRecipes.push_back(static_cast<Products>(p));
        }
    }
    StockReplaced();

    FitStorageToCapacity(records);

    ResetLocations();
    for (std::int32_t l = 0; l < Database::sLocationCount; ++l) {
        const auto type = static_cast<LocationTypes>(l);
        const auto index = static_cast<std::size_t>(l);
        if (IsDefaultDepartment(type) || !Database::IsProductionLocation(type) ||
            index >= low.m_LocationOwned.size() || !low.m_LocationOwned[index]) {
            continue;
        }
        Location& location = CreateLocation(type);
        if (const SaveGame::LocationData* record = records.GetLocationData(type)) {
            std::vector<BuildingState> states;
            states.reserve(record->buildingData.size());
            for (const auto& data : record->buildingData) {
                states.push_back(FromRecord(data));
            }
            location.Load(states);
        }
    }

    m_Events.LoadingQuests.Raise(records);
    m_BoostsAndUpgrades.CalculateAllModifiers(true);

    std::vector<BoostSlotRecord> slots;
    slots.reserve(records.boostData.m_BoostSlots.size());
    for (const auto& data : records.boostData.m_BoostSlots) {
        slots.push_back(FromRecord(data));
    }
    m_BoostsAndUpgrades.LoadBoostSlots(slots);
    // The padding joins the record; elements beyond the slots stay until the next full save.
    for (std::size_t i = records.boostData.m_BoostSlots.size(); i < slots.size(); ++i) {
        records.boostData.m_BoostSlots.push_back({});
    }
}
