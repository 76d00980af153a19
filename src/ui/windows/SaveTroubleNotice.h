#pragma once
// Puts what went wrong with the save into the player's words, in a confirmation window: at start
// (what was set aside and where, or that the game cannot save, which asks before play goes on
// without saving) and when a save fails during play.
#include "persistence/SaveTrouble.h"

#include <functional>
#include <optional>
#include <string>

namespace save_trouble_notice {

struct Notice {
    std::string heading;
    std::string text;
    // OK plays on without saving, Cancel quits; otherwise OK alone.
    bool asksToPlayWithoutSaving = false;
    // OK puts back the save that the last import replaced, Cancel plays on with this one.
    bool offersReplacedSave = false;
};

// Nothing when the start went well.
std::optional<Notice> AtStart(const SaveTrouble& trouble);
// The notice for a save that failed during play; nothing while saves succeed.
std::optional<Notice> DuringPlay(const SaveTrouble& trouble);

// Shows the start notice, if any, and runs `play` once the player read it or agreed to play
// without saving (after putting back the replaced save, when the player chose that), `quit` when
// the player would rather not play without saving. False, calling neither, when there is nothing
// to tell.
bool ShowAtStart(const std::function<void()>& play, const std::function<void()>& quit);

} // namespace save_trouble_notice
