// The save records of a late game (8 locations of 25 buildings, every product stocked, a long
// quest history): writing and reading the set, and the export text both ways. In-memory store, so
// the figures are the records' own cost without the disk.
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "persistence/SaveGame.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using Location = DatabaseIdentifiers::LocationTypes;

// Fills a save set with fixed values, so that every benchmark here handles the same records.
std::unique_ptr<SaveGame> LateGame()
{
    // The store instance and the save statics are shared by the whole process, so both are set
    // back before the SaveGame is built. Otherwise an earlier benchmark could affect this one.
    engine::PreferenceStore::SetInstance(nullptr);
    SaveGame::ResetStatics();
    auto save = std::make_unique<SaveGame>();
    auto& high = save->playerData_HighFrequency;
    high.m_Money = 98'765'432'109ull;
    high.m_Gems = 1234;
    high.m_ChestTimer = 123.45f;
    // Index 0 is left at its default. The factors give each product different figures: product 3
    // gets 291 in stock, 370,371 sold and no recipe.
    for (std::size_t p = 1; p < high.m_ProductsInStorage.size(); ++p) {
        high.m_ProductsInStorage[p] = static_cast<int>(p * 97 % 5000);
        high.m_ProductsSold[p] = static_cast<int>(p * 123'457 % 9'000'000);
        high.m_RecipeOwned[p] = p % 3 != 0;
    }
    auto& low = save->playerData_LowFrequency;
    low.m_CurrentEstateLevel = 7;
    low.m_Storage = 4500;
    low.m_TimeOfLastSave = "Tue, 03 Jan 2023 14:05:09 GMT";
    low.m_TimeToCatchup = 3600.5;
    low.m_HasActiveGame = true;
    for (std::int32_t l = 3; l <= 10; ++l) {
        low.m_LocationOwned[static_cast<std::size_t>(l)] = true;
        auto& buildings = save->GetLocationData(static_cast<Location>(l))->buildingData;
        for (int b = 0; b < 25; ++b) {
            // The second and last values differ for every building, so the 25 records of a
            // location are not copies of one another.
            buildings.push_back({b % 4 == 0 ? 1 : 0, 1234 + b, 6000, 3, 17, 359'900, 1 + b % 32});
        }
    }
    for (int q = 0; q < 120; ++q) {
        const std::string id = "Sell_Product" + std::to_string(q);
        // Quests 0 to 99 are grandfathered and 100 to 104 active; 105 to 119 appear in neither
        // list and have only progress.
        if (q < 100) {
            save->questData.grandFatheredQuests.push_back(id);
        } else if (q < 105) {
            save->questData.activeQuests.push_back(id);
        }
        save->activeQuestData.SetQuestProgress(id, 1'000'000ull + static_cast<unsigned>(q));
    }
    // Two filled slots and two left at their defaults, so both kinds are in the record.
    save->boostData.m_BoostSlots = {{true, "QB_Gold", 600.0f, 250.5f, true, 300},
                                    {true, "QB_Speed", 900.0f, 12.25f, false, 0},
                                    {},
                                    {}};
    save->tutorialData.m_QueuedTips.push_back({1, "Tap the farm to harvest grain"});
    return save;
}

void BM_SaveAllLateGame(benchmark::State& state)
{
    auto save = LateGame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(save->SaveAll());
    }
}
BENCHMARK(BM_SaveAllLateGame)->Unit(benchmark::kMicrosecond);

void BM_LoadAllLateGame(benchmark::State& state)
{
    auto save = LateGame();
    // Loading needs stored records, so the set is saved once before the timed loop.
    save->SaveAll();
    for (auto _ : state) {
        save->LoadAll();
        benchmark::DoNotOptimize(save->playerData_HighFrequency.m_Money);
    }
}
BENCHMARK(BM_LoadAllLateGame)->Unit(benchmark::kMicrosecond);

void BM_ExportLateGame(benchmark::State& state)
{
    auto save = LateGame();
    std::size_t length = 0;
    for (auto _ : state) {
        const std::string text = save->SaveToExportString();
        length = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(length);
}
BENCHMARK(BM_ExportLateGame)->Unit(benchmark::kMicrosecond);

void BM_ImportLateGame(benchmark::State& state)
{
    auto save = LateGame();
    const std::string text = save->SaveToExportString();
    // A sink that does nothing keeps the output of log messages out of the figures.
    engine::log::SetSink([](engine::log::Level, std::string_view) {});
    for (auto _ : state) {
        std::string error;
        if (!save->LoadFromImportString(text, error)) {
            state.SkipWithError(error.c_str());
            // Leaves the loop instead of the function, so that the sink is still replaced below.
            break;
        }
        // Inside the timed loop, so its cost counts as part of each import.
        save->EndFullSaveBlock();
    }
    engine::log::SetSink({});
}
BENCHMARK(BM_ImportLateGame)->Unit(benchmark::kMicrosecond);

} // namespace
