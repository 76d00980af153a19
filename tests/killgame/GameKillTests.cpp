// Kills a playing game at random moments, hundreds of times, and checks after each kill that the
// store holds one whole flush: every record parses, the four records the child stamps agree on
// one generation (the last acknowledged or the one after it), the owned locations and their
// records agree, and the game loads from it. The same runs from a save made by hollowmere-sim.
#include "engine/PreferenceStore.h"
#include "killgame/KillGameStamp.h"
#include "persistence/LoadAndSave.h"
#include "persistence/OnlineServices.h"
#include "persistence/SaveGame.h"
#include "simulation/GameHost.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A started program with its standard output on a pipe.
class Child {
public:
    explicit Child(std::vector<std::string> args, const std::string& input = {})
    {
        int out[2];
        int in[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2 failed");
        m_Read = out[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(in[0]);
        if (!input.empty() && write(in[1], input.data(), input.size()) < 0)
            m_Pid = rc == 0 ? m_Pid : -1;
        close(in[1]);
        if (rc != 0)
            throw std::runtime_error("cannot start " + args[0]);
    }
    ~Child()
    {
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
        close(m_Read);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool WaitForLine()
    {
        while (m_Output.find('\n') == std::string::npos) {
            if (!ReadSome())
                return false;
        }
        return true;
    }
    // The exit status of a program that ends by itself.
    int Wait()
    {
        while (ReadSome()) {
        }
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Kills the child; the last generation it acknowledged (0 without any), and whether it was
    // still running (a child that ended by itself failed).
    std::pair<int, bool> Kill()
    {
        kill(m_Pid, SIGKILL);
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        while (ReadSome()) {
        }
        int last = 0;
        std::istringstream lines(m_Output);
        for (std::string line; std::getline(lines, line);)
            last = std::stoi(line);
        return {last, WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL};
    }

private:
    bool ReadSome()
    {
        char buffer[4096];
        const ssize_t n = read(m_Read, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        m_Output.append(buffer, static_cast<size_t>(n));
        return true;
    }

    pid_t m_Pid = -1;
    int m_Read = -1;
    std::string m_Output;
};

void ResetPersistence()
{
    engine::PreferenceStore::SetInstance(nullptr);
    SaveGame::ResetStatics();
    OnlineServices::ResetStatics();
    LoadAndSave::ResetStatics();
}

// What a restarted game finds in the store; empty when it is one whole flush of generation
// `last` or `last + 1` (or the untouched starting save before any acknowledgement).
std::string CheckStore(const fs::path& file, int last, int* found = nullptr,
                       bool mayBeEmpty = false)
{
    ResetPersistence();
    engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>(file));
    std::string problem;
    const bool empty = !SaveGame::HasLocalSaveGame();
    if (empty && !mayBeEmpty)
        problem = "no save set";
    if (!empty) {
        engine::PreferenceStore& store = engine::PreferenceStore::Instance();
        SaveGame records;
        if (store.MovedAside() || !store.IsDurable())
            problem = "the store did not open cleanly";
        else if (!records.DamagedRecords().empty())
            problem = "damaged record " + records.DamagedRecords().front();
        const auto generation = kill_game::ConsistentGeneration(records);
        if (problem.empty()) {
            if (!generation && !(last == 0 && kill_game::GenerationOf(records) == 0))
                problem = "the records hold different flushes";
            else if (generation && *generation != last && *generation != last + 1)
                problem = "generation " + std::to_string(*generation) + " after " +
                          std::to_string(last) + " was acknowledged";
            if (found != nullptr)
                *found = generation.value_or(0);
        }
        const auto& owned = records.playerData_LowFrequency.m_LocationOwned;
        for (int l = 3; problem.empty() && l <= 10; ++l) {
            const auto type = static_cast<Database::LocationTypes>(l);
            const bool hasBuildings = !records.GetLocationData(type)->buildingData.empty();
            if (owned[static_cast<std::size_t>(l)] != hasBuildings)
                problem = std::string(Database::LocationTypeName(type)) +
                          (hasBuildings ? " has buildings but is not owned"
                                        : " is owned without buildings");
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
    if (host.Game().GetMoney() != records.playerData_HighFrequency.m_Money)
        return "the loaded money differs from the record";
    for (int l = 3; l <= 10; ++l) {
        const auto type = static_cast<Database::LocationTypes>(l);
        if (host.Game().OwnsLocation(type) !=
            records.playerData_LowFrequency.m_LocationOwned[static_cast<std::size_t>(l)])
            return "owned locations differ after loading";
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
        // The process id keeps runs of other checkouts on the same machine out of each other's
        // folder.
        folder = fs::path(::testing::TempDir()) / (std::string("hm_game_kill_") + GetParam().name +
                                                   "_" + std::to_string(::getpid()));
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
        Child sim({HM_SIM, "-q", "--data-dir", folder.string(), "-"},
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
    for (int i = 0; i < plan.kills; ++i) {
        Child child({HM_GAME_KILL_CHILD, folder.string(), std::to_string(i + 1)});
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
        const std::string problem = CheckStore(store, expected, &stored, mayBeEmpty);
        ASSERT_EQ(problem, "") << "after kill " << i << " (expected " << expected << ")";
        acknowledged = std::max(acknowledged, last);
        if (i % 25 == 0) {
            ASSERT_EQ(CheckGameLoads(store), "") << "after kill " << i;
            ResetPersistence();
        }
    }
    EXPECT_GT(acknowledged, plan.kills / 2) << "the child saved too rarely to test anything";
}

INSTANTIATE_TEST_SUITE_P(Plans, GameKill,
                         ::testing::Values(KillPlan{"FromANewGame", 250, 20000, false},
                                           KillPlan{"FromASimulatorSave", 60, 20000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
