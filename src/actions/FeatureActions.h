#pragma once
// The player's actions beyond the economy: quick boosts, quests, the homestead, the princess's
// gift, treasure chests, rewarded videos, the restart with rewards, the import of a save and the
// return to a kept copy of it.
#include "actions/EconomyActions.h"
#include "actions/GameParts.h"
#include "actions/Outcome.h"
#include "progression/DailyPunchCard.h"
#include "progression/TreasureChest.h"

#include <cstdint>
#include <string>

class Quest;

namespace actions {

// A quick boost in a free slot, at once and free of charge.
struct StartBoost {
    std::int32_t slot = 0;
    std::string boostID;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

struct CancelBoost {
    std::int32_t slot = 0;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

// A finished quest's reward, lasting from now on.
struct ClaimQuest {
    std::string questID;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

// A running quest exchanged for another for one gem; returns the quest now offered.
struct RerollQuest {
    std::string questID;
    MaybeRefusal Check(const GameParts& parts) const;
    Quest* Apply(const GameParts& parts) const;
};

// The homestead's next level, paid with the goods and gold it asks for or with gems.
struct BuildHomestead {
    Payment payment = Payment::Gold;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

// The princess's gift of the day; returns what it held.
struct OpenGift {
    MaybeRefusal Check(const GameParts& parts) const;
    PrincessGift Apply(const GameParts& parts) const;
};

// The treasure chest on the map; returns what it held.
struct OpenChest {
    MaybeRefusal Check(const GameParts& parts) const;
    TreasureChestContent Apply(const GameParts& parts) const;
};

// The player agreed to watch the offered video (or the double-up one after it). The video
// service plays it and its outcome decides the reward.
struct WatchAd {
    bool doubleUp = false;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

struct DeclineAd {
    bool doubleUp = false;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

// The gems for this round's claimed quests, then the reset and the reload of the game.
// Returns the gems granted.
struct RestartWithRewards {
    MaybeRefusal Check(const GameParts& parts) const;
    std::uint32_t Apply(const GameParts& parts) const;
};

// A pasted save text replaces the game; the check reads the whole text, so a refused text
// changes nothing.
struct ImportSave {
    std::string text;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

// The save that the last import replaced comes back (offered when the save in its place turned
// out damaged). Before play starts, the start of play reads it; during play the game reloads.
struct RestoreReplacedSave {
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

// One of the rolling backups of the save (the options' list) replaces the game; the save it
// replaces is kept as the newest backup. `backupID` is the number the list gives the backup.
struct RestoreBackup {
    std::int32_t backupID = 0;
    MaybeRefusal Check(const GameParts& parts) const;
    void Apply(const GameParts& parts) const;
};

} // namespace actions
