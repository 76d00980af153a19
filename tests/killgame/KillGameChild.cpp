// Plays the game on a real store file until it is killed, every change through the player
// actions: purchases with money and gems, sales, taps, an import of its own export, now and then
// a restart, a day passing (so the next full save keeps the day's backup) and the restore of a
// kept backup, with frequent saves. Each full save, once it is flushed, is acknowledged with
// one line "<generation>" on standard output; each stamp is announced before it is written with
// "+<generation>" (a restart or an import writes records outside a full save). Every start catches
// up the time away.
//   hm_game_kill_child <data folder> <seed>
// Every full save stamps its generation into four records (tutorial, princess, high and low
// frequency), so whoever reads the store can tell whether it holds one whole flush.
#include "actions/PlayerActions.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "host/GameHost.h"
#include "killgame/KillGameStamp.h"
#include "persistence/SaveBackups.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Plays as someone past the tutorial, with the tips manager holding the stamp: the tutorial's
// chain and hints write the tutorial record alone, with targets of their own that no stamp could
// follow. Only loaded into the tips manager; the next full save writes it.
void FinishTutorial(SaveGame& records, Gameplay& game)
{
    SaveGame::TutorialData& tips = records.tutorialData;
    for (bool* flag :
         {&tips.m_FirstGameEver_Shown, &tips.m_HasTriedBoosts, &tips.m_HasAutomatedBuildings,
          &tips.m_MarketHallTip_Shown, &tips.m_HasSoldSomething, &tips.m_TimeToClaimQuests_Shown,
          &tips.m_HowToHarvest_Shown, &tips.m_CastleScreen_Shown, &tips.m_UpgradesScreen_Shown,
          &tips.m_Princess_Shown, &tips.m_Homestead_Shown}) {
        *flag = true;
    }
    tips.m_CurrentHelpArrowTutorialId = 0;
    tips.m_CurrentHelpArrowScreen = 0;
    tips.m_QueuedTips.clear();
    game.Events().LoadingTips.Raise(records);
}

class Stamper {
public:
    void Connect(Gameplay& game)
    {
        m_Game = &game;
        m_Kept.push_back(
            game.Events().SavingTips.Subscribe([this](SaveGame& records) { SaveTips(records); }));
        // After the punch card has copied its own visit, which the stamp stands in for.
        m_Kept.push_back(game.Events().SavingPrincess.Subscribe([this](SaveGame& records) {
            records.princessData.m_LastSavedTimeStamp = kill_game::PrincessStampFor(m_Generation);
        }));
        m_Kept.push_back(game.Events().FullSaveWritten.Subscribe([this] { SaveGame_Full(); }));
    }

    // Runs first in every full save, before the live state is copied into the records.
    void SaveTips(SaveGame& records)
    {
        ++m_Generation;
        // Announced before anything is written: the store may hold it from now on.
        const std::string line = "+" + std::to_string(m_Generation) + "\n";
        if (write(STDOUT_FILENO, line.data(), line.size()) < 0) {
            std::_Exit(4);
        }
        kill_game::Stamp(records, m_Generation);
        if (m_Game != nullptr) {
            m_Game->m_ChestTimer = kill_game::ChestTimerFor(m_Generation);
            m_Game->m_QuickBoostsUsed = m_Generation;
            FinishTutorial(records, *m_Game);
        }
    }
    void SaveGame_Full()
    {
        // Only a save that reached the disk counts.
        if (!engine::PreferenceStore::Instance().HasPendingChanges()) {
            const std::string line = std::to_string(m_Generation) + "\n";
            if (write(STDOUT_FILENO, line.data(), line.size()) < 0) {
                std::_Exit(4);
            }
        }
    }

    Gameplay* m_Game = nullptr;
    std::int32_t m_Generation = 0;

private:
    EventSubscriptions m_Kept;
};

actions::Payment AnyPayment()
{
    return engine::Random::Range(0, 4) == 0 ? actions::Payment::Gems : actions::Payment::Gold;
}

