#include "BotTaps.h"

#include "actions/PlayerActions.h"
#include "simulation/Building.h"
#include "simulation/Gameplay.h"
#include "simulation/Location.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// What one tap cuts from a running cycle of `duration` seconds.
double Cut(double duration)
{
    return std::clamp(duration * 0.1, 0.2, 5.0);
}

// A worker with less than this left is woken on a glance, so it does not sleep a minute.
constexpr float kLowWakeSeconds = 90.0f;

} // namespace

void BotTaps::PlaySecond()
{
    ChooseScreen();
    m_SinceVisit += 1.0;
    if (Visit()) {
        return;
    }
    if (Location* location = m_Game.GetLocation(m_Viewed)) {
        TapBest(*location, false);
    }
}

// The screen where a tap a second is worth most, kept for a few minutes at least.
void BotTaps::ChooseScreen()
{
    m_OnScreen += 1.0;
    if (m_Viewed != L::None && m_Game.GetLocation(m_Viewed) != nullptr &&
        m_OnScreen < kViewSeconds) {
        return;
    }
    L best = m_Viewed;
    double bestWorth = -1.0;
    for (const auto& location : m_Game.m_AllLocations) {
        const double worth = ScreenWorth(*location);
        if (worth > bestWorth) {
            best = location->GetLocationType();
            bestWorth = worth;
        }
    }
    if (best != m_Viewed) {
        m_Viewed = best;
        m_OnScreen = 0.0;
    }
}

// Once a minute the player looks in on the location whose workers sleep or are about to, and
// stays there, four taps a second, until they all work again.
bool BotTaps::Visit()
{
    if (m_Visiting == L::None) {
        if (m_SinceVisit < kVisitSeconds) {
            return false;
        }
        m_SinceVisit = 0.0;
        m_Visiting = SleepiestOtherLocation();
        if (m_Visiting == L::None) {
            return false;
        }
    }
    Location* location = m_Game.GetLocation(m_Visiting);
    if (location == nullptr) {
        m_Visiting = L::None;
        return false;
    }
    if (m_Game.HasRefreshAllUnlockedForLocation(m_Visiting)) {
        RefreshAll(*location);
    } else {
        TapBest(*location, true);
    }
    const bool more = std::any_of(location->m_AllBuildings.begin(), location->m_AllBuildings.end(),
                                  [this](const auto& building) { return WantsWaking(*building); });
    if (!more) {
        m_Visiting = L::None;
    }
    return true;
}

BotTaps::L BotTaps::SleepiestOtherLocation() const
{
    L sleepiest = L::None;
    std::size_t most = 0;
    for (const auto& location : m_Game.m_AllLocations) {
        if (location->GetLocationType() == m_Viewed) {
            continue;
        }
        const auto count = static_cast<std::size_t>(
            std::count_if(location->m_AllBuildings.begin(), location->m_AllBuildings.end(),
                          [this](const auto& building) { return WantsWaking(*building); }));
        if (count > most) {
            sleepiest = location->GetLocationType();
            most = count;
        }
    }
    return sleepiest;
}

bool BotTaps::WantsWaking(const Building& building) const
{
    return !building.IsManual() && building.GetProduct() != Database::Products::None &&
           building.GetRemainingWakeTime() < kLowWakeSeconds;
}

