// The controller's side of the progression features: the restart with rewards and the counters
// the chest and the homestead report to.
#include "engine/Log.h"
#include "options/OptionsMenu.h"
#include "persistence/SaveGame.h"
#include "simulation/Gameplay.h"

void Gameplay::PerformReset()
{
    Gameplay* game = Instance();
    SaveGame* records = SaveGame::saveGame;
    if (game == nullptr || records == nullptr) {
        engine::log::Error("[Load&Save] Restart refused: no running game or no save records");
        return;
    }
    GameEvents& events = game->Events();
    events.Analytics.Raise("PlayerPrestige", {});
    events.AnalyticsStateDue.Raise();

    // The round that ends is written whole and kept aside first, so that a restart made by
    // mistake can be undone like an import.
    if (game->IsActivelyPlaying() && !records->AreFullSavesBlocked()) {
        game->SaveGame_Full();
    }
    SaveGame::KeepBackupOfStoredSave();
    if (!game->IsActivelyPlaying()) {
        game->LoadGame();
    }
    const std::int32_t resetCount = game->m_GameResetCounter;
    const std::uint32_t gems = game->GetPlayerGemCount();

    Database* db = game->GetDatabase();
    if (db != nullptr) {
        db->ResetQuestsGrandfathereThisRoundStatus();
        db->FillQuestList(false);
    }

    // The tips survive a restart; the tips manager's save below overwrites them where it runs.
    SaveGame::TutorialData tips = records->tutorialData;
    tips.m_TimeToClaimQuests_Shown = false;
    records->Reset();
    records->tutorialData = std::move(tips);
    records->playerData_HighFrequency.m_Gems = gems;
    events.SavingHomestead.Raise(*records);
    // The player's history goes on into the next round.
    events.SavingStatistics.Raise(*records);
    if (db != nullptr) {
        db->SaveQuestData(*records, true);
    }

    // Nothing of the old round may overwrite the reset save before the reload.
    game->m_SaveOnQuit = false;
    game->SetNotActivelyPlaying();
    game->m_PlayTimeSinceLastReset = 0.0;

    events.TipsResetting.Raise();
    events.SavingTips.Raise(*records);

    auto& low = records->playerData_LowFrequency;
    low.m_QuickBoostsUsed = game->m_QuickBoostsUsed;
    low.m_TreasureChestOpenedCount = game->m_TreasureChestOpenedCount;
    low.m_GameResetCounter = resetCount + 1;

    OptionsMenu::SaveOptions();
    // The punch card's stamps and its last stamp are untouched by the reset of the records.
    events.SavingPrincess.Raise(*records);

    if (!records->SaveAll()) {
        engine::log::Error("[Load&Save] The reset save set could not be written");
    }
    records->BlockFullSavesUntilReload();
}

void Gameplay::TreasureChestOpened()
{
    ++m_TreasureChestOpenedCount;
    if (SaveGame* records = SaveGame::saveGame) {
        records->playerData_LowFrequency.m_TreasureChestOpenedCount = m_TreasureChestOpenedCount;
        records->playerData_LowFrequency.Save();
    }
}

void Gameplay::HomesteadComplete()
{
    m_Events.Analytics.Raise("HomesteadComplete", {});
}
