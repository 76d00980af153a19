// The rolling copies of the save set. The list of copies is one key of its own, so that adding a
// copy and dropping the oldest change the list and the copies in the same flush.
#include "persistence/SaveBackups.h"

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/SaveGame.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <limits>

namespace keys = preference_keys;

namespace save_backups {
namespace {

// Marks a string entry's absence: no record text can start with a control character.
constexpr std::string_view kAbsent = "\x01";

// Used in both directions: ReasonName writes these texts into a copy and ReadReason looks them up
// again. Changing a text makes copies already stored under the old one read as Daily.
constexpr std::array<std::pair<Reason, std::string_view>, 4> kReasons{{
    {Reason::Daily, "Daily"},
    {Reason::Import, "Import"},
    {Reason::Restart, "Restart"},
    {Reason::Restore, "Restore"},
}};

// The number 3 gives "Backup_3_", the start of all keys of that copy.
std::string Prefix(std::int32_t id)
{
    return fmt::format("{}{}_", keys::kBackupPrefix, id);
}

std::string Key(std::int32_t id, std::string_view stored)
{
    return Prefix(id) + std::string(stored);
}

// Tells a missing entry from an empty one: a key stored with empty text returns that empty text,
// not nullopt.
std::optional<std::string> StoredText(const engine::PreferenceStore& store, std::string_view key)
{
    std::string text = store.GetString(key, kAbsent);
    if (text == kAbsent) {
        return std::nullopt;
    }
    return text;
}

// The numbers in the list, newest first; anything unreadable in it is skipped.
std::vector<std::int32_t> ReadIds(const engine::PreferenceStore& store)
{
    // The list "5,x,5,0,3" yields 5 and 3: x is no number, the second 5 is a repeat and 0 is not
    // positive.
    std::vector<std::int32_t> ids;
    const std::string list = store.GetString(keys::kBackupList, "");
    std::string_view rest = list;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        std::int32_t id = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), id);
        // The whole item must be digits, so "4a" is skipped rather than read as 4. A repeated
        // number would name the same keys twice, and dropping one of the two would delete the
        // other's data.
        if (error == std::errc() && end == item.data() + item.size() && id > 0 &&
            std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
        // The game never lists more; a damaged list is not read on and on.
        if (ids.size() == kKept) {
            break;
        }
        // Without a comma this was the last item, and the empty rest ends the loop.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return ids;
}

void WriteIds(engine::PreferenceStore& store, const std::vector<std::int32_t>& ids)
{
    // The order given is the order kept, so callers pass the newest first. No copies give an empty
    // text, which ReadIds reads back as an empty list.
    store.SetString(keys::kBackupList, fmt::format("{}", fmt::join(ids, ",")));
}

Reason ReadReason(const engine::PreferenceStore& store, std::int32_t id)
{
    const std::string name = store.GetString(Key(id, "Reason"), "");
    for (const auto& [reason, text] : kReasons) {
        if (text == name) {
            return reason;
        }
    }
    // A missing or unknown reason counts as Daily, so such a copy also takes part in the decision
    // of IsDailyDue.
    return Reason::Daily;
}

std::optional<engine::TimePoint> ReadTime(const engine::PreferenceStore& store, std::int32_t id)
{
    return engine::ParseRfc1123(store.GetString(Key(id, "TimeStamp"), ""));
}

// Removes only the keys of the copy. The caller must take the number out of the list and write it,
// as Add and Drop do.
void DeleteCopy(engine::PreferenceStore& store, std::int32_t id)
{
    for (const std::string& saveID : SaveGame::ExportOrder()) {
        store.DeleteKey(Key(id, saveID));
    }
    store.DeleteKey(Key(id, keys::kHasSaveGame));
    store.DeleteKey(Key(id, "TimeStamp"));
    store.DeleteKey(Key(id, "Reason"));
}

// A save set as the store holds it: the marker (nullopt when absent) and every record's text.
struct SaveSet {
    std::optional<std::int32_t> marker;
    // An absent record keeps its place here with nullopt, so that writing the set elsewhere also
    // clears the record there.
    std::vector<std::pair<std::string, std::optional<std::string>>> records;
};

// An empty prefix reads the current save; "Backup_3_" reads copy 3.
SaveSet ReadSet(const engine::PreferenceStore& store, std::string_view prefix)
{
    SaveSet set;
    const std::string marker = std::string(prefix) + std::string(keys::kHasSaveGame);
    // GetInt alone could not tell a stored 0 from a missing marker.
    if (store.HasKey(marker)) {
        set.marker = store.GetInt(marker, 0);
    }
    for (const std::string& saveID : SaveGame::ExportOrder()) {
        set.records.emplace_back(saveID, StoredText(store, std::string(prefix) + saveID));
    }
    return set;
}

// Makes the target equal to the set: what the set lacks is deleted, so no record of the earlier
// save stays behind among the new ones.
void WriteSet(engine::PreferenceStore& store, std::string_view prefix, const SaveSet& set)
{
    const std::string marker = std::string(prefix) + std::string(keys::kHasSaveGame);
    if (set.marker) {
        store.SetInt(marker, *set.marker);
    } else {
        store.DeleteKey(marker);
    }
    for (const auto& [saveID, text] : set.records) {
        const std::string key = std::string(prefix) + saveID;
        if (text) {
            store.SetString(key, *text);
        } else {
            store.DeleteKey(key);
        }
    }
}

// Finds the text by the save ID the record type itself reports. A text that does not load gives
// nullopt, just like a missing one.
template <class Record> std::optional<Record> ReadRecord(const SaveSet& set)
{
    Record record;
    for (const auto& [saveID, text] : set.records) {
        if (saveID == record.GetSaveID() && text && record.Load(*text)) {
            return record;
        }
    }
    return std::nullopt;
}

// One above the largest number in use, not above the count: with 5 and 3 listed the next is 6,
// whereas counting would give 3 and overwrite a copy.
std::int32_t NewId(const std::vector<std::int32_t>& ids)
{
    const auto newest = std::max_element(ids.begin(), ids.end());
    if (newest == ids.end()) {
        return 1;
    }
    if (*newest < std::numeric_limits<std::int32_t>::max()) {
        return *newest + 1;
    }
    // A damaged list at the top of the range: the smallest number not in use.
    std::int32_t id = 1;
    // Ends after at most one try more than there are numbers in the list.
    while (std::find(ids.begin(), ids.end(), id) != ids.end()) {
        ++id;
    }
    return id;
}

// Whole days since the epoch, so 23:59 and 00:01 two minutes later fall on different days.
std::int64_t Day(engine::TimePoint time)
{
    return std::chrono::floor<std::chrono::days>(time).time_since_epoch().count();
}

void Add(engine::PreferenceStore& store, const SaveSet& set, Reason reason,
         std::string_view timeStamp)
{
    std::vector<std::int32_t> ids = ReadIds(store);
    const std::int32_t id = NewId(ids);
    WriteSet(store, Prefix(id), set);
    store.SetString(Key(id, "TimeStamp"), timeStamp);
    store.SetString(Key(id, "Reason"), ReasonName(reason));
    ids.insert(ids.begin(), id);
    // ReadIds returns at most kKept numbers and one was added, so at most one copy goes, the
    // oldest at the back.
    while (ids.size() > kKept) {
        DeleteCopy(store, ids.back());
        ids.pop_back();
    }
    WriteIds(store, ids);
}

} // namespace

