// Live game into the save records: the full save with every module in its order, and the single
// records that transactions write at once so that they survive a kill before the next full save.
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "persistence/SaveGame.h"
#include "simulation/Gameplay.h"

#include <algorithm>

namespace {

using LocationTypes = Database::LocationTypes;

// The flag and the four times go through SaveGame's converters, the product is stored as its
// integer value and the product count is copied unchanged.
save_records::BuildingData ToRecord(const BuildingState& state)
{
    save_records::BuildingData data;
    data.m = SaveGame::ConvertBoolSave(state.m_Manual);
    data.at = SaveGame::ConvertFloatSave(state.m_ActionTimer);
    data.ad = SaveGame::ConvertFloatSave(state.m_ActionDuration);
    data.pc = state.m_ProductCount;
    data.co = SaveGame::ConvertFloatSave(state.m_CarryOvertime);
    data.rwt = SaveGame::ConvertFloatSave(state.m_RemainingWakeTime);
    data.p = static_cast<std::int32_t>(state.m_Product);
    return data;
}

save_records::BoostSlotData ToRecord(const BoostSlotRecord& slot)
{
    // The initialiser is positional, so this order has to follow the one BoostSlotData expects.
    // Two swapped values of the same type would still compile.
    return {slot.b, slot.id, slot.d, slot.rd, slot.m, slot.rm};
}

// Every non-empty building i into element i; the record keeps elements beyond the buildings.
void SaveLocation(const Location& location, SaveGame::LocationData& record)
{
    const std::vector<BuildingState> states = location.Save();
    // A location without buildings leaves its record exactly as it was.
    if (states.empty()) {
        return;
    }
    // The record grows but never shrinks here, which keeps the index below in range. With 2
    // buildings and 3 elements nothing is resized, and just elements 0 and 1 are overwritten.
    if (record.buildingData.size() < states.size()) {
        record.buildingData.resize(states.size());
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        record.buildingData[i] = ToRecord(states[i]);
    }
}

} // namespace

void Gameplay::SaveGame_Full()
{
    // The catch-up writes its own save when it ends.
    if (m_IsCatchingUp) {
        return;
    }
    WriteFullSave();
}

// The records are first brought up to date in memory and stamped with the time, and SaveAll then
// writes them, so a value copied after SaveAll would miss this save. FullSaveWritten is also
// raised when there are no records or the write failed, so it marks the end of the attempt and
// does not prove that data was stored. A blocked save raises nothing.
void Gameplay::WriteFullSave()
{
    SaveGame* records = SaveGame::saveGame;
    if (records == nullptr) {
        m_Events.FullSaveWritten.Raise();
        return;
    }
    // An imported or reset save waits for its reload; the old live game must not overwrite it,
    // not even in the record objects.
    if (records->AreFullSavesBlocked()) {
        engine::log::Info("[Load&Save] Full save skipped: the save set waits for the reload");
        return;
    }
    CopyIntoRecords(*records);
    records->playerData_LowFrequency.m_TimeOfLastSave = GetTimeStamp();
    // A store that cannot be written said so once, and the player agreed to play on.
    if (!records->SaveAll() && !engine::PreferenceStore::Instance().CannotSave()) {
        // Reached when SaveAll failed although the store does not report CannotSave. SaveAll
        // stands first in the condition, so it runs in either case.
        engine::log::Error("[Load&Save] The full save could not be written");
    }
    m_Events.FullSaveWritten.Raise();
}