// Returns whether the action put another save in place, which the game then catches up.
bool Act(const GameParts& parts, Database& db)
{
    using L = Database::LocationTypes;
    Gameplay& game = parts.game;
    const auto location = static_cast<L>(engine::Random::Range(3, 11));
    Location* owned = game.GetLocation(location);
    const int slot = owned != nullptr ? engine::Random::Range(0, owned->GetSlotCount()) : 0;
    switch (engine::Random::Range(0, 40)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: // a location (with money or gems) or a building
        if (owned == nullptr) {
            actions::Perform(parts, actions::BuyLocation{location, AnyPayment()});
        } else {
            actions::Perform(parts, actions::BuyBuilding{location});
        }
        break;
    case 5:
    case 6:
    case 7:
    case 8: // choose what a building makes
        if (owned != nullptr) {
            const auto products = db.GetProductListForDepartment(location);
            const auto product = products[static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(products.size())))];
            actions::Perform(parts, actions::SelectProduct{location, slot, product});
        }
        break;
    case 9:
    case 10:
    case 11: // a worker, with money or gems
        actions::Perform(parts, actions::Automate{location, slot, AnyPayment()});
        break;
    case 12:
    case 13:
    case 14:
    case 15:
    case 16: // taps
        for (const auto& any : game.m_AllLocations) {
            for (int s = 0; s < any->GetSlotCount(); ++s) {
                actions::Perform(parts, actions::Tap{any->GetLocationType(), s});
            }
        }
        break;
    case 17:
    case 18:
    case 19:
    case 20: // sell what is stored
        for (int p = 1; p < Database::sProductCount; ++p) {
            actions::Perform(parts,
                             actions::Sell{static_cast<Database::Products>(p), std::nullopt});
        }
        break;
    case 21:
    case 22: // money and gems as a chest or a quest would give them
        actions::Perform(parts, actions::Grant{5000, 5});
        break;
    case 23: // the game's own export, pasted back
        return !actions::Perform(parts,
                                 actions::ImportSave{SaveGame::saveGame->SaveToExportString()})
                    .Refused();
    case 24: // rarely, a restart with its rewards
        return engine::Random::Range(0, 8) == 0 &&
               !actions::Perform(parts, actions::RestartWithRewards{}).Refused();
    case 25: // a day passes: the next full save keeps the day's backup in its flush
        engine::Clock::Advance(std::chrono::hours(24));
        game.SaveGameSoon();
        break;
    case 26: // one of the kept backups comes back
        if (const auto backups = save_backups::List(engine::PreferenceStore::Instance());
            !backups.empty()) {
            const auto pick = static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(backups.size())));
            return !actions::Perform(parts, actions::RestoreBackup{backups[pick].id}).Refused();
        }
        break;
    default:
        game.SaveGameSoon();
        break;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: hm_game_kill_child <data folder> <seed>\n");
        return 2;
    }
    engine::log::SetSink([](engine::log::Level level, std::string_view text) {
        if (level == engine::log::Level::Error) {
            std::fprintf(stderr, "%s\n", engine::log::FormatLine(level, text).c_str());
        }
    });
    Stamper hooks;
    GameHostOptions options;
    options.storeFile = std::filesystem::path(argv[1]) / "preferences.db";
    options.seed = std::strtoull(argv[2], nullptr, 10);
    options.frameSeconds = 0.5f;
    options.continueGame = false;
    GameHost host(options);
    if (!host.CatalogueOk()) {
        return 2;
    }
    Gameplay& game = host.Game();
    hooks.Connect(game);
    hooks.m_Generation = kill_game::GenerationOf(host.Records());
    game.ContinueGame(false);
    host.FinishCatchup();
    FinishTutorial(host.Records(), game);
    const GameParts parts = host.Parts();
    actions::Perform(parts, actions::Grant{2000, 40});
    game.SaveGame_Full();
    for (;;) {
        // The game's loading cover takes no touches while it catches up, so neither does the
        // player here: else a long catch-up would let restores pile up with no save between.
        if (Act(parts, host.Catalogue())) {
            host.FinishCatchup();
        }
        host.StepFrames(engine::Random::Range(1, 4));
    }
}
