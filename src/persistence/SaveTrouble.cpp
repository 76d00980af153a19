/*
 * Collects what the preference store and the save records report about failed writes and set-aside
 * data. The store's facts come first, so they are filled in even when there are no records.
 */
#include "persistence/SaveTrouble.h"

#include "engine/PreferenceStore.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/SaveGame.h"

#include <algorithm>

SaveTrouble GatherSaveTrouble(const engine::PreferenceStore& store, const SaveGame* records)
{
    SaveTrouble trouble;
    trouble.cannotSave = store.CannotSave();
    // Excluding cannotSave keeps the two flags from both being true.
    trouble.saveFailing = !trouble.cannotSave && store.LastFlushFailed();
    trouble.problem = store.Problem();
    trouble.storeFile = store.File();
    trouble.movedAside = store.MovedAside();
    trouble.importBackupKept = SaveGame::HasImportBackup();
    if (records == nullptr) {
        return trouble;
    }
    trouble.otherVersionKeptAs = records->UnreadSaveKeptAs();
    const auto& unreadable = store.SetAside();
    for (const std::string& id : records->DamagedRecords()) {
        trouble.damagedRecords.push_back(id);
        // The store's own list decides which prefix the old text is under. Both vectors grow
        // together, so equal indexes belong to the same record.
        const bool byStore =
            std::find(unreadable.begin(), unreadable.end(), id) != unreadable.end();
        trouble.keptUnder.push_back((byStore ? std::string(engine::PreferenceStore::kSetAsidePrefix)
                                             : std::string(preference_keys::kDamagedPrefix)) +
                                    id);
    }
    return trouble;
}
