/*
 * Adds up the figures behind the statistics screen from the game's events and passes them to and
 * from the statistics record. Connect ties each event to its adder, and the save and load events
 * to Save and Load. Money is counted twice, once in a total and once in a list of clock hours kept
 * oldest first, from which MoneyPerHour builds its columns.
 */
#include "progression/GameStatistics.h"

#include "persistence/SaveGame.h"
#include "simulation/Gameplay.h"

#include <cmath>
#include <limits>

// The handlers capture this object, so the returned handles must be dropped before it is
// destroyed.
EventSubscriptions GameStatistics::Connect()
{
    GameEvents& events = m_Game.Events();
    EventSubscriptions kept;
    kept.push_back(events.PlayTimePassed.Subscribe([this](float dt) { AddTimePlayed(dt); }));
    kept.push_back(events.GoodsMade.Subscribe(
        [this](Products product, std::int32_t count) { AddGoodsMade(product, count); }));
    kept.push_back(
        events.MoneyEarned.Subscribe([this](std::uint64_t amount) { AddMoneyEarned(amount); }));
    kept.push_back(
        events.GemsEarned.Subscribe([this](std::uint32_t amount) { AddGemsEarned(amount); }));
    kept.push_back(
        events.GemsSpent.Subscribe([this](std::uint32_t amount) { AddGemsSpent(amount); }));
    kept.push_back(events.SavingStatistics.Subscribe([this](SaveGame& records) { Save(records); }));
    kept.push_back(
        events.LoadingStatistics.Subscribe([this](SaveGame& records) { Load(records); }));
    return kept;
}

// Fills the record in memory only; writing it out is left to whoever raised the event.
void GameStatistics::Save(SaveGame& records) const
{
    records.statisticsData.m_TimePlayed = m_Figures.m_TimePlayed;
    records.statisticsData.m_GoodsMade = m_Figures.m_GoodsMade;
    records.statisticsData.m_MoneyEarned = m_Figures.m_MoneyEarned;
    records.statisticsData.m_GemsEarned = m_Figures.m_GemsEarned;
    records.statisticsData.m_GemsSpent = m_Figures.m_GemsSpent;
    records.statisticsData.m_MoneyPerHour = m_Figures.m_MoneyPerHour;
}

void GameStatistics::Load(const SaveGame& records)
{
    m_Figures = records.statisticsData;
    m_Figures.Normalize();
}

std::uint64_t GameStatistics::GetGoodsMade(Products product) const
{
    // A negative index becomes a huge unsigned number in the cast, so the one comparison below
    // rejects it along with those past the end.
    const auto index = static_cast<std::size_t>(DatabaseIdentifiers::Index(product));
    return index < m_Figures.m_GoodsMade.size() ? m_Figures.m_GoodsMade[index] : 0;
}

std::int32_t GameStatistics::GetChestsOpened() const
{
    return m_Game.GetTreasureChestFoundCount();
}

std::int32_t GameStatistics::GetRestarts() const
{
    return m_Game.GetTotalResetCount();
}

// Whole hours are cut off, not rounded: 7199 seconds fall in hour 1 and 7200 in hour 2. Times
// before the epoch count as hour 0.
std::uint64_t GameStatistics::HourOf(engine::TimePoint t)
{
    const auto seconds = t.time_since_epoch().count();
    return seconds <= 0 ? 0 : static_cast<std::uint64_t>(seconds) / 3600u;
}

std::vector<std::uint64_t> GameStatistics::MoneyPerHour(engine::TimePoint now,
                                                        std::size_t hours) const
{
    // Hours in which nothing was earned have no entry in the list and keep this 0.
    std::vector<std::uint64_t> money(hours, 0);
    const std::uint64_t last = HourOf(now);
    for (const save_records::SMoneyHour& hour : m_Figures.m_MoneyPerHour) {
        // Hours after `now` (a clock set back) belong to no column.
        if (hour.h > last || last - hour.h >= hours) {
            continue;
        }
        // With 24 columns and the last hour 1000, hour 1000 lands in column 23, hour 998 in 21 and
        // hour 977 in 0; hour 976 is 24 back and was skipped above.
        money[hours - 1 - static_cast<std::size_t>(last - hour.h)] = hour.m;
    }
    return money;
}

void GameStatistics::AddTimePlayed(float seconds)
{
    // A single NaN or infinity would spoil the running total for good, as no later addition could
    // repair it.
    if (std::isfinite(seconds) && seconds > 0.0f) {
        m_Figures.m_TimePlayed += seconds;
    }
}

void GameStatistics::AddGoodsMade(Products product, std::int32_t count)
{
    const auto index = static_cast<std::size_t>(DatabaseIdentifiers::Index(product));
    // The count must be positive before the cast, since a negative one would become an enormous
    // unsigned amount.
    if (count > 0 && index < m_Figures.m_GoodsMade.size()) {
        Add(m_Figures.m_GoodsMade[index], static_cast<std::uint64_t>(count));
    }
}

void GameStatistics::AddMoneyEarned(std::uint64_t amount)
{
    Add(m_Figures.m_MoneyEarned, amount);
    auto& hours = m_Figures.m_MoneyPerHour;
    const std::uint64_t now = HourOf(engine::Clock::UtcNow());
    // Only the newest entry is compared, which is enough because the list is in hour order.
    if (!hours.empty() && hours.back().h == now) {
        Add(hours.back().m, amount);
        return;
    }
    if (!hours.empty() && hours.back().h > now) {
        // The clock went back: the hour is placed in order, as a load would place it.
        hours.push_back({now, amount});
        m_Figures.Normalize();
        return;
    }
    // Every entry is older than the new hour here, so the subtraction below cannot wrap, and the
    // new entry, 0 hours back, stays.
    hours.push_back({now, amount});
    // What lies a week behind the new hour no longer shows anywhere.
    std::erase_if(
        hours, [now](const save_records::SMoneyHour& hour) { return now - hour.h >= kHoursKept; });
}

// Stops at the largest value instead of wrapping to a small one. The room left is compared before
// adding: with 5 left, an amount of 10 gives the maximum.
void GameStatistics::Add(std::uint64_t& total, std::uint64_t amount)
{
    total = amount > std::numeric_limits<std::uint64_t>::max() - total
                ? std::numeric_limits<std::uint64_t>::max()
                : total + amount;
}
