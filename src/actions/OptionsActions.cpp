/*
 * Switches the player's settings on and off, refusing a request that would change nothing. Each
 * Check reads the current value from wherever it lives (the options' settings, GameAudio, Gameplay
 * or the screen reader's manager) and compares it with the wanted one, while each Apply goes
 * through an OptionsMenu setter. These values are static, so the game parts are accepted only to
 * fit the common shape of an action and are ignored.
 */
#include "actions/OptionsActions.h"

#include "accessibility/Orvane_AccessibilityManager.h"
#include "options/GameAudio.h"
#include "simulation/Gameplay.h"

#include <string>
#include <string_view>

namespace actions {
namespace {

// Refuses when the setting already has the wanted value. With music on, asking for on gives "music
// is already on"; asking for off passes. `what` starts the message, so it has to read well before
// "is already".
MaybeRefusal RefuseUnchanged(std::string_view what, bool current, bool on)
{
    if (current != on) {
        return std::nullopt;
    }
    return Refusal{RefusalReason::Unchanged,
                   std::string(what) + " is already " + (on ? "on" : "off")};
}

} // namespace

MaybeRefusal SetComfortSetting::Check(const GameParts& parts) const
{
    (void)parts;
    // One action serves several settings: `setting` picks both the word in the message and the
    // value compared.
    return RefuseUnchanged(ComfortSettingWord(setting), OptionsMenu::m_GameSettings.Get(setting),
                           on);
}

void SetComfortSetting::Apply(const GameParts& parts) const
{
    (void)parts;
    OptionsMenu::SetComfortSetting(setting, on);
}

MaybeRefusal SetMusicEnabled::Check(const GameParts& parts) const
{
    (void)parts;
    // The comparison is with GameAudio's own flag, so a repeated request is refused only once the
    // setter has changed that flag.
    return RefuseUnchanged("music", GameAudio::m_MusicEnabled, on);
}

void SetMusicEnabled::Apply(const GameParts& parts) const
{
    (void)parts;
    OptionsMenu::SetMusicEnabled(on);
}

MaybeRefusal SetSFXEnabled::Check(const GameParts& parts) const
{
    (void)parts;
    return RefuseUnchanged("effects", GameAudio::m_SFXEnabled, on);
}

void SetSFXEnabled::Apply(const GameParts& parts) const
{
    (void)parts;
    OptionsMenu::SetSFXEnabled(on);
}

MaybeRefusal SetNotificationsEnabled::Check(const GameParts& parts) const
{
    (void)parts;
    // The current value is a static member of Gameplay, although the change is made through
    // OptionsMenu.
    return RefuseUnchanged("notifications", Gameplay::m_NotificationsAllowed, on);
}

void SetNotificationsEnabled::Apply(const GameParts& parts) const
{
    (void)parts;
    OptionsMenu::SetNotificationsEnabled(on);
}

MaybeRefusal SetScreenReaderEnabled::Check(const GameParts& parts) const
{
    (void)parts;
    // Asks the manager for the reader's state rather than reading a stored setting.
    return RefuseUnchanged("the screen reader", Orvane_AccessibilityManager::IsEnabled(), on);
}

void SetScreenReaderEnabled::Apply(const GameParts& parts) const
{
    (void)parts;
    OptionsMenu::SetScreenReaderEnabled(on);
}

MaybeRefusal SetVideoAdAnnouncement::Check(const GameParts& parts) const
{
    (void)parts;
    return RefuseUnchanged("the video announcement",
                           OptionsMenu::m_GameSettings.Accessibility_VoiceNotificationForVideoAd,
                           on);
}

void SetVideoAdAnnouncement::Apply(const GameParts& parts) const
{
    (void)parts;
    OptionsMenu::SetVoiceNotificationForVideoAd(on);
}

} // namespace actions
