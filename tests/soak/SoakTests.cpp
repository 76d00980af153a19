// The balance bot plays for weeks while the game's invariants are checked every hour of play and
// after every time away: holdings never negative, storage within its capacity and adding up,
// every building in a state play can reach, a save that loads and saves again unchanged, and the
// day's backup kept beside it.
// The short run is part of every test run; the long one has the label "soak" (scripts/soak).
#include "BalanceBot.h"
#include "engine/PreferenceStore.h"
#include "host/GameHost.h"
#include "persistence/SaveBackups.h"
#include "persistence/SaveGame.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using P = Database::Products;

// Empty when the running game is sound, else what is wrong.
std::string Problem(GameHost& session)
{
    Gameplay& game = session.Game();
    const Database& db = session.Catalogue();
    std::int64_t stored = 0;
    for (int p = 0; p < Database::sProductCount; ++p) {
        const std::int32_t count = game.m_ProductsInStorage[static_cast<std::size_t>(p)];
        if (count < 0) {
            return "a negative count in storage";
        }
        if (p == 0 && count != 0) {
            return "goods of no product in storage";
        }
        stored += count;
        if (game.m_ProductsSold[static_cast<std::size_t>(p)] < 0) {
            return "a negative sold count";
        }
    }
    if (stored != game.m_StorageUsed) {
        return "the storage's goods do not add up to its use";
    }
    if (game.m_StorageUsed > game.GetStorage()) {
        return "the storage holds more than it can";
    }
    if (!std::isfinite(game.m_TotalPlayTime) || game.m_TotalPlayTime < 0.0) {
        return "the play time is not a time";
    }
    for (const auto& location : game.m_AllLocations) {
        for (std::int32_t slot = 0; slot < location->GetSlotCount(); ++slot) {
            const Building& building = *location->GetBuilding(slot);
            const P product = building.GetProduct();
            if (building.m_Index != slot) {
                return "a building out of its slot";
            }
            if (product != P::None &&
                (db.GetProductLocation(product) != location->GetLocationType() ||
                 !game.HasRecipe(product))) {
                return "a building makes what its location cannot";
            }
            if (!std::isfinite(building.m_ActionTimer) ||
                !std::isfinite(building.GetRemainingWakeTime()) ||
                building.GetRemainingWakeTime() < 0.0f) {
                return "a building's timers are not times";
            }
        }
    }
    for (int i = 0; i < game.m_BoostsAndUpgrades.GetBoostSlotCount(); ++i) {
        const QuickBoostSlot& slot = *game.m_BoostsAndUpgrades.GetBoostSlot(i);
        const float left = slot.GetRemainingDurationInSeconds();
        if (slot.HasQuickBoost() && (!std::isfinite(left) || left < 0.0f)) {
            return "a running boost's time left is " + std::to_string(left);
        }
    }
    // Save, load what was saved, save again: the same records.
    SaveGame& records = session.Records();
    const auto texts = [&records] {
        std::vector<std::string> all;
        for (const std::string& id : SaveGame::ExportOrder()) {
            all.push_back(id + " " + records.FindRecord(id)->ToJsonText());
        }
        return all;
    };
    game.SaveGame_Full();
    const std::vector<std::string> saved = texts();
    game.LoadGame();
    game.SaveGame_Full();
    const std::vector<std::string> again = texts();
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i] != again[i]) {
            return "a loaded save does not save the same again:\n  " + saved[i] + "\n  " + again[i];
        }
    }
    // The day's copy of the save is kept, seven at most, each of them whole.
    const engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    const auto backups = save_backups::List(store);
    if (backups.size() > save_backups::kKept || save_backups::IsDailyDue(store)) {
        return std::to_string(backups.size()) + " backups, none of them today's";
    }
    for (const auto& backup : backups) {
        if (auto why = save_backups::Problem(store, backup.id)) {
            return "backup " + std::to_string(backup.id) + ": " + *why;
        }
    }
    return {};
}

void Soak(double days, std::uint64_t seed)
{
    BotOptions options;
    options.days = days;
    options.seed = seed;
    options.stopWhenWon = false;
    int checks = 0;
    std::string first;
    options.hourly = [&](GameHost& session) {
        ++checks;
        if (first.empty()) {
            const std::string problem = Problem(session);
            if (!problem.empty()) {
                first = "check " + std::to_string(checks) + ": " + problem;
            }
        }
    };
    BalanceBot(options).Run();
    std::printf("%g days of play, %d checks\n", days, checks);
    EXPECT_EQ(first, "");
    // Four active hours a day and the return from each night.
    EXPECT_GE(checks, static_cast<int>(days) * 4);
}

TEST(Soak, ThreeDaysOfPlayKeepEveryInvariant)
{
    Soak(3.0, 2);
}

TEST(Soak, SixtyDaysOfPlayKeepEveryInvariant)
{
    Soak(60.0, 1);
}

} // namespace
