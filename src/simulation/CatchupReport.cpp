/*
 * Resets, reads and prints the record of one catch-up. Begin has to run before events are
 * recorded, since it sets the "did not happen" marks that the recording methods and ToText test
 * for. Times are seconds into the catch-up, taken from the elapsed time at the moment of the
 * event.
 */
#include "simulation/CatchupReport.h"

#include <fmt/format.h>

void CatchupReport::Begin(double seconds)
{
    *this = CatchupReport{};
    m_HasRun = true;
    m_SecondsToCatchUp = seconds;
    // The fresh report holds zeros here, and 0 is a valid stop time. Without -1, ProductionStopped
    // would take each stop as already recorded and ToText would print them all at 0 s.
    for (auto& reasons : m_StoppedAt) {
        reasons.fill(-1.0);
    }
}

void CatchupReport::BoostEnded(std::int32_t slot, const std::string& boostID)
{
    // No boost starts during a catch-up, so each slot ends at most once.
    if (m_EndedBoostCount < m_EndedBoosts.size()) {
        m_EndedBoosts[m_EndedBoostCount++] = EndedBoost{slot, boostID, m_SecondsSimulated};
    }
}

std::int64_t CatchupReport::Delivered(LocationTypes location, Products product) const
{
    // A negative value wraps to a huge index, so the single upper bound rejects both ends.
    const auto l = static_cast<std::size_t>(location);
    const auto p = static_cast<std::size_t>(product);
    return l < kLocations && p < kProducts ? m_Delivered[l][p] : 0;
}

double CatchupReport::StoppedAt(LocationTypes location, StopReason reason) const
{
    // Only the location is range-checked; the reason must be one of the StopReason values.
    const auto l = static_cast<std::size_t>(location);
    return l < kLocations ? m_StoppedAt[l][static_cast<std::size_t>(reason)] : -1.0;
}

std::string CatchupReport::ToText() const
{
    // Also keeps the zeroed stop times of a report that was never begun from being printed as
    // stops.
    if (!m_HasRun) {
        return "no catch-up has run\n";
    }
    std::string text =
        fmt::format("caught up {:.0f} of {:.0f} seconds\n", m_SecondsSimulated, m_SecondsToCatchUp);
    for (std::size_t l = 0; l < kLocations; ++l) {
        const auto location = static_cast<LocationTypes>(l);
        for (std::size_t p = 0; p < kProducts; ++p) {
            if (m_Delivered[l][p] > 0) {
                text +=
                    fmt::format("{} delivered {} {}\n",
                                DatabaseIdentifiers::LocationTypeName(location), m_Delivered[l][p],
                                DatabaseIdentifiers::ProductTypeName(static_cast<Products>(p)));
            }
        }
        // Index 0 is MissingIngredients and 1 is WorkerTimeOut. The test includes 0 because a stop
        // recorded before the first SetElapsed is stamped 0.
        if (m_StoppedAt[l][0] >= 0.0) {
            text += fmt::format("{} ran out of ingredients at {:.0f} s\n",
                                DatabaseIdentifiers::LocationTypeName(location), m_StoppedAt[l][0]);
        }
        if (m_StoppedAt[l][1] >= 0.0) {
            text += fmt::format("{} ran out of worker time at {:.0f} s\n",
                                DatabaseIdentifiers::LocationTypeName(location), m_StoppedAt[l][1]);
        }
    }
    if (m_BagOfGoldPaid > 0) {
        text += fmt::format("bag of gold paid {}\n", m_BagOfGoldPaid);
    }
    for (std::size_t i = 0; i < m_EndedBoostCount; ++i) {
        const EndedBoost& ended = m_EndedBoosts[i];
        text += fmt::format("boost {} in slot {} ended at {:.0f} s\n", ended.m_BoostID,
                            ended.m_Slot, ended.m_AtSecond);
    }
    if (m_StorageFullAt >= 0.0) {
        text += fmt::format("storage full at {:.0f} s\n", m_StorageFullAt);
    }
    return text;
}
