#pragma once
// What the player must be told about the save: that the game cannot save, or that something was
// set aside at start and where it was kept. Gathered from the store and the save records; the
// interface puts it in words and asks before play without saving goes on.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class PreferenceStore;
}
class SaveGame;

struct SaveTrouble {
    // The store file cannot be written (a folder in the way, no permission, no room): nothing of
    // this session will be kept. Its entries were read when the file could still be read.
    bool cannotSave = false;
    // Saving worked at start but the last save failed; the game tries again at the next.
    bool saveFailing = false;
    // The store's own words for what failed.
    std::string problem;
    std::optional<std::filesystem::path> storeFile;
    // A damaged store file, moved aside under this name; the game started fresh.
    std::optional<std::filesystem::path> movedAside;
    // Records that could not be read: they started from their defaults, their old text kept in
    // the store under the keys in keptUnder.
    std::vector<std::string> damagedRecords;
    std::vector<std::string> keptUnder;
    // A save of another version of the game, kept in the store under this prefix.
    std::string otherVersionKeptAs;
    // The save that the last import replaced can still be put back.
    bool importBackupKept = false;

    // Anything the player must hear of when the game starts.
    bool AtStart() const
    {
        return cannotSave || movedAside.has_value() || !damagedRecords.empty() ||
               !otherVersionKeptAs.empty();
    }
};

SaveTrouble GatherSaveTrouble(const engine::PreferenceStore& store, const SaveGame* records);
