#pragma once
// The player's own settings that are part of the game's stored state.
#include "actions/GameParts.h"
#include "actions/Refusal.h"
#include "options/OptionsMenu.h"

namespace actions {

// Reduced motion, larger text or high contrast turned on or off; stored at once.
struct SetComfortSetting {
    ComfortSetting setting = ComfortSetting::ReducedMotion;
    bool on = true;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

// Music on or off at once; the switch reaches the file with the store's next flush.
struct SetMusicEnabled {
    bool on = true;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

// Sound effects on or off at once; stored like the music switch.
struct SetSFXEnabled {
    bool on = true;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

// Reminders allowed or not, flushed at once. Reminders already scheduled stay; the next pause
// schedules none.
struct SetNotificationsEnabled {
    bool on = true;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

// The screen reader on or off; stored by the reader itself. Turning it on reloads the first scene,
// which is the screen's part.
struct SetScreenReaderEnabled {
    bool on = true;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

// Whether the reader announces that a video is on offer; stored with the settings at once.
struct SetVideoAdAnnouncement {
    bool on = true;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

} // namespace actions
