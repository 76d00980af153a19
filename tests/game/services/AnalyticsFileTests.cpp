/*
 * Checks the event log that AnalyticsFile keeps on disk: one JSON line per event, silence after an
 * opt-out, a move to a second file at a size limit, and a single warning when the folder can't be
 * used. Each test sends events into a folder of its own and reads the files back. The fixture
 * swaps in a new global preference store and a fixed clock, so flags and time stamps don't depend
 * on the machine.
 */
#include "engine/Clock.h"
#include "engine/Json.h"
#include "engine/PreferenceStore.h"
#include "engine/testing/LogCapture.h"
#include "services/AnalyticsFile.h"
#include "support/TempPath.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ReadLines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class AnalyticsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test_support::UniqueTempPath(
            "hm_analytics_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>());
        // This second is 14:05:09 GMT on 3 January 2023, the time the first test expects word for
        // word.
        engine::Clock::SetNow(engine::TimePoint{std::chrono::seconds{1672754709}});
    }
    void TearDown() override
    {
        engine::Clock::UseSystemClock();
        engine::PreferenceStore::SetInstance(nullptr);
        fs::remove_all(folder);
    }

    fs::path folder;
};

TEST_F(AnalyticsFileTest, EachEventIsOneJsonLineInTheDataFolder)
{
    AnalyticsFile file(folder);
    EXPECT_EQ(file.File(), folder / "analytics.jsonl");
    file.SendCustomEvent(
        "PlayerStats",
        {{"totalPlayTime", std::int64_t{59}}, {"playTimeSinceLastReset", 1.5}, {"enabled", true}});
    // The line break inside the value must be escaped: written raw, it would split this event and
    // the count below would be three.
    file.SendCustomEvent("Quest_Completed", {{"questID", std::string("a \"quoted\"\nid")}});
    const auto lines = ReadLines(file.File());
    ASSERT_EQ(lines.size(), 2u);
    // Parameters come out sorted by key, not in the order they were passed.
    EXPECT_EQ(lines[0], R"({"time":"Tue, 03 Jan 2023 14:05:09 GMT","event":"PlayerStats",)"
                        R"("parameters":{"enabled":true,"playTimeSinceLastReset":1.5,)"
                        R"("totalPlayTime":59}})");
    const auto second = engine::json::TryParse(lines[1]);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ((*second)["parameters"]["questID"], "a \"quoted\"\nid");
}

TEST_F(AnalyticsFileTest, NothingIsWrittenWhileThePlayerHasOptedOut)
{
    AnalyticsFile file(folder);
    EXPECT_FALSE(file.IsOptedOut());
    AnalyticsFile::SetOptedOut(true);
    EXPECT_TRUE(file.IsOptedOut());
    EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("Analytics_OptedOut"), 1);
    file.SendCustomEvent("HomesteadComplete", {});
    EXPECT_FALSE(fs::exists(file.File()));
    AnalyticsFile::SetOptedOut(false);
    file.SendCustomEvent("HomesteadComplete", {});
    EXPECT_EQ(ReadLines(file.File()).size(), 1u);
}

TEST_F(AnalyticsFileTest, AFullFileIsMovedAsideAndANewOneBegun)
{
    // One line here is about 90 bytes, so six events make some 540 and must pass the 200-byte
    // limit. The 120 bytes of slack below let a file run over by the line that fills it.
    AnalyticsFile file(folder, 200);
    for (int i = 0; i < 6; ++i) {
        file.SendCustomEvent("StorageSize", {{"storage", std::int64_t{i}}});
    }
    ASSERT_TRUE(fs::exists(file.RotatedFile()));
    EXPECT_LT(fs::file_size(file.File()), 200u + 120u);
    EXPECT_LE(fs::file_size(file.RotatedFile()), 200u + 120u);
    const auto kept = ReadLines(file.File()).size() + ReadLines(file.RotatedFile()).size();
    // A further move may lose older lines, so fewer than six is fine; more would mean an event was
    // written twice.
    EXPECT_GE(kept, 2u);
    EXPECT_LE(kept, 6u);
}

TEST_F(AnalyticsFileTest, AnUnwritableFolderDropsEventsWithOneWarning)
{
    fs::create_directories(folder);
    // A plain file stands where the folder should be, so no directory can be made there.
    std::ofstream(folder / "not_a_folder") << "x";
    engine::testing::LogCapture log;
    AnalyticsFile file(folder / "not_a_folder");
    file.SendCustomEvent("HomesteadComplete", {});
    file.SendCustomEvent("HomesteadComplete", {});
    EXPECT_EQ(log.Count(engine::log::Level::Warning, "[Analytics]"), 1);
}

} // namespace
