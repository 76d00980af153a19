// Export texts saved as files: named by their time, listed newest first, read back whole; files
// of any other name, and ones too long to be a save, are left alone.
#include "persistence/ExportFiles.h"
#include "persistence/ExportText.h"
#include "support/TempPath.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

engine::TimePoint At(std::int64_t seconds)
{
    return engine::TimePoint{std::chrono::seconds{seconds}};
}

// The folder is removed before and after each test, so files left by a run that broke off cannot
// turn up in a listing.
class ExportFilesTest : public ::testing::Test {
protected:
    ExportFilesTest() : m_Dir(test_support::UniqueTempPath("hm_export_files"))
    {
        fs::remove_all(m_Dir);
    }
    ~ExportFilesTest() override { fs::remove_all(m_Dir); }
    // Writes a file under any name, past export_files::Write. The folder is created first because
    // an ofstream does not create directories.
    void Plant(const std::string& name, const std::string& text)
    {
        fs::create_directories(export_files::Folder(m_Dir));
        std::ofstream(export_files::Folder(m_Dir) / name) << text;
    }
    fs::path m_Dir;
};

TEST_F(ExportFilesTest, WrittenFilesComeBackNewestFirstWithTheirTime)
{
    std::string error;
    // 2023-11-14 22:13:20 UTC, then the same second again, then a day later.
    ASSERT_TRUE(export_files::Write(m_Dir, "first", At(1'700'000'000), error)) << error;
    // The second of the first file is already taken, so this one is stored one second later, as
    // 22:13:21. Neither file overwrites the other and the order of writing is kept.
    ASSERT_TRUE(export_files::Write(m_Dir, "second", At(1'700'000'000), error)) << error;
    ASSERT_TRUE(export_files::Write(m_Dir, "third", At(1'700'086'400), error)) << error;
    // Three entries the listing must skip: another name, a name with a letter among its digits,
    // and a directory whose name would fit.
    Plant("notes.txt", "not a save");
    Plant("hollowmere-save-2023-11-1x_22-13-20.txt", "a look-alike");
    fs::create_directories(export_files::Folder(m_Dir) / "hollowmere-save-2023-11-10_00-00-00.txt");

    const auto files = export_files::List(m_Dir);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].when, "2023-11-15 22:13:20");
    EXPECT_EQ(files[1].when, "2023-11-14 22:13:21");
    EXPECT_EQ(files[2].when, "2023-11-14 22:13:20");
    // Each text comes back with a line break at its end that was not in the text passed to Write.
    const char* texts[] = {"third\n", "second\n", "first\n"};
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(export_files::Read(files[i], error), texts[i]) << error;
    }
    EXPECT_EQ(export_files::List(m_Dir, 2).size(), 2u);
    EXPECT_TRUE(export_files::List(m_Dir / "nowhere").empty());
}

TEST_F(ExportFilesTest, AFileTooLongForASaveIsNotRead)
{
    // One character past the limit. The file is still listed, as its name fits; its length is
    // refused only on reading.
    Plant("hollowmere-save-2023-11-14_22-13-20.txt",
          std::string(export_text::kMaxImportLength + 1, 'x'));
    const auto files = export_files::List(m_Dir);
    ASSERT_EQ(files.size(), 1u);
    std::string error;
    EXPECT_FALSE(export_files::Read(files[0], error));
    EXPECT_NE(error.find("too long"), std::string::npos) << error;
}

TEST_F(ExportFilesTest, AnUnwritableFolderIsReportedAndNothingIsLeft)
{
    // A file where the folder should be.
    fs::create_directories(m_Dir);
    // With a plain file at this path the folder cannot be created, so Write has to fail.
    std::ofstream(export_files::Folder(m_Dir)) << "in the way";
    std::string error;
    EXPECT_FALSE(export_files::Write(m_Dir, "text", At(1'700'000'000), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(export_files::List(m_Dir).empty());
}

} // namespace
