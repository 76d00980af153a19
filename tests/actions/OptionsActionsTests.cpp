// The player's settings: comfort settings, sound switches, reminders and the reader.
#include "accessibility/Orvane_AccessibilityManager.h"
#include "actions/ActionsFixture.h"
#include "engine/PreferenceStore.h"
#include "options/GameAudio.h"
#include "options/OptionsMenu.h"
#include "simulation/Gameplay.h"

#include <string>

namespace progression_test {
namespace {

// Rows for the player's settings, run by PlayerActionsTable. Accepted changes are looked for in
// the static state that the running game reads and, for most settings, in the PreferenceStore as
// well, since a setting must outlive the session. Asking for the value a setting already has is
// refused with Unchanged, so these rows also pin down the defaults: music, effects, notifications
// and video announcements on, reduced motion and the reader off.
const ActionCase kCases[] = {
    {"TurnOnLargerText", Nothing,
     [](ActionsFixture&) {
         return actions::SetComfortSetting{ComfortSetting::LargerText, true};
     },
     std::nullopt,
     [](ActionsFixture&) {
         EXPECT_TRUE(OptionsMenu::m_GameSettings.Accessibility_LargerText);
         // A neighbouring setting must stay as it was.
         EXPECT_FALSE(OptionsMenu::m_GameSettings.Accessibility_ReducedMotion);
         OptionsMenu::HollowmereSettings stored;
         // The stored JSON is read into a fresh object, so the check sees what was written and not
         // the live settings. If it cannot be read, ASSERT leaves the lambda before the field is
         // used.
         ASSERT_TRUE(OptionsMenu::HollowmereSettings::FromJson(
             engine::PreferenceStore::Instance().GetString("Hollowmere_Settings"), stored));
         EXPECT_TRUE(stored.Accessibility_LargerText);
     }},
    {"TurnOffReducedMotionThatIsOff",
     Nothing,
     [](ActionsFixture&) {
         return actions::SetComfortSetting{ComfortSetting::ReducedMotion, false};
     },
     RefusalReason::Unchanged,
     {}},
    {"TurnOffTheMusic", Nothing, [](ActionsFixture&) { return actions::SetMusicEnabled{false}; },
     std::nullopt,
     [](ActionsFixture&) {
         EXPECT_FALSE(GameAudio::m_MusicEnabled);
         EXPECT_TRUE(GameAudio::m_SFXEnabled);
         // The fallback of -1 tells a missing key apart from a stored 0, so the row fails if
         // nothing was written.
         EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("Option_MusicEnabled", -1), 0);
     }},
    {"TurnOnTheMusicThatIsOn",
     Nothing,
     [](ActionsFixture&) { return actions::SetMusicEnabled{true}; },
     RefusalReason::Unchanged,
     {}},
    {"TurnOffTheEffects", Nothing, [](ActionsFixture&) { return actions::SetSFXEnabled{false}; },
     std::nullopt,
     [](ActionsFixture&) {
         EXPECT_FALSE(GameAudio::m_SFXEnabled);
         EXPECT_TRUE(GameAudio::m_MusicEnabled);
         EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("Option_SFXEnabled", -1), 0);
     }},
    {"TurnOnTheEffectsAfterTurningThemOff",
     [](ActionsFixture& f) { actions::Perform(f.Parts(), actions::SetSFXEnabled{false}); },
     [](ActionsFixture&) { return actions::SetSFXEnabled{true}; }, std::nullopt,
     [](ActionsFixture&) {
         EXPECT_TRUE(GameAudio::m_SFXEnabled);
         // The setup stored 0, so a 1 proves that turning the effects on is written too.
         EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("Option_SFXEnabled", -1), 1);
     }},
    {"TurnOffNotifications", Nothing,
     [](ActionsFixture&) { return actions::SetNotificationsEnabled{false}; }, std::nullopt,
     [](ActionsFixture&) {
         EXPECT_FALSE(Gameplay::m_NotificationsAllowed);
         // The choice is kept in two places, the gameplay flag and the options, and they must
         // agree.
         EXPECT_FALSE(OptionsMenu::AllowNotifications());
         EXPECT_FALSE(engine::PreferenceStore::Instance().HasPendingChanges())
             << "the choice is flushed at once";
     }},
    {"AllowNotificationsThatAreAllowed",
     Nothing,
     [](ActionsFixture&) { return actions::SetNotificationsEnabled{true}; },
     RefusalReason::Unchanged,
     {}},
    {"TurnOnTheReader", Nothing,
     [](ActionsFixture&) { return actions::SetScreenReaderEnabled{true}; }, std::nullopt,
     [](ActionsFixture&) {
         EXPECT_TRUE(Orvane_AccessibilityManager::IsEnabled());
         EXPECT_EQ(engine::PreferenceStore::Instance().GetInt(
                       Orvane_AccessibilityManager::kEnabledKey, -1),
                   1);
         // As with notifications, this choice may not wait for a later flush.
         EXPECT_FALSE(engine::PreferenceStore::Instance().HasPendingChanges());
         // The reader's state is static and outlives this row, so the row puts it back itself;
         // TurnOffTheReaderThatIsOff relies on finding it off.
         Orvane_AccessibilityManager::ResetStatics();
     }},
    {"TurnOffTheReaderThatIsOff",
     Nothing,
     [](ActionsFixture&) { return actions::SetScreenReaderEnabled{false}; },
     RefusalReason::Unchanged,
     {}},
    {"SilenceTheVideoAnnouncement", Nothing,
     [](ActionsFixture&) { return actions::SetVideoAdAnnouncement{false}; }, std::nullopt,
     [](ActionsFixture&) {
         EXPECT_FALSE(OptionsMenu::m_GameSettings.Accessibility_VoiceNotificationForVideoAd);
         OptionsMenu::HollowmereSettings stored;
         // This setting shares the Hollowmere_Settings entry with larger text, so it is read back
         // from the same JSON.
         ASSERT_TRUE(OptionsMenu::HollowmereSettings::FromJson(
             engine::PreferenceStore::Instance().GetString("Hollowmere_Settings"), stored));
         EXPECT_FALSE(stored.Accessibility_VoiceNotificationForVideoAd);
     }},
    {"AnnounceVideosThatAreAnnounced",
     Nothing,
     [](ActionsFixture&) { return actions::SetVideoAdAnnouncement{true}; },
     RefusalReason::Unchanged,
     {}},
};

// The Options prefix keeps these rows apart from those of the other tables that run through the
// same test body.
INSTANTIATE_TEST_SUITE_P(Options, PlayerActionsTable, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace progression_test
