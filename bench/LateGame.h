#pragma once
// The late game the benchmarks measure: all eight production locations with 25 automated
// buildings each, crafted chains running, four quick boosts, and workers and boosts that last a
// whole day of steps, played into steady state.
#include "core/Localization.h"
#include "host/GameHost.h"

#include <cstddef>
#include <cstdint>

namespace bench {

// A host as the game starts one: with the text tables, so that location and product names are
// found (and no missing text is reported).
inline GameHostOptions HostOptions()
{
    GameHostOptions options;
    options.localizationFolder = LocalizationLoader::DefaultFolder();
    return options;
}

// `slots` buildings in each of the eight locations; a small `storage` fills within minutes.
inline void MakeLateGame(GameHost& host, int slots = 25, std::int32_t storage = 100'000'000)
{
    using P = Database::Products;
    using L = Database::LocationTypes;
    using R = BoostBase::RewardType;
    Gameplay& game = host.Game();
    Database& db = host.Catalogue();
    auto& claimed = game.m_BoostsAndUpgrades.m_PrecalculatedRewards;
    claimed.AddFlatModifier(R::AutomationDuration, P::None, 1500);
    claimed.AddFlatModifier(R::QuickBoostDuration, P::None, 1500);
    claimed.AddPercentageModifier(R::ProductionSpeed, L::None, -10);
    game.m_Storage = storage;
    game.m_Money = 4'000'000'000ull;

    for (int v = 3; v <= 10; ++v) {
        const auto type = static_cast<L>(v);
        game.UnlockLocationForPlayer(type);
        Location& location = *game.GetLocation(type);
        while (location.GetSlotCount() < slots) {
            location.AddNewBuilding();
        }
        const auto products = db.GetProductListForDepartment(type);
        for (int i = 0; i < slots; ++i) {
            Building& building = *location.GetBuilding(i);
            building.SelectProduct(products[static_cast<std::size_t>(i) % products.size()]);
            game.AddAutomation(type);
            building.MakeMachine();
        }
    }
    int slot = 0;
    for (const char* id :
         {"Boost_MarketDay", "Boost_BuilderDiscount", "Boost_LumberjackRush", "Boost_DoubleLogs"}) {
        if (db.GetQuickBoostByID(id) != nullptr) {
            game.m_BoostsAndUpgrades.GetBoostSlot(slot++)->ActivateBoost(id);
        }
    }
    // Into steady state: every chain has started and the first ingredients have arrived.
    for (int i = 0; i < 600; ++i) {
        game.UpdateProduction(1.0f);
    }
}

} // namespace bench
