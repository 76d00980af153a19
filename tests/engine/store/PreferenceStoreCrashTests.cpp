// Kills a writer process at random moments, hundreds of times, and checks after each kill that
// the saved data is one whole generation: the last one acknowledged or the one after it. The
// plain-file control proves that the same check does catch a writer that tears its saves.
#include "engine/PreferenceStore.h"
#include "engine/store/CrashGeneration.h"
#include "engine/store/StoreTestSupport.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace store_test;
namespace fs = std::filesystem;

enum class Mode { Store, Plain };

// One run of the crash writer, its standard output on a pipe.
class WriterProcess {
public:
    WriterProcess(Mode mode, const fs::path& file, std::size_t valueBytes)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2 failed");
        m_Read = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::string program = HM_STORE_CRASH_WRITER;
        std::string modeArg = mode == Mode::Store ? "store" : "plain";
        std::string fileArg = file.string();
        std::string bytesArg = std::to_string(valueBytes);
        char* argv[] = {program.data(), modeArg.data(), fileArg.data(), bytesArg.data(), nullptr};
        const int rc = posix_spawn(&m_Pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0)
            throw std::runtime_error("cannot start " + program);
    }
    ~WriterProcess()
    {
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
        close(m_Read);
    }
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;

    // False when the writer ended before acknowledging anything.
    bool WaitForFirstAcknowledgement()
    {
        while (m_Output.find('\n') == std::string::npos) {
            if (!ReadSome())
                return false;
        }
        return true;
    }

    struct Result {
        int lastAcknowledged = 0; // 0 when none arrived
        bool killed = false;      // false when the writer ended by itself (a writer fault)
    };

    Result KillAndCollect()
    {
        kill(m_Pid, SIGKILL);
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        while (ReadSome()) {
        }
        Result result;
        result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        std::istringstream lines(m_Output);
        for (std::string line; std::getline(lines, line);)
            result.lastAcknowledged = std::stoi(line);
        return result;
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

// Reads what a restarted game would find; `problem` names anything short of a clean open.
CrashSnapshot ReadBack(Mode mode, const fs::path& file, std::string& problem)
{
    CrashSnapshot snapshot;
    if (mode == Mode::Plain) {
        std::istringstream lines(ReadBytes(file));
        for (std::string line; std::getline(lines, line);) {
            const auto eq = line.find('=');
            if (eq == std::string::npos)
                snapshot["<garbage>"] = line;
            else
                snapshot[line.substr(0, eq)] = line.substr(eq + 1);
        }
        if (auto it = snapshot.find(kGenerationKey); it != snapshot.end())
            it->second = std::to_string(std::atoi(it->second.c_str()));
        return snapshot;
    }
    {
        engine::PreferenceStore store(file);
        if (store.MovedAside())
            problem = "the store was moved aside as damaged";
        else if (!store.IsDurable())
            problem = "the store did not open";
        for (int k = 0; k < kCrashKeyCount; ++k) {
            if (store.HasKey(CrashKey(k)))
                snapshot[CrashKey(k)] = store.GetString(CrashKey(k));
        }
        if (store.HasKey(kGenerationKey))
            snapshot[kGenerationKey] = std::to_string(store.GetInt(kGenerationKey));
    }
    if (problem.empty() && !RawDb(file).IntegrityOk())
        problem = "integrity check failed";
    return snapshot;
}

struct KillPlan {
    Mode mode;
    int kills;
    std::size_t valueBytes;
    int maxDelayMicros; // after the first acknowledgement
};

struct KillFigures {
    int kills = 0;
    int torn = 0;
    int aheadOfAcknowledgement = 0; // saved, killed before it could say so
    int highestGeneration = 0;
    std::vector<std::string> examples;
};

KillFigures KillRepeatedly(const KillPlan& plan, const fs::path& file)
{
    std::mt19937 random(20261223);
    KillFigures figures;
    int known = 0; // the generation found after the previous kill
    for (int i = 0; i < plan.kills; ++i) {
        WriterProcess writer(plan.mode, file, plan.valueBytes);
        // One kill in five lands while the writer is still starting and opening the file.
        if (random() % 5 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        } else {
            if (!writer.WaitForFirstAcknowledgement())
                ADD_FAILURE() << "the writer stopped before its first save";
            const auto delay =
                static_cast<int>(random() % static_cast<unsigned>(plan.maxDelayMicros));
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
        }
        const WriterProcess::Result run = writer.KillAndCollect();
        EXPECT_TRUE(run.killed) << "the writer ended by itself";
        ++figures.kills;

        const int acknowledged = run.lastAcknowledged > 0 ? run.lastAcknowledged : known;
        std::string problem;
        const CrashSnapshot snapshot = ReadBack(plan.mode, file, problem);
        const CrashVerdict verdict = JudgeSnapshot(snapshot, plan.valueBytes);
        if (problem.empty() && !verdict.whole)
            problem = verdict.problem;
        if (problem.empty() && verdict.generation != acknowledged &&
            verdict.generation != acknowledged + 1)
            problem = "holds generation " + std::to_string(verdict.generation) +
                      " after generation " + std::to_string(acknowledged) + " was acknowledged";
        if (problem.empty()) {
            if (verdict.generation == acknowledged + 1)
                ++figures.aheadOfAcknowledgement;
            known = verdict.generation;
            figures.highestGeneration = std::max(figures.highestGeneration, known);
            continue;
        }
        ++figures.torn;
        if (figures.examples.size() < 5)
            figures.examples.push_back("kill " + std::to_string(i + 1) + ": " + problem);
        // Start over from nothing, so that one torn save is counted once.
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(file.string() + suffix);
        known = 0;
    }
    return figures;
}

std::string Describe(const KillFigures& f)
{
    std::string text = std::to_string(f.kills) + " kills, " + std::to_string(f.torn) + " torn, " +
                       std::to_string(f.aheadOfAcknowledgement) +
                       " a generation ahead of the last acknowledgement, highest generation " +
                       std::to_string(f.highestGeneration);
    for (const auto& example : f.examples)
        text += "\n  " + example;
    return text;
}

TEST(PreferenceStoreCrash, EveryKillLeavesOneWholeGeneration)
{
    TempDir dir;
    const KillFigures figures =
        KillRepeatedly({Mode::Store, 300, 1024, 6000}, dir / "prefs.sqlite");
    std::cout << "[ store    ] " << Describe(figures) << "\n";
    RecordProperty("kills", figures.kills);
    EXPECT_EQ(figures.torn, 0) << Describe(figures);
}

TEST(PreferenceStoreCrash, ControlCatchesAWriterThatOverwritesInPlace)
{
    TempDir dir;
    const KillFigures figures = KillRepeatedly({Mode::Plain, 100, 4096, 2000}, dir / "prefs.txt");
    std::cout << "[ control  ] " << Describe(figures) << "\n";
    RecordProperty("torn", figures.torn);
    EXPECT_GT(figures.torn, 0) << Describe(figures);
}

} // namespace
