#include "quests/QuestEvents.h"

#include "core/Database.h"
#include "persistence/SaveGame.h"
#include "simulation/Gameplay.h"

namespace quest_events {

EventSubscriptions Connect(Gameplay& game)
{
    EventSubscriptions kept;
    kept.push_back(game.Events().QuestProgressDue.Subscribe([] {
        if (Database* db = Database::Instance()) {
            db->UpdateQuestProgess();
        }
    }));
    // A new game's quests, saved in full at once.
    kept.push_back(game.Events().QuestsFirstFill.Subscribe([] {
        if (Database* db = Database::Instance()) {
            db->FillQuestList(true);
            if (SaveGame* records = SaveGame::saveGame) {
                db->SaveQuestData(*records, true);
            }
        }
    }));
    kept.push_back(game.Questions().HasActiveQuest.Install([] {
        const Database* db = Database::Instance();
        return db != nullptr && db->GetActiveQuestCount() > 0;
    }));
    return kept;
}

} // namespace quest_events