std::string_view ReasonName(Reason reason)
{
    for (const auto& [value, text] : kReasons) {
        if (value == reason) {
            return text;
        }
    }
    return "Daily";
}

std::vector<Backup> List(const engine::PreferenceStore& store)
{
    std::vector<Backup> backups;
    for (const std::int32_t id : ReadIds(store)) {
        Backup backup;
        backup.id = id;
        backup.reason = ReadReason(store, id);
        backup.time = ReadTime(store, id);
        const SaveSet set = ReadSet(store, Prefix(id));
        // A record that is missing or does not load leaves its field as Backup sets it up; the
        // copy is still listed.
        if (const auto high = ReadRecord<save_records::PlayerData_HighFrequency>(set)) {
            backup.money = high->m_Money;
        }
        if (const auto low = ReadRecord<save_records::PlayerData_LowFrequency>(set)) {
            // A stored level of -1 is shown as 0 and 4 as 5; anything lower also gives 0.
            backup.homesteadLevel = std::max(0, low->m_CurrentEstateLevel + 1);
        }
        backups.push_back(backup);
    }
    return backups;
}

void Keep(engine::PreferenceStore& store, Reason reason)
{
    // The empty prefix selects the current save. A store without one is copied as well, as a set
    // without a marker.
    Add(store, ReadSet(store, ""), reason, engine::FormatRfc1123(engine::Clock::UtcNow()));
}

bool IsDailyDue(const engine::PreferenceStore& store)
{
    const std::int64_t today = Day(engine::Clock::UtcNow());
    for (const std::int32_t id : ReadIds(store)) {
        // The list runs newest first, so skipping the other reasons makes the first daily copy
        // found the newest one.
        if (ReadReason(store, id) != Reason::Daily) {
            continue;
        }
        const auto time = ReadTime(store, id);
        // The newest daily copy decides; a clock moved back makes a new one as well.
        return !time || Day(*time) != today;
    }
    return true;
}

