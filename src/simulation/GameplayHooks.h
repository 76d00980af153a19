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

class GameplayHooks {
public:
    using LocationTypes = DatabaseIdentifiers::LocationTypes;
    virtual ~GameplayHooks() = default;

    // Frame loop, in its order.
    virtual void UpdateAdTimer(float /*deltaTime*/) {}
    virtual void SpawnTreasureChest() {}
    virtual void RemoveTreasureChest() {}
    virtual void UpdateQuestProgress() {}
    // The full save; the controller calls it on the autosave timer, pause, focus loss and quit.
    virtual void SaveGame_Full() {}

    // Start and resume of play.
    // Loads the saved game into the controller; false when there is nothing to load, and the
    // controller then starts a new game.
    virtual bool LoadGame(Gameplay& /*gameplay*/) { return false; }
    virtual bool HasActiveGame() const { return false; }
    virtual void SetHasActiveGame(bool /*active*/) {}
    virtual bool HasActiveQuest() const { return false; }
    virtual void FillQuestsFirstTime() {}
    virtual void SetGemBalanceFromRecords() {}
    // Starts the catch-up of the time away; true when a routine now runs.
    virtual bool StartCatchup(bool /*saveWhenDone*/) { return false; }
    virtual void StopCatchup() {}

    // Records written at once by transactions.
    virtual void SaveHighFrequencyRecord() {}
    virtual void SaveLowFrequencyRecord() {}
    virtual void SetLocationOwnedInRecords(LocationTypes /*location*/) {}
    virtual void SetBuildingsAutomatedInRecords(std::int32_t /*count*/) {}
    virtual void SaveLocationRecord(const Location& /*location*/) {}
    // A building was added to a location: its record gains a default element.
    virtual void OnBuildingAddedToRecord(const Location& /*location*/) {}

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
