// Plays the game on a real store file until it is killed: buys, sells, taps and automates with
// frequent saves, and acknowledges each full save, once it is flushed, with one line
// "<generation>" on standard output.
//   hm_game_kill_child <data folder> <seed>
// Every full save stamps its generation into four records (tutorial, princess, high and low
// frequency), so whoever reads the store can tell whether it holds one whole flush.
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "host/GameHost.h"
#include "killgame/KillGameStamp.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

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
        kill_game::Stamp(records, m_Generation);
        if (m_Game != nullptr) {
            m_Game->m_ChestTimer = kill_game::ChestTimerFor(m_Generation);
            m_Game->m_QuickBoostsUsed = m_Generation;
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

void Act(Gameplay& game, Database& db)
{
    using L = Database::LocationTypes;
    const auto location = static_cast<L>(engine::Random::Range(3, 11));
    switch (engine::Random::Range(0, 6)) {
    case 0: // a location or a building, with money
        if (!game.OwnsLocation(location)) {
            const auto price =
                static_cast<std::uint64_t>(std::max(db.GetLocationPrice(location), 0));
            if (game.GetMoney() >= price) {
                game.BuyLocation(location, true);
            }
        } else if (game.GetLocation(location)->GetSlotCount() < 6) {
            const auto price =
                static_cast<std::uint64_t>(std::max(db.GetBuildingPrice(location), 0));
            if (game.GetMoney() >= price) {
                game.BuyBuilding(location);
            }
        }
        break;
    case 1: // choose what a building makes
        if (Location* owned = game.GetLocation(location)) {
            Building* building =
                owned->GetBuilding(engine::Random::Range(0, owned->GetSlotCount()));
            const auto products = db.GetProductListForDepartment(location);
            const auto product = products[static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(products.size())))];
            if (building != nullptr && game.HasRecipe(product)) {
                building->SelectProduct(product);
            }
        }
        break;
    case 2: // automate with money
        if (Location* owned = game.GetLocation(location)) {
            Building* building =
                owned->GetBuilding(engine::Random::Range(0, owned->GetSlotCount()));
            const std::uint32_t price = db.GetAutomationPrice(location);
            if (building != nullptr && building->IsManual() && game.GetMoney() >= price) {
                game.ModifyMoney(
                    -static_cast<std::int32_t>(std::min<std::uint32_t>(price, INT32_MAX)));
                game.SaveHighFrequencyRecord();
                game.AddAutomation(location);
                building->MakeMachine();
            }
        }
        break;
    case 3: // taps
        for (const auto& owned : game.m_AllLocations) {
            for (const auto& building : owned->m_AllBuildings) {
                building->OnManual_ButtonPressed();
            }
        }
        break;
    case 4: // sell what is stored
        for (int p = 1; p < Database::sProductCount; ++p) {
            const auto product = static_cast<Database::Products>(p);
            const auto count = static_cast<std::uint32_t>(game.GetProductCountInStorage(product));
            if (count > 0) {
                game.SellProduct(product, count);
            }
        }
        break;
    default:
        game.SaveGameSoon();
        break;
    }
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
    game.ReceiveInvestment(2000);
    game.SaveGame_Full();
    for (;;) {
        Act(game, host.Catalogue());
        host.StepFrames(engine::Random::Range(1, 4));
    }
}
