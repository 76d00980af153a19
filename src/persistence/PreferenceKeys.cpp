/*
 * Describes the preference keys in one constant table and answers which entry a concrete key
 * belongs to. A lookup compares fixed keys first; if none is equal, each pattern is matched
 * recursively, one placeholder at a time, and the fitting pattern with the most literal text wins.
 * The table never changes at run time, so the functions need no order of calls, and the pointers
 * and spans they return stay valid for the whole run.
 */
#include "persistence/PreferenceKeys.h"

#include "core/Identifiers.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace preference_keys {

namespace {

using K = PreferenceKind;

constexpr std::string_view kSaveGame = "SaveGame";
constexpr std::string_view kLegacy = "Gameplay (legacy conversion)";

// An entry without a fourth value is not legacy. The order of rows matters only between patterns
// with equally much fixed text that fit the same key: Find then keeps the earlier row.
constexpr PreferenceKey kKeys[] = {
    // The current save set.
    {kHasSaveGame, K::Int, kSaveGame},
    {kTutorialData, K::Json, kSaveGame},
    {kPrincessData, K::Json, kSaveGame},
    {kPlayerDataHF, K::Json, kSaveGame},
    {kPlayerDataLF, K::Json, kSaveGame},
    {kQuestData, K::Json, kSaveGame},
    {kActiveQuestData, K::Json, kSaveGame},
    {kBoostData, K::Json, kSaveGame},
    // One location record each, under the bare location name (identifiers 0 to 12).
    {"None", K::Json, kSaveGame},
    {"City", K::Json, kSaveGame},
    {"Castle", K::Json, kSaveGame},
    {"Farm", K::Json, kSaveGame},
    {"Lumberyard", K::Json, kSaveGame},
    {"Blacksmith", K::Json, kSaveGame},
    {"Furnace", K::Json, kSaveGame},
    {"Jeweler", K::Json, kSaveGame},
    {"Workshop", K::Json, kSaveGame},
    {"Quarry", K::Json, kSaveGame},
    {"Mine", K::Json, kSaveGame},
    {"Princess", K::Json, kSaveGame},
    {"Homestead", K::Json, kSaveGame},
    {kStatistics, K::Json, kSaveGame},
    // Kept aside by the save game: damaged record texts and the save set an import replaced
    // (<id> stands for a save ID here).
    {"Damaged_<id>", K::String, kSaveGame},
    {"Damaged_<id>_TimeStamp", K::String, kSaveGame},
    {"Unread_<i>_<id>", K::String, kSaveGame},
    {"Unreadable_<id>", K::String, "preference store"},
    {"Backup_<i>_<id>", K::Json, kSaveGame},
    {"Backup_<i>_Save_HasSaveGame", K::Int, kSaveGame},
    {"Backup_<i>_TimeStamp", K::String, kSaveGame},
    {"Backup_<i>_Reason", K::String, kSaveGame},
    {kBackupList, K::String, kSaveGame},
    {"Backup_<id>", K::Json, kSaveGame},
    {kBackupHasSaveGame, K::Int, kSaveGame},
    {kBackupTimeStamp, K::String, kSaveGame},
    // Outside the save set.
    {kGemBalance, K::Int, "OnlineServices"},
    {kMerchantOfferBalance, K::Int, "OnlineServices"},
    {kMerchantQuest, K::Json, "Merchant"},
    {"ButtonLocked_<Product>", K::Int, "MarketProductButton"},
    {kMusicEnabled, K::Int, "OptionsMenu"},
    {kSFXEnabled, K::Int, "OptionsMenu"},
    {kNotificationsEnabled, K::Int, "OptionsMenu"},
    {kLanguage, K::String, "OptionsMenu"},
    {kSettings, K::Json, "OptionsMenu"},
    {"Analytics_OptedOut", K::Int, "AnalyticsFile"},
    {kWindowState, K::Json, "WindowKeeper"},
    // The previous save format.
    {kLegacyHasActiveGame, K::Int, kLegacy, true},
    {"MoneyString", K::String, kLegacy, true},
    {"MarketHall", K::Int, kLegacy, true},
    {"StoragePerExtension", K::Int, kLegacy, true},
    {"QuickBoostsUsed", K::Int, kLegacy, true},
    {"TreasureChestOpenedCount", K::Int, kLegacy, true},
    {"BuildingsAutomated", K::Int, kLegacy, true},
    {"GameResetCounter", K::Int, kLegacy, true},
    {"TreasureChestTimer", K::Float, kLegacy, true},
    {"Homestead_CurrentLevel", K::Int, kLegacy, true},
    {"PunchCard_Level", K::Int, kLegacy, true},
    {"PunchCard_LastStampTimestamp", K::String, kLegacy, true},
    {"QuickBoostSlotCount", K::Int, kLegacy, true},
    {"<Product>", K::Int, kLegacy, true},
    {"<Product>_Sold", K::Int, kLegacy, true},
    {"<Product>_Recipe", K::Int, kLegacy, true},
    {"<Location>_Purchased", K::Int, kLegacy, true},
    {"<Location>_BuildingCount", K::Int, kLegacy, true},
    {"<Location>_MachineCount", K::Int, kLegacy, true},
    {"<Location>_<n>_IsManual", K::Int, kLegacy, true},
    {"<Location>_<n>_ActionTimer", K::Float, kLegacy, true},
    {"<Location>_<n>_ActionDuration", K::Float, kLegacy, true},
    {"<Location>_<n>_ProductCount", K::Int, kLegacy, true},
    {"<Location>_<n>_CarryOvertime", K::Float, kLegacy, true},
    {"<Location>_<n>_RemainingWakeTime", K::Float, kLegacy, true},
    {"<Location>_<n>_Product", K::String, kLegacy, true},
    {"Consultant_Slot_<i>", K::String, kLegacy, true},
    {"Consultant_Slot_<i>_Duration", K::Float, kLegacy, true},
    {"Consultant_Slot_<i>_Remaining", K::Float, kLegacy, true},
    {"Consultant_Slot_<i>_ReceiveMoneyOverTime", K::Int, kLegacy, true},
    {"Consultant_Slot_<i>_AmountOfMoneyRemaining", K::Int, kLegacy, true},
    {"Quest_<id>", K::Int, kLegacy, true},
    {"Quest_<id>_Progress", K::Int, kLegacy, true},
};

bool AllDigits(std::string_view text)
{
    // The empty test is needed because all_of is true for an empty range. The cast keeps isdigit
    // defined for characters with a negative char value, such as the bytes of UTF-8 text.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// Decides whether one piece of a key can stand for a placeholder. A placeholder with no branch of
// its own is treated like <id>, so a new kind added to the table needs a branch here or it accepts
// any non-empty text.
bool FitsPlaceholder(std::string_view placeholder, std::string_view part)
{
    if (placeholder == "<Product>") {
        return DatabaseIdentifiers::ProductFromName(part).has_value();
    }
    if (placeholder == "<Location>") {
        return DatabaseIdentifiers::LocationTypeFromName(part).has_value();
    }
    if (placeholder == "<n>") {
        // Exactly three digits: "007" fits, "7" and "0007" do not.
        return part.size() == 3 && AllDigits(part);
    }
    if (placeholder == "<i>") {
        // The digits are not converted, so length, leading zeros and size do not matter.
        return AllDigits(part);
    }
    // The text may itself hold underscores and digits, so an <id> pattern also fits many keys of
    // more specific families; Find settles that by the amount of fixed text.
    return !part.empty(); // <id>
}

// Patterns are short and have at most two placeholders, so trying every split is cheap.
bool MatchFrom(std::string_view pattern, std::string_view key)
{
    const auto open = pattern.find('<');
    if (open == std::string_view::npos) {
        // With no placeholder left, the rest must be equal to the last character. An empty rest of
        // the pattern therefore accepts only an empty rest of the key.
        return pattern == key;
    }
    // A key shorter than the literal part yields a shorter piece and fails here, which also
    // guarantees that the key.substr(open) below starts within the key.
    if (key.substr(0, open) != pattern.substr(0, open)) {
        return false;
    }
    // The cuts below count on a '>' after each '<', as the table's patterns have.
    const auto close = pattern.find('>', open);
    const std::string_view placeholder = pattern.substr(open, close - open + 1);
    const std::string_view restPattern = pattern.substr(close + 1);
    const std::string_view restKey = key.substr(open);
    // Tries the shortest piece first, from one character because no placeholder accepts an empty
    // one. For "Quest_<id>_Progress" and "Quest_12_Progress", length 1 leaves "2_Progress", which
    // fails, and length 2 leaves "_Progress", which matches.
    for (std::size_t length = 1; length <= restKey.size(); ++length) {
        if (FitsPlaceholder(placeholder, restKey.substr(0, length)) &&
            MatchFrom(restPattern, restKey.substr(length))) {
            return true;
        }
    }
    return false;
}

// Counts the characters outside the brackets as a measure of how specific a pattern is:
// "Quest_<id>" gives 6 and "Quest_<id>_Progress" gives 15.
std::size_t FixedTextLength(std::string_view pattern)
{
    std::size_t length = 0;
    bool inside = false;
    for (char c : pattern) {
        if (c == '<') {
            inside = true;
        } else if (c == '>') {
            inside = false;
        } else if (!inside) {
            ++length;
        }
    }
    return length;
}

} // namespace

std::span<const PreferenceKey> All()
{
    return kKeys;
}

bool Matches(const PreferenceKey& entry, std::string_view key)
{
    // Looks at this entry alone. "Quest_X_Progress" therefore matches "Quest_<id>" here, although
    // Find assigns it to the progress pattern.
    return entry.IsPattern() ? MatchFrom(entry.key, key) : entry.key == key;
}

const PreferenceKey* Find(std::string_view key)
{
    // The fixed keys need a full pass of their own, since one may also fit a pattern:
    // "Backup_List" fits "Backup_<id>" too.
    for (const PreferenceKey& entry : kKeys) {
        if (!entry.IsPattern() && entry.key == key) {
            return &entry;
        }
    }
    const PreferenceKey* best = nullptr;
    for (const PreferenceKey& entry : kKeys) {
        // "Backup_2_Reason" fits "Backup_<id>" with 7 fixed characters, "Backup_<i>_<id>" with 8
        // and "Backup_<i>_Reason" with 14, so the last one is returned.
        if (entry.IsPattern() && MatchFrom(entry.key, key) &&
            (!best || FixedTextLength(entry.key) > FixedTextLength(best->key))) {
            best = &entry;
        }
    }
    return best;
}

} // namespace preference_keys
