#pragma once
// The player's history on this device: time played, goods made per product, money earned (in
// all and per hour over the last week) and gems earned and spent. Kept across restarts and
// imports; a save written before it existed loads it empty.
#include "core/Identifiers.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/SaveGameRecords.h"

#include <cstdint>
#include <vector>

namespace save_records {

// Money earned within one clock hour; `h` counts hours since 1970-01-01 00:00 UTC.
struct SMoneyHour {
    std::uint64_t h = 0;
    std::uint64_t m = 0;

    template <class Self, class V> static void Fields(Self& s, V& v)
    {
        v("h", s.h);
        v("m", s.m);
    }
    bool ReadJson(const Json& j, std::string& error)
    {
        return record_json::ReadFields(*this, j, error);
    }
    Json ToJson() const { return record_json::WriteFields(*this); }
    bool operator==(const SMoneyHour&) const = default;
};

class StatisticsData : public Record<StatisticsData> {
public:
    static constexpr auto kProducts = static_cast<std::size_t>(DatabaseIdentifiers::sProductCount);
    // A week of hours; older ones are dropped as new ones begin.
    static constexpr std::size_t kHoursKept = 7 * 24;

    StatisticsData() : Record(std::string(preference_keys::kStatistics)) {}

    double m_TimePlayed = 0.0; // seconds of active play, all rounds
    std::vector<std::uint64_t> m_GoodsMade = std::vector<std::uint64_t>(kProducts, 0);
    std::uint64_t m_MoneyEarned = 0;
    std::uint64_t m_GemsEarned = 0;
    std::uint64_t m_GemsSpent = 0;
    // Oldest first, one entry per hour in which money came in.
    std::vector<SMoneyHour> m_MoneyPerHour;

    template <class Self, class V> static void Fields(Self& s, V& v)
    {
        v("m_TimePlayed", s.m_TimePlayed, 0.0);
        v("m_GoodsMade", s.m_GoodsMade);
        v("m_MoneyEarned", s.m_MoneyEarned);
        v("m_GemsEarned", s.m_GemsEarned);
        v("m_GemsSpent", s.m_GemsSpent);
        v("m_MoneyPerHour", s.m_MoneyPerHour);
    }
    // One goods entry per product; the hours in order, each once, the newest kHoursKept; a
    // negative play time as none.
    void Normalize();
};

} // namespace save_records
