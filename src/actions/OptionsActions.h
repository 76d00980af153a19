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

} // namespace actions
