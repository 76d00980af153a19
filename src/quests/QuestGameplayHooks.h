#pragma once
// The controller's quest calls answered by the quest list: the progress step every 2 seconds (and
// after each quick-boost start), whether a quest is active, and the first fill of a new game.
// A mixin over any GameplayHooks, so the host can stack the subsystems' answers:
//     QuestGameplayHooks<RecordingHooks> hooks;
#include "core/Database.h"
#include "persistence/SaveGame.h"
#include "simulation/GameplayHooks.h"

#include <utility>

namespace quest_hooks {

inline void UpdateQuestProgress()
{
    if (Database* db = Database::Instance()) {
        db->UpdateQuestProgess();
    }
}

inline bool HasActiveQuest()
{
    const Database* db = Database::Instance();
    return db != nullptr && db->GetActiveQuestCount() > 0;
}

// A new game's quests, saved in full at once.
inline void FillQuestsFirstTime()
{
    if (Database* db = Database::Instance()) {
        db->FillQuestList(true);
        if (SaveGame* records = SaveGame::saveGame) {
            db->SaveQuestData(*records, true);
        }
    }
}

} // namespace quest_hooks

template <class Base> class QuestGameplayHooks : public Base {
public:
    template <class... Args>
    explicit QuestGameplayHooks(Args&&... args) : Base(std::forward<Args>(args)...)
    {
    }

    void UpdateQuestProgress() override
    {
        Base::UpdateQuestProgress();
        quest_hooks::UpdateQuestProgress();
    }
    bool HasActiveQuest() const override { return quest_hooks::HasActiveQuest(); }
    void FillQuestsFirstTime() override
    {
        Base::FillQuestsFirstTime();
        quest_hooks::FillQuestsFirstTime();
    }
};
