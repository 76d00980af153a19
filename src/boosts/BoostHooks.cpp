/*
 * Keeps one program-wide, non-owning pointer to the registered hooks; Get falls back to a shared
 * neutral object while it is null.
 */
#include "boosts/BoostHooks.h"

namespace {

BoostHooks*& Registered()
{
    static BoostHooks* hooks = nullptr;
    return hooks;
}

} // namespace

BoostHooks* BoostHooks::Instance()
{
    return Registered();
}

void BoostHooks::SetInstance(BoostHooks* hooks)
{
    Registered() = hooks;
}

BoostHooks& BoostHooks::Get()
{
    static BoostHooks neutral;
    BoostHooks* hooks = Registered();
    return hooks != nullptr ? *hooks : neutral;
}
