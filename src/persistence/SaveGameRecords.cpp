/*
 * Stores records as JSON text under their save IDs, reads them back and looks up quest state in
 * the loaded lists. Save serializes and writes; Load parses and passes the value to ReadJson,
 * which fills a copy, runs Normalize where the type has one and only then replaces the record.
 * Salvage takes the same path through SalvageJson, which keeps the members that fit.
 */
#include "persistence/SaveGameRecords.h"

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "persistence/SaveGame.h"

#include <algorithm>
#include <cmath>

namespace save_records {

std::string SaveGameData::Save() const
{
    std::string text = ToJsonText();
    // Without a SaveGame instance nothing can hold writes back, so the text is stored. The text is
    // returned even when the write is skipped, so getting it back does not show that it was
    // stored.
    if (SaveGame::saveGame == nullptr || !SaveGame::saveGame->AreFullSavesBlocked()) {
        engine::PreferenceStore::Instance().SetString(m_SaveID, text);
    }
    return text;
}

bool SaveGameData::Load(std::string_view loadString, std::string& error)
{
    // Counts as success and does not clear `error`, so callers must go by the return value.
    if (loadString.empty()) {
        return true;
    }
    auto parsed = engine::json::Parse(loadString, record_json::kRecordLimits);
    if (!parsed) {
        error = parsed.error;
        return false;
    }
    return ReadJson(*parsed.value, error);
}

std::optional<std::vector<std::string>> SaveGameData::Salvage(std::string_view loadString)
{
    auto parsed = engine::json::Parse(loadString, record_json::kRecordLimits);
    if (!parsed || !parsed.value->is_object()) {
        return std::nullopt;
    }
    return SalvageJson(*parsed.value);
}

bool SaveGameData::Load(std::string_view loadString)
{
    std::string error;
    return Load(loadString, error);
}

void PlayerData_HighFrequency::Normalize()
{
    // Lists are indexed by product, and resize keeps the leading entries in place: a short list
    // gains zeros at its end, a long one loses its tail.
    m_ProductsInStorage.resize(kProducts, 0);
    m_ProductsSold.resize(kProducts, 0);
    m_RecipeOwned.resize(kProducts, false);
}

void PlayerData_LowFrequency::Normalize()
{
    m_LocationOwned.resize(kLocations, false);
    m_TimeToCatchup = BoundedTimeToCatchup(m_TimeToCatchup);
}

double PlayerData_LowFrequency::BoundedTimeToCatchup(double seconds)
{
    // Finiteness is tested first because clamp would let NaN through. So -5 gives 0, 200000 gives
    // 172800, and infinity gives 0, not the maximum.
    const double bounded =
        std::isfinite(seconds) ? std::clamp(seconds, 0.0, kMaxTimeToCatchup) : 0.0;
    if (bounded != seconds) {
        engine::log::Warning("[Load&Save] The time to catch up was {} s, which no game reaches; it "
                             "is now {} s",
                             seconds, bounded);
    }
    return bounded;
}

LocationData::LocationData(DatabaseIdentifiers::LocationTypes location)
    : Record(std::string(DatabaseIdentifiers::LocationTypeName(location)))
{
}

namespace {

bool Contains(const std::vector<std::string>& list, std::string_view id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

BoostBase::QuestState QuestData::GetQuestState(std::string_view id) const
{
    // The order decides for an ID in several lists: one both finished and active is Done.
    // grandfatheredThisRound is not consulted.
    if (Contains(grandFatheredQuests, id)) {
        return BoostBase::QuestState::Grandfathered;
    }
    if (Contains(finishedQuests, id)) {
        return BoostBase::QuestState::Done;
    }
    if (Contains(activeQuests, id)) {
        return BoostBase::QuestState::Default;
    }
    return BoostBase::QuestState::Inactive;
}

bool QuestData::WasGrandfatheredThisRound(std::string_view id) const
{
    return Contains(grandfatheredThisRound, id);
}

void QuestData::Reset()
{
    grandFatheredQuests.clear();
    activeQuests.clear();
    finishedQuests.clear();
    grandfatheredThisRound.clear();
}

QuestProgressData* ActiveQuestData::GetQuestProgressData(std::string_view id)
{
    auto it = std::find_if(questProgress.begin(), questProgress.end(),
                           [&](const QuestProgressData& e) { return e.id == id; });
    // Points into the vector, so a later append or Reset can leave it dangling.
    return it == questProgress.end() ? nullptr : &*it;
}

const QuestProgressData* ActiveQuestData::GetQuestProgressData(std::string_view id) const
{
    // The cast only selects the non-const overload, which changes nothing; the result is const
    // again on return.
    return const_cast<ActiveQuestData*>(this)->GetQuestProgressData(id);
}

void ActiveQuestData::SetQuestProgress(std::string_view id, std::uint64_t progress)
{
    if (QuestProgressData* existing = GetQuestProgressData(id)) {
        existing->p = progress;
        return;
    }
    questProgress.push_back({std::string(id), progress});
}

} // namespace save_records
