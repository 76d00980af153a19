#pragma once
// Every preference-store key the game reads or writes, declared once: the key (or the pattern a
// family of keys follows), the kind of value it holds and the module that owns it. Modules take
// their key names from here; the tests check the table against itself and the identifiers.
#include <span>
#include <string_view>

enum class PreferenceKind {
    Int,
    Float,
    String,
    Json, // a string holding one JSON object
};

struct PreferenceKey {
    // A fixed key, or a pattern whose placeholders stand for part of the key: <Product> a product
    // name, <Location> a location name (both exactly as the identifiers spell them), <n> three
    // digits, <i> a decimal number, <id> a quest ID (any non-empty text).
    std::string_view key;
    PreferenceKind kind;
    std::string_view owner;
    // The previous save format: read by the legacy conversion, written only by the cloud-text
    // conversion.
    bool legacy = false;

    constexpr bool IsPattern() const { return key.find('<') != std::string_view::npos; }
};

namespace preference_keys {

// The store's file inside the data folder.
inline constexpr std::string_view kStoreFileName = "preferences.db";

inline constexpr std::string_view kHasSaveGame = "Save_HasSaveGame";
inline constexpr std::string_view kTutorialData = "Save_TutorialData";
inline constexpr std::string_view kPrincessData = "Save_PrincessData";
inline constexpr std::string_view kPlayerDataHF = "Save_PlayerDataHF";
inline constexpr std::string_view kPlayerDataLF = "Save_PlayerDataLF";
inline constexpr std::string_view kQuestData = "Save_QuestData";
inline constexpr std::string_view kActiveQuestData = "Save_ActiveQuestData";
inline constexpr std::string_view kBoostData = "Save_BoostData";
inline constexpr std::string_view kStatistics = "Save_Statistics";
inline constexpr std::string_view kVirtualCurrencyPrefix = "OS_VC_";
inline constexpr std::string_view kGemBalance = "OS_VC_GE";
inline constexpr std::string_view kMerchantOfferBalance = "OS_VC_MQ";
inline constexpr std::string_view kMerchantQuest = "MerchantQuestJSON";
inline constexpr std::string_view kButtonLockedPrefix = "ButtonLocked_";
inline constexpr std::string_view kMusicEnabled = "Option_MusicEnabled";
inline constexpr std::string_view kSFXEnabled = "Option_SFXEnabled";
inline constexpr std::string_view kNotificationsEnabled = "Option_NotificationsEnabled";
inline constexpr std::string_view kLanguage = "Option_Language";
inline constexpr std::string_view kSettings = "Hollowmere_Settings";
// The window's place, size and full-screen state: a setting of this machine, so neither a save
// record nor part of the export text.
inline constexpr std::string_view kWindowState = "Window_State";
inline constexpr std::string_view kLegacyHasActiveGame = "HasActiveGame";
// A record text that could not be read, kept aside under "Damaged_" + its save ID, with the time
// it was found under that key + "_TimeStamp".
inline constexpr std::string_view kDamagedPrefix = "Damaged_";
inline constexpr std::string_view kTimeStampSuffix = "_TimeStamp";
// A save set whose marker is not this version's (a newer game wrote it): kept before anything
// replaces it under "Unread_<n>_" + each save ID and the marker, n counting from 1, never
// overwritten.
inline constexpr std::string_view kUnreadPrefix = "Unread_";
// The rolling copies of the save set: "Backup_<i>_" + each save ID and the marker, with its
// "TimeStamp" and "Reason"; "Backup_List" names the copies kept, newest first. A game from before
// them kept one copy, of the save an import replaced, under "Backup_" + each save ID, the marker
// and the time; it joins the list when the save is read.
inline constexpr std::string_view kBackupPrefix = "Backup_";
inline constexpr std::string_view kBackupList = "Backup_List";
inline constexpr std::string_view kBackupHasSaveGame = "Backup_HasSaveGame";
inline constexpr std::string_view kBackupTimeStamp = "Backup_TimeStamp";

// The whole inventory. The location records are keyed by the bare location name, so the legacy
// storage count of the product None shares the key "None" with the location record None; the
// legacy reader asks for an int and, finding a string, gets its default.
std::span<const PreferenceKey> All();

// Whether a concrete key is the entry's fixed key or fits its pattern.
bool Matches(const PreferenceKey& entry, std::string_view key);

// The entry a concrete key belongs to: its fixed key when there is one, else the pattern it fits
// with the most fixed text (so "Quest_X_Progress" is a progress key, not a quest state); nullptr
// for a key the game does not use.
const PreferenceKey* Find(std::string_view key);

} // namespace preference_keys
