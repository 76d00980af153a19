#pragma once
// What the controller tells the subsystems around it (the ad offer, quests, progression, saving,
// the catch-up overlay, the world map, analytics, speech and reminders), and the few questions
// it asks them. Subsystems subscribe to the events and the assembly installs the answers; with
// nobody listening nothing happens, which is also what happens before those subsystems exist,
// and an answer nobody installed is a new game's.
#include "core/Identifiers.h"
#include "simulation/Event.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

class Database;
class SaveGame;

struct GameEvents {
    using LocationTypes = DatabaseIdentifiers::LocationTypes;
    using Products = DatabaseIdentifiers::Products;
    using AnalyticsParameters = std::map<std::string, std::string>;

    // Frame loop, in its order.
    Event<float> AdTimer;
    Event<> TreasureChestSpawned;
    Event<> TreasureChestRemoved;
    Event<> QuestProgressDue;
    // A full save has been written (a notice; the controller writes the records itself).
    Event<> FullSaveWritten;

    // The catalogue is made and about to read its files: the layers above attach their parts.
    Event<Database&> CatalogueMade;
    // The options menu reads the player's settings, as the catalogue is made.
    Event<> OptionsDue;

    // Start and resume of play.
    Event<> QuestsFirstFill;
    // The ad offer's pacing back to its start value: at load and before a long catch-up.
    Event<> AdOfferPacingReset;
    // The catch-up overlay of the screen system; headless there is nothing to show.
    Event<bool> CatchupScreen;

    // Modules copy their state into the save records and back, at their places in the
    // whole-game save and load.
    Event<SaveGame&> SavingTips;
    Event<SaveGame&> LoadingTips;
    // The restart is about to save the tips for the next round.
    Event<> TipsResetting;
    Event<SaveGame&> SavingHomestead;
    Event<SaveGame&> LoadingHomestead;
    Event<SaveGame&> SavingPrincess;
    Event<SaveGame&> LoadingPrincess;
    // The quest state, with the full save (true) or the frequent one.
    Event<SaveGame&, bool> SavingQuests;
    Event<SaveGame&> LoadingQuests;
    // The records are loaded into the live game, which writes them back next.
    Event<SaveGame&> LoadedFromRecords;
    Event<SaveGame&> SavingStatistics;
    Event<SaveGame&> LoadingStatistics;
    // Play starts or comes back after the game was away; the clock may have moved meanwhile.
    Event<> PlayResumed;

    // What play earned and cost, for the player's statistics. Goods count what reached the
    // storage (also during a catch-up), money every payment in, gems every grant and every
    // spend that went through.
    Event<float> PlayTimePassed;
    Event<Products, std::int32_t> GoodsMade;
    Event<std::uint64_t> MoneyEarned;
    Event<std::uint32_t> GemsEarned;
    Event<std::uint32_t> GemsSpent;

    // Presentation and guidance.
    Event<LocationTypes> ManualWorkDone;
    Event<LocationTypes> BuildingBought;
    Event<LocationTypes> BuildingAutomated;
    Event<LocationTypes> LocationBought;
    Event<> QuickBoostUsed;
    Event<LocationTypes> UnlockEffect;
    Event<> LocationStatsChanged;
    Event<const std::string&> Spoken;
    // By quest ID.
    Event<const std::string&> QuestFinished;
    Event<const std::string&> QuestClaimed;

    // Services.
    Event<const std::string&, const AnalyticsParameters&> Analytics;
    Event<> AnalyticsStateDue;
    Event<> NotificationsCancelled;
    Event<> NotificationsScheduled;
    Event<> NotificationsSetUp;
};

// One answer to a question of the controller: the answer installed last, while its handle
// lives, else the fallback.
template <class T> class Provider {
public:
    using Answer = std::function<T()>;

    explicit Provider(T fallback) : m_Fallback(std::move(fallback)) {}
    [[nodiscard]] EventSubscription Install(Answer answer)
    {
        auto shared = std::make_shared<Answer>(std::move(answer));
        m_Answer = shared;
        return EventSubscription(std::move(shared));
    }
    T operator()() const
    {
        const std::shared_ptr<Answer> answer = m_Answer.lock();
        return answer ? (*answer)() : m_Fallback;
    }

private:
    T m_Fallback;
    std::weak_ptr<Answer> m_Answer;
};

struct GameQuestions {
    Provider<bool> HasActiveQuest{false};
    Provider<bool> IsScreenReaderActive{false};
    // -1 before the first homestead level.
    Provider<std::int32_t> HomesteadLevel{-1};
    Provider<std::int32_t> PunchCardStampLevel{0};
};
