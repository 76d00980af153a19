/*
 * Checks how BotTaps spends the taps of a player second by second: on idle buildings of the
 * location it looks at, and now and then on waking workers elsewhere. Own prepares a location with
 * buildings worked by hand or with sleeping workers, PlaySecond plays one second, and Running and
 * Awake count the effect from the timers of the buildings. Locations must be set up before the
 * first second is played, since the tests read which building got a tap.
 */
#include "BotTaps.h"
#include "host/GameHost.h"
#include "simulation/Building.h"
#include "simulation/Location.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

using L = Database::LocationTypes;
using P = Database::Products;

class BotTapsTest : public ::testing::Test {
protected:
    void SetUp() override { host = std::make_unique<GameHost>(); }

    Gameplay& game() { return host->Game(); }

    // A location of `slots` buildings making its base product, by hand or with sleeping workers.
    Location& Own(L where, P product, int slots, bool workers)
    {
        if (game().GetLocation(where) == nullptr) {
            game().UnlockLocationForPlayer(where);
        }
        Location& location = *game().GetLocation(where);
        while (location.GetSlotCount() < slots) {
            location.AddNewBuilding();
        }
        for (const auto& building : location.m_AllBuildings) {
            building->SelectProduct(product);
            if (workers) {
                // The building is automated and then stopped, and the timer is set below zero so
                // that no action counts as running. It therefore starts out neither running nor
                // awake, and any change the tests count comes from the bot.
                building->MakeMachine();
                building->StopAutomation();
                building->m_ActionTimer = -1.0f;
            }
        }
        return location;
    }

    static int Running(const Location& location)
    {
        int running = 0;
        for (const auto& building : location.m_AllBuildings) {
            // A timer above zero means an action is under way; zero or less is an idle building.
            running += building->m_ActionTimer > 0.0f ? 1 : 0;
        }
        return running;
    }

    static int Awake(const Location& location)
    {
        int awake = 0;
        for (const auto& building : location.m_AllBuildings) {
            awake += building->GetRemainingWakeTime() > 0.0f ? 1 : 0;
        }
        return awake;
    }

    std::unique_ptr<GameHost> host;
};

TEST_F(BotTapsTest, OneSecondTapsFourBuildingsOfTheScreenWhereTapsAreWorthMost)
{
    const Location& lumberyard = Own(L::Lumberyard, P::Logs, 10, false);
    const Location& farm = Own(L::Farm, P::Grain, 10, false);
    BotTaps taps(game(), host->Catalogue());
    taps.PlaySecond();
    // Grain sells for more than logs: the farm's screen is the one looked at.
    EXPECT_EQ(taps.Viewed(), L::Farm);
    // Ten buildings are more than one second of taps can reach, so the count shows the limit per
    // second and not the size of the farm.
    EXPECT_EQ(Running(farm), BotTaps::kTapsPerSecond);
    EXPECT_EQ(Running(lumberyard), 0);
}

// Equal buildings are tapped in slot order whatever their order in memory: the bot must play
// the same game for a seed in every build, under every allocator.
TEST_F(BotTapsTest, EqualBuildingsAreTappedInSlotOrderWhateverTheirPlaceInMemory)
{
    for (const bool reversedInMemory : {false, true}) {
        SCOPED_TRACE(reversedInMemory ? "memory order reversed" : "memory order as built");
        // The old game is destroyed before the next is built. Assigning the new one directly would
        // keep both alive for a moment.
        host.reset();
        host = std::make_unique<GameHost>();
        Location& farm = Own(L::Farm, P::Grain, 6, false);
        auto& buildings = farm.m_AllBuildings;
        // Slot order against address order, one way in one case and the other in the other.
        std::sort(buildings.begin(), buildings.end(), [&](const auto& a, const auto& b) {
            return reversedInMemory ? a.get() > b.get() : a.get() < b.get();
        });
        for (std::size_t slot = 0; slot < buildings.size(); ++slot) {
            // The index stored in the building must follow the sorted order; otherwise slot order
            // and position in the list would disagree and the check below would compare the wrong
            // buildings.
            buildings[slot]->m_Index = static_cast<std::int32_t>(slot);
        }
        BotTaps taps(game(), host->Catalogue());
        taps.PlaySecond();
        for (std::size_t slot = 0; slot < buildings.size(); ++slot) {
            // Of the six slots the first four must be running and the last two idle, in both
            // memory orders.
            EXPECT_EQ(buildings[slot]->m_ActionTimer > 0.0f,
                      slot < static_cast<std::size_t>(BotTaps::kTapsPerSecond))
                << "slot " << slot;
        }
    }
}

TEST_F(BotTapsTest, WorkersOfOtherLocationsSleepUntilTheMinutesGlance)
{
    Own(L::Farm, P::Grain, 4, false);
    const Location& lumberyard = Own(L::Lumberyard, P::Logs, 6, true);
    BotTaps taps(game(), host->Catalogue());
    // Counting from 1 plays one second fewer than kVisitSeconds, so the very next call is the one
    // in which the bot looks at the other locations.
    for (int second = 1; second < BotTaps::kVisitSeconds; ++second) {
        taps.PlaySecond();
    }
    ASSERT_EQ(taps.Viewed(), L::Farm);
    EXPECT_EQ(Awake(lumberyard), 0);
    // Six workers take two seconds of four taps; the farm waits meanwhile.
    taps.PlaySecond();
    EXPECT_EQ(Awake(lumberyard), BotTaps::kTapsPerSecond);
    taps.PlaySecond();
    // The second round of taps needs to reach just the two workers left over from the first four.
    EXPECT_EQ(Awake(lumberyard), 6);
}

TEST_F(BotTapsTest, TheRefreshAllActionWakesEveryWorkerOfALocationAtOnce)
{
    Own(L::Farm, P::Grain, 4, false);
    const Location& lumberyard = Own(L::Lumberyard, P::Logs, 9, true);
    // Without this action nine workers would need three seconds of four taps. The loop below ends
    // with the second of the visit, so they must all wake within it.
    game().m_BoostsAndUpgrades.m_RefreshAllUnlocked[L::Lumberyard] = true;
    BotTaps taps(game(), host->Catalogue());
    for (int second = 0; second < BotTaps::kVisitSeconds; ++second) {
        taps.PlaySecond();
    }
    EXPECT_EQ(Awake(lumberyard), 9);
}

TEST_F(BotTapsTest, LeavingRefillsEveryWorker)
{
    const Location& lumberyard = Own(L::Lumberyard, P::Logs, 5, true);
    const Location& farm = Own(L::Farm, P::Grain, 3, true);
    BotTaps taps(game(), host->Catalogue());
    // No second is played here: one call wakes eight workers in two locations, more than the taps
    // of a second could.
    taps.RefillAllWorkers();
    EXPECT_EQ(Awake(lumberyard), 5);
    EXPECT_EQ(Awake(farm), 3);
}

} // namespace
