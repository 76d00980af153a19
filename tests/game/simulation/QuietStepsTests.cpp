// Catch-up strides: a span of steps that can only count down, taken at once, must end in the
// very state the single one-second steps reach, to the bit.
#include "game/simulation/GameFixture.h"
#include "game/simulation/SaveLoadFixture.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace {

using P = Database::Products;
using L = Database::LocationTypes;
using R = BoostBase::RewardType;

// Everything a step can change, as raw bits (but the report's own notes).
std::vector<std::uint32_t> Bits(Gameplay& game)
{
    std::vector<std::uint32_t> bits;
    const auto add = [&bits](auto value) {
        if constexpr (std::is_same_v<decltype(value), float>) {
            bits.push_back(std::bit_cast<std::uint32_t>(value));
        } else {
            bits.push_back(static_cast<std::uint32_t>(value));
        }
    };
    for (const std::int32_t count : game.m_ProductsInStorage) {
        add(count);
    }
    add(game.m_StorageUsed);
    add(static_cast<std::uint32_t>(game.m_Money));
    add(static_cast<std::uint32_t>(game.m_Money >> 32));
    for (const auto& location : game.m_AllLocations) {
        for (const auto& b : location->m_AllBuildings) {
            add(static_cast<std::int32_t>(b->m_Product));
            add(b->m_ActionTimer);
            add(b->m_ActionDuration);
            add(b->m_ProductCount);
            add(b->m_CarryOvertime);
            add(b->m_RemainingWakeTime);
            add(b->m_ProgressValue);
            add(b->m_SpeedUpDelayTimer);
            add(b->m_Interactable);
            add(b->m_IsProducingThisFrame);
        }
    }
    for (const auto& slot : game.m_BoostsAndUpgrades.m_QuickBoostSlots) {
        add(slot->HasQuickBoost());
        add(slot->GetRemainingDurationInSeconds());
    }
    return bits;
}

// Every location with manual, automated and empty slots, workers of uneven time, taps in flight
// and a small storage that fills, so that the run meets every kind of quiet building: asleep,
// waiting for ingredients, counting down and held by the full storage.
void SetUpKingdom(Gameplay& game, const Database& db)
{
    game.m_Money = 4'000'000'000ull;
    game.m_Storage = 200;
    auto& claimed = game.m_BoostsAndUpgrades.m_PrecalculatedRewards;
    claimed.AddPercentageModifier(R::ProductionSpeed, L::Furnace, -35);
    for (int v = 3; v <= 10; ++v) {
        const auto type = static_cast<L>(v);
        game.UnlockLocationForPlayer(type);
        Location& location = *game.GetLocation(type);
        while (location.GetSlotCount() < 8) {
            location.AddNewBuilding();
        }
        const auto products = db.GetProductListForDepartment(type);
        for (int i = 0; i < 7; ++i) {
            Building& building = *location.GetBuilding(i);
            building.SelectProduct(products[static_cast<std::size_t>(i + v) % products.size()]);
            if (i < 5) {
                game.AddAutomation(type);
                building.MakeMachine();
                building.m_RemainingWakeTime = 40.25f + static_cast<float>(97 * i * v % 900);
            } else {
                building.OnManual_ButtonPressed();
            }
        }
    }
}

class QuietStepsTest : public GameFixture {
protected:
    struct Snapshot {
        std::vector<Building> buildings;
        std::vector<std::int32_t> stored;
        std::int32_t used;
    };
    Snapshot Take()
    {
        Snapshot snapshot{{}, game().m_ProductsInStorage, game().m_StorageUsed};
        for (const auto& location : game().m_AllLocations) {
            for (const auto& building : location->m_AllBuildings) {
                snapshot.buildings.push_back(*building);
            }
        }
        return snapshot;
    }
    void Restore(const Snapshot& snapshot)
    {
        std::size_t i = 0;
        for (const auto& location : game().m_AllLocations) {
            for (const auto& building : location->m_AllBuildings) {
                *building = snapshot.buildings[i++];
            }
        }
        game().m_ProductsInStorage = snapshot.stored;
        game().m_StorageUsed = snapshot.used;
    }
};

