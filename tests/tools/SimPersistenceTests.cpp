/*
 * Checks that a game driven by SimScript survives being saved, loaded, exported, imported and
 * converted from a key dump. Every test works in a temporary folder of its own, which SetUp
 * empties and TearDown removes. Run feeds lines to the simulator and returns how many were
 * refused, while their reasons gather in the shared error stream. State is taken before and after
 * a step, so that the two games can be compared.
 */
#include "SimScript.h"
#include "support/TempPath.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

class SimPersistence : public ::testing::Test {
protected:
    void SetUp() override
    {
        // UniqueTempPath tells processes apart by their number; the test name added here tells
        // apart the tests within one process.
        folder = test_support::UniqueTempPath(
            "hm_sim_persistence_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that ended early may have left a folder under the same process number, and its old
        // save would otherwise be found by this one.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs the lines; the refusals land in `errors`.
    int Run(SimScript& sim, const std::string& lines)
    {
        std::istringstream script(lines);
        return sim.RunAll(script, errors);
    }
    std::string File(const std::string& name) const { return (folder / name).string(); }
    void Write(const std::string& name, const std::string& text) const
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a command reads it.
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    nlohmann::ordered_json State(SimScript& sim) { return sim.State(); }

    std::filesystem::path folder;
    std::ostringstream out, errors;
};

TEST_F(SimPersistence, AGameInAFolderIsAwaySavedReopenedExportedAndImported)
{
    SimScript sim(out);
    ASSERT_EQ(Run(sim, "open " + folder.string() +
                           "\n"
                           "add-money 100000\n"
                           "buy-location Farm\n"
                           "select Farm 0 Grain\n"
                           "automate Farm 0\n"
                           "away 3600\n"
                           "report\n"
                           "save\n"
                           "export " +
                           File("save.txt") + "\n"),
              0)
        << errors.str();
    EXPECT_NE(out.str().find("caught up 3601 of 3601 seconds"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Farm delivered"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Farm ran out of worker time"), std::string::npos) << out.str();
    const auto played = State(sim);
    EXPECT_GT(played["storage"]["products"]["Grain"].get<int>(), 0);

    // The folder holds the game: opened again (on the clock `away` moved), it is the same game.
    ASSERT_EQ(Run(sim, "new\nload " + folder.string() + "\nreport\n"), 0) << errors.str();
    // The new game made just before has dropped the earlier report, and the clock has not moved
    // past the save, so loading has no time to catch up on.
    EXPECT_NE(out.str().find("no catch-up has run"), std::string::npos) << out.str();
    EXPECT_EQ(State(sim)["storage"], played["storage"]);
    EXPECT_EQ(State(sim)["money"], played["money"]);

    // A new game takes the exported text in and plays it.
    ASSERT_EQ(Run(sim, "new\nimport " + File("save.txt") + "\n"), 0) << errors.str();
    EXPECT_EQ(State(sim)["storage"]["products"], played["storage"]["products"]);
    EXPECT_TRUE(State(sim)["locations"][0]["owned"].get<bool>());
}

TEST_F(SimPersistence, RefusedImportsAndDumpsSayWhyAndChangeNothing)
{
    SimScript sim(out);
    ASSERT_EQ(Run(sim, "add-money 5000\nexport " + File("good.txt") + "\n"), 0) << errors.str();
    std::ifstream in(folder / "good.txt");
    // The extra parentheses around the first iterator make this a variable; without them the line
    // would declare a function.
    std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(good.empty());
    // One character in the middle is replaced by a different one whatever it was: an A becomes B,
    // anything else becomes A. The length stays the same, so the refusal cannot come from a
    // shortened text.
    good[good.size() / 2] = good[good.size() / 2] == 'A' ? 'B' : 'A';
    Write("damaged.txt", good);
    // The first line is valid and would set the money to 42; the second gives a word where an int
    // is promised. The conversion must fail as a whole and not keep the first line.
    Write("dump.txt", "MoneyString\tstring\t42\nFarm_Purchased\tint\tmany\n");
    const auto before = State(sim);

    const std::string lines = "import " + File("damaged.txt") + "\n" + "import " +
                              File("missing.txt") + "\n" + "convert " + File("dump.txt") + "\n" +
                              "away -5\n";
    EXPECT_EQ(Run(sim, lines), 4);
    const std::string refusals = errors.str();
    EXPECT_NE(refusals.find("line 1: import: refused: "), std::string::npos) << refusals;
    EXPECT_NE(refusals.find("line 2: import: cannot read"), std::string::npos) << refusals;
    EXPECT_NE(refusals.find("line 3: convert: dump line 2: expected an int, float or string"),
              std::string::npos)
        << refusals;
    EXPECT_NE(refusals.find("line 4: away: usage"), std::string::npos) << refusals;
    // Money added by the first script must still be there, untouched by the 42 of the dump or by
    // the damaged export.
    EXPECT_EQ(State(sim)["money"], before["money"]);
}

TEST_F(SimPersistence, AnOldFormatKeyDumpIsConvertedAndPlayed)
{
    SimScript sim(out);
    // A dump line holds a key, a type and a value, separated by tabs.
    Write("dump.txt", "HasActiveGame\tint\t1\n"
                      "MoneyString\tstring\t123456\n"
                      "Farm_Purchased\tint\t1\n"
                      "Farm_BuildingCount\tint\t3\n"
                      "Grain\tint\t40\n");
    ASSERT_EQ(Run(sim, "convert " + File("dump.txt") + "\n"), 0) << errors.str();
    const auto state = State(sim);
    EXPECT_EQ(state["money"], 123456);
    EXPECT_EQ(state["storage"]["products"]["Grain"], 40);
    // The three buildings come from the count in the dump, with no command having bought one.
    EXPECT_EQ(state["locations"][0]["buildings"].size(), 3u);
}

} // namespace
