#include "quests/QuestEvents.h"

#include "core/Database.h"
#include "persistence/SaveGame.h"
#include "quests/QuestPart.h"
#include "simulation/Gameplay.h"

namespace quest_events {

EventSubscriptions Connect(Gameplay& game)
{
    EventSubscriptions kept;
    GameEvents& events = game.Events();
    // The quest list is read with the catalogue.
    kept.push_back(
        events.CatalogueMade.Subscribe([](Database& db) { db.AttachedPart<QuestPart>(); }));
    kept.push_back(events.QuestProgressDue.Subscribe([] {
        if (Database* db = Database::Instance()) {
            db->UpdateQuestProgess();
        }
    }));
    // A new game's quests, saved in full at once.
    kept.push_back(events.QuestsFirstFill.Subscribe([] {
        if (Database* db = Database::Instance()) {
            db->FillQuestList(true);
            if (SaveGame* records = SaveGame::saveGame) {
                db->SaveQuestData(*records, true);
            }
        }
    }));
    kept.push_back(events.LoadingQuests.Subscribe([&game](SaveGame& records) {
        if (Database* db = game.GetDatabase()) {
            db->LoadQuestData(records);
        }
    }));
    kept.push_back(events.SavingQuests.Subscribe([&game](SaveGame& records, bool fullSave) {
        if (Database* db = game.GetDatabase()) {
            db->SaveQuestData(records, fullSave);
        }
    }));
    // After a load the quests rewarding a boost slot count as claimed, and the quest state is
    // written in full.
    kept.push_back(events.LoadedFromRecords.Subscribe([&game](SaveGame& records) {
        if (Database* db = game.GetDatabase()) {
            db->DeactivateBoostSlotQuests();
            db->SaveQuestData(records, true);
        }
    }));
    kept.push_back(game.Questions().HasActiveQuest.Install([] {
        const Database* db = Database::Instance();
        return db != nullptr && db->GetActiveQuestCount() > 0;
    }));
    return kept;
}

} // namespace quest_events
