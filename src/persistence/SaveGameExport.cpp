// The export text and the import of a pasted one, and putting a kept copy of the save back.
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "persistence/ExportText.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/SaveBackups.h"
#include "persistence/SaveGame.h"

#include <algorithm>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <vector>

namespace keys = preference_keys;

namespace {

// Stands alone for a blank text and otherwise opens a longer message through fmt, so it has to
// stay a whole sentence.
constexpr std::string_view kNotValid = "Not a valid save game.";
constexpr std::string_view kNoSeparator = "Not a valid save game. Checksum error.";
constexpr std::string_view kBadChecksum = "Not a valid save game, invalid checksum.";

// The result is a view into the argument and lives only as long as that text does. A text of
// nothing but white space gives an empty view.
std::string_view Trim(std::string_view text)
{
    constexpr std::string_view space = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// Pasted text goes into log lines and messages: short, and without control characters.
std::string Shown(std::string_view text)
{
    // Counted in bytes: a text of 40 bytes is shown whole, one of 41 as its first 40 and "...".
    constexpr std::size_t kMax = 40;
    std::string out;
    for (char c : text.substr(0, kMax)) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, fall below
        // 0x20 and turn every accented letter into question marks.
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    }
    if (text.size() > kMax) {
        out += "...";
    }
    return out;
}

} // namespace

// Builds two lines per record, its key and then its text, so 20 records make 40 lines, each ended
// by a line feed. ReadImportRecords takes the steps back in reverse: checksum, shift, line breaks,
// then the split into pairs.
std::string SaveGame::SaveToExportString()
{
    // SaveAll sets this too, but an export does not go through it, and the version travels inside
    // the exported record.
    playerData_LowFrequency.m_SaveGameVersion = SAVEGAME_VERSION;
    std::string body;
    for (const std::string& id : ExportOrder()) {
        const SaveGameData* record = FindRecord(id);
        body += id;
        body += '\n';
        // A record that is not found still gets its line, so the keys and texts after it stay
        // paired.
        body += record ? record->Save() : std::string();
        body += '\n';
    }
    return export_text::Seal(export_text::EscapeLineBreaks(body));
}

