/*
 * Checks how options start out, change and persist, and how the screen reader switch is decided at
 * a start. The options live in statics and in one shared preference store, so the fixture swaps in
 * a fresh store for each test and restores the statics and LC_ALL afterwards. Persistence is shown
 * by writing through one store, replacing it with a new one on the same file and loading again.
 * Statics are reset before that load, since a value left in memory could otherwise pass for a
 * stored one.
 */
#include "accessibility/Orvane_AccessibilityManager.h"
#include "core/Localization.h"
#include "engine/PreferenceStore.h"
#include "options/GameAudio.h"
#include "options/OptionsMenu.h"
#include "simulation/Gameplay.h"
#include "support/TempPath.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

// A fresh in-memory store, the device language taken from LC_ALL, statics reset afterwards.
class OptionsTest : public ::testing::Test {
protected:
    OptionsTest()
    {
        // The store is one shared instance, so each test gets an empty one of its own without a
        // file behind it.
        engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>());
        if (const char* old = std::getenv("LC_ALL")) {
            // Copied into a string because the pointer from getenv may become invalid once
            // SetDevice calls setenv.
            m_OldLocale = old;
        }
        SetDevice("en_US.UTF-8");
    }
    ~OptionsTest() override
    {
        // An unset variable and an empty one are different states, so an LC_ALL that was absent is
        // removed again instead of being set to nothing.
        if (m_OldLocale) {
            setenv("LC_ALL", m_OldLocale->c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
        OptionsMenu::ResetStatics();
        Localization::Reset();
        engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>());
    }
    static void SetDevice(const char* tag) { setenv("LC_ALL", tag, 1); }
    static engine::PreferenceStore& Store() { return engine::PreferenceStore::Instance(); }

    std::optional<std::string> m_OldLocale;
};

TEST_F(OptionsTest, FreshDeviceHasEverythingOnAndFollowsTheDevice)
{
    SetDevice("de_DE.UTF-8");
    // With an empty store each switch takes its default, which is on, and the language comes from
    // the device.
    OptionsMenu::LoadOptions();
    EXPECT_TRUE(GameAudio::m_MusicEnabled);
    EXPECT_TRUE(GameAudio::m_SFXEnabled);
    EXPECT_TRUE(OptionsMenu::AllowNotifications());
    EXPECT_TRUE(OptionsMenu::m_GameSettings.Accessibility_VoiceNotificationForVideoAd);
    EXPECT_EQ(Localization::GetLanguage(), "German");
    // Nothing is stored until a language is chosen.
    EXPECT_FALSE(Store().HasKey("Option_Language"));
}

TEST_F(OptionsTest, DeviceLanguages)
{
    // The expected values are the game's own language names, spelled as it spells them. An
    // encoding suffix such as ".UTF-8" is ignored, and a tag without a match ends at English. The
    // region can matter: "zh" gives Chinese, "zh_CN" gives English.
    const std::pair<const char*, const char*> cases[] = {
        {"pt_BR.UTF-8", "Portoguese"},
        {"fr_FR", "French"},
        {"zh", "Chinese"},
        {"zh_CN", "English"},
        {"cs_CZ", "Czech"},
        {"sv_SE", "English"},
        {"C", "English"},
    };
    for (const auto& [tag, expected] : cases) {
        SetDevice(tag);
        EXPECT_EQ(OptionsMenu::GetLanguageFromDevice(), expected) << tag;
    }
    EXPECT_EQ(OptionsMenu::MapDeviceLanguage("Portuguese"), "Portoguese");
    EXPECT_EQ(OptionsMenu::MapDeviceLanguage("Klingon"), "English");
}

TEST_F(OptionsTest, StoredSwitchesCountOnlyWhenExactlyOne)
{
    // The values 2 and -1 show that a switch is not simply on for anything other than zero.
    const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& [stored, on] : cases) {
        Store().SetInt("Option_MusicEnabled", stored);
        Store().SetInt("Option_SFXEnabled", stored);
        Store().SetInt("Option_NotificationsEnabled", stored);
        // Loading again overwrites what the previous case left in the statics, so one test can run
        // through all the cases.
        OptionsMenu::LoadOptions();
        EXPECT_EQ(GameAudio::m_MusicEnabled, on) << stored;
        EXPECT_EQ(GameAudio::m_SFXEnabled, on) << stored;
        EXPECT_EQ(OptionsMenu::AllowNotifications(), on) << stored;
    }
}

TEST_F(OptionsTest, StoredLanguageWinsOverTheDevice)
{
    // The two sources disagree on purpose, so the result shows which of them was used.
    SetDevice("de_DE");
    Store().SetString("Option_Language", "Italian");
    OptionsMenu::LoadOptions();
    EXPECT_EQ(Localization::GetLanguage(), "Italian");
}

