/*
 * Reads prices from the record tables and extends them past their ends. ComputeLastDeltas must run
 * after a price list is filled or changed, because Lookup continues the list with the stored step.
 */
#include "core/DatabaseRecords.h"

#include <algorithm>
#include <limits>

void DepartmentPriceTable::ComputeLastDeltas()
{
    const auto delta = [](const std::vector<std::int32_t>& prices) {
        const std::size_t n = prices.size();
        // Lists of fewer than three entries get no step, so their price stays at the last entry.
        return n >= 3 ? prices[n - 1] - prices[n - 2] : 0;
    };
    m_BuildingPrices_LastDelta = delta(m_BuildingPrices);
    m_AutomationPrices_LastDelta = delta(m_AutomationPrices);
}

std::int32_t DepartmentPriceTable::GetBuildingPrice(std::int32_t index) const
{
    return Lookup(m_BuildingPrices, m_BuildingPrices_LastDelta, index);
}

std::int32_t DepartmentPriceTable::GetAutomationPrice(std::int32_t index) const
{
    return Lookup(m_AutomationPrices, m_AutomationPrices_LastDelta, index);
}

// With prices 10, 20, 40 and a step of 20, index 3 gives 60 and index 4 gives 80.
std::int32_t DepartmentPriceTable::Lookup(const std::vector<std::int32_t>& prices,
                                          std::int32_t lastDelta, std::int32_t index)
{
    if (index < 0 || prices.empty()) {
        return 0;
    }
    const auto length = static_cast<std::int64_t>(prices.size());
    if (index < length) {
        return prices[static_cast<std::size_t>(index)];
    }
    // Far past the end of a table the price would leave the 32-bit range; it stops at the top.
    const std::int64_t price = static_cast<std::int64_t>(prices.back()) +
                               static_cast<std::int64_t>(lastDelta) * (index - length + 1);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        price, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::uint32_t HomesteadLevels::GetGemPrice() const
{
    // Level 1 reads the first entry. The clamp maps the default level -1 to 50 and levels above 14
    // to 1500.
    const std::int32_t index =
        std::clamp(m_Level - 1, 0, static_cast<std::int32_t>(gemPriceTable.size()) - 1);
    return gemPriceTable[static_cast<std::size_t>(index)];
}
