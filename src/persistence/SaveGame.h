#pragma once
// Owns the save records: creates them with their defaults, writes the whole set, reads it back,
// turns it into the export text and reads such a text in. Damaged records are put aside rather
// than lost; a copy of the whole set is kept once a day and before it is replaced, so the player
// can go back to it.
#include "core/Identifiers.h"
#include "persistence/SaveGameRecords.h"
#include "persistence/StatisticsRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SaveGame {
public:
    using SaveGameData = save_records::SaveGameData;
    using TutorialData = save_records::TutorialData;
    using PrincessData = save_records::PrincessData;
    using PlayerData_HighFrequency = save_records::PlayerData_HighFrequency;
    using PlayerData_LowFrequency = save_records::PlayerData_LowFrequency;
    using LocationData = save_records::LocationData;
    using BuildingData = save_records::BuildingData;
    using QuestData = save_records::QuestData;
    using QuestProgressData = save_records::QuestProgressData;
    using ActiveQuestData = save_records::ActiveQuestData;
    using BoostData = save_records::BoostData;
    using BoostSlotData = save_records::BoostSlotData;
    using StatisticsData = save_records::StatisticsData;
    using LocationTypes = DatabaseIdentifiers::LocationTypes;

    // The one instance; set by the constructor, cleared by its destructor.
    static inline SaveGame* saveGame = nullptr;
    // Written to and expected in "Save_HasSaveGame".
    static inline std::int32_t saveGameVersion = 2;
    static constexpr std::int32_t SAVEGAME_VERSION = 2;

    // Debug lines; the "Load&Save" debug switch turns them on as well.
    bool m_DebugOutput = false;

    TutorialData tutorialData;
    PrincessData princessData;
    PlayerData_HighFrequency playerData_HighFrequency;
    PlayerData_LowFrequency playerData_LowFrequency;
    QuestData questData;
    ActiveQuestData activeQuestData;
    BoostData boostData;
    // 13 records, index = location identifier.
    std::vector<LocationData> locationData;
    // The player's history on this device; saved with the others but not part of the export
    // text, which older games would refuse with an entry they do not know.
    StatisticsData statisticsData;
    // Every record in save order; points into the members above.
    std::vector<SaveGameData*> m_AllData;

    // Registers itself as saveGame and reads the records from the store (LoadAll).
    explicit SaveGame(bool debugOutput = false);
    ~SaveGame();
    SaveGame(const SaveGame&) = delete;
    SaveGame& operator=(const SaveGame&) = delete;

    // Every record replaced by a fresh one holding its defaults.
    void Reset();
    // Writes the marker, every record and flushes; false when refused (see
    // BlockFullSavesUntilReload) or when the flush failed.
    bool SaveAll();
    // Resets, then reads every record when a current save set is present. A record whose text is
    // damaged is logged, kept under "Damaged_<save ID>" with "Damaged_<save ID>_TimeStamp", and
    // starts from its defaults; the other records load as usual. A save set of another version
    // is first kept aside whole (see UnreadSaveKeptAs) and its marker removed, so the game
    // starts anew without losing it.
    void LoadAll();
    // "Save_HasSaveGame" reads exactly the current version.
    static bool HasLocalSaveGame();
    // Deletes the marker and flushes; the record keys stay but are no longer read.
    static void RemoveSaveGame();

    // The one-line export text with its checksum. Writes every record to the store (no flush).
    std::string SaveToExportString();
    // Checks the whole text first: the checksum, then every one of the 20 records under its own
    // key, each read as its type. Anything else refuses the text with `errorMessage` and leaves
    // the store untouched. An accepted text keeps the replaced save set (see
    // RestoreImportBackup), writes the records, flushes, re-reads them and holds back further
    // writes until the game reloads.
    bool LoadFromImportString(std::string_view saveDataAsString, std::string& errorMessage);
    // The same reading of the whole text, with nothing written.
    static bool IsImportStringValid(std::string_view saveDataAsString, std::string& errorMessage);
    // Keeps the stored save set as a backup (persistence/SaveBackups.h), as an import does before
    // it replaces it; a restart keeps the round it ends this way, so that a restart by mistake
    // can be undone.
    static void KeepBackupOfStoredSave();
    // The save set that the last import (or restart) replaced, if it is still kept and sound.
    static bool HasImportBackup();
    // Puts the kept save set back (marker included), drops the copy, re-reads the records and
    // holds back writes until the game reloads. False (and nothing changed) without a copy.
    bool RestoreImportBackup(std::string& errorMessage);
    // Puts one of the rolling backups back, after keeping the save it replaces as the newest
    // backup (one flush for both), re-reads the records and holds back writes until the game
    // reloads. False (and nothing changed) when the backup is gone or damaged.
    bool RestoreBackup(std::int32_t backupID, std::string& errorMessage);

    // Between an accepted import (or a restart's reset) and the scene reload no save of the old
    // live state may reach the store: SaveAll refuses, and record saves write nothing. A new
    // SaveGame starts unblocked; EndFullSaveBlock lifts it by hand.
    void BlockFullSavesUntilReload() { m_FullSavesBlocked = true; }
    bool AreFullSavesBlocked() const { return m_FullSavesBlocked; }
    void EndFullSaveBlock() { m_FullSavesBlocked = false; }

    // The save IDs in export order: tutorial, princess, high and low frequency, the 13
    // locations, quests, quest progress, boosts. The one table of records gives this, the save
    // order of m_AllData and the fresh records of save_records::MakeRecord.
    static const std::vector<std::string>& ExportOrder();
    SaveGameData* FindRecord(std::string_view saveID);
    LocationData* GetLocationData(LocationTypes location);
    // Save IDs of the records that the last LoadAll found damaged (their text kept under
    // "Damaged_", or, when the store could not read the entry, under the store's set-aside key).
    const std::vector<std::string>& DamagedRecords() const { return m_DamagedRecords; }
    // The prefix ("Unread_1_") under which this run kept a save set of another version; empty
    // when there was none.
    const std::string& UnreadSaveKeptAs() const { return m_UnreadSaveKeptAs; }

    // Hundredths: floor(val x 100); a value that is not finite gives 0 and one outside the int
    // range the nearest end of it.
    static std::int32_t ConvertFloatSave(float val);
    static float ConvertFloatLoad(std::int32_t val) { return static_cast<float>(val) / 100.0f; }
    static std::int32_t ConvertBoolSave(bool val) { return val ? 1 : 0; }
    static bool ConvertBoolLoad(std::int32_t val) { return val > 0; }

    // The statics back to their start values (tests, a new host).
    static void ResetStatics();

private:
    bool DebugOutput() const;
    void RebuildAllData();
    void KeepUnreadSaveAside();

    bool m_FullSavesBlocked = false;
    bool m_ImportedSinceReload = false;
    std::vector<std::string> m_DamagedRecords;
    std::string m_UnreadSaveKeptAs;
};
