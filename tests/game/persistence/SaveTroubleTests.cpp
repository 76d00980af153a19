// A save that the game cannot use as it stands, found at start or during play: nothing of it is
// lost, what was set aside is kept where the player is told, and saving never writes over it.
#include "engine/store/StoreTestSupport.h"
#include "engine/testing/LogCapture.h"
#include "game/simulation/SaveLoadFixture.h"
#include "persistence/SaveGame.h"
#include "persistence/SaveTrouble.h"

#include <string>

namespace {

using store_test::RawDb;

class SaveTroubleTest : public SaveLoadFixture {
protected:
    std::filesystem::path File() const { return folder / "preferences.db"; }

    // A game with progress of its own, saved and closed.
    void PlayAndClose()
    {
        Start();
        game().m_Money = 5000;
        game().UnlockLocationForPlayer(L::Farm);
        game().SaveGame_Full();
        Stop();
    }

    SaveTrouble Trouble() { return GatherSaveTrouble(Store(), &records()); }
};

TEST_F(SaveTroubleTest, ASaveOfAnotherVersionIsKeptAsideAndNeverWrittenOver)
{
    const char* markers[] = {"3", "'newer'"};
    for (const char* marker : markers) {
        SCOPED_TRACE(marker);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        PlayAndClose();
        ASSERT_TRUE(RawDb(File()).Exec(std::string("UPDATE prefs SET kind = ") +
                                       (marker[0] == '\'' ? "2" : "0") + ", value = " + marker +
                                       " WHERE key = 'Save_HasSaveGame'"));
        const std::string kept =
            *RawDb(File())
                 .Column("SELECT value FROM prefs WHERE key = 'Save_PlayerDataHF'")
                 ->begin();
        {
            engine::testing::LogCapture log;
            Start();
            EXPECT_TRUE(log.Contains("which this game cannot read; it is kept under Unread_1_"));
        }
        EXPECT_EQ(game().GetMoney(), 1000u) << "a new game";
        EXPECT_EQ(Trouble().otherVersionKeptAs, "Unread_1_");
        EXPECT_TRUE(Trouble().AtStart());
        game().m_Money = 77;
        game().SaveGame_Full();
        Stop();

        Start();
        EXPECT_EQ(game().GetMoney(), 77u) << "the new game is saved as usual";
        EXPECT_FALSE(Trouble().AtStart()) << "told once";
        EXPECT_EQ(Store().GetString("Unread_1_Save_PlayerDataHF"), kept);
        EXPECT_EQ(Store().GetString("Unread_1_Save_HasSaveGame"),
                  marker[0] == '\'' ? "newer" : "3");
        EXPECT_FALSE(Store().HasKey("Unread_2_Save_HasSaveGame"));
        Stop();
    }
}

// One record that cannot be read, by the store or as JSON: it starts over, its text is kept, and
// the player is told where.
TEST_F(SaveTroubleTest, AnUnreadableRecordIsKeptAsideAndNamed)
{
    struct Case {
        const char* name;
        const char* sql;
        const char* keptUnder;
    };
    const Case cases[] = {
        {"NullRow", "UPDATE prefs SET value = NULL WHERE key = 'Save_PlayerDataHF'",
         "Unreadable_Save_PlayerDataHF"},
        {"NumberWhereTextBelongs", "UPDATE prefs SET value = 12 WHERE key = 'Save_PlayerDataHF'",
         "Unreadable_Save_PlayerDataHF"},
        {"TruncatedJson",
         "UPDATE prefs SET value = substr(value, 1, 20) WHERE key = 'Save_PlayerDataHF'",
         "Damaged_Save_PlayerDataHF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        PlayAndClose();
        const std::string before =
            *RawDb(File())
                 .Column("SELECT value FROM prefs WHERE key = 'Save_PlayerDataHF'")
                 ->begin();
        ASSERT_TRUE(RawDb(File()).Exec(c.sql));
        const std::string damaged =
            *RawDb(File())
                 .Column("SELECT value FROM prefs WHERE key = 'Save_PlayerDataHF'")
                 ->begin();
        Start();
        const SaveTrouble trouble = Trouble();
        EXPECT_EQ(trouble.damagedRecords, std::vector<std::string>{"Save_PlayerDataHF"});
        EXPECT_EQ(trouble.keptUnder, std::vector<std::string>{c.keptUnder});
        EXPECT_TRUE(trouble.AtStart());
        EXPECT_NE(before, damaged);
        // The rest of the game came back.
        EXPECT_NE(game().GetLocation(L::Farm), nullptr);
        game().SaveGame_Full();
        Stop();
        EXPECT_EQ(
            *RawDb(File())
                 .Column(std::string("SELECT value FROM prefs WHERE key = '") + c.keptUnder + "'")
                 ->begin(),
            damaged);
    }
}

TEST_F(SaveTroubleTest, ADamagedStoreFileIsMovedAsideAndNamed)
{
    PlayAndClose();
    store_test::WriteBytes(File(), "not a store at all");
    Start();
    const SaveTrouble trouble = Trouble();
    ASSERT_TRUE(trouble.movedAside.has_value());
    EXPECT_TRUE(trouble.AtStart());
    EXPECT_FALSE(trouble.cannotSave);
    EXPECT_EQ(store_test::ReadBytes(*trouble.movedAside), "not a store at all");
}

// The data folder refuses the store's journal (as a read-only folder or a full disk would): the
// game shows the save it has, says it cannot save, and writes nothing over the file.
TEST_F(SaveTroubleTest, AStoreThatCannotBeWrittenShowsItsGameAndSaysSo)
{
    PlayAndClose();
    const std::string before = store_test::ReadBytes(File());
    std::filesystem::create_directory(File().string() + "-wal");
    Start();
    EXPECT_EQ(game().GetMoney(), 5000u);
    EXPECT_NE(game().GetLocation(L::Farm), nullptr);
    SaveTrouble trouble = Trouble();
    EXPECT_TRUE(trouble.cannotSave);
    EXPECT_TRUE(trouble.AtStart());
    EXPECT_FALSE(trouble.problem.empty());
    game().m_Money = 9;
    game().SaveGame_Full();
    Stop();
    EXPECT_EQ(store_test::ReadBytes(File()), before);
}

// The disk fills during play: the save fails without a tear, the player can be told, and the
// next save after room came back writes everything.
TEST_F(SaveTroubleTest, ASaveThatFailsDuringPlayChangesNothingAndIsRetried)
{
    PlayAndClose();
    Start();
    ASSERT_TRUE(RawDb(File()).Exec("CREATE TRIGGER full BEFORE UPDATE ON prefs"
                                   " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    const auto before = RawDb(File()).Column("SELECT value FROM prefs ORDER BY key");
    game().m_Money = 6000;
    game().SaveGame_Full();
    EXPECT_TRUE(Trouble().saveFailing);
    EXPECT_FALSE(Trouble().cannotSave);
    EXPECT_EQ(RawDb(File()).Column("SELECT value FROM prefs ORDER BY key"), before);
    ASSERT_TRUE(RawDb(File()).Exec("DROP TRIGGER full"));
    game().SaveGame_Full();
    EXPECT_FALSE(Trouble().saveFailing);
    Stop();
    Start();
    EXPECT_EQ(game().GetMoney(), 6000u);
}

} // namespace
