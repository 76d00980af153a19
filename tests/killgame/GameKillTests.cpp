// Kills a playing game at random moments, hundreds of times, and checks after each kill that the
// store holds one whole flush: every record parses, the four records the child stamps agree on
// one generation (from the last acknowledged to the last announced, or a restored backup's), every
// kept backup is whole, the owned locations and their records agree, and the game loads from it.
// The same runs from a save made by hollowmere-sim.
#include "engine/PreferenceStore.h"
#include "host/GameHost.h"
#include "killgame/KillGameStamp.h"
#include "persistence/LoadAndSave.h"
#include "persistence/OnlineServices.h"
#include "persistence/SaveBackups.h"
#include "persistence/SaveGame.h"
#include "support/ChildProcess.h"
#include "support/TempPath.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// What a run went through: the backups seen, by why they were kept.
struct KillFigures {
    std::map<save_backups::Reason, std::set<std::int32_t>> backups;
};

void ResetPersistence()
{
    engine::PreferenceStore::SetInstance(nullptr);
    SaveGame::ResetStatics();
    OnlineServices::ResetStatics();
    LoadAndSave::ResetStatics();
}

bool InRange(int generation, int last, int highest)
{
    return generation >= last && generation <= std::max(highest, last + 1);
}

// A restore puts an older save back: then a backup kept before a restore holds the save it
// replaced, which must be in range, and the save in place is whole: its stamps agree, or it is a
// new game's unstamped copy, or it carries a kept backup's stamps. (The backup it came from may
// be gone: keeping the replaced save drops the oldest of seven.)
bool RestoredFromABackup(const engine::PreferenceStore& store, const kill_game::StampFields& now,
                         int last, int highest)
{
    const auto backups = save_backups::List(store);
    const bool replacedKept = std::any_of(backups.begin(), backups.end(), [&](const auto& b) {
        const auto kept = kill_game::BackupStamp(store, b.id);
        const auto generation = kept ? kept->Generation() : std::nullopt;
        return b.reason == save_backups::Reason::Restore && generation &&
               InRange(*generation, last, highest);
    });
    if (!replacedKept) {
        return false;
    }
    return now.Generation() || now.tutorial == 0 ||
           std::any_of(backups.begin(), backups.end(),
                       [&](const auto& b) { return kill_game::BackupStamp(store, b.id) == now; });
}

// Every kept backup is whole and there are seven at most.
std::string CheckBackups(const engine::PreferenceStore& store, KillFigures* figures)
{
    const auto backups = save_backups::List(store);
    if (backups.size() > save_backups::kKept) {
        return std::to_string(backups.size()) + " backups kept";
    }
    for (const auto& backup : backups) {
        if (auto problem = save_backups::Problem(store, backup.id)) {
            return "backup " + std::to_string(backup.id) + ": " + *problem;
        }
        if (figures != nullptr) {
            figures->backups[backup.reason].insert(backup.id);
        }
    }
    return {};
}

// What a restarted game finds in the store; empty when it is one whole flush of a generation
// from `last` to `highest` (at least `last + 1`: the one a kill interrupted), or the untouched
// starting save before any acknowledgement, or a backup that a restore put back; and every
// backup kept beside it is whole.
std::string CheckStore(const fs::path& file, int last, int* found = nullptr,
                       bool mayBeEmpty = false, int highest = 0, KillFigures* figures = nullptr)
{
    ResetPersistence();
    engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>(file));
    std::string problem;
    const bool empty = !SaveGame::HasLocalSaveGame();
    if (empty && !mayBeEmpty) {
        problem = "no save set";
    }
    if (!empty) {
        engine::PreferenceStore& store = engine::PreferenceStore::Instance();
        SaveGame records;
        if (store.MovedAside() || !store.IsDurable()) {
            problem = "the store did not open cleanly";
        } else if (!records.DamagedRecords().empty()) {
            problem = "damaged record " + records.DamagedRecords().front();
        }
        const auto generation = kill_game::ConsistentGeneration(records);
        const bool restored =
            RestoredFromABackup(store, kill_game::StampOf(records), last, highest);
        if (problem.empty() && !restored) {
            if (!generation && !(last == 0 && kill_game::GenerationOf(records) == 0)) {
                problem = "the records hold different flushes: " +
                          std::to_string(kill_game::GenerationOf(records)) + " " +
                          records.princessData.m_LastSavedTimeStamp + " " +
                          std::to_string(records.playerData_LowFrequency.m_QuickBoostsUsed) + " " +
                          std::to_string(records.playerData_HighFrequency.m_ChestTimer);
            } else if (generation && !InRange(*generation, last, highest)) {
                problem = "generation " + std::to_string(*generation) + " after " +
                          std::to_string(last) + " was acknowledged; backups:";
                for (const auto& b : save_backups::List(store)) {
                    const auto stamp = kill_game::BackupStamp(store, b.id);
                    problem += fmt::format(" {}:{}:{}", b.id, save_backups::ReasonName(b.reason),
                                           stamp ? stamp->tutorial : -1);
                }
            }
        }
        if (problem.empty() && found != nullptr) {
            *found = generation.value_or(0);
        }
        if (problem.empty()) {
            problem = CheckBackups(store, figures);
        }
        const auto& owned = records.playerData_LowFrequency.m_LocationOwned;
        for (int l = 3; problem.empty() && l <= 10; ++l) {
            const auto type = static_cast<Database::LocationTypes>(l);
            const bool hasBuildings = !records.GetLocationData(type)->buildingData.empty();
            if (owned[static_cast<std::size_t>(l)] != hasBuildings) {
                problem = std::string(Database::LocationTypeName(type)) +
                          (hasBuildings ? " has buildings but is not owned"
                                        : " is owned without buildings");
            }
        }
    }
    ResetPersistence();
    return problem;
}

