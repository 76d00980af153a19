#pragma once
// A task whose claimed reward lasts for the rest of the game: its target, its progress against the
// game's counters, its state from offered to claimed, its texts and what it saves.
#include "boosts/BoostBase.h"

#include <cstdint>
#include <string>

class SaveGame;

class Quest : public BoostBase {
public:
    QuestState GetQuestState() const override { return m_QuestState; }
    // In progress, finished, or claimed in this round: what the quests screen lists.
    bool IsActiveQuest() const;
    bool IsActiveBoostQuest() const;
    bool WasClaimedThisRound() const { return m_QuestGrandfatheredThisRound; }

    void ActivateQuest();
    void DeactivateQuest() { m_QuestState = QuestState::Inactive; }
    void DeactivateDefaultQuest();
    // The baseline of a counting task; the progress itself is kept.
    void GetInitialTaskValue();
    // One progress step; only a quest in progress moves.
    void UpdateProgress();
    void CompleteQuest();
    // Claims a finished quest; `force` claims one of any state silently.
    void Grandfather(bool force);
    void ResetGrandfatheredThisRoundStatus() { m_QuestGrandfatheredThisRound = false; }

    std::string GetQuestDescription() const;
    std::string GetProgressString() const;
    std::string GetProgressString_Access() const;
    float GetProgressValue() const;

    // Counting tasks follow what happened while the quest was active; level tasks read the
    // current value; other task types gather no progress.
    static bool IsCountingTask(RequirementType task);
    static bool IsLevelTask(RequirementType task);
    // The game value the task follows now (0 without a running game).
    std::int64_t ReadTaskCounter() const;

    // Persistence into the save records.
    void LoadData(SaveGame& saveGame);
    void SaveQuest(SaveGame& saveGame) const;
    void QuickSave(SaveGame& saveGame) const;
    void Load(SaveGame&) {}

    RequirementType m_TaskType = RequirementType::None;
    Products m_TaskProduct = Products::None;
    std::int32_t m_TaskValue = 0;
    std::int32_t m_InitialGlobalTaskValue = 0;
    std::uint64_t m_CurrentTaskValue = 0;
    QuestState m_QuestState = QuestState::Inactive;
    bool m_QuestGrandfatheredThisRound = false;
};
