/*
 * Moves the player's options between the preference store and the statics the game reads.
 * LoadOptions fills the statics from the store, the menu's setters change one value and write its
 * key, and SaveOptions writes the whole state back. The accessibility flags travel together as one
 * JSON record, while language, music, effects and notifications have a key each. Two tables of
 * member pointers link the flags to their JSON names and to the ComfortSetting values.
 */
#include "options/OptionsMenu.h"

#include "accessibility/Orvane_AccessibilityManager.h"
#include "core/Localization.h"
#include "engine/Log.h"
#include "engine/NumberFormat.h"
#include "engine/PreferenceStore.h"
#include "options/GameAudio.h"
#include "simulation/Gameplay.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kSettingsKey = "Hollowmere_Settings";
constexpr const char* kLanguageKey = "Option_Language";
constexpr const char* kMusicKey = "Option_MusicEnabled";
constexpr const char* kSFXKey = "Option_SFXEnabled";
constexpr const char* kNotificationsKey = "Option_NotificationsEnabled";

using Settings = OptionsMenu::HollowmereSettings;

// The record's members in their stored order, each named once.
struct Member {
    const char* name;
    bool Settings::*field;
};
// A flag missing from this table is neither written by ToJson nor read by FromJson. The name is
// the stored key, so after a rename older records fall back to the default for it.
constexpr Member kMembers[] = {
    {"Accessibility_VoiceNotificationForVideoAd",
     &Settings::Accessibility_VoiceNotificationForVideoAd},
    {"Accessibility_ReducedMotion", &Settings::Accessibility_ReducedMotion},
    {"Accessibility_LargerText", &Settings::Accessibility_LargerText},
    {"Accessibility_HighContrast", &Settings::Accessibility_HighContrast},
};

struct Comfort {
    ComfortSetting setting;
    const char* word;
    bool Settings::*field;
};
// ComfortOf uses the enum value as the index, so the rows must keep the enum's order: LargerText
// is 1 and finds the second row. A new ComfortSetting needs its row at the same place.
constexpr Comfort kComfort[] = {
    {ComfortSetting::ReducedMotion, "reduced-motion", &Settings::Accessibility_ReducedMotion},
    {ComfortSetting::LargerText, "larger-text", &Settings::Accessibility_LargerText},
    {ComfortSetting::HighContrast, "high-contrast", &Settings::Accessibility_HighContrast},
};

const Comfort& ComfortOf(ComfortSetting setting)
{
    return kComfort[static_cast<std::size_t>(setting)];
}

} // namespace

std::string_view ComfortSettingWord(ComfortSetting setting)
{
    return ComfortOf(setting).word;
}

// Words match exactly, case included; an unknown or empty word gives nullopt.
std::optional<ComfortSetting> ComfortSettingFromWord(std::string_view word)
{
    for (const Comfort& comfort : kComfort) {
        if (word == comfort.word) {
            return comfort.setting;
        }
    }
    return std::nullopt;
}

OptionsMenu::HollowmereSettings OptionsMenu::m_GameSettings{};

bool OptionsMenu::HollowmereSettings::Get(ComfortSetting setting) const
{
    return this->*ComfortOf(setting).field;
}

void OptionsMenu::HollowmereSettings::Set(ComfortSetting setting, bool on)
{
    this->*ComfortOf(setting).field = on;
}

std::string OptionsMenu::HollowmereSettings::ToJson() const
{
    nlohmann::ordered_json json;
    for (const Member& member : kMembers) {
        json[member.name] = this->*member.field;
    }
    return json.dump();
}

bool OptionsMenu::HollowmereSettings::FromJson(std::string_view text, HollowmereSettings& out)
{
    const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return false;
    }
    // Filled aside and copied at the end, so out keeps its old value on failure. A member of the
    // wrong type counts as missing:
    // {"Accessibility_LargerText":true,"Accessibility_HighContrast":1} turns larger text on,
    // leaves high contrast off and still returns true.
    HollowmereSettings settings;
    for (const Member& member : kMembers) {
        const auto it = json.find(member.name);
        if (it != json.end() && it->is_boolean()) {
            settings.*member.field = it->get<bool>();
        }
    }
    out = settings;
    return true;
}

