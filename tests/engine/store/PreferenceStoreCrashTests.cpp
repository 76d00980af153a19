// Kills a writer process at random moments, hundreds of times, and checks after each kill that
// the saved data is one whole generation: the last one acknowledged or the one after it. The
// plain-file control proves that the same check does catch a writer that tears its saves.
#include "engine/PreferenceStore.h"
#include "engine/store/CrashGeneration.h"
#include "engine/store/StoreTestSupport.h"
#include "support/ChildProcess.h"

#include <chrono>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

namespace {

using namespace store_test;
namespace fs = std::filesystem;

enum class Mode { Store, Plain };

// One run of the crash writer.
test_support::ChildProcess StartWriter(Mode mode, const fs::path& file, std::size_t valueBytes)
{
    return test_support::ChildProcess({HM_STORE_CRASH_WRITER,
                                       mode == Mode::Store ? "store" : "plain", file.string(),
                                       std::to_string(valueBytes)});
}

// Reads what a restarted game would find; `problem` names anything short of a clean open.
CrashSnapshot ReadBack(Mode mode, const fs::path& file, std::string& problem)
{
    CrashSnapshot snapshot;
    if (mode == Mode::Plain) {
        std::istringstream lines(ReadBytes(file));
        for (std::string line; std::getline(lines, line);) {
            const auto eq = line.find('=');
            if (eq == std::string::npos) {
                snapshot["<garbage>"] = line;
            } else {
                snapshot[line.substr(0, eq)] = line.substr(eq + 1);
            }
        }
        if (auto it = snapshot.find(kGenerationKey); it != snapshot.end()) {
            it->second = std::to_string(std::atoi(it->second.c_str()));
        }
        return snapshot;
    }
    {
        engine::PreferenceStore store(file);
        if (store.MovedAside()) {
            problem = "the store was moved aside as damaged";
        } else if (!store.IsDurable()) {
            problem = "the store did not open";
        }
        for (int k = 0; k < kCrashKeyCount; ++k) {
            if (store.HasKey(CrashKey(k))) {
                snapshot[CrashKey(k)] = store.GetString(CrashKey(k));
            }
        }
        if (store.HasKey(kGenerationKey)) {
            snapshot[kGenerationKey] = std::to_string(store.GetInt(kGenerationKey));
        }
    }
    if (problem.empty() && !RawDb(file).IntegrityOk()) {
        problem = "integrity check failed";
    }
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
        test_support::ChildProcess writer = StartWriter(plan.mode, file, plan.valueBytes);
        // One kill in five lands while the writer is still starting and opening the file.
        if (random() % 5 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        } else {
            if (!writer.WaitForLine()) {
                ADD_FAILURE() << "the writer stopped before its first save";
            }
            const auto delay =
                static_cast<int>(random() % static_cast<unsigned>(plan.maxDelayMicros));
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
        }
        const auto [lastAcknowledged, killed] = writer.Kill();
        EXPECT_TRUE(killed) << "the writer ended by itself";
        ++figures.kills;

        const int acknowledged = lastAcknowledged > 0 ? lastAcknowledged : known;
        std::string problem;
        const CrashSnapshot snapshot = ReadBack(plan.mode, file, problem);
        const CrashVerdict verdict = JudgeSnapshot(snapshot, plan.valueBytes);
        if (problem.empty() && !verdict.whole) {
            problem = verdict.problem;
        }
        if (problem.empty() && verdict.generation != acknowledged &&
            verdict.generation != acknowledged + 1) {
            problem = "holds generation " + std::to_string(verdict.generation) +
                      " after generation " + std::to_string(acknowledged) + " was acknowledged";
        }
        if (problem.empty()) {
            if (verdict.generation == acknowledged + 1) {
                ++figures.aheadOfAcknowledgement;
            }
            known = verdict.generation;
            figures.highestGeneration = std::max(figures.highestGeneration, known);
            continue;
        }
        ++figures.torn;
        if (figures.examples.size() < 5) {
            figures.examples.push_back("kill " + std::to_string(i + 1) + ": " + problem);
        }
        // Start over from nothing, so that one torn save is counted once.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::remove(file.string() + suffix);
        }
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
    for (const auto& example : f.examples) {
        text += "\n  " + example;
    }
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
