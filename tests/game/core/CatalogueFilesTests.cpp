// The catalogue's data files as found in a folder: a missing file leaves its list empty with a
// warning; a broken one, or one that is there but cannot be read, is an error naming the file
// and loads nothing of it.
#include "core/Database.h"
#include "support/TempPath.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct FileCase {
    const char* name;
    const char* file;
    // Writes the file's replacement into the folder; nothing removes it.
    void (*replace)(const fs::path& file);
    bool loads;
};

const FileCase kCases[] = {
    {"MissingProducts", "products.json", [](const fs::path&) {}, true},
    {"MissingPriceTables", "price_tables.json", [](const fs::path&) {}, true},
    {"ProductsAFolder", "products.json", [](const fs::path& f) { fs::create_directory(f); }, false},
    {"ProductsCutShort", "products.json",
     [](const fs::path& f) { std::ofstream(f) << R"({"products": [)"; }, false},
};

class CatalogueFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(CatalogueFiles, AMissingFileIsEmptyAndAnUnreadableOneIsAnErrorNamingIt)
{
    const FileCase& c = GetParam();
    const fs::path folder = test_support::UniqueTempPath(std::string("hm_catalogue_") + c.name);
    fs::remove_all(folder);
    fs::copy(Database::DefaultFolder(), folder, fs::copy_options::recursive);
    fs::remove(folder / c.file);
    c.replace(folder / c.file);

    Database db;
    EXPECT_EQ(db.LoadFromFolder(folder), c.loads);
    if (!c.loads) {
        ASSERT_FALSE(db.Errors().empty());
        EXPECT_EQ(db.Errors().front().rfind(c.file, 0), 0u) << db.Errors().front();
    }
    if (std::string_view(c.file) == "products.json") {
        EXPECT_TRUE(db.m_Products.empty());
    } else {
        EXPECT_TRUE(db.m_DepartmentPriceTables.empty());
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Files, CatalogueFiles, ::testing::ValuesIn(kCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
