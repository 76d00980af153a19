#pragma once
// Rolling copies of the whole save set, kept in the store itself: one a day of play and one before
// every import, restart and restore, the last seven. A copy is written with the change it guards
// and flushed with it, in one transaction, so a kill finds either the old or the new state whole.
#include "engine/Clock.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PreferenceStore;
}

namespace save_backups {

inline constexpr std::size_t kKept = 7;

enum class Reason { Daily, Import, Restart, Restore };

struct Backup {
    // Its number, rising with every copy; its keys are "Backup_<id>_" + the stored key.
    std::int32_t id = 0;
    Reason reason = Reason::Daily;
    // nullopt when the stored time cannot be read.
    std::optional<engine::TimePoint> time;
    // What the list shows of it, read from its records (0 when they cannot be read).
    std::uint64_t money = 0;
    // Built levels of the homestead, 0 for none.
    std::int32_t homesteadLevel = 0;
};

std::string_view ReasonName(Reason reason);

// Newest first.
std::vector<Backup> List(const engine::PreferenceStore& store);
// The stored save set, marker included, copied as the newest backup; those beyond seven are
// dropped. Nothing is flushed: the caller flushes with the change the copy guards.
void Keep(engine::PreferenceStore& store, Reason reason);
// No copy was kept on the current UTC day.
bool IsDailyDue(const engine::PreferenceStore& store);
// Why the backup cannot be put back (gone, a save of another version, a record missing or not
// readable), or nullopt when it can. A copy of a store that held no save puts back a new game.
std::optional<std::string> Problem(const engine::PreferenceStore& store, std::int32_t id);
// The backup's save set under the save keys again, marker included; the backup itself stays.
// False (nothing changed) when Problem() finds one. Not flushed.
bool PutBack(engine::PreferenceStore& store, std::int32_t id);
// Keeps the stored save set as a new backup, then puts backup `id` back, as one change; false
// (nothing changed) when Problem() finds one.
bool KeepAndPutBack(engine::PreferenceStore& store, Reason reason, std::int32_t id);
void Drop(engine::PreferenceStore& store, std::int32_t id);
// The newest copy an import or a restart kept of the save it replaced.
std::optional<Backup> LastReplaced(const engine::PreferenceStore& store);
// A copy kept by a game from before the rolling copies ("Backup_" + each key) joins the list.
void TakeInSingleBackup(engine::PreferenceStore& store);

} // namespace save_backups
