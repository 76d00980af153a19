/*
 * Exercises the log's routes: formatting of a line, the sink that LogCapture installs, standard
 * error when no capture is alive, and the optional log file. The sink, the open file and the debug
 * switches are state shared by the whole process, so each test that changes one puts it back
 * before it ends. File tests open, write and close in turn, then read the text back from disk.
 */
#include "engine/Log.h"
#include "engine/testing/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace {

using engine::log::Level;

std::filesystem::path TempFile(const char* name)
{
    // The process id keeps test runs at the same time apart. Any leftover file is removed because
    // OpenFile appends, and old lines would upset the searches.
    auto path = std::filesystem::temp_directory_path() /
                (std::string("hm_log_") + name + "_" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    return path;
}

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Log, LineCarriesTimeLevelLetterAndText)
{
    const std::regex pattern(R"(\d\d:\d\d:\d\d [IWE] \[Boosts\] x)");
    for (Level level : {Level::Info, Level::Warning, Level::Error}) {
        const std::string line = engine::log::FormatLine(level, "[Boosts] x");
        EXPECT_TRUE(std::regex_match(line, pattern)) << line;
    }
    // The time "HH:MM:SS" and a space fill positions 0 to 8, so the level letter sits at position
    // 9.
    EXPECT_EQ(engine::log::FormatLine(Level::Warning, "t").substr(9, 1), "W");
    EXPECT_EQ(engine::log::FormatLine(Level::Error, "t").substr(9, 1), "E");
}

TEST(Log, SinkReceivesFormattedTextAndIsRestored)
{
    {
        engine::testing::LogCapture capture;
        engine::log::Warning("[Boosts] slot {} of {}", 2, 4);
        engine::log::Error("[Load&Save] {}", "bad");
        // ASSERT stops the test here on a wrong count, so the indexing below cannot run past the
        // end.
        ASSERT_EQ(capture.Lines().size(), 2u);
        EXPECT_EQ(capture.Lines()[0].level, Level::Warning);
        EXPECT_EQ(capture.Lines()[0].text, "[Boosts] slot 2 of 4");
        EXPECT_EQ(capture.Count(Level::Error, "bad"), 1);
    }
    // After the capture is gone the line goes to standard error, not to a dangling sink.
    testing::internal::CaptureStderr();
    engine::log::Info("[Test] after");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("I [Test] after"), std::string::npos);
}

TEST(Log, FileGetsOnlyLinesWrittenAfterOpeningAndAppends)
{
    // The capture is active while the file is open, and the file still receives its lines: a sink
    // does not take them away from the file.
    engine::testing::LogCapture capture;
    const auto path = TempFile("file");
    engine::log::Info("before");
    ASSERT_TRUE(engine::log::OpenFile(path));
    engine::log::Warning("first");
    engine::log::CloseFile();
    engine::log::Info("closed");
    // Opening the same path a second time must keep "first", which is why both lines are looked
    // for below.
    ASSERT_TRUE(engine::log::OpenFile(path));
    engine::log::Error("second");
    engine::log::CloseFile();

    const std::string text = ReadAll(path);
    EXPECT_EQ(text.find("before"), std::string::npos);
    EXPECT_EQ(text.find("closed"), std::string::npos);
    // Level letter and line break are part of the search, so the message must stand alone between
    // them.
    const auto first = text.find("W first\n");
    const auto second = text.find("E second\n");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    std::filesystem::remove(path);
}

TEST(Log, OpenFileFailsForUnwritablePath)
{
    engine::testing::LogCapture capture;
    EXPECT_FALSE(engine::log::OpenFile("/nonexistent-dir/for/sure/x.log"));
    // A failed open must leave logging usable: this line still has to reach the sink.
    engine::log::Info("still fine");
    EXPECT_TRUE(capture.Contains("still fine"));
}

TEST(Log, DebugSwitchesGateInformationalLinesPerComponent)
{
    engine::testing::LogCapture capture;
    // Starts from a known state, since an earlier test may have left switches on.
    engine::log::ResetDebugSwitches();
    engine::log::SetDebug("Boosts", true);
    engine::log::SetDebug("Cloud Save", true);
    // The last call for a component wins, so "Cloud Save" ends up off.
    engine::log::SetDebug("Cloud Save", false);
    EXPECT_TRUE(engine::log::IsDebug("Boosts"));
    EXPECT_FALSE(engine::log::IsDebug("Cloud Save"));
    // Component names are compared with case.
    EXPECT_FALSE(engine::log::IsDebug("boosts"));

    engine::log::Debug("Boosts", "[Boosts] on");
    engine::log::Debug("Ad System", "[Ad System] off");
    // "Ad System" was never switched on, so its line is dropped and one line remains.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "[Boosts] on");

    engine::log::ResetDebugSwitches();
    EXPECT_FALSE(engine::log::IsDebug("Boosts"));
}

} // namespace
