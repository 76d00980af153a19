/*
 * Maps a refusal's reason to a text key; reasons without one give an empty view, which callers
 * must expect.
 */
#include "actions/Refusal.h"

std::string_view Refusal::SpokenKey() const
{
    switch (reason) {
    case RefusalReason::NotEnoughGold:
        return "Accessibility_NotEnoughGold";
    case RefusalReason::NotEnoughGems:
        return "NotEnoughGems";
    case RefusalReason::NoQuestsAvailable:
        return "NoQuestsAvailable";
    default:
        return {};
    }
}
