// The version-1 cloud text back into the old local keys.
#include "engine/Log.h"
#include "persistence/LegacySaveConversion.h"
#include "persistence/LoadAndSave.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/SaveGame.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fmt/format.h>
#include <limits>

namespace {

using Products = DatabaseIdentifiers::Products;
using LocationTypes = DatabaseIdentifiers::LocationTypes;

// The message is formatted first and passed on as an argument, so braces in its values are not
// read as placeholders.
template <class... Args> void Debug(fmt::format_string<Args...> f, Args&&... args)
{
    engine::log::Debug("Cloud Save", "[Cloud Save] {}",
                       fmt::format(f, std::forward<Args>(args)...));
}

// Reads the text from the front; a field runs up to the next '#', which is dropped.
class Cursor {
public:
    // Keeps a view, not a copy: the text must outlive the cursor and the fields it hands out.
    explicit Cursor(std::string_view text) : m_Rest(text) {}

    // Once the text is used up this keeps returning empty fields, which Number reads as 0, so a
    // text cut short still converts to the end.
    std::string_view NextField()
    {
        const auto hash = m_Rest.find('#');
        const std::string_view field = m_Rest.substr(0, hash);
        m_Rest = hash == std::string_view::npos ? std::string_view() : m_Rest.substr(hash + 1);
        return field;
    }
    // Takes one character and no '#' after it; the next field starts right behind.
    std::optional<char> NextChar()
    {
        if (m_Rest.empty()) {
            return std::nullopt;
        }
        const char c = m_Rest.front();
        m_Rest.remove_prefix(1);
        return c;
    }
    std::string_view Rest() const { return m_Rest; }

private:
    std::string_view m_Rest;
};

// Unparsable (or too large) numbers are 0.
std::uint64_t Number(std::string_view text, int base = 16)
{
    std::uint64_t value = 0;
    // The whole text must be digits of the base: "1f" is 31, while "1g", "0x1f" and an empty text
    // are 0.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Counts and amounts for the int keys; past the int range they stop at its top.
std::int32_t Count(std::string_view text, int base = 16)
{
    // The limit is applied in 64 bits before the cast, so "ffffffff" becomes 2147483647 rather
    // than -1.
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(Number(text, base), std::numeric_limits<std::int32_t>::max()));
}

std::optional<Products> ProductCode(char c)
{
    // Codes count up from 'A' (65), so 'C' is product 2. The unsigned cast makes bytes above 127
    // large instead of negative, and the range test deals with both ends.
    const int v = static_cast<unsigned char>(c) - 65;
    if (v < 0 || v >= DatabaseIdentifiers::sProductCount) {
        return std::nullopt;
    }
    return static_cast<Products>(v);
}

// Same letters as ProductCode but with the location limit; which of the two applies depends on the
// position in the text.
std::optional<LocationTypes> LocationCode(char c)
{
    const int v = static_cast<unsigned char>(c) - 65;
    if (v < 0 || v >= DatabaseIdentifiers::sLocationCount) {
        return std::nullopt;
    }
    return static_cast<LocationTypes>(v);
}

std::string Name(Products product)
{
    return std::string(DatabaseIdentifiers::ProductTypeName(product));
}

std::string Name(LocationTypes location)
{
    return std::string(DatabaseIdentifiers::LocationTypeName(location));
}

// Empty parts between separators are passed on, but nothing follows a trailing one: "A||B|" gives
// "A", "" and "B". The callbacks therefore have to cope with empty parts.
template <class F> void ForEachPart(std::string_view text, char separator, F&& f)
{
    while (!text.empty()) {
        const auto at = text.find(separator);
        f(text.substr(0, at));
        if (at == std::string_view::npos) {
            break;
        }
        text.remove_prefix(at + 1);
    }
}

// An entry is a product letter, the stored count and, after a comma, the sold count, both
// hexadecimal. "C1f,a" means product 2 with 31 stored and 10 sold; without a comma sold is 0. An
// unknown letter drops only its own entry.
void ConvertProducts(std::string_view field)
{
    ForEachPart(field, '|', [](std::string_view entry) {
        if (entry.empty()) {
            return;
        }
        const auto product = ProductCode(entry.front());
        if (!product) {
            Debug("Skipping the product code {:?}", entry.front());
            return;
        }
        entry.remove_prefix(1);
        const auto comma = entry.find(',');
        const std::int32_t stored = Count(entry.substr(0, comma));
        const std::int32_t sold =
            comma == std::string_view::npos ? 0 : Count(entry.substr(comma + 1));
        LoadAndSave::SaveValue(Name(*product), stored);
        LoadAndSave::SaveValue(Name(*product) + "_Sold", sold);
        Debug("{}: {} in storage, {} sold", Name(*product), stored, sold);
    });
}

// An entry is a location letter, a hexadecimal building count, a colon and the buildings, each a
// product letter with 'm' before it when manual. "B3:AmCA" is location 1 with a count of 3:
// product 0 automated, product 2 manual, product 0 automated, so two machines. Being listed at all
// is what marks a location as purchased.
void ConvertLocations(std::string_view field)
{
    ForEachPart(field, '|', [](std::string_view entry) {
        if (entry.empty()) {
            return;
        }
        const auto location = LocationCode(entry.front());
        if (!location) {
            Debug("Skipping the location code {:?}", entry.front());
            return;
        }
        const std::string name = Name(*location);
        entry.remove_prefix(1);
        LoadAndSave::SaveValue(name + "_Purchased", 1);
        const auto colon = entry.find(':');
        // Taken from the text as written; it is not compared with the number of buildings read
        // below.
        LoadAndSave::SaveValue(name + "_BuildingCount", Count(entry.substr(0, colon)));
        std::string_view buildings =
            colon == std::string_view::npos ? std::string_view() : entry.substr(colon + 1);
        std::int32_t index = 0;
        std::int32_t machines = 0;
        // Limits how many building keys one entry can create; buildings beyond the limit are
        // ignored.
        while (!buildings.empty() && index < LegacySaveConversion::kMaxBuildingsPerLocation) {
            const bool manual = buildings.front() == 'm';
            if (manual) {
                buildings.remove_prefix(1);
            }
            // An 'm' at the very end has no product letter behind it, and front() on an empty view
            // would be undefined.
            if (buildings.empty()) {
                break;
            }
            const auto product = ProductCode(buildings.front());
            buildings.remove_prefix(1);
            const std::string prefix = fmt::format("{}_{:03}_", name, index);
            LoadAndSave::SaveValue(prefix + "IsManual", manual ? 1 : 0);
            // An unknown product is stored as an empty name and still uses up its index, so the
            // buildings after it keep their numbers.
            LoadAndSave::SaveValue(prefix + "Product", product ? Name(*product) : std::string());
            machines += manual ? 0 : 1;
            ++index;
        }
        LoadAndSave::SaveValue(name + "_MachineCount", machines);
        Debug("{}: {} buildings, {} automated", name, index, machines);
    });
}

// Before the bar stand pairs of group letter and hexadecimal digit, the last claimed quest of that
// group; after it, comma-separated active quests as group letter, index digit and hexadecimal
// progress. "a2b0|c31f" claims quests 0 to 2 of group a and quest 0 of group b, and makes quest 3
// of group c active at 31. Claimed quests are saved as 2, active ones as 0 with a separate
// progress key.
void ConvertQuests(std::string_view field, const LegacySaveConversion::QuestGroupLookup& groupOf)
{
    auto group = [&groupOf](char shortID) {
        // The view points at the lambda's own parameter, so it is valid only during the lookup. A
        // missing lookup is treated like an unknown letter: the error is logged and the entry
        // skipped.
        std::string id = groupOf ? groupOf(std::string_view(&shortID, 1)) : std::string();
        if (id.empty()) {
            engine::log::Error("[Cloud Save] Could not find a group ID for quest with short ID {}",
                               shortID);
        }
        return id;
    };
    const auto bar = field.find('|');
    const std::string_view claimed = field.substr(0, bar);
    // The bound leaves out a final letter without its digit.
    for (std::size_t i = 0; i + 1 < claimed.size(); i += 2) {
        const std::string groupID = group(claimed[i]);
        if (groupID.empty()) {
            continue;
        }
        const auto last = static_cast<std::int32_t>(Number(claimed.substr(i + 1, 1)));
        // The end is included, so even a digit of 0 claims one quest; a single digit allows 16 at
        // most.
        for (std::int32_t k = 0; k <= last; ++k) {
            LoadAndSave::SaveValue(LegacySaveConversion::QuestKey(groupID, k), 2);
        }
        Debug("Quests {} 0 to {} claimed", groupID, last);
    }
    if (bar == std::string_view::npos) {
        return;
    }
    ForEachPart(field.substr(bar + 1), ',', [&group](std::string_view entry) {
        // Two characters are enough: the progress is then an empty text and becomes 0.
        if (entry.size() < 2) {
            return;
        }
        const std::string groupID = group(entry[0]);
        if (groupID.empty()) {
            return;
        }
        const auto k = static_cast<std::int32_t>(Number(entry.substr(1, 1)));
        // The 64-bit task value is kept in its low 32 bits, as the int key holds them.
        const auto value =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(Number(entry.substr(2))));
        const std::string key = LegacySaveConversion::QuestKey(groupID, k);
        LoadAndSave::SaveValue(key, 0);
        LoadAndSave::SaveValue(key + "_Progress", value);
        Debug("Quest {} active at {}", key, value);
    });
}

} // namespace

