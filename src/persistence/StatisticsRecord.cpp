/*
 * Brings statistics into valid form after reading; the hours are sorted, merged and trimmed in
 * that order, as each step relies on the one before.
 */
#include "persistence/StatisticsRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace save_records {

void StatisticsData::Normalize()
{
    m_GoodsMade.resize(kProducts, 0);
    if (!std::isfinite(m_TimePlayed) || m_TimePlayed < 0.0) {
        m_TimePlayed = 0.0;
    }
    // A text edited by hand (or a clock set back) may hold hours out of order or twice.
    std::stable_sort(m_MoneyPerHour.begin(), m_MoneyPerHour.end(),
                     [](const SMoneyHour& a, const SMoneyHour& b) { return a.h < b.h; });
    std::vector<SMoneyHour> merged;
    merged.reserve(m_MoneyPerHour.size());
    for (const SMoneyHour& hour : m_MoneyPerHour) {
        // Comparing with the last entry is enough because sorting made equal hours neighbours:
        // hours 5, 3, 5 with money 10, 20, 30 become 3 with 20 and 5 with 40.
        if (!merged.empty() && merged.back().h == hour.h) {
            std::uint64_t& sum = merged.back().m;
            // Compares with the room left, since the unsigned sum would wrap; the total stops at
            // the maximum.
            sum = hour.m > std::numeric_limits<std::uint64_t>::max() - sum
                      ? std::numeric_limits<std::uint64_t>::max()
                      : sum + hour.m;
        } else {
            merged.push_back(hour);
        }
    }
    if (merged.size() > kHoursKept) {
        merged.erase(merged.begin(),
                     merged.begin() + static_cast<std::ptrdiff_t>(merged.size() - kHoursKept));
    }
    m_MoneyPerHour = std::move(merged);
}

} // namespace save_records