TEST_F(QuietStepsTest, EverySpanTakenAtOnceEndsWhereItsSingleStepsEnd)
{
    SetUpKingdom(game(), db());
    std::int32_t spans = 0;
    std::int32_t skipped = 0;
    bool sawFull = false;
    bool sawAllAsleep = false;
    for (int t = 0; t < 6000; ++t) {
        if (t % 1500 == 700) {
            // Part of the storage sold and half the workers woken: the kingdom gets busy again.
            game().SellProduct(
                P::Logs, static_cast<std::uint32_t>(game().GetProductCountInStorage(P::Logs)));
            for (const auto& location : game().m_AllLocations) {
                for (std::int32_t i = 0; i < 5; i += 2) {
                    location->GetBuilding(i)->OnWorkerWakeUp_ButtonPressed(true, false);
                }
            }
        }
        const std::int32_t quiet = game().QuietSteps(t % 3 == 0 ? 1001 : 37);
        if (quiet > 0) {
            const Snapshot before = Take();
            game().SkipQuietSteps(quiet);
            const auto strided = Bits(game());
            Restore(before);
            for (std::int32_t i = 0; i < quiet; ++i) {
                game().UpdateProduction(1.0f);
            }
            ASSERT_EQ(Bits(game()), strided) << quiet << " steps from second " << t;
            ++spans;
            skipped += quiet;
            sawFull = sawFull || game().IsStorageFull();
            bool asleep = true;
            for (const auto& location : game().m_AllLocations) {
                for (const auto& b : location->m_AllBuildings) {
                    asleep = asleep && (b->IsManual() || b->GetRemainingWakeTime() <= 0.0f);
                }
            }
            sawAllAsleep = sawAllAsleep || asleep;
            t += quiet;
        }
        game().UpdateProduction(1.0f);
    }
    // The run has to meet the spans it is meant to check.
    EXPECT_GT(spans, 20);
    EXPECT_GT(skipped, 2000);
    EXPECT_TRUE(sawFull);
    EXPECT_TRUE(sawAllAsleep);
}

TEST_F(QuietStepsTest, ABusyStepIsNeverQuiet)
{
    // A cycle about to end in a storage with room, and a worker about to start one.
    Building& logs = Own(L::Lumberyard);
    logs.SelectProduct(P::Logs);
    game().AddAutomation(L::Lumberyard);
    logs.MakeMachine();
    game().m_Storage = 1'000;
    logs.m_ActionTimer = 0.5f;
    EXPECT_EQ(game().QuietSteps(100), 0);
    logs.m_ActionTimer = 3.0f;
    EXPECT_EQ(game().QuietSteps(100), 2);
    logs.m_ActionTimer = -1.0f;
    EXPECT_EQ(game().QuietSteps(100), 0);
    // A worker running out is a change too.
    logs.m_ActionTimer = 50.0f;
    logs.m_RemainingWakeTime = 4.5f;
    EXPECT_EQ(game().QuietSteps(100), 4);
}

// The catch-up takes its strides and still ends a day where a day of single steps ends.
class QuietCatchupTest : public SaveLoadFixture {};

TEST_F(QuietCatchupTest, ADayCaughtUpEndsWhereADayOfStepsEnds)
{
    Start();
    SetUpKingdom(game(), db());
    game().SaveGame_Full();
    Away(std::chrono::seconds(86'399));
    ASSERT_EQ(game().GetCatchupReport().SecondsSimulated(), 86'400.0);
    const auto caughtUp = Bits(game());

    // The same kingdom in a game of its own, stepped second by second.
    Stop();
    host = std::make_unique<GameHost>();
    SetUpKingdom(game(), db());
    for (int i = 0; i < 86'400; ++i) {
        game().UpdateProduction(1.0f);
    }
    EXPECT_EQ(Bits(game()), caughtUp);
}

} // namespace
