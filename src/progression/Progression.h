#pragma once
// The progression features of one running game in one place: homestead, punch card, merchant,
// the map's treasure chest, the restarter and the player's statistics. Connect() subscribes them
// to the controller's events: chests come and go, the homestead, the princess and the statistics
// are saved and loaded, play adds to the statistics, and the controller asks for the homestead
// level and the punch card's stamps.
#include "progression/DailyPunchCard.h"
#include "progression/GameRestarter.h"
#include "progression/GameStatistics.h"
#include "progression/Homestead.h"
#include "progression/Merchant.h"
#include "progression/TreasureChest.h"
#include "simulation/Event.h"

#include <utility>

class Progression {
public:
    // `game` and `scheduler` must outlive it. Registers as Instance (cleared by the destructor).
    Progression(Gameplay& game, engine::RoutineScheduler& scheduler, SceneLoader* loader = nullptr);
    ~Progression();
    Progression(const Progression&) = delete;
    Progression& operator=(const Progression&) = delete;
    static Progression* Instance();

    Homestead& GetHomestead() { return m_Homestead; }
    DailyPunchCard& GetDailyPunchCard() { return m_DailyPunchCard; }
    Merchant& GetMerchant() { return m_Merchant; }
    TreasureChestMap& GetTreasureChests() { return m_TreasureChests; }
    GameRestarter& GetRestarter() { return m_Restarter; }
    GameStatistics& GetStatistics() { return m_Statistics; }
    const GameStatistics& GetStatistics() const { return m_Statistics; }
    const Homestead& GetHomestead() const { return m_Homestead; }
    const DailyPunchCard& GetDailyPunchCard() const { return m_DailyPunchCard; }

    // While the handles live.
    [[nodiscard]] EventSubscriptions Connect(Gameplay& game);

private:
    Homestead m_Homestead;
    DailyPunchCard m_DailyPunchCard;
    Merchant m_Merchant;
    TreasureChestMap m_TreasureChests;
    GameRestarter m_Restarter;
    GameStatistics m_Statistics;
};