void OptionsMenu::LoadOptions()
{
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();

    // Back to the defaults first: FromJson leaves m_GameSettings alone on failure, and without a
    // stored record it is not called at all.
    m_GameSettings = HollowmereSettings{};
    if (store.HasKey(kSettingsKey) &&
        !HollowmereSettings::FromJson(store.GetString(kSettingsKey), m_GameSettings)) {
        engine::log::Warning("[Load&Save] The stored settings record is not readable; using the "
                             "default settings.");
    }

    // The text None, stored or as the default for a missing key, means no language was chosen, so
    // the device decides. The result is not stored here.
    std::string language = store.GetString(kLanguageKey, "None");
    if (language == "None") {
        language = GetLanguageFromDevice();
    }
    Localization::SetLanguage(language);

    // A missing key counts as on; a stored number other than 1 counts as off. EnableMusic also
    // tells the music hook.
    GameAudio::EnableMusic(store.GetInt(kMusicKey, 1) == 1);
    GameAudio::EnableSFX(store.GetInt(kSFXKey, 1) == 1);

    Gameplay::m_NotificationsAllowed = AllowNotifications();
}

// Writes what the statics hold now, so it belongs after LoadOptions; before it, the defaults would
// overwrite the stored options. One flush at the end covers all five keys.
void OptionsMenu::SaveOptions()
{
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    store.SetString(kSettingsKey, m_GameSettings.ToJson());
    store.SetString(kLanguageKey, Localization::GetLanguage());
    store.SetInt(kMusicKey, GameAudio::m_MusicEnabled ? 1 : 0);
    store.SetInt(kSFXKey, GameAudio::m_SFXEnabled ? 1 : 0);
    store.SetInt(kNotificationsKey, Gameplay::m_NotificationsAllowed ? 1 : 0);
    store.Flush();
}

// Reads the store, not Gameplay::m_NotificationsAllowed; LoadOptions copies the answer there.
bool OptionsMenu::AllowNotifications()
{
    return engine::PreferenceStore::Instance().GetInt(kNotificationsKey, 1) == 1;
}

std::string OptionsMenu::GetLanguageFromDevice()
{
    return MapDeviceLanguage(engine::DeviceLocaleFromEnvironment().language);
}

std::string OptionsMenu::MapDeviceLanguage(std::string_view deviceLanguage)
{
    if (deviceLanguage == "Portuguese") {
        return "Portoguese";
    }
    // Only the generic Chinese maps; the simplified and traditional variants are not offered.
    for (const std::string& language : Localization::SupportedLanguages()) {
        if (deviceLanguage == language) {
            return language;
        }
    }
    return "English";
}

void OptionsMenu::OnLanguageButton(std::string_view language)
{
    Localization::SetLanguage(language);
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    // Stores what Localization reports after the switch, not the argument.
    store.SetString(kLanguageKey, Localization::GetLanguage());
    store.Flush();
}

void OptionsMenu::SetMusicEnabled(bool enabled)
{
    engine::PreferenceStore::Instance().SetInt(kMusicKey, enabled ? 1 : 0);
    GameAudio::EnableMusic(enabled);
}

void OptionsMenu::SetSFXEnabled(bool enabled)
{
    engine::PreferenceStore::Instance().SetInt(kSFXKey, enabled ? 1 : 0);
    GameAudio::EnableSFX(enabled);
}

void OptionsMenu::SetNotificationsEnabled(bool enabled)
{
    // Reminders already scheduled stay; the next pause schedules none.
    if (enabled == Gameplay::m_NotificationsAllowed) {
        return;
    }
    Gameplay::m_NotificationsAllowed = enabled;
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    store.SetInt(kNotificationsKey, enabled ? 1 : 0);
    store.Flush();
}

void OptionsMenu::SetScreenReaderEnabled(bool enabled)
{
    if (enabled != Orvane_AccessibilityManager::IsEnabled()) {
        Orvane_AccessibilityManager::EnableAccessibility(enabled, false);
    }
}

void OptionsMenu::SetVoiceNotificationForVideoAd(bool enabled)
{
    m_GameSettings.Accessibility_VoiceNotificationForVideoAd = enabled;
    StoreSettings();
}

void OptionsMenu::SetComfortSetting(ComfortSetting setting, bool on)
{
    m_GameSettings.Set(setting, on);
    StoreSettings();
}

void OptionsMenu::StoreSettings()
{
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    store.SetString(kSettingsKey, m_GameSettings.ToJson());
    store.Flush();
}

// A first start is told by the missing key, so a stored off outweighs the desktop's reader; an
// unknown desktop state counts as off. This method only ever turns the reader on.
void OptionsMenu::ApplyScreenReaderAtStart(bool fromCommandLine, std::optional<bool> desktopReader)
{
    const bool firstStart =
        !engine::PreferenceStore::Instance().HasKey(Orvane_AccessibilityManager::kEnabledKey);
    if (fromCommandLine || (firstStart && desktopReader.value_or(false))) {
        Orvane_AccessibilityManager::EnableAccessibility(true, false);
    }
}

void OptionsMenu::ResetStatics()
{
    m_GameSettings = HollowmereSettings{};
    GameAudio::ResetStatics();
    Gameplay::m_NotificationsAllowed = true;
}
