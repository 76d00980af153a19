#pragma once
// The stored options: switches and language in the preference store, the settings record, and
// the statics the rest of the game reads. The menu window itself is presentation.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The comfort settings of the accessibility page; each is off until the player turns it on.
enum class ComfortSetting : std::uint8_t { ReducedMotion, LargerText, HighContrast };
inline constexpr std::array kComfortSettings{
    ComfortSetting::ReducedMotion, ComfortSetting::LargerText, ComfortSetting::HighContrast};
// "reduced-motion", "larger-text", "high-contrast": the headless driver's words.
std::string_view ComfortSettingWord(ComfortSetting setting);
std::optional<ComfortSetting> ComfortSettingFromWord(std::string_view word);

class OptionsMenu {
public:
    // The settings record stored as JSON under "Hollowmere_Settings".
    struct HollowmereSettings {
        bool Accessibility_VoiceNotificationForVideoAd = true;
        // Things appear at their end state: no jiggles, flying products, particles or slides.
        bool Accessibility_ReducedMotion = false;
        // Every label one step larger.
        bool Accessibility_LargerText = false;
        // Text always on a strongly contrasting colour, disabled buttons included.
        bool Accessibility_HighContrast = false;

        bool Get(ComfortSetting setting) const;
        void Set(ComfortSetting setting, bool on);

        std::string ToJson() const;
        // Members missing from the text keep their default; false when the text is not JSON.
        static bool FromJson(std::string_view text, HollowmereSettings& out);
    };

    static HollowmereSettings m_GameSettings;

    static void LoadOptions();
    static void SaveOptions();
    static bool AllowNotifications();
    static std::string GetLanguageFromDevice();
    // Maps a device language name ("Portuguese", "German", ...) to a dictionary language.
    static std::string MapDeviceLanguage(std::string_view deviceLanguage);
    static void OnLanguageButton(std::string_view language);

    // The menu's switches: each takes effect at once and writes its key. Music and effects wait
    // for the store's next flush; notifications, the reader and the settings record flush now.
    static void SetMusicEnabled(bool enabled);
    static void SetSFXEnabled(bool enabled);
    static void SetNotificationsEnabled(bool enabled);
    static void SetScreenReaderEnabled(bool enabled);
    static void SetVoiceNotificationForVideoAd(bool enabled);
    static void SetComfortSetting(ComfortSetting setting, bool on);
    // The reader at start: on when asked for on the command line; on a first start (nothing
    // stored yet) on when the desktop's own reader is on. Either way it is stored as on.
    static void ApplyScreenReaderAtStart(bool fromCommandLine, std::optional<bool> desktopReader);

    // Back to a fresh device's values (tests).
    static void ResetStatics();

private:
    // The settings record written and flushed.
    static void StoreSettings();
};
