#pragma once
// Every change a player can make to the game, as one action each: screens, the headless driver,
// the balance bot and the tests all change the game through Perform, which checks the action
// in full and applies it only when nothing refuses it.
#include "actions/EconomyActions.h"
#include "actions/FeatureActions.h"
#include "actions/GameParts.h"
#include "actions/OptionsActions.h"
#include "actions/Outcome.h"

#include <type_traits>
#include <utility>
#include <variant>

namespace actions {

template <class Action>
using ResultOf = decltype(std::declval<const Action&>().Apply(std::declval<const GameParts&>()));

template <class Action>
using OutcomeOf =
    Outcome<std::conditional_t<std::is_void_v<ResultOf<Action>>, Done, ResultOf<Action>>>;

template <class Action> OutcomeOf<Action> Perform(const GameParts& parts, const Action& action)
{
    if (MaybeRefusal refused = action.Check(parts)) {
        return std::move(*refused);
    }
    if constexpr (std::is_void_v<ResultOf<Action>>) {
        action.Apply(parts);
        return Done{};
    } else {
        return action.Apply(parts);
    }
}

// Any one action, for tables of them (the driver's commands, tests, replays).
using PlayerAction =
    std::variant<BuyLocation, BuyBuilding, SelectProduct, BuyRecipe, Automate, Tap, RefreshWorker,
                 RefreshAll, BuyStorage, Sell, Grant, StartBoost, CancelBoost, ClaimQuest,
                 RerollQuest, BuildHomestead, OpenGift, OpenChest, WatchAd, DeclineAd,
                 RestartWithRewards, ImportSave, RestoreReplacedSave, RestoreBackup,
                 SetComfortSetting, SetMusicEnabled, SetSFXEnabled, SetNotificationsEnabled,
                 SetScreenReaderEnabled, SetVideoAdAnnouncement>;

// Performs whichever action it holds; nothing when it was done, else why it was refused.
MaybeRefusal Perform(const GameParts& parts, const PlayerAction& action);

} // namespace actions
