#include "progression/Progression.h"

namespace {

Progression* g_Instance = nullptr;

} // namespace

Progression::Progression(Gameplay& game, engine::RoutineScheduler& scheduler, SceneLoader* loader)
    : m_Homestead(game, scheduler), m_DailyPunchCard(game), m_TreasureChests(game),
      m_Restarter(scheduler, loader)
{
    g_Instance = this;
}

Progression::~Progression()
{
    if (g_Instance == this) {
        g_Instance = nullptr;
    }
}

Progression* Progression::Instance()
{
    return g_Instance;
}
