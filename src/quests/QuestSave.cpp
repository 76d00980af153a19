// What quests keep in the save records: their state in the four identifier lists of the quest
// record and their progress in the active-quest record; and finishing, which edits the record at
// once so that a finished quest stays finished even before the next full quest save.
#include "core/Database.h"
#include "persistence/SaveGame.h"
#include "quests/Quest.h"
#include "simulation/Gameplay.h"

#include <algorithm>
#include <string>

namespace {

void AppendOnce(std::vector<std::string>& list, const std::string& id)
{
    // Adding an identifier that is already listed changes nothing, so the list keeps its order and
    // gains no duplicate.
    if (std::find(list.begin(), list.end(), id) == list.end()) {
        list.push_back(id);
    }
}

} // namespace

// Only the first call has an effect: the early return keeps a quest that is already done from
// editing the record or raising the two events again.
void Quest::CompleteQuest()
{
    if (m_QuestState == QuestState::Done) {
        return;
    }
    m_QuestState = QuestState::Done;
    if (SaveGame* records = SaveGame::saveGame) {
        // The two edits belong together; without the erase the record would name the quest as
        // finished and active at once.
        AppendOnce(records->questData.finishedQuests, m_ID);
        std::erase(records->questData.activeQuests, m_ID);
    }
    if (Gameplay* game = Gameplay::Instance()) {
        game->Events().Analytics.Raise(
            "Quest_Completed", {{"questID", m_ID},
                                {"totalPlayTime", std::to_string(game->GetTotalPlayTimeInSecs())},
                                {"totalResetCount", std::to_string(game->GetTotalResetCount())}});
        game->Events().QuestFinished.Raise(m_ID);
    }
}

void Quest::LoadData(SaveGame& saveGame)
{
    m_QuestState = saveGame.questData.GetQuestState(m_ID);
    m_QuestGrandfatheredThisRound = saveGame.questData.WasGrandfatheredThisRound(m_ID);
    if (IsActiveQuest()) {
        const auto* progress = saveGame.activeQuestData.GetQuestProgressData(m_ID);
        // An active quest without a progress entry starts from 0.
        m_CurrentTaskValue = progress != nullptr ? progress->p : 0;
    }
    GetInitialTaskValue();
}

void Quest::SaveQuest(SaveGame& saveGame) const
{
    auto& lists = saveGame.questData;
    switch (m_QuestState) {
    case QuestState::Inactive:
        // An inactive quest leaves no trace in the record, neither in a list nor as progress.
        return;
    case QuestState::Grandfathered:
        lists.grandFatheredQuests.push_back(m_ID);
        break;
    case QuestState::Done:
        lists.finishedQuests.push_back(m_ID);
        break;
    case QuestState::Default:
        lists.activeQuests.push_back(m_ID);
        break;
    }
    // Kept apart from the state, so one quest can be named both here and in a list above.
    if (m_QuestGrandfatheredThisRound) {
        lists.grandfatheredThisRound.push_back(m_ID);
    }
    QuickSave(saveGame);
}

void Quest::QuickSave(SaveGame& saveGame) const
{
    if (IsActiveQuest()) {
        saveGame.activeQuestData.SetQuestProgress(m_ID, m_CurrentTaskValue);
    }
}

void Database::LoadQuestData(SaveGame& saveGame)
{
    for (const auto& quest : GetQuests()) {
        quest->LoadData(saveGame);
    }
}

void Database::SaveQuestData(SaveGame& saveGame, bool fullSave)
{
    if (fullSave) {
        // SaveQuest appends without looking for duplicates, so both records must be emptied first;
        // a second full save would otherwise list each saved quest twice.
        saveGame.questData.Reset();
        saveGame.activeQuestData.Reset();
        for (const auto& quest : GetQuests()) {
            quest->SaveQuest(saveGame);
        }
        return;
    }
    // A quick save refreshes the progress of active quests and leaves the identifier lists as they
    // are.
    for (const auto& quest : GetQuests()) {
        quest->QuickSave(saveGame);
    }
}
