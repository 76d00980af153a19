/*
 * Looks up SaveGame::saveGame in each call and keeps no copy, so a save game set or replaced later
 * is used at once; setting the flag does not call Save, which is a separate step.
 */
#include "services/SaveGameRateAppRecord.h"

#include "persistence/SaveGame.h"

std::int32_t SaveGameRateAppRecord::GetSuppressRateAppScreen() const
{
    return SaveGame::saveGame != nullptr
               ? SaveGame::saveGame->playerData_LowFrequency.m_SuppressRateAppScreen
               : 0;
}

void SaveGameRateAppRecord::SetSuppressRateAppScreen(std::int32_t value)
{
    if (SaveGame::saveGame != nullptr) {
        SaveGame::saveGame->playerData_LowFrequency.m_SuppressRateAppScreen = value;
    }
}

void SaveGameRateAppRecord::SaveLowFrequencyRecord()
{
    if (SaveGame::saveGame != nullptr) {
        SaveGame::saveGame->playerData_LowFrequency.Save();
    }
}
