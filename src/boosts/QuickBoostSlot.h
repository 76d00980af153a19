#pragma once
// One of the four quick-boost slots: runs one boost down, pays the bag of gold over its run.
#include <cstdint>
#include <string>

class BoostManagement;
class QuickBoost;

// The saved form of one slot: the fields "b", "id", "d", "rd", "m", "rm" of a boost slot record.
// The money ticker is not saved.
struct BoostSlotRecord {
    bool b = false;
    std::string id;
    float d = 0.0f;
    float rd = 0.0f;
    bool m = false;
    std::uint32_t rm = 0;
};

class QuickBoostSlot {
public:
    explicit QuickBoostSlot(BoostManagement* owner = nullptr, std::string name = {});

    void ActivateBoost(const std::string& boostID);
    void UpdateQuickBoost(float deltaTime, int slotIndex);
    void EndBoostEffect();
    void CancelBoost();

    const QuickBoost* GetQuickBoost() const { return m_HasQuickBoost ? m_QuickBoost : nullptr; }
    float GetBoostDurationInSeconds() const { return m_QuickBoostDuration; }
    float GetRemainingDurationInSeconds() const { return m_QuickBoostDurationRemaining; }
    bool HasQuickBoost() const { return m_HasQuickBoost; }
    const std::string& GetName() const { return m_Name; }

    BoostSlotRecord SaveBoostSlot() const;
    void LoadBoostSlot(const BoostSlotRecord& data);

    float m_QuickBoostDuration = -1.0f;
    float m_QuickBoostDurationRemaining = -1.0f;
    bool m_HasQuickBoost = false;
    std::string m_BoostID;
    bool m_ReceiveMoneyOverTime = false;
    std::uint32_t m_AmountOfMoneyRemaining = 0;
    float m_MoneyTicker = -1.0f;

private:
    // Tells the manager that the modifiers of this slot changed.
    void BoostChanged();

    // The running boost, found once when it starts or loads: modifier queries ask for it many
    // times per step and the catalogue never changes once the game runs.
    const QuickBoost* m_QuickBoost = nullptr;
    BoostManagement* m_Owner = nullptr;
    std::string m_Name;
};