// Returns nullopt when the copy can be put back, otherwise the reason it cannot. It only reads the
// store.
std::optional<std::string> Problem(const engine::PreferenceStore& store, std::int32_t id)
{
    const std::vector<std::int32_t> ids = ReadIds(store);
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        return "there is no such backup";
    }
    const SaveSet set = ReadSet(store, Prefix(id));
    // A copy of a store without a save (an import on a new device) puts back a new game.
    if (!set.marker) {
        return std::nullopt;
    }
    if (set.marker != SaveGame::saveGameVersion) {
        return "the backup holds a save of another version";
    }
    for (const auto& [saveID, text] : set.records) {
        // Loads each text into a fresh record just to test it; the result is thrown away, and the
        // first record that fails ends the check.
        auto record = save_records::MakeRecord(saveID);
        std::string error;
        if (!text || !record || !record->Load(*text, error)) {
            return fmt::format("the backup's record {} is {}", saveID,
                               text ? "damaged" : "missing");
        }
    }
    return std::nullopt;
}

// The check covers the whole copy before the first key is written, so a refused one leaves the
// current save as it was. The current save is replaced without being kept; KeepAndPutBack keeps it
// first.
bool PutBack(engine::PreferenceStore& store, std::int32_t id)
{
    if (auto problem = Problem(store, id)) {
        engine::log::Warning("[Load&Save] Backup {} not restored: {}", id, *problem);
        return false;
    }
    WriteSet(store, "", ReadSet(store, Prefix(id)));
    return true;
}

bool KeepAndPutBack(engine::PreferenceStore& store, Reason reason, std::int32_t id)
{
    if (auto problem = Problem(store, id)) {
        engine::log::Warning("[Load&Save] Backup {} not restored: {}", id, *problem);
        return false;
    }
    // Read first: keeping the copy may drop the oldest backup, which may be this one.
    const SaveSet chosen = ReadSet(store, Prefix(id));
    // The current save has to be copied before the next line replaces it. If the chosen backup is
    // the oldest of a full list, its keys are gone after this call, and reading it only then would
    // give an empty set that erases the save.
    Keep(store, reason);
    WriteSet(store, "", chosen);
    return true;
}

// An unknown number changes nothing. The other copies keep their numbers: dropping 4 from 5, 4, 3
// leaves 5, 3.
void Drop(engine::PreferenceStore& store, std::int32_t id)
{
    std::vector<std::int32_t> ids = ReadIds(store);
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (at == ids.end()) {
        return;
    }
    ids.erase(at);
    DeleteCopy(store, id);
    WriteIds(store, ids);
}

// Finds the newest copy made by an import or a restart, passing over daily and restore copies.
// Only number, reason and time are filled in; the records are not read, so money and homestead
// level keep their initial values.
std::optional<Backup> LastReplaced(const engine::PreferenceStore& store)
{
    for (const std::int32_t id : ReadIds(store)) {
        const Reason reason = ReadReason(store, id);
        if (reason == Reason::Import || reason == Reason::Restart) {
            Backup backup;
            backup.id = id;
            backup.reason = reason;
            backup.time = ReadTime(store, id);
            return backup;
        }
    }
    return std::nullopt;
}

void TakeInSingleBackup(engine::PreferenceStore& store)
{
    // The time key shows that a single copy exists. It is deleted at the end, so a later call
    // returns here.
    if (!store.HasKey(keys::kBackupTimeStamp)) {
        return;
    }
    const std::string old(keys::kBackupPrefix);
    // With this prefix ReadSet looks for "Backup_Save_HasSaveGame", while the single copy used
    // "Backup_HasSaveGame"; the marker is therefore read separately below.
    SaveSet set = ReadSet(store, old);
    // Its marker had a key of its own.
    set.marker = std::nullopt;
    if (store.HasKey(keys::kBackupHasSaveGame)) {
        set.marker = store.GetInt(keys::kBackupHasSaveGame, 0);
    }
    // The copy takes the front of the list but keeps its old time text unchanged. It is stored
    // under its new number before the old keys are deleted, and those carry no number, so the
    // deletions do not touch it.
    Add(store, set, Reason::Import, store.GetString(keys::kBackupTimeStamp, ""));
    for (const std::string& saveID : SaveGame::ExportOrder()) {
        store.DeleteKey(old + saveID);
    }
    store.DeleteKey(keys::kBackupHasSaveGame);
    store.DeleteKey(keys::kBackupTimeStamp);
    engine::log::Info("[Load&Save] The copy kept by the last import joined the backups.");
}

} // namespace save_backups
