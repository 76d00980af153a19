#pragma once
// What the last offline catch-up did, kept for the interface to show: the time caught up, what
// each location delivered, what the bag of gold paid, which boosts ended, and when the storage
// filled or a location stopped for want of ingredients or worker time. Filled while the steps run,
// into fixed arrays: recording costs a few compares per step and never allocates.
#include "core/Identifiers.h"

#include <array>
#include <cstdint>
#include <string>

class CatchupReport {
public:
    using LocationTypes = DatabaseIdentifiers::LocationTypes;
    using Products = DatabaseIdentifiers::Products;

    static constexpr std::size_t kLocations =
        static_cast<std::size_t>(DatabaseIdentifiers::sLocationCount);
    static constexpr std::size_t kProducts =
        static_cast<std::size_t>(DatabaseIdentifiers::sProductCount);
    static constexpr std::size_t kBoostSlots = 4;

    enum class StopReason : std::int32_t { MissingIngredients = 0, WorkerTimeOut = 1 };
    static constexpr std::size_t kStopReasons = 2;

    struct EndedBoost {
        std::int32_t m_Slot = -1;
        std::string m_BoostID;
        double m_AtSecond = -1.0;
    };

    // Empties the report for a catch-up of `seconds`.
    void Begin(double seconds);
    // The simulated time so far; events are stamped with it.
    void SetElapsed(double seconds) { m_SecondsSimulated = seconds; }

    void AddDelivered(LocationTypes location, Products product, std::int32_t count)
    {
        const auto l = static_cast<std::size_t>(location);
        const auto p = static_cast<std::size_t>(product);
        if (l < kLocations && p < kProducts && count > 0) {
            m_Delivered[l][p] += count;
        }
    }
    void AddBagOfGold(std::uint64_t amount) { m_BagOfGoldPaid += amount; }
    void BoostEnded(std::int32_t slot, const std::string& boostID);
    void StorageFilled()
    {
        if (m_StorageFullAt < 0.0) {
            m_StorageFullAt = m_SecondsSimulated;
        }
    }
    void ProductionStopped(LocationTypes location, StopReason reason)
    {
        const auto l = static_cast<std::size_t>(location);
        const auto r = static_cast<std::size_t>(reason);
        if (l < kLocations && m_StoppedAt[l][r] < 0.0) {
            m_StoppedAt[l][r] = m_SecondsSimulated;
        }
    }

    // Reading.
    bool HasRun() const { return m_HasRun; }
    double SecondsToCatchUp() const { return m_SecondsToCatchUp; }
    double SecondsSimulated() const { return m_SecondsSimulated; }
    std::int64_t Delivered(LocationTypes location, Products product) const;
    std::uint64_t BagOfGoldPaid() const { return m_BagOfGoldPaid; }
    // Slot order of the ends; slots without an end are absent.
    const std::array<EndedBoost, kBoostSlots>& EndedBoosts() const { return m_EndedBoosts; }
    std::size_t EndedBoostCount() const { return m_EndedBoostCount; }
    // Seconds into the catch-up, or -1 when it did not happen.
    double StorageFullAt() const { return m_StorageFullAt; }
    double StoppedAt(LocationTypes location, StopReason reason) const;

    // The report as readable lines, with location and product names.
    std::string ToText() const;

private:
    bool m_HasRun = false;
    double m_SecondsToCatchUp = 0.0;
    double m_SecondsSimulated = 0.0;
    std::array<std::array<std::int64_t, kProducts>, kLocations> m_Delivered{};
    std::uint64_t m_BagOfGoldPaid = 0;
    std::array<EndedBoost, kBoostSlots> m_EndedBoosts{};
    std::size_t m_EndedBoostCount = 0;
    double m_StorageFullAt = -1.0;
    std::array<std::array<double, kStopReasons>, kLocations> m_StoppedAt{};
};