TEST_F(OptionsTest, ChosenLanguageIsFlushedAndSurvivesARestart)
{
    const auto file = test_support::UniqueTempPath("hm_options_language_test.db");
    // Removes a leftover file, so that the first load really finds nothing stored.
    std::filesystem::remove(file);
    engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>(file));
    OptionsMenu::LoadOptions();
    // No SaveOptions follows: choosing the language has to write it to the file by itself.
    OptionsMenu::OnLanguageButton("Polish");

    // A new store on the same file is what the next start sees.
    engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>(file));
    // Forgets the language held in memory, so Polish below can only have come from the file.
    Localization::Reset();
    OptionsMenu::LoadOptions();
    EXPECT_EQ(Localization::GetLanguage(), "Polish");
    // The store on the file is replaced before the file is deleted, so none is left using it.
    engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>());
    std::filesystem::remove(file);
}

TEST_F(OptionsTest, SettingsRecordRoundTripsAndBrokenTextFallsBack)
{
    OptionsMenu::m_GameSettings.Accessibility_VoiceNotificationForVideoAd = false;
    Localization::SetLanguage("Spanish");
    GameAudio::EnableMusic(false);
    OptionsMenu::SaveOptions();
    // The exact text fixes the key names and their order, and shows that settings nobody touched
    // are written as well.
    EXPECT_EQ(Store().GetString("Hollowmere_Settings"),
              R"({"Accessibility_VoiceNotificationForVideoAd":false,)"
              R"("Accessibility_ReducedMotion":false,"Accessibility_LargerText":false,)"
              R"("Accessibility_HighContrast":false})");
    EXPECT_EQ(Store().GetString("Option_Language"), "Spanish");
    // The fallback handed to GetInt is the opposite of the expected value in these three checks,
    // so a key that was never written fails.
    EXPECT_EQ(Store().GetInt("Option_MusicEnabled", 1), 0);
    EXPECT_EQ(Store().GetInt("Option_SFXEnabled", 0), 1);
    EXPECT_EQ(Store().GetInt("Option_NotificationsEnabled", 0), 1);

    // Returns the settings to their defaults, so the false values below must come from the store.
    OptionsMenu::ResetStatics();
    OptionsMenu::LoadOptions();
    EXPECT_FALSE(OptionsMenu::m_GameSettings.Accessibility_VoiceNotificationForVideoAd);
    EXPECT_FALSE(GameAudio::m_MusicEnabled);

    Store().SetString("Hollowmere_Settings", "{not json");
    // The setting was false before this load. Text that does not parse puts it back to its
    // default, on, instead of leaving the old value in place.
    OptionsMenu::LoadOptions();
    EXPECT_TRUE(OptionsMenu::m_GameSettings.Accessibility_VoiceNotificationForVideoAd);
    // Valid JSON with a number in place of a boolean; the setting still ends up on.
    Store().SetString("Hollowmere_Settings", R"({"Accessibility_VoiceNotificationForVideoAd":1})");
    OptionsMenu::LoadOptions();
    EXPECT_TRUE(OptionsMenu::m_GameSettings.Accessibility_VoiceNotificationForVideoAd);
}

TEST_F(OptionsTest, ComfortSettingsAreOffUntilSetAndSurviveTheNextStart)
{
    // A record written before the comfort settings existed.
    Store().SetString("Hollowmere_Settings",
                      R"({"Accessibility_VoiceNotificationForVideoAd":false})");
    OptionsMenu::LoadOptions();
    // Keys absent from the older record read as off, while the one key it does hold is still
    // honoured below.
    for (const ComfortSetting setting : kComfortSettings) {
        EXPECT_FALSE(OptionsMenu::m_GameSettings.Get(setting)) << ComfortSettingWord(setting);
    }
    EXPECT_FALSE(OptionsMenu::m_GameSettings.Accessibility_VoiceNotificationForVideoAd);

    const auto file = test_support::UniqueTempPath("hm_options_comfort_test.db");
    std::filesystem::remove(file);
    engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>(file));
    OptionsMenu::LoadOptions();
    OptionsMenu::SetComfortSetting(ComfortSetting::HighContrast, true);
    // Set and then cleared, so the file must hold the later value and not merely the fact that the
    // setting was once used.
    OptionsMenu::SetComfortSetting(ComfortSetting::ReducedMotion, true);
    OptionsMenu::SetComfortSetting(ComfortSetting::ReducedMotion, false);

    // Flushed at once: a new store on the file is what the next start reads.
    engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>(file));
    OptionsMenu::ResetStatics();
    OptionsMenu::LoadOptions();
    EXPECT_TRUE(OptionsMenu::m_GameSettings.Accessibility_HighContrast);
    EXPECT_FALSE(OptionsMenu::m_GameSettings.Accessibility_ReducedMotion);
    EXPECT_FALSE(OptionsMenu::m_GameSettings.Accessibility_LargerText);
    // Writing the comfort settings must not disturb their neighbour in the same record, which
    // keeps its default.
    EXPECT_TRUE(OptionsMenu::m_GameSettings.Accessibility_VoiceNotificationForVideoAd);
    engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>());
    std::filesystem::remove(file);

    // Each setting must survive the trip to its word and back; an unknown word gives no setting
    // rather than a default one.
    for (const ComfortSetting setting : kComfortSettings) {
        EXPECT_EQ(ComfortSettingFromWord(ComfortSettingWord(setting)), setting);
    }
    EXPECT_EQ(ComfortSettingFromWord("louder"), std::nullopt);
}

