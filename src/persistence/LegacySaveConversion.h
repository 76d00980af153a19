#pragma once
// The previous save format: every value under a key of its own, and a compact cloud text of it.
// The local keys are converted into the current records; the cloud text is turned back into the
// local keys, which the next start of play converts.
#include "core/Identifiers.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class Database;
class SaveGame;

class LegacySaveConversion {
public:
    using Products = DatabaseIdentifiers::Products;
    using LocationTypes = DatabaseIdentifiers::LocationTypes;

    // What the conversion needs of the running game.
    struct Settings {
        std::uint32_t startingMoney = 1000;
        std::int32_t storagePerExtension = 100; // the current extension size
        std::int32_t quickBoostSlotCount = 4;
    };

    // Far beyond any real location; an old save claiming more is cut down to this.
    static constexpr std::int32_t kMaxBuildingsPerLocation = 1000;

    // Only the old keys are there: no current save set, and "HasActiveGame" exists.
    static bool HasLegacySave();

    // Replaces the records of `saveGame` (Reset) with the old keys' game: all tips done, the
    // rating prompt suppressed, punch card, money, homestead, storage (re-valued to the current
    // extension size), counters, products, owned locations with their buildings, quest states and
    // progress, and the boost slots; every building keeps its stored product. `database` (may be
    // null) gives the default building counts, the quests and the known boosts.
    //
    // The caller then builds the live game from these records as from any save (every step of
    // the current load path after reading the store) and ends as every load does: full quest
    // save and SaveAll, so the device is never converted again.
    static void ConvertLocalSave(SaveGame& saveGame, const Database* database,
                                 const Settings& settings);
    static void ConvertLocalSave(SaveGame& saveGame, const Database* database)
    {
        ConvertLocalSave(saveGame, database, Settings{});
    }

    // The group ID of the first quest with this short ID, or "".
    using QuestGroupLookup = std::function<std::string(std::string_view shortID)>;
    static QuestGroupLookup CatalogueQuestGroups(const Database* database);

    // A version-1 cloud text back into the old keys, then "HasActiveGame" = 1 and a flush; the
    // current save marker is removed so that the next start converts them. A text of another
    // version is refused (false) before anything changes. The caller then marks the game as not
    // actively playing.
    static bool SaveFromCloudString(std::string_view text, const QuestGroupLookup& groupOf);

    // "Quest_" + group + index: two digits for "Sell_" groups, none for "RefreshAll_" groups,
    // one otherwise.
    static std::string QuestKey(std::string_view groupID, std::int32_t index);
    // Any letter case; the old names "Wood" and "Wheat" are Logs and Grain; "" is None.
    static std::optional<Products> ProductFromLegacyName(std::string_view name);
};