// Changes the record objects in memory and leaves the writing to the caller. Other modules fill in
// their parts through the Saving events, which hand them the same records.
void Gameplay::CopyIntoRecords(SaveGame& records)
{
    m_Events.SavingTips.Raise(records);
    m_Events.SavingHomestead.Raise(records);
    m_Events.SavingPrincess.Raise(records);
    m_Events.SavingStatistics.Raise(records);

    auto& high = records.playerData_HighFrequency;
    high.m_Money = m_Money;
    high.m_ChestTimer = m_ChestTimer;
    auto& low = records.playerData_LowFrequency;
    low.m_Storage = m_Storage;
    low.m_StoragePerExtension = m_StoragePerExtension;
    low.m_QuickBoostsUsed = m_QuickBoostsUsed;
    low.m_TreasureChestOpenedCount = m_TreasureChestOpenedCount;
    low.m_BuildingsAutomated = m_BuildingsAutomated;
    low.m_GameResetCounter = m_GameResetCounter;

    // Each array is checked against its own size, so one that is shorter than the product count
    // loses just the entries it has no room for.
    for (std::size_t p = 0; p < static_cast<std::size_t>(Database::sProductCount); ++p) {
        if (p < m_ProductsInStorage.size() && p < high.m_ProductsInStorage.size()) {
            high.m_ProductsInStorage[p] = m_ProductsInStorage[p];
        }
        if (p < m_ProductsSold.size() && p < high.m_ProductsSold.size()) {
            high.m_ProductsSold[p] = m_ProductsSold[p];
        }
        if (p < high.m_RecipeOwned.size()) {
            const auto product = static_cast<Products>(p);
            // False is written as well as true, so a recipe that is no longer owned loses its mark
            // from an earlier save.
            high.m_RecipeOwned[p] = std::find(m_OwnedRecipes.begin(), m_OwnedRecipes.end(),
                                              product) != m_OwnedRecipes.end();
        }
    }

    for (std::int32_t l = 0; l < Database::sLocationCount; ++l) {
        const auto type = static_cast<LocationTypes>(l);
        if (static_cast<std::size_t>(l) >= low.m_LocationOwned.size()) {
            // Skips the buildings of this location too, not just its owned flag.
            continue;
        }
        // Always there, never bought: never written as owned.
        if (IsDefaultDepartment(type)) {
            low.m_LocationOwned[static_cast<std::size_t>(l)] = false;
            continue;
        }
        const Location* location = GetLocation(type);
        const bool owned = location != nullptr;
        low.m_LocationOwned[static_cast<std::size_t>(l)] = owned;
        // The flag is already false at this point; the building record of a location that is not
        // owned stays untouched.
        if (!owned) {
            continue;
        }
        SaveGame::LocationData* record = records.GetLocationData(type);
        if (record == nullptr) {
            engine::log::Error("Error saving location {}", Database::LocationTypeName(type));
            continue;
        }
        SaveLocation(*location, *record);
    }

    // The loop below appends, so without the clear every full save would add the slots a second
    // time.
    records.boostData.m_BoostSlots.clear();
    for (const BoostSlotRecord& slot : m_BoostsAndUpgrades.Save()) {
        records.boostData.m_BoostSlots.push_back(ToRecord(slot));
    }
    // Raised last, when the player data, locations and boosts in the records are already current.
    m_Events.SavingQuests.Raise(records, false);
}

void Gameplay::OnReturnToTitleScreen()
{
    if (!m_IsActivelyPlaying) {
        return;
    }
    // The save runs while the game still counts as being played; marking the end of play comes
    // after it.
    SaveGame_Full();
    SetNotActivelyPlaying();
}

// Just the money is refreshed from the live game. The record's other fields are written as they
// last stood there.
void Gameplay::SaveHighFrequencyRecord()
{
    if (SaveGame* records = SaveGame::saveGame) {
        records->playerData_HighFrequency.m_Money = m_Money;
        records->playerData_HighFrequency.Save();
    }
}

// Copies nothing from the live game: what gets written is what earlier calls, such as
// SetBuildingsAutomatedInRecords, have put into the record.
void Gameplay::SaveLowFrequencyRecord()
{
    if (SaveGame* records = SaveGame::saveGame) {
        records->playerData_LowFrequency.Save();
    }
}

void Gameplay::SaveLocationRecord(const Location& location)
{
    SaveGame* records = SaveGame::saveGame;
    SaveGame::LocationData* record =
        records != nullptr ? records->GetLocationData(location.GetLocationType()) : nullptr;
    if (record == nullptr) {
        return;
    }
    // Refresh first, then write. The records of the other locations are neither changed nor
    // written.
    SaveLocation(location, *record);
    record->Save();
}

void Gameplay::OnBuildingAddedToRecord(const Location& location)
{
    SaveGame* records = SaveGame::saveGame;
    if (SaveGame::LocationData* record =
            records != nullptr ? records->GetLocationData(location.GetLocationType()) : nullptr) {
        // AddNewBuilding calls this after the building has joined its location, so the record
        // gains one default element per new building. It stays in memory until a later save fills
        // and writes it.
        record->buildingData.emplace_back();
    }
}

void Gameplay::SetLocationOwnedInRecords(LocationTypes location)
{
    SaveGame* records = SaveGame::saveGame;
    const auto index = static_cast<std::size_t>(location);
    if (records == nullptr || index >= records->playerData_LowFrequency.m_LocationOwned.size()) {
        return;
    }
    // Set and written in one go, without waiting for the next full save.
    records->playerData_LowFrequency.m_LocationOwned[index] = true;
    records->playerData_LowFrequency.Save();
}

void Gameplay::SetBuildingsAutomatedInRecords(std::int32_t count)
{
    if (SaveGame* records = SaveGame::saveGame) {
        // Memory only: the count reaches the store with the next write of the low-frequency
        // record.
        records->playerData_LowFrequency.m_BuildingsAutomated = count;
    }
}

void Gameplay::SetGemBalanceFromRecords()
{
    if (SaveGame* records = SaveGame::saveGame) {
        // Gems flow from the record to the wallet here, the opposite direction to the money above.
        m_Wallet->SetGemCount(records->playerData_HighFrequency.m_Gems);
    }
}

void Gameplay::SetHasActiveGameInRecords()
{
    if (SaveGame* records = SaveGame::saveGame) {
        records->playerData_LowFrequency.m_HasActiveGame = true;
    }
}

bool Gameplay::HasActiveGame() const
{
    const SaveGame* records = SaveGame::saveGame;
    // Without records there is no active game to report.
    return records != nullptr && records->playerData_LowFrequency.m_HasActiveGame;
}