// The game loads from the store and plays on from what it found.
std::string CheckGameLoads(const fs::path& file)
{
    GameHostOptions options;
    options.storeFile = file;
    GameHost host(options);
    const SaveGame& records = host.Records();
    if (host.Game().GetMoney() != records.playerData_HighFrequency.m_Money) {
        return "the loaded money differs from the record";
    }
    for (int l = 3; l <= 10; ++l) {
        const auto type = static_cast<Database::LocationTypes>(l);
        if (host.Game().OwnsLocation(type) !=
            records.playerData_LowFrequency.m_LocationOwned[static_cast<std::size_t>(l)]) {
            return "owned locations differ after loading";
        }
    }
    host.StepFrames(10);
    return {};
}

struct KillPlan {
    const char* name;
    int kills;
    int maxDelayMicros;
    bool fromSimulatorSave;
};

class GameKill : public ::testing::TestWithParam<KillPlan> {
protected:
    void SetUp() override
    {
        folder = test_support::UniqueTempPath(std::string("hm_game_kill_") + GetParam().name);
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_P(GameKill, EveryKillLeavesOneWholeFlushThatLoads)
{
    const KillPlan& plan = GetParam();
    const fs::path store = folder / "preferences.db";
    if (plan.fromSimulatorSave) {
#ifdef HM_SIM
        test_support::ChildProcess sim(
            {HM_SIM, "-q", "--data-dir", folder.string(), "-"},
            "add-money 50000\nbuy-location Farm\nselect Farm 0 Grain\nautomate Farm 0\n"
            "advance 30\nsell Grain\nsave\n");
        ASSERT_EQ(sim.Wait(), 0);
        ASSERT_TRUE(fs::exists(store));
        ASSERT_EQ(CheckStore(store, 0), "");
#else
        GTEST_SKIP() << "hollowmere-sim is not built";
#endif
    }
    std::mt19937 random(20240601u);
    std::uniform_int_distribution<int> delay(0, plan.maxDelayMicros);
    int acknowledged = 0;
    int stored = 0; // the generation the store held after the last kill
    KillFigures figures;
    for (int i = 0; i < plan.kills; ++i) {
        test_support::ChildProcess child(
            {HM_GAME_KILL_CHILD, folder.string(), std::to_string(i + 1)});
        // Most kills land once play runs; some during start-up and the first load.
        if (i % 5 != 0) {
            ASSERT_TRUE(child.WaitForLine()) << "the child ended before its first save";
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        const auto [last, wasRunning] = child.Kill();
        ASSERT_TRUE(wasRunning) << "the child ended by itself at kill " << i;
        // A start killed before its first acknowledgement leaves what the store held, or the
        // one save after it.
        const int expected = last != 0 ? last : stored;
        // A first start killed before it wrote anything leaves a fresh device.
        const bool mayBeEmpty = !plan.fromSimulatorSave && stored == 0 && acknowledged == 0;
        const std::string problem =
            CheckStore(store, expected, &stored, mayBeEmpty, child.Announced(), &figures);
        ASSERT_EQ(problem, "") << "after kill " << i << " (expected " << expected << ")";
        acknowledged = std::max(acknowledged, last);
        if (i % 25 == 0) {
            ASSERT_EQ(CheckGameLoads(store), "") << "after kill " << i;
            ResetPersistence();
        }
    }
    const auto seen = [&](save_backups::Reason reason) { return figures.backups[reason].size(); };
    std::printf("%d kills, %d full saves acknowledged; backups seen: %zu daily, %zu before an "
                "import, %zu before a restart, %zu before a restore\n",
                plan.kills, acknowledged, seen(save_backups::Reason::Daily),
                seen(save_backups::Reason::Import), seen(save_backups::Reason::Restart),
                seen(save_backups::Reason::Restore));
    EXPECT_GT(acknowledged, plan.kills / 2) << "the child saved too rarely to test anything";
}

// The long run, for the soak label: a thousand kills and more.
INSTANTIATE_TEST_SUITE_P(Soak, GameKill,
                         ::testing::Values(KillPlan{"LongRunFromANewGame", 1200, 20000, false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

INSTANTIATE_TEST_SUITE_P(Plans, GameKill,
                         ::testing::Values(KillPlan{"FromANewGame", 250, 20000, false},
                                           KillPlan{"FromASimulatorSave", 60, 20000, true}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
