#pragma once
// The figures of the statistics screen, kept as the game plays: it listens to the controller's
// events (time played, goods that reached the storage, money and gems in, gems spent) and keeps
// its figures in the statistics record. Chests opened and rounds are the controller's own
// counters.
#include "engine/Clock.h"
#include "persistence/StatisticsRecord.h"
#include "simulation/Event.h"

#include <cstdint>
#include <vector>

class Gameplay;
class SaveGame;

class GameStatistics {
public:
    using Products = DatabaseIdentifiers::Products;
    static constexpr std::size_t kHoursKept = save_records::StatisticsData::kHoursKept;

    explicit GameStatistics(Gameplay& game) : m_Game(game) {}

    // While the handles live.
    [[nodiscard]] EventSubscriptions Connect();
    void Save(SaveGame& records) const;
    void Load(const SaveGame& records);

    double GetTimePlayed() const { return m_Figures.m_TimePlayed; }
    std::uint64_t GetGoodsMade(Products product) const;
    std::uint64_t GetMoneyEarned() const { return m_Figures.m_MoneyEarned; }
    std::uint64_t GetGemsEarned() const { return m_Figures.m_GemsEarned; }
    std::uint64_t GetGemsSpent() const { return m_Figures.m_GemsSpent; }
    std::int32_t GetChestsOpened() const;
    // Restarts with rewards made so far; the round being played is one more.
    std::int32_t GetRestarts() const;
    // The money earned in each of the `hours` clock hours that end with the one holding `now`,
    // oldest first.
    std::vector<std::uint64_t> MoneyPerHour(engine::TimePoint now, std::size_t hours) const;

    // The hour that holds `t`, counted from 1970-01-01 00:00 UTC.
    static std::uint64_t HourOf(engine::TimePoint t);

    void AddTimePlayed(float seconds);
    void AddGoodsMade(Products product, std::int32_t count);
    void AddMoneyEarned(std::uint64_t amount);
    void AddGemsEarned(std::uint32_t amount) { Add(m_Figures.m_GemsEarned, amount); }
    void AddGemsSpent(std::uint32_t amount) { Add(m_Figures.m_GemsSpent, amount); }

private:
    static void Add(std::uint64_t& total, std::uint64_t amount);

    Gameplay& m_Game;
    save_records::StatisticsData m_Figures;
};
