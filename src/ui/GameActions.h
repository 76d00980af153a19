#pragma once
// How screens change the game: every handler performs a player action on the running game and
// keeps only its own feedback. Without a running game nothing happens.
#include "actions/PlayerActions.h"

#include <optional>

namespace game_actions {

// The running game's parts, or nullopt before the game exists.
std::optional<GameParts> Current();

// The action's outcome, or nullopt without a running game.
template <class Action> std::optional<actions::OutcomeOf<Action>> Perform(const Action& action)
{
    const std::optional<GameParts> parts = Current();
    if (!parts) {
        return std::nullopt;
    }
    return actions::Perform(*parts, action);
}

// True when the action was done.
template <class T> bool Done(const std::optional<Outcome<T>>& outcome)
{
    return outcome && static_cast<bool>(*outcome);
}

// Speaks the refusal's text, when it has one for the player.
void SayRefusal(const Refusal& refusal);

} // namespace game_actions
