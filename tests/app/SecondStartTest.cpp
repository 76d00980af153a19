// Two copies of the game on one data folder, as a player might start them: the second says that
// the game runs already and leaves the folder alone; a game killed outright leaves no lock behind.
#include "platform/DataDirLock.h"
#include "support/ChildProcess.h"
#include "support/TempPath.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

bool HoldsAPid(const std::filesystem::path& lockFile)
{
    std::ifstream in(lockFile);
    int pid = 0;
    return static_cast<bool>(in >> pid) && pid > 0;
}

TEST(SecondStart, TheSecondGameOnAFolderStepsAsideAndAKilledOneLeavesNoLock)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path dir = test_support::UniqueTempPath("hm_second_start");
    std::filesystem::remove_all(dir);
    const std::string game = HM_GAME;

    {
        test_support::ChildProcess first({game, "--data-dir", dir.string(), "--frames", "1000000"});
        const auto lockFile = dir / platform::DataDirLock::kFileName;
        for (int i = 0; i < 300 && !HoldsAPid(lockFile); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(HoldsAPid(lockFile)) << "the first game did not take the folder";

        test_support::ChildProcess second({game, "--data-dir", dir.string(), "--frames", "1"});
        EXPECT_EQ(second.Wait(), 0);
        EXPECT_NE(second.Output().find("already running"), std::string::npos) << second.Output();

        EXPECT_TRUE(first.Kill().second) << "the first game ended by itself";
    }

    test_support::ChildProcess third({game, "--data-dir", dir.string(), "--frames", "1"});
    EXPECT_EQ(third.Wait(), 0);
    EXPECT_EQ(third.Output().find("already running"), std::string::npos) << third.Output();
    std::filesystem::remove_all(dir);
}

} // namespace
