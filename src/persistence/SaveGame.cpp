#include "persistence/SaveGame.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/SaveBackups.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <functional>
#include <limits>

namespace keys = preference_keys;

SaveGame::SaveGame(bool debugOutput) : m_DebugOutput(debugOutput)
{
    saveGame = this;
    LoadAll();
}

SaveGame::~SaveGame()
{
    if (saveGame == this) {
        saveGame = nullptr;
    }
}

void SaveGame::ResetStatics()
{
    saveGame = nullptr;
    saveGameVersion = SAVEGAME_VERSION;
}

bool SaveGame::DebugOutput() const
{
    return m_DebugOutput || engine::log::IsDebug("Load&Save");
}

void SaveGame::Reset()
{
    tutorialData = TutorialData();
    princessData = PrincessData();
    playerData_HighFrequency = PlayerData_HighFrequency();
    playerData_LowFrequency = PlayerData_LowFrequency();
    questData = QuestData();
    questData.Reset();
    activeQuestData = ActiveQuestData();
    boostData = BoostData();
    statisticsData = StatisticsData();

    locationData.clear();
    locationData.reserve(static_cast<std::size_t>(DatabaseIdentifiers::sLocationCount));
    for (std::int32_t i = 0; i < DatabaseIdentifiers::sLocationCount; ++i) {
        locationData.emplace_back(static_cast<LocationTypes>(i));
    }
    RebuildAllData();
}

namespace {

using LocationTypes = DatabaseIdentifiers::LocationTypes;

// One record of the save set: its key, the live record of a save game and a fresh one of its
// type. `saveRank` is its place in the save order; a record not exported stays on the device.
struct RecordRow {
    std::string saveID;
    std::size_t saveRank = 0;
    std::function<save_records::SaveGameData*(SaveGame&)> live;
    std::function<std::unique_ptr<save_records::SaveGameData>()> make;
    bool exported = true;
};

// A top-level record of the save game; its type names its own key.
template <class R> RecordRow Row(R SaveGame::*member, std::size_t saveRank, bool exported = true)
{
    return {R().GetSaveID(), saveRank, [member](SaveGame& save) { return &(save.*member); },
            [] { return std::make_unique<R>(); }, exported};
}

// Every record of the save set, the exported ones in export order (the text's format). The
// top-level records are saved first, in the order they are listed here, then the locations,
// then the statistics.
const std::vector<RecordRow>& RecordTable()
{
    static const std::vector<RecordRow> table = [] {
        constexpr auto kLocations = static_cast<std::size_t>(DatabaseIdentifiers::sLocationCount);
        constexpr std::size_t kTopLevel = 7;
        std::vector<RecordRow> rows{
            Row(&SaveGame::tutorialData, 0),
            Row(&SaveGame::princessData, 1),
            Row(&SaveGame::playerData_HighFrequency, 2),
            Row(&SaveGame::playerData_LowFrequency, 3),
        };
        for (std::size_t i = 0; i < kLocations; ++i) {
            const auto location = static_cast<LocationTypes>(i);
            rows.push_back(
                {std::string(DatabaseIdentifiers::LocationTypeName(location)), kTopLevel + i,
                 [i](SaveGame& save) -> save_records::SaveGameData* {
                     return i < save.locationData.size() ? &save.locationData[i] : nullptr;
                 },
                 [location] { return std::make_unique<SaveGame::LocationData>(location); }});
        }
        rows.push_back(Row(&SaveGame::questData, 4));
        rows.push_back(Row(&SaveGame::activeQuestData, 5));
        rows.push_back(Row(&SaveGame::boostData, 6));
        rows.push_back(Row(&SaveGame::statisticsData, kTopLevel + kLocations, false));
        return rows;
    }();
    return table;
}

} // namespace

void SaveGame::RebuildAllData()
{
    const auto& table = RecordTable();
    m_AllData.assign(table.size(), nullptr);
    for (const RecordRow& row : table) {
        m_AllData.at(row.saveRank) = row.live(*this);
    }
    std::erase(m_AllData, nullptr);
}

bool SaveGame::SaveAll()
{
    if (m_FullSavesBlocked) {
        engine::log::Warning("[Load&Save] Full save refused: the stored save waits for the game to "
                             "reload.");
        return false;
    }
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    store.SetInt(keys::kHasSaveGame, saveGameVersion);
    playerData_LowFrequency.m_SaveGameVersion = SAVEGAME_VERSION;
    for (const SaveGameData* record : m_AllData) {
        record->Save();
    }
    // The day's copy goes with the save that makes it due, in one flush.
    if (save_backups::IsDailyDue(store)) {
        save_backups::Keep(store, save_backups::Reason::Daily);
    }
    const bool flushed = store.Flush();
    if (DebugOutput()) {
        engine::log::Info("[Load&Save] Saved.");
    }
    return flushed;
}

