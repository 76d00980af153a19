#pragma once
// Where the controller reaches subsystems that are not part of the economy: the ad offer, the
// world map, quests, saving and loading, the catch-up, tips, analytics, speech and notifications.
// Every call has a do-nothing default, which is also what happens before those subsystems exist;
// each subsystem overrides the calls it answers and the host installs the result.
#include "core/Identifiers.h"

#include <cstdint>
#include <map>
#include <string>

class Gameplay;
class Location;
class SaveGame;

class GameplayHooks {
public:
    using LocationTypes = DatabaseIdentifiers::LocationTypes;
    virtual ~GameplayHooks() = default;

    // Frame loop, in its order.
    virtual void UpdateAdTimer(float /*deltaTime*/) {}
    virtual void SpawnTreasureChest() {}
    virtual void RemoveTreasureChest() {}
    virtual void UpdateQuestProgress() {}
    // A full save has been written (a notice; the controller writes the records itself).
    virtual void SaveGame_Full() {}

    // Start and resume of play.
    virtual bool HasActiveQuest() const { return false; }
    virtual void FillQuestsFirstTime() {}
    // The ad offer's pacing back to its start value: at load and before a long catch-up.
    virtual void ResetAdOfferPacing() {}
    // The catch-up overlay of the screen system; headless there is nothing to show.
    virtual void ShowTimeCatchupScreen(bool /*show*/) {}

    // Modules of later issues copy their state into the save records and back, at their places
    // in the whole-game save and load.
    virtual void SaveTips(SaveGame& /*saveGame*/) {}
    virtual void LoadTips(SaveGame& /*saveGame*/) {}
    // The restart is about to save the tips for the next round.
    virtual void OnGameReset() {}
    virtual void SaveHomestead(SaveGame& /*saveGame*/) {}
    virtual void LoadHomestead(SaveGame& /*saveGame*/) {}
    virtual void SavePrincess(SaveGame& /*saveGame*/) {}
    virtual void LoadPrincess(SaveGame& /*saveGame*/) {}
    // Play starts or comes back after the game was away; the clock may have moved meanwhile.
    virtual void OnPlayResumed() {}

    // Presentation and guidance.
    virtual void OnManualWorkDone(LocationTypes /*location*/) {}
    virtual void OnBuildingBought(LocationTypes /*location*/) {}
    virtual void OnBuildingAutomated(LocationTypes /*location*/) {}
    virtual void OnLocationBought(LocationTypes /*location*/) {}
    virtual void PlayUnlockEffect(LocationTypes /*location*/) {}
    virtual void UpdateLocationStats() {}
    virtual void Say(const std::string& /*text*/) {}
    virtual bool IsScreenReaderActive() const { return false; }

    // Services.
    virtual void SendAnalyticsEvent(const std::string& /*name*/,
                                    const std::map<std::string, std::string>& /*parameters*/)
    {
    }
    virtual void SendAnalyticsState() {}
    virtual void CancelAllNotifications() {}
    virtual void ScheduleNotifications() {}
    virtual void SetUpNotifications() {}

    // Progression.
    // -1 before the first homestead level.
    virtual std::int32_t GetHomesteadLevel() const { return -1; }
    virtual std::int32_t GetPunchCardStampLevel() const { return 0; }
};
