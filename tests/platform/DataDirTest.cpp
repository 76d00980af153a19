/*
 * Checks how the data and cache folders are chosen from two environment values, and that a folder
 * can then be created on disk. The choice is tested as a table, with the values passed as
 * arguments so the real environment plays no part. The creation tests work under a root that is
 * emptied before each test and removed after it.
 */
#include "platform/DataDir.h"

#include "support/TempPath.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(DataDirTest, DefaultFollowsXdgThenHome)
{
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<fs::path> expected;
        // The cache folder (XDG_CACHE_HOME) instead of the data folder.
        bool cache = false;
    };
    // An empty or relative XDG value gives way to HOME, and a HOME that is empty or relative gives
    // no folder: "relative/dir" with "/home/ann" ends under /home/ann/.local/share, while "" with
    // "not/absolute" ends in nullopt.
    const std::vector<Case> cases{
        {"/data", "/home/ann", fs::path("/data/hollowmere")},
        {"/data/", "/home/ann", fs::path("/data/hollowmere")},
        {"", "/home/ann", fs::path("/home/ann/.local/share/hollowmere")},
        {"relative/dir", "/home/ann", fs::path("/home/ann/.local/share/hollowmere")},
        {"/data", "", fs::path("/data/hollowmere")},
        {"", "", std::nullopt},
        {"", "not/absolute", std::nullopt},
        {"/cache", "/home/ann", fs::path("/cache/hollowmere"), true},
        {"", "/home/ann", fs::path("/home/ann/.cache/hollowmere"), true},
        {"relative", "/home/ann", fs::path("/home/ann/.cache/hollowmere"), true},
        {"", "", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cache ? "XDG_CACHE_HOME='" : "XDG_DATA_HOME='") + c.xdg +
                     "' HOME='" + c.home + "'");
        const auto dir = c.cache ? DefaultCacheDir(c.xdg, c.home) : DefaultDataDir(c.xdg, c.home);
        // Must stop the test on a mismatch, because c.expected is dereferenced below whenever dir
        // holds a value.
        ASSERT_EQ(dir.has_value(), c.expected.has_value());
        if (dir) {
            EXPECT_EQ(dir->lexically_normal(), c.expected->lexically_normal());
        }
    }
}

class EnsureDataDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Root = test_support::UniqueTempPath("hm_datadir_test");
        fs::remove_all(m_Root);
        fs::create_directories(m_Root);
    }
    void TearDown() override { fs::remove_all(m_Root); }
    fs::path m_Root;
};

TEST_F(EnsureDataDirTest, CreatesMissingParentsAndAcceptsAnExistingFolder)
{
    std::string error;
    const fs::path dir = m_Root / "a" / "b" / "hollowmere";
    EXPECT_TRUE(EnsureDataDir(dir, error)) << error;
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(EnsureDataDir(dir, error)) << error;
}

TEST_F(EnsureDataDirTest, RefusesAFileOrAPathThroughAFile)
{
    const fs::path file = m_Root / "taken";
    std::ofstream(file) << "x";
    // The first path exists but is no folder; the second would need that file as its parent.
    for (const fs::path& dir : {file, file / "below"}) {
        SCOPED_TRACE(dir.string());
        std::string error;
        EXPECT_FALSE(EnsureDataDir(dir, error));
        EXPECT_NE(error.find(dir.string()), std::string::npos) << error;
    }
    std::string error;
    // An empty path has no name to report, so any message will do.
    EXPECT_FALSE(EnsureDataDir({}, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace platform
