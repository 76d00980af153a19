/*
 * Finds the running game for player actions and speaks a refusal through its localized text.
 */
#include "ui/GameActions.h"

#include "core/Localization.h"
#include "progression/Progression.h"
#include "simulation/Gameplay.h"
#include "ui/ScreenSpeech.h"

namespace game_actions {

std::optional<GameParts> Current()
{
    Gameplay* game = Gameplay::Instance();
    // A game without its database counts as not running, so Perform gives nullopt and changes
    // nothing.
    if (game == nullptr || game->GetDatabase() == nullptr) {
        return std::nullopt;
    }
    return GameParts{*game, Progression::Instance(), nullptr};
}

void SayRefusal(const Refusal& refusal)
{
    const std::string_view key = refusal.SpokenKey();
    if (!key.empty()) {
        screen_speech::Say(Localization::Get(key));
    }
}

} // namespace game_actions