TEST_F(OptionsTest, TheReaderStartsOnWhenAskedOrWhenTheDesktopsIsOnAtAFirstStart)
{
    // Both optionals use empty as a meaning of its own: no stored switch means a first start, and
    // no desktop value means that the desktop has no such setting.
    struct Case {
        const char* name;
        std::optional<int> stored; // the reader switch as the store holds it
        bool flag;
        std::optional<bool> desktop;
        bool on;
    };
    const Case cases[] = {
        {"first start, desktop reader on", std::nullopt, false, true, true},
        {"first start, desktop reader off", std::nullopt, false, false, false},
        {"first start, no such desktop setting", std::nullopt, false, std::nullopt, false},
        {"switched off before: the desktop does not overrule", 0, false, true, false},
        {"the flag overrules a switch turned off", 0, true, false, true},
        {"the flag on a first start", std::nullopt, true, std::nullopt, true},
    };
    // The manager's statics and the store both carry over from the case before, so both are
    // cleared. The switch is stored before LoadState, which has to find it, and the start decision
    // comes last.
    for (const Case& c : cases) {
        Orvane_AccessibilityManager::ResetStatics();
        Store().DeleteAll();
        if (c.stored) {
            Store().SetInt(Orvane_AccessibilityManager::kEnabledKey, *c.stored);
        }
        Orvane_AccessibilityManager::LoadState();
        OptionsMenu::ApplyScreenReaderAtStart(c.flag, c.desktop);
        EXPECT_EQ(Orvane_AccessibilityManager::IsEnabled(), c.on) << c.name;
        // A reader that starts on is stored as 1, whether the flag, the desktop or both asked for
        // it. One that stays off adds no key, so the desktop setting is still considered at the
        // next start.
        if (c.on) {
            EXPECT_EQ(Store().GetInt(Orvane_AccessibilityManager::kEnabledKey), 1) << c.name;
        } else {
            // Nothing decided for the player: a first start stays a first start.
            EXPECT_EQ(Store().HasKey(Orvane_AccessibilityManager::kEnabledKey),
                      c.stored.has_value())
                << c.name;
        }
    }
    // The fixture's destructor does not call this manager's reset, so the test does it itself.
    Orvane_AccessibilityManager::ResetStatics();
}

TEST_F(OptionsTest, SwitchesTakeEffectAtOnceAndRemindersAndSettingsAreFlushed)
{
    const auto file = test_support::UniqueTempPath("hm_options_switches_test.db");
    std::filesystem::remove(file);
    engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>(file));
    OptionsMenu::LoadOptions();
    // Music and effects are switched first so that the writes caused by the two calls after them
    // include both. Switched last, they would have no later flush to carry them to the file.
    OptionsMenu::SetMusicEnabled(false);
    OptionsMenu::SetSFXEnabled(false);
    OptionsMenu::SetNotificationsEnabled(false);
    OptionsMenu::SetVoiceNotificationForVideoAd(false);
    EXPECT_FALSE(GameAudio::m_MusicEnabled);
    EXPECT_FALSE(GameAudio::m_SFXEnabled);
    EXPECT_FALSE(Gameplay::m_NotificationsAllowed);

    // What the last flush wrote is what a kill leaves: everything, music and effects included,
    // since the later flushes carried them along.
    engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>(file));
    // Without this the values set above would still be in memory, and the checks below would prove
    // nothing about the file.
    OptionsMenu::ResetStatics();
    OptionsMenu::LoadOptions();
    EXPECT_FALSE(GameAudio::m_MusicEnabled);
    EXPECT_FALSE(GameAudio::m_SFXEnabled);
    EXPECT_FALSE(Gameplay::m_NotificationsAllowed);
    EXPECT_FALSE(OptionsMenu::m_GameSettings.Accessibility_VoiceNotificationForVideoAd);
    engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>());
    std::filesystem::remove(file);
}

TEST(GameAudio, MusicSwitchReachesTheMusicSource)
{
    // Empty until the hook runs, which tells a hook that was never called from one called with
    // false.
    std::optional<bool> heard;
    // The hook refers to a local variable, so it must not be called once this test has returned.
    GameAudio::SetMusicSourceHook([&](bool on) { heard = on; });
    GameAudio::EnableMusic(false);
    EXPECT_EQ(heard, false);
    EXPECT_FALSE(GameAudio::m_MusicEnabled);
    GameAudio::ResetStatics();
    EXPECT_TRUE(GameAudio::m_MusicEnabled);
}

} // namespace