// The key form depends on the group: "Sell_" groups pad the index to two digits, "RefreshAll_"
// groups leave it out so that every index shares one key, and the rest append it plainly. With
// index 3 the endings are "03", none and "3".
std::string LegacySaveConversion::QuestKey(std::string_view groupID, std::int32_t index)
{
    if (groupID.starts_with("Sell_")) {
        return fmt::format("Quest_{}{:02}", groupID, index);
    }
    if (groupID.starts_with("RefreshAll_")) {
        return fmt::format("Quest_{}", groupID);
    }
    return fmt::format("Quest_{}{}", groupID, index);
}

// An empty name is a valid "no product" and gives None; only a name that matches nothing gives
// nullopt. Case is ignored, and two old names that differ from today's are tried before the
// current table.
std::optional<DatabaseIdentifiers::Products>
LegacySaveConversion::ProductFromLegacyName(std::string_view name)
{
    if (name.empty()) {
        return Products::None;
    }
    auto same = [name](std::string_view other) {
        return name.size() == other.size() &&
               std::equal(name.begin(), name.end(), other.begin(), [](char a, char b) {
                   // tolower is undefined for negative values, which a plain char may hold, hence
                   // the casts.
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    if (same("Wood")) {
        return Products::Logs;
    }
    if (same("Wheat")) {
        return Products::Grain;
    }
    for (std::int32_t i = 0; i < DatabaseIdentifiers::sProductCount; ++i) {
        if (same(DatabaseIdentifiers::ProductTypeName(static_cast<Products>(i)))) {
            return static_cast<Products>(i);
        }
    }
    return std::nullopt;
}

// Reads the text strictly front to back with one cursor, so the order of the reads below is the
// format itself; moving, adding or dropping one shifts every later field. The version test is the
// only way to fail: after it, bad numbers become 0 and unknown codes are skipped.
bool LegacySaveConversion::SaveFromCloudString(std::string_view text,
                                               const QuestGroupLookup& groupOf)
{
    if (text.empty() || text.front() != '1') {
        engine::log::Error("[Cloud Save] Cloud Save String doesn't have the correct version. "
                           "Aborting to avoid doing damage to the current save game.");
        return false;
    }
    Debug("Converting a version 1 cloud text of {} characters", text.size());
    // Must stay below the version test, so that a refused text leaves the current save in place.
    SaveGame::RemoveSaveGame();
    Cursor cursor(text.substr(1));

    const auto homestead = cursor.NextChar();
    // The level is one hexadecimal digit with no '#' behind it; '-' or a missing character means
    // -1. In "13ff#" the version is 1, the level 3 and the money 0xff, 255.
    const std::int32_t level =
        !homestead || *homestead == '-' ? -1 : Count(std::string_view(&*homestead, 1));
    LoadAndSave::SaveValue("Homestead_CurrentLevel", level);
    Debug("Homestead level {}", level);

    const std::uint64_t money = Number(cursor.NextField());
    // Kept as decimal text because the amount may need all 64 bits, more than the int keys hold.
    LoadAndSave::SaveValue("MoneyString", std::to_string(money));
    // The keys are listed in the order their fields appear in the text.
    for (const char* key :
         {"MarketHall", "QuickBoostsUsed", "TreasureChestOpenedCount", "BuildingsAutomated"}) {
        const std::int32_t value = Count(cursor.NextField());
        LoadAndSave::SaveValue(key, value);
        Debug("{} {}", key, value);
    }
    Debug("Money {}", money);

    // This field has no separators: each letter is one recipe.
    for (char code : cursor.NextField()) {
        if (const auto product = ProductCode(code)) {
            LoadAndSave::SaveValue(Name(*product) + "_Recipe", 1);
        }
    }
    ConvertProducts(cursor.NextField());
    ConvertLocations(cursor.NextField());
    const std::int32_t slots = Count(cursor.NextField());
    LoadAndSave::SaveValue("QuickBoostSlotCount", slots);
    ConvertQuests(cursor.NextField(), groupOf);

    // The tail: restart counter (hexadecimal), two decimal digits of stamp level, one reserved
    // character.
    std::string_view rest = cursor.Rest();
    // The reserved character has to go first, or it would be taken for a stamp digit. "a07x"
    // becomes "a07", which splits into stamp level 7 and 0xa, 10 restarts.
    if (!rest.empty()) {
        rest.remove_suffix(1);
    }
    // A tail shorter than two digits goes wholly to the stamp level and leaves the restarts at 0.
    const std::size_t digits = std::min<std::size_t>(2, rest.size());
    const std::int32_t stamps = Count(rest.substr(rest.size() - digits), 10);
    const std::int32_t resets = Count(rest.substr(0, rest.size() - digits));
    LoadAndSave::SaveValue("PunchCard_Level", stamps);
    LoadAndSave::SaveValue("GameResetCounter", resets);
    Debug("Stamp level {}, restarts {}", stamps, resets);

    // Set after the converted values, and the file is saved once at the end, with everything in
    // it.
    LoadAndSave::SaveValue(preference_keys::kLegacyHasActiveGame, 1);
    LoadAndSave::SaveFile();
    return true;
}