namespace {

// Reads the whole text: the checksum, then every record under its own key, each read as its
// type. Nothing is written; nullopt (and `errorMessage` says why) when anything is wrong.
std::optional<std::vector<std::unique_ptr<save_records::SaveGameData>>>
ReadImportRecords(std::string_view saveDataAsString, std::string& errorMessage, bool debugOutput)
{
    errorMessage.clear();
    auto refuse = [&errorMessage](std::string message) {
        errorMessage = std::move(message);
        return std::nullopt;
    };
    // Measured before trimming and decoding, so an oversized paste is refused without any work on
    // its content; surrounding blanks count towards the limit.
    if (saveDataAsString.size() > export_text::kMaxImportLength) {
        return refuse(fmt::format("{} The text is longer than {} bytes.", kNotValid,
                                  export_text::kMaxImportLength));
    }
    const std::string_view text = Trim(saveDataAsString);
    if (text.empty()) {
        return refuse(std::string(kNotValid));
    }
    // The last separator counts, so the same characters earlier in the text do not cut it short.
    const auto separator = text.rfind(export_text::kSeparator);
    if (separator == std::string_view::npos) {
        return refuse(std::string(kNoSeparator));
    }
    const std::string_view given = text.substr(separator + export_text::kSeparator.size());
    // The checksum is taken over the decoded but still shifted characters, so it has to be
    // computed before ShiftDown.
    const auto shifted = export_text::DecodeUtf8(text.substr(0, separator));
    if (!shifted) {
        return refuse(fmt::format("{} The text is not UTF-8.", kNotValid));
    }
    const std::string computed = std::to_string(export_text::Checksum(*shifted));
    // Compared as text, not as numbers: where 7 is computed, "07" or " 7" is refused.
    if (computed != given) {
        engine::log::Warning("[Load&Save] Checksum invalid. Calculated {} but it should be {}",
                             computed, Shown(given));
        return refuse(std::string(kBadChecksum));
    }
    if (debugOutput) {
        engine::log::Info("[Load&Save] Valid Checksum");
    }
    const auto unshifted = export_text::ShiftDown(*shifted);
    if (!unshifted) {
        return refuse(fmt::format("{} It holds characters outside the save format.", kNotValid));
    }
    // The pieces and the keys and values below are views into this string, so it must outlive them
    // and stay unchanged.
    const std::string body = export_text::UnescapeLineBreaks(export_text::EncodeUtf8(*unshifted));

    // Split at line feeds, empty pieces kept; pieces pair up as key and record text.
    std::vector<std::string_view> pieces;
    // "a\nb\n" splits into "a", "b" and an empty last piece, so a full export of 20 records gives
    // 41 pieces.
    for (std::size_t start = 0;;) {
        const auto end = body.find('\n', start);
        pieces.push_back(std::string_view(body).substr(
            start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }

    // Every record is read as its type before anything is written.
    const auto& order = SaveGame::ExportOrder();
    // One slot per export position, null until its entry is read. Entries may therefore come in
    // any order, and the result is in export order all the same.
    std::vector<std::unique_ptr<save_records::SaveGameData>> records(order.size());
    std::size_t i = 0;
    for (; i + 1 < pieces.size(); i += 2) {
        const std::string_view key = Trim(pieces[i]);
        const std::string_view value = Trim(pieces[i + 1]);
        // MakeRecord draws on the same exported rows as this list, so a key found here does get a
        // record. The statistics are not exported and count as unknown.
        const auto slot = std::find(order.begin(), order.end(), key);
        if (slot == order.end()) {
            return refuse(
                fmt::format("{} It holds the unknown entry \"{}\".", kNotValid, Shown(key)));
        }
        auto& record = records[static_cast<std::size_t>(slot - order.begin())];
        if (record) {
            return refuse(
                fmt::format("{} The entry \"{}\" appears more than once.", kNotValid, Shown(key)));
        }
        // A fresh record, not the live one, so a text refused halfway leaves the running game as
        // it was.
        record = save_records::MakeRecord(key);
        std::string error;
        if (value.empty() || !record->Load(value, error)) {
            engine::log::Warning("[Load&Save] Imported record {} is damaged: {}", key,
                                 value.empty() ? "empty" : error);
            return refuse(fmt::format("{} The entry \"{}\" is damaged.", kNotValid, key));
        }
        if (debugOutput) {
            engine::log::Info("[Load&Save] Saving {} key as {}", key, value);
        }
    }
    // With 41 pieces the loop ends at i = 40 and the last piece is checked here: blank is the
    // normal end, anything else is a key without its text.
    if (i < pieces.size() && !Trim(pieces[i]).empty()) {
        return refuse(
            fmt::format("{} The entry \"{}\" has no record.", kNotValid, Shown(Trim(pieces[i]))));
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (!records[k]) {
            return refuse(fmt::format("{} The entry \"{}\" is missing.", kNotValid, order[k]));
        }
    }

    return records;
}

} // namespace

bool SaveGame::IsImportStringValid(std::string_view saveDataAsString, std::string& errorMessage)
{
    return ReadImportRecords(saveDataAsString, errorMessage, false).has_value();
}

// The order matters: nothing is touched until the whole text has been read, the copy is taken
// while the old set is still stored, and LoadAll runs only after marker and records are in the
// store.
bool SaveGame::LoadFromImportString(std::string_view saveDataAsString, std::string& errorMessage)
{
    auto read = ReadImportRecords(saveDataAsString, errorMessage, DebugOutput());
    if (!read) {
        return false;
    }
    const auto& records = *read;

    // Accepted: keep the save it replaces, then write the records as read. A second import
    // before the reload keeps the copy of the save the player had before the first one.
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    if (!m_ImportedSinceReload) {
        save_backups::Keep(store, save_backups::Reason::Import);
    }
    // LoadAll reads the records only when this marker matches, so without it an import on a device
    // with no save would end in a new game.
    store.SetInt(keys::kHasSaveGame, saveGameVersion);
    for (const auto& record : records) {
        // Stores the text made from the parsed record, not the pasted one. It goes to the store
        // directly because record saves write nothing while saves are blocked, as they are at a
        // second import before the reload.
        store.SetString(record->GetSaveID(), record->ToJsonText());
    }
    // A failed flush is logged but does not turn the import into a refusal.
    if (!store.Flush()) {
        engine::log::Error("[Load&Save] The imported save could not be written to disk yet.");
    }
    LoadAll();
    if (DebugOutput()) {
        const LocationData* farm = GetLocationData(LocationTypes::Farm);
        engine::log::Info("[Load&Save] Farm Building Count: {}",
                          farm ? farm->buildingData.size() : 0);
    }
    BlockFullSavesUntilReload();
    m_ImportedSinceReload = true;
    return true;
}

void SaveGame::KeepBackupOfStoredSave()
{
    save_backups::Keep(engine::PreferenceStore::Instance(), save_backups::Reason::Restart);
}

// Only copies made by an import or a restart count here; Problem returns nullopt for a sound one,
// hence the negation.
bool SaveGame::HasImportBackup()
{
    const engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    const auto replaced = save_backups::LastReplaced(store);
    return replaced && !save_backups::Problem(store, replaced->id);
}

bool SaveGame::RestoreImportBackup(std::string& errorMessage)
{
    errorMessage.clear();
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    const auto replaced = save_backups::LastReplaced(store);
    if (!replaced || !save_backups::PutBack(store, replaced->id)) {
        errorMessage = "There is no replaced save to restore.";
        return false;
    }
    // Dropped only after PutBack has read it, and before the flush, so both changes reach the disk
    // together. Unlike RestoreBackup, the save being replaced is not kept.
    save_backups::Drop(store, replaced->id);
    if (!store.Flush()) {
        engine::log::Error("[Load&Save] The restored save could not be written to disk yet.");
    }
    engine::log::Info("[Load&Save] The save replaced by the last import was restored.");
    LoadAll();
    BlockFullSavesUntilReload();
    // The player's own save is in place again, so the next import has to keep a copy of it.
    m_ImportedSinceReload = false;
    return true;
}

bool SaveGame::RestoreBackup(std::int32_t backupID, std::string& errorMessage)
{
    errorMessage.clear();
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    // Asked first for the sake of its text, since KeepAndPutBack reports a problem only as false.
    if (auto problem = save_backups::Problem(store, backupID)) {
        errorMessage = *problem;
        return false;
    }
    // The save it replaces becomes a backup itself, in the same flush.
    if (!save_backups::KeepAndPutBack(store, save_backups::Reason::Restore, backupID)) {
        errorMessage = "the backup cannot be read";
        return false;
    }
    if (!store.Flush()) {
        engine::log::Error("[Load&Save] The restored save could not be written to disk yet.");
    }
    engine::log::Info("[Load&Save] Backup {} was restored.", backupID);
    LoadAll();
    BlockFullSavesUntilReload();
    // The next import, even before the reload, replaces the restored save and so keeps a copy of
    // it.
    m_ImportedSinceReload = false;
    return true;
}
