#pragma once
// One production station in a location: makes its selected product in cycles, by hand (every
// cycle started by a tap, taps shortening it) or automated for as long as its worker time lasts.
#include "core/Identifiers.h"
#include "simulation/Event.h"

#include <cstdint>
#include <string>

class Location;

// The persisted part of a building, as its location's save record holds it.
struct BuildingState {
    bool m_Manual = true;
    float m_ActionTimer = -1.0f;
    float m_ActionDuration = 0.0f;
    std::int32_t m_ProductCount = 0;
    float m_CarryOvertime = 0.0f;
    float m_RemainingWakeTime = -1.0f;
    DatabaseIdentifiers::Products m_Product = DatabaseIdentifiers::Products::None;
};

class Building {
public:
    using LocationTypes = DatabaseIdentifiers::LocationTypes;
    using Products = DatabaseIdentifiers::Products;
    using EProductionError = identifiers::EProductionError;

    // A call makes at most this many passes over carried time.
    static constexpr int kMaxPasses = 26;
    // A stored carry above this is clamped when loaded.
    static constexpr float kMaxLoadedCarry = 5.0f;

    void InitBuildingh(LocationTypes department, std::int32_t index);
    void SelectProduct(Products product);
    Products GetProduct() const { return m_Product; }
    bool IsManual() const { return m_Manual; }
    bool IsActivelyProducing() const { return m_IsProducingThisFrame; }

    bool OnManual_ButtonPressed();
    bool OnPerformAction();
    bool SpeedUpProduction();
    bool OnWorkerWakeUp_ButtonPressed(bool allowSpeedUpProduction, bool announceRestart);
    void MakeMachine();
    void StopAutomation() { m_RemainingWakeTime = 0.0f; }

    float GetRemainingWakeTime() const
    {
        return m_RemainingWakeTime < 0.0f ? 0.0f : m_RemainingWakeTime;
    }
    std::string GetRemainingWakeTimeAsString() const;
    std::string GetRemainingActionTimeAsString() const;
    bool HasIngredients() const;
    EProductionError GetProductionError() const;
    float GetNetProductionRatio() const;

    void UpdateProduction(float deltaTime, Location& department, bool updateAutomationTime,
                          int recursionCounter)
    {
        // Most buildings of a running game are automated and in the middle of a cycle that does
        // not end in this update: one pass for them, without the stops and carried time.
        if (!m_Manual && m_ActionTimer > 0.0f && m_ActionTimer > deltaTime &&
            m_CarryOvertime <= 0.0f && m_Product != Products::None) {
            AdvanceRunningCycle(deltaTime, updateAutomationTime);
            return;
        }
        // The other common case: a worker waiting for ingredients that have not come in.
        if (!m_Manual && m_ActionTimer <= 0.0f && m_CarryOvertime <= 0.0f && m_ShortOf != 0 &&
            m_ShortFor == m_Product && m_Product != Products::None &&
            WaitForIngredients(deltaTime, updateAutomationTime)) {
            return;
        }
        UpdatePasses(deltaTime, department, updateAutomationTime, recursionCounter);
    }
    void UpdateProductionState();
    // Catch-up strides: how many of the next one-second steps (at most `limit`) only count
    // down, and that many steps taken at once (QuietSteps.cpp).
    std::int32_t QuietSteps(bool storageFull, std::int32_t limit) const;
    void SkipQuietSteps(bool storageFull, std::int32_t steps);

    BuildingState Save() const;
    void Load(const BuildingState& state);

    float m_ProgressValue = 0.0f;
    bool m_Interactable = true;
    LocationTypes m_DepartmentType = LocationTypes::None;
    Products m_Product = Products::None;
    float m_ActionTimer = -1.0f;
    float m_RemainingWakeTime = -1.0f;
    float m_ActionDuration = 0.0f;
    std::int32_t m_ProductCount = 0;
    float m_CarryOvertime = 0.0f;
    float m_SpeedUpDelayTimer = -1.0f;
    float m_SpeedUpDelay = 0.05f;
    bool m_Manual = true;
    bool m_NeedsRecipe = false;
    bool m_IsProducingThisFrame = false;
    // The current wait for ingredients has been told to the catch-up report; a catch-up clears
    // it so that buildings already waiting are reported too.
    bool m_WaitReported = false;
    std::int32_t m_Index = -1;
    // Last found short of ingredients for m_ShortFor: the ingredients (one bit per product) and
    // how often they had risen in storage then. Until one of them rises again the answer stands,
    // so a waiting worker does not look at the storage at every update. 0: not known short.
    std::uint64_t m_ShortOf = 0;
    std::uint32_t m_ShortStamp = 0;
    Products m_ShortFor = Products::None;
    // (product, count, index) of every delivered cycle; the building button listens while shown.
    // Kept behind the fields every update reads, which then share one cache line.
    Event<Products, std::int32_t, std::int32_t> m_ProductionFinished;

private:
    void AdvanceRunningCycle(float deltaTime, bool countWorkerTime)
    {
        m_IsProducingThisFrame = true;
        if (m_SpeedUpDelayTimer > 0.0f) {
            m_SpeedUpDelayTimer -= deltaTime;
        }
        m_ActionTimer -= deltaTime;
        m_ProgressValue = 1.0f - m_ActionTimer / m_ActionDuration;
        if (countWorkerTime && m_RemainingWakeTime > 0.0f) {
            m_RemainingWakeTime -= deltaTime;
            if (m_RemainingWakeTime <= 0.0f) {
                ReportWorkerTimeOut();
            }
        }
    }
    // Every pass of an update, from the first to the last one spending carried time.
    void UpdatePasses(float deltaTime, Location& department, bool updateAutomationTime,
                      int recursionCounter);
    void ReportWorkerTimeOut() const;
    // The start of every pass: asleep, or nothing to make (which clears the cycle).
    bool EndsBeforeCycle();
    // One update of a worker still short of ingredients, when nothing it needs has come in;
    // false (and nothing changed) otherwise.
    bool WaitForIngredients(float deltaTime, bool countWorkerTime);
    // HasIngredients, answered from the last look while none of the ingredients has risen.
    bool HasIngredientsNow();
    void NoteShortOfIngredients();
};
