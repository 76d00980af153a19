/*
 * Unwraps the variant and runs the held action through the template Perform, keeping only its
 * refusal.
 */
#include "actions/PlayerActions.h"

namespace actions {

MaybeRefusal Perform(const GameParts& parts, const PlayerAction& action)
{
    return std::visit(
        [&parts](const auto& one) -> MaybeRefusal { return Perform(parts, one).Refused(); },
        action);
}

} // namespace actions
