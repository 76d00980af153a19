// A long production run of every location through the situations the step has special paths
// for: a full storage that blocks deliveries, workers running out and woken again, boosts
// starting, ending and being cancelled, claimed rewards changing mid-run, products switched and
// frames of uneven length. The digests were recorded from the plain step before it was made
// faster; any change in rounding, order or timing of the simulation shows here.
#include "game/simulation/GameFixture.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace {

using P = Database::Products;
using L = Database::LocationTypes;
using R = BoostBase::RewardType;

class Digest {
public:
    void Add(std::uint64_t value)
    {
        for (int i = 0; i < 8; ++i) {
            m_Hash ^= (value >> (8 * i)) & 0xffu;
            m_Hash *= 1099511628211ull;
        }
    }
    void Add(float value) { Add(std::uint64_t{std::bit_cast<std::uint32_t>(value)}); }
    void Add(std::int32_t value) { Add(std::uint64_t{static_cast<std::uint32_t>(value)}); }
    void Add(bool value) { Add(std::uint64_t{value ? 1u : 0u}); }
    std::uint64_t Value() const { return m_Hash; }

private:
    std::uint64_t m_Hash = 1469598103934665603ull;
};

class ProductionRunTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        game().m_Money = 4'000'000'000ull;
        // Room for a few minutes of output, so the storage fills and blocks deliveries.
        game().m_Storage = 300;
        auto& claimed = game().m_BoostsAndUpgrades.m_PrecalculatedRewards;
        claimed.AddPercentageModifier(R::ProductionSpeed, L::Furnace, -20);
        claimed.AddFlatModifier(R::ProductionOutput, P::Logs, 1);
        for (int v = 3; v <= 10; ++v) {
            const auto type = static_cast<L>(v);
            game().UnlockLocationForPlayer(type);
            Location& location = *game().GetLocation(type);
            while (location.GetSlotCount() < 7) {
                location.AddNewBuilding();
            }
            const auto products = db().GetProductListForDepartment(type);
            for (int i = 0; i < 7; ++i) {
                Building& building = *location.GetBuilding(i);
                building.SelectProduct(products[static_cast<std::size_t>(i) % products.size()]);
                // The last building of each location stays manual.
                if (i < 6) {
                    game().AddAutomation(type);
                    building.MakeMachine();
                }
            }
        }
        RunBoost(R::ProductionSpeed, -50, L::Lumberyard);
        RunBoost(R::ProductionOutput, 2, L::None, P::IronOre);
        RunBoost(R::SalesPrice, 100, L::Farm);
    }

    std::uint64_t State()
    {
        Digest digest;
        for (const std::int32_t count : game().m_ProductsInStorage) {
            digest.Add(count);
        }
        digest.Add(game().m_StorageUsed);
        digest.Add(game().m_Money);
        for (const auto& location : game().m_AllLocations) {
            for (const auto& building : location->m_AllBuildings) {
                digest.Add(static_cast<std::int32_t>(building->m_Product));
                digest.Add(building->m_ActionTimer);
                digest.Add(building->m_ActionDuration);
                digest.Add(building->m_ProductCount);
                digest.Add(building->m_CarryOvertime);
                digest.Add(building->m_RemainingWakeTime);
                digest.Add(building->m_ProgressValue);
                digest.Add(building->m_SpeedUpDelayTimer);
                digest.Add(building->m_Interactable);
                digest.Add(building->m_IsProducingThisFrame);
            }
        }
        for (const auto& slot : game().m_BoostsAndUpgrades.m_QuickBoostSlots) {
            digest.Add(slot->HasQuickBoost());
            digest.Add(slot->GetRemainingDurationInSeconds());
        }
        return digest.Value();
    }

    // What the player does at second `t` of the run.
    void Play(int t)
    {
        Gameplay& g = game();
        if (t % 150 == 0) {
            // Sells the most stored product, freeing the storage for a while.
            std::size_t most = 0;
            for (std::size_t p = 1; p < g.m_ProductsInStorage.size(); ++p) {
                if (g.m_ProductsInStorage[p] > g.m_ProductsInStorage[most]) {
                    most = p;
                }
            }
            g.SellProduct(static_cast<P>(most),
                          static_cast<std::uint32_t>(g.m_ProductsInStorage[most] / 2));
        }
        if (t % 7 == 0) {
            // A tap on the manual building of one location.
            Location& location = *g.m_AllLocations[static_cast<std::size_t>(t / 7) % 8];
            location.GetBuilding(6)->OnManual_ButtonPressed();
        }
        if (t == 700 || t == 1500) {
            // The refresh-all action on half the locations.
            for (std::size_t l = 0; l < g.m_AllLocations.size(); l += 2) {
                for (const auto& building : g.m_AllLocations[l]->m_AllBuildings) {
                    if (!building->IsManual()) {
                        building->OnWorkerWakeUp_ButtonPressed(false, false);
                    }
                }
            }
        }
        if (t == 800) {
            RunBoost(R::ProductionSpeed, 30, L::Quarry);
        }
        if (t == 1000) {
            g.m_BoostsAndUpgrades.m_PrecalculatedRewards.AddFlatModifier(R::ProductionOutput,
                                                                         P::Stone, 3);
            g.m_BoostsAndUpgrades.m_PrecalculatedRewards.AddPercentageModifier(R::ProductionSpeed,
                                                                               L::Mine, -40);
        }
        if (t == 1100) {
            g.m_BoostsAndUpgrades.GetBoostSlot(1)->CancelBoost();
            RunBoost(R::ProductionOutput, 1, L::None, P::Food);
        }
        if (t == 1300) {
            g.m_BoostsAndUpgrades.CalculateAllModifiers(false);
            Location& farm = *g.GetLocation(L::Farm);
            farm.GetBuilding(0)->SelectProduct(farm.GetBuilding(1)->GetProduct());
        }
        if (t == 1600) {
            g.m_Storage += 2'000;
        }
    }

    // The frame lengths of second `t`: mostly catch-up steps, some frames and a long pause.
    std::vector<float> Frames(int t) const
    {
        if (t % 97 == 0) {
            return {0.016f, 0.033f, 0.4f, 0.551f};
        }
        if (t == 1234) {
            return {37.5f};
        }
        return {1.0f};
    }
};

TEST_F(ProductionRunTest, AWholeRunMatchesTheRecordedOne)
{
    struct Checkpoint {
        int second;
        std::uint64_t digest;
    };
    const Checkpoint checkpoints[] = {
        {1, 0xdb258bf17cc0f064ull},    {60, 0xd875b4d7b7593753ull},   {300, 0x7010129d6827ca78ull},
        {650, 0xf3ed5a4d1fb251a3ull},  {900, 0x8684cf2d173b0069ull},  {1150, 0xb9b77261079fee62ull},
        {1400, 0x725c198b9f3ebabeull}, {2000, 0x1653cfc5e3700f7aull},
    };
    int t = 0;
    for (const Checkpoint& checkpoint : checkpoints) {
        for (; t < checkpoint.second; ++t) {
            Play(t);
            for (const float frame : Frames(t)) {
                game().UpdateProduction(frame);
            }
        }
        EXPECT_EQ(State(), checkpoint.digest) << "at second " << checkpoint.second;
    }
}

} // namespace