// Up to four taps, on the buildings where they are worth most; a glance at another location
// taps only its tired workers.
void BotTaps::TapBest(Location& location, bool workersOnly)
{
    if (!workersOnly && m_Game.HasRefreshAllUnlockedForLocation(location.GetLocationType()) &&
        std::any_of(location.m_AllBuildings.begin(), location.m_AllBuildings.end(),
                    [this](const auto& building) { return WantsWaking(*building); })) {
        RefreshAll(location);
    }
    // Buildings of equal worth are taken in slot order, never by where they sit in memory,
    // so that a seed plays the same game in every build.
    struct Ranked {
        double worth;
        std::size_t slot;
    };
    std::vector<Ranked> ranked;
    const auto& buildings = location.m_AllBuildings;
    for (std::size_t slot = 0; slot < buildings.size(); ++slot) {
        const Building& building = *buildings[slot];
        const bool wanted = workersOnly ? WantsWaking(building) : true;
        const double worth =
            workersOnly ? kLowWakeSeconds - building.GetRemainingWakeTime() : TapWorth(building);
        if (wanted && worth > 0.0) {
            ranked.push_back({worth, slot});
        }
    }
    const auto taps = std::min<std::size_t>(ranked.size(), kTapsPerSecond);
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(taps),
                      ranked.end(), [](const Ranked& a, const Ranked& b) {
                          return a.worth != b.worth ? a.worth > b.worth : a.slot < b.slot;
                      });
    for (std::size_t i = 0; i < taps; ++i) {
        // A tap on a worker's building refills its time and also speeds it up.
        actions::Perform(
            GameParts{m_Game},
            actions::Tap{location.GetLocationType(), static_cast<std::int32_t>(ranked[i].slot)});
    }
}

void BotTaps::RefreshAll(Location& location)
{
    actions::Perform(GameParts{m_Game}, actions::RefreshAll{location.GetLocationType()});
}

void BotTaps::RefillAllWorkers()
{
    // The bell where it is unlocked, else a tap on each worker's building.
    for (const auto& location : m_Game.m_AllLocations) {
        const auto where = location->GetLocationType();
        if (m_Game.HasRefreshAllUnlockedForLocation(where)) {
            RefreshAll(*location);
            continue;
        }
        for (const auto& building : location->m_AllBuildings) {
            if (!building->IsManual() && building->GetProduct() != Database::Products::None) {
                actions::Perform(GameParts{m_Game},
                                 actions::RefreshWorker{where, building->m_Index});
            }
        }
    }
}

double BotTaps::CycleValue(const Building& building) const
{
    const Database::Products product = building.GetProduct();
    return static_cast<double>(m_Db.GetProductSalePrice(product)) *
           static_cast<double>(std::max(m_Db.GetProductionCount(product), 1));
}

double BotTaps::TapWorth(const Building& building) const
{
    using E = identifiers::EProductionError;
    const E error = building.GetProductionError();
    if (error == E::NoProductSet || error == E::MissingIngredients || error == E::StorageFull) {
        return 0.0;
    }
    const double value = CycleValue(building);
    const bool running = building.m_ActionTimer > 0.0f;
    if (!running || error == E::AutomationTimedOut) {
        // The tap starts a cycle that would not start without it.
        return value;
    }
    const double duration = std::max(static_cast<double>(building.m_ActionDuration), 0.1);
    double worth =
        value * std::min(Cut(duration), static_cast<double>(building.m_ActionTimer)) / duration;
    if (WantsWaking(building)) {
        worth += value * 0.5;
    }
    return worth;
}

double BotTaps::ScreenWorth(const Location& location) const
{
    std::vector<double> gains;
    for (const auto& building : location.m_AllBuildings) {
        const Database::Products product = building->GetProduct();
        if (product == Database::Products::None || !building->HasIngredients()) {
            continue;
        }
        const double duration = std::max(static_cast<double>(m_Db.GetProductionTime(product)), 0.1);
        const double rate = CycleValue(*building) / duration;
        // A manual building makes nothing unless watched; a worker's is only sped up.
        gains.push_back(rate * (Cut(duration) + (building->IsManual() ? 1.0 : 0.0)));
    }
    const auto taps = std::min<std::size_t>(gains.size(), kTapsPerSecond);
    std::partial_sort(gains.begin(), gains.begin() + static_cast<std::ptrdiff_t>(taps), gains.end(),
                      std::greater<>{});
    double worth = 0.0;
    for (std::size_t i = 0; i < taps; ++i) {
        worth += gains[i];
    }
    return worth;
}