void SaveGame::KeepUnreadSaveAside()
{
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    if (!store.HasKey(keys::kHasSaveGame) || HasLocalSaveGame()) {
        return;
    }
    // The marker may not even be a number; its text is kept as it stands.
    constexpr int kNotAnInt = std::numeric_limits<int>::min();
    const int version = store.GetInt(keys::kHasSaveGame, kNotAnInt);
    const std::string marker =
        version == kNotAnInt ? store.GetString(keys::kHasSaveGame, "") : std::to_string(version);
    std::string prefix;
    for (int n = 1;; ++n) {
        prefix = fmt::format("{}{}_", keys::kUnreadPrefix, n);
        if (!store.HasKey(prefix + std::string(keys::kHasSaveGame))) {
            break;
        }
    }
    store.SetString(prefix + std::string(keys::kHasSaveGame), marker);
    store.SetString(prefix + "TimeStamp", engine::FormatRfc1123(engine::Clock::UtcNow()));
    for (const SaveGameData* record : m_AllData) {
        const std::string& id = record->GetSaveID();
        if (store.HasKey(id)) {
            store.SetString(prefix + id, store.GetString(id, ""));
        }
    }
    // Without its marker the set is no longer current in any version's eyes; the copy is.
    store.DeleteKey(keys::kHasSaveGame);
    if (!store.Flush()) {
        engine::log::Error("[Load&Save] The save of version {} could not be kept aside", marker);
        return;
    }
    engine::log::Error("[Load&Save] The save was written by version {} of the save format, which "
                       "this game cannot read; it is kept under {} and a new game starts",
                       marker, prefix);
    m_UnreadSaveKeptAs = prefix;
}

void SaveGame::LoadAll()
{
    Reset();
    m_DamagedRecords.clear();
    KeepUnreadSaveAside();
    save_backups::TakeInSingleBackup(engine::PreferenceStore::Instance());
    if (!HasLocalSaveGame()) {
        return;
    }
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    const auto& unreadable = store.SetAside();
    for (const SaveGameData* record : m_AllData) {
        // The store kept the entry's copy itself; the record starts from its defaults.
        if (std::find(unreadable.begin(), unreadable.end(), record->GetSaveID()) !=
            unreadable.end()) {
            m_DamagedRecords.push_back(record->GetSaveID());
        }
    }
    const std::string now = engine::FormatRfc1123(engine::Clock::UtcNow());
    for (SaveGameData* record : m_AllData) {
        const std::string& id = record->GetSaveID();
        const std::string text = store.GetString(id, "");
        if (DebugOutput()) {
            engine::log::Info("[Load&Save] Loading {} as {}", id, text);
        }
        std::string error;
        if (record->Load(text, error)) {
            continue;
        }
        // Load changes nothing on failure, so the record still holds its defaults; whatever
        // members of it still fit are taken, so one bad value does not reset the whole record.
        const std::string aside = std::string(keys::kDamagedPrefix) + id;
        engine::log::Error("[Load&Save] The saved record {} could not be read ({}); its text is "
                           "kept under {}.",
                           id, error, aside);
        if (const auto skipped = record->Salvage(text)) {
            engine::log::Warning("[Load&Save] Of {}, only {} start from their defaults", id,
                                 fmt::join(*skipped, ", "));
        } else {
            engine::log::Warning("[Load&Save] {} starts from its defaults", id);
        }
        store.SetString(aside, text);
        store.SetString(aside + std::string(keys::kTimeStampSuffix), now);
        m_DamagedRecords.push_back(id);
    }
    // The damaged texts must outlive the next save, which writes defaults over them.
    if (!m_DamagedRecords.empty()) {
        store.Flush();
    }
}

bool SaveGame::HasLocalSaveGame()
{
    return engine::PreferenceStore::Instance().GetInt(keys::kHasSaveGame, 0) == saveGameVersion;
}

void SaveGame::RemoveSaveGame()
{
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    store.DeleteKey(keys::kHasSaveGame);
    store.Flush();
}

const std::vector<std::string>& SaveGame::ExportOrder()
{
    static const std::vector<std::string> order = [] {
        std::vector<std::string> ids;
        for (const RecordRow& row : RecordTable()) {
            if (row.exported) {
                ids.push_back(row.saveID);
            }
        }
        return ids;
    }();
    return order;
}

std::unique_ptr<save_records::SaveGameData> save_records::MakeRecord(std::string_view saveID)
{
    for (const RecordRow& row : RecordTable()) {
        if (row.exported && row.saveID == saveID) {
            return row.make();
        }
    }
    return nullptr;
}

SaveGame::SaveGameData* SaveGame::FindRecord(std::string_view saveID)
{
    for (SaveGameData* record : m_AllData) {
        if (record->GetSaveID() == saveID) {
            return record;
        }
    }
    return nullptr;
}

SaveGame::LocationData* SaveGame::GetLocationData(LocationTypes location)
{
    const auto index = static_cast<std::size_t>(DatabaseIdentifiers::Index(location));
    return index < locationData.size() ? &locationData[index] : nullptr;
}

std::int32_t SaveGame::ConvertFloatSave(float val)
{
    // A NaN or infinite timer would otherwise be an undefined conversion and a lost value.
    if (!std::isfinite(val)) {
        return 0;
    }
    // In float arithmetic, as the timers are kept: 0.29f x 100 is 29 there, 28.99... in double.
    double hundredths = static_cast<double>(std::floor(val * 100.0f));
    // A value that was loaded from k hundredths saves as k again: 4.99f is a hair below 4.99,
    // and without this every save and load would take a hundredth off it.
    if (std::abs(hundredths) < 2.0e9 &&
        ConvertFloatLoad(static_cast<std::int32_t>(hundredths) + 1) == val) {
        hundredths += 1.0;
    }
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (hundredths <= lo) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (hundredths >= hi) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(hundredths);
}
