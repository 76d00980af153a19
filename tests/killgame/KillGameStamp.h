#pragma once
// The generation stamp the kill test's child writes into four records at every full save.
#include "engine/Clock.h"
#include "engine/PreferenceStore.h"
#include "persistence/SaveGame.h"
#include "persistence/SaveGameRecords.h"

#include <cstdint>
#include <optional>

namespace kill_game {

// Far above any real chest countdown, and still exact in a float.
inline constexpr float kChestBase = 100000.0f;

inline float ChestTimerFor(std::int32_t generation)
{
    return kChestBase + static_cast<float>(generation);
}

// The punch card's last visit, as the generation's second after 1970: long past, so the card
// keeps it as it stands and never saves it alone.
inline std::string PrincessStampFor(std::int32_t generation)
{
    return engine::FormatDateValue(engine::TimePoint{std::chrono::seconds{generation}});
}

inline void Stamp(SaveGame& records, std::int32_t generation)
{
    records.tutorialData.m_CurrentHelpArrowTarget = generation;
    records.princessData.m_LastSavedTimeStamp = PrincessStampFor(generation);
    // A restart writes its fresh records without copying the live game over them.
    records.playerData_HighFrequency.m_ChestTimer = ChestTimerFor(generation);
    records.playerData_LowFrequency.m_QuickBoostsUsed = generation;
}

// The generation the records hold.
inline std::int32_t GenerationOf(const SaveGame& records)
{
    return records.tutorialData.m_CurrentHelpArrowTarget;
}

// The generation when all four records agree on it; nullopt when they hold different flushes.
inline std::optional<std::int32_t> ConsistentGeneration(const SaveGame& records)
{
    const std::int32_t g = records.tutorialData.m_CurrentHelpArrowTarget;
    const bool agree = records.princessData.m_LastSavedTimeStamp == PrincessStampFor(g) &&
                       records.playerData_LowFrequency.m_QuickBoostsUsed == g &&
                       records.playerData_HighFrequency.m_ChestTimer == ChestTimerFor(g);
    return agree ? std::optional<std::int32_t>(g) : std::nullopt;
}

// The four stamped fields as they stand, whether or not they agree: a restore may put back a
// new game's copy, which carries no stamp yet.
struct StampFields {
    std::int32_t tutorial = 0;
    std::string princess;
    float chestTimer = 0.0f;
    std::int32_t quickBoosts = 0;
    bool operator==(const StampFields&) const = default;

    std::optional<std::int32_t> Generation() const
    {
        const bool agree = princess == PrincessStampFor(tutorial) && quickBoosts == tutorial &&
                           chestTimer == ChestTimerFor(tutorial);
        return agree ? std::optional<std::int32_t>(tutorial) : std::nullopt;
    }
};

inline StampFields StampOf(const SaveGame& records)
{
    return {records.tutorialData.m_CurrentHelpArrowTarget,
            records.princessData.m_LastSavedTimeStamp,
            records.playerData_HighFrequency.m_ChestTimer,
            records.playerData_LowFrequency.m_QuickBoostsUsed};
}

// A backup's stamped fields; nullopt when its records cannot be read.
inline std::optional<StampFields> BackupStamp(const engine::PreferenceStore& store, std::int32_t id)
{
    const auto text = [&](const std::string& saveID) {
        return store.GetString("Backup_" + std::to_string(id) + "_" + saveID, "");
    };
    save_records::TutorialData tutorial;
    save_records::PrincessData princess;
    save_records::PlayerData_HighFrequency high;
    save_records::PlayerData_LowFrequency low;
    if (!tutorial.Load(text(tutorial.GetSaveID())) || !princess.Load(text(princess.GetSaveID())) ||
        !high.Load(text(high.GetSaveID())) || !low.Load(text(low.GetSaveID()))) {
        return std::nullopt;
    }
    return StampFields{tutorial.m_CurrentHelpArrowTarget, princess.m_LastSavedTimeStamp,
                       high.m_ChestTimer, low.m_QuickBoostsUsed};
}

} // namespace kill_game
