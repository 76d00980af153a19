// The rolling backups of the save set: one a day, seven kept, a damaged one never put back, and
// the single copy an older game kept joining the list.
#include "PersistenceFixture.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/SaveBackups.h"

#include <chrono>
#include <fmt/format.h>
#include <vector>

namespace {

namespace keys = preference_keys;
using save_backups::Reason;
using namespace std::chrono_literals;

// Adds helpers for comparing the backup list by id and for storing a save with a recognizable
// amount of money, by which a copy can be told apart later.
class SaveBackupsTest : public PersistenceTest {
protected:
    std::vector<std::int32_t> Ids()
    {
        // Keeps the order of the list, which has the newest backup first.
        std::vector<std::int32_t> ids;
        for (const auto& backup : save_backups::List(Store()))
            ids.push_back(backup.id);
        return ids;
    }
    // A stored save set with this much money, flushed.
    void StoreSave(SaveGame& save, std::uint64_t money)
    {
        save.playerData_HighFrequency.m_Money = money;
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(save.SaveAll());
    }
};

TEST_F(SaveBackupsTest, TheSevenNewestAreKeptAndTheOlderOnesLeaveNoKeys)
{
    SaveGame save;
    StoreSave(save, 100);
    for (int i = 0; i < 9; ++i)
        save_backups::Keep(Store(), Reason::Import);
    // The first full save kept the day's copy (1); the nine after it are 2 to 10.
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{10, 9, 8, 7, 6, 5, 4}));
    // Falling off the list must also remove the backup's own records and time stamp, or dropped
    // copies would pile up in the store.
    for (const std::int32_t gone : {1, 2, 3}) {
        EXPECT_FALSE(Store().HasKey(fmt::format("Backup_{}_Save_PlayerDataHF", gone))) << gone;
        EXPECT_FALSE(Store().HasKey(fmt::format("Backup_{}_TimeStamp", gone))) << gone;
    }
}

TEST_F(SaveBackupsTest, ADamagedListIsReadAsFarAsItMakesSenseAndStillTakesNewCopies)
{
    SaveGame save;
    StoreSave(save, 100);
    // Each row replaces the list text and then keeps one more copy. In "x,,-3,0,5,5" only 5 is
    // usable and counts once, so the new id is 6. After 2147483647 the next id would overflow, so
    // numbering restarts at 1, still listed first as the newest. Nine listed ids are cut to seven
    // including the new 10.
    const struct {
        const char* list;
        std::vector<std::int32_t> after; // the ids once one more copy is kept
    } cases[] = {
        {"", {1}},
        {"x,,-3,0,5,5", {6, 5}},
        {"2147483647", {1, 2147483647}},
        {"9,8,7,6,5,4,3,2,1", {10, 9, 8, 7, 6, 5, 4}},
    };
    for (const auto& c : cases) {
        Store().SetString(keys::kBackupList, c.list);
        save_backups::Keep(Store(), Reason::Import);
        EXPECT_EQ(Ids(), c.after) << c.list;
    }
}

TEST_F(SaveBackupsTest, AFullSaveKeepsOneCopyADayAndTheListShowsWhatIsInIt)
{
    // Each move is relative to the step before. From 3 January, 14:05, one hour stays on that day,
    // 24 hours reach 4 January, going back 48 hours gives 2 January, one minute changes nothing,
    // and 365 days lead to 2 January 2024. The second field is the total number of backups so far.
    struct Step {
        std::chrono::seconds move;
        std::size_t backups;
    };
    // The clock moved back makes a copy as well: the day differs.
    const Step steps[] = {{0s, 1}, {1h, 1}, {24h, 2}, {-48h, 3}, {1min, 3}, {24h * 365, 4}};
    SaveGame save;
    save.playerData_LowFrequency.m_CurrentEstateLevel = 2;
    for (const Step& step : steps) {
        engine::Clock::Advance(step.move);
        StoreSave(save, 4321);
        EXPECT_EQ(save_backups::List(Store()).size(), step.backups) << step.move.count();
    }
    const auto newest = save_backups::List(Store()).front();
    EXPECT_EQ(newest.reason, Reason::Daily);
    EXPECT_EQ(newest.money, 4321u);
    // The stored estate level 2 is listed as level 3, one higher.
    EXPECT_EQ(newest.homesteadLevel, 3);
    // The last step made a copy, so the newest backup carries the current clock time.
    EXPECT_EQ(newest.time, engine::Clock::UtcNow());
}

TEST_F(SaveBackupsTest, ADamagedOrNewerBackupIsNeverPutBack)
{
    SaveGame save;
    StoreSave(save, 100);
    const std::int32_t sound = save_backups::List(Store()).front().id;
    // Damages the copy under its own numbered key, so the live save is not affected.
    Store().SetString(fmt::format("Backup_{}_Farm", sound), "{\"buildingData\":7}");
    Store().SetInt(keys::kHasSaveGame, 3);
    save_backups::Keep(Store(), Reason::Restart); // a copy of a newer game's save
    const std::int32_t newer = save_backups::List(Store()).front().id;
    // Flushed now, so that any pending change seen in the loop can only come from a failed
    // PutBack.
    ASSERT_TRUE(Store().Flush());

    // The damaged copy, the one from a newer game, and an id that is not in the list.
    for (const std::int32_t id : {sound, newer, 99}) {
        EXPECT_TRUE(save_backups::Problem(Store(), id).has_value()) << id;
        EXPECT_FALSE(save_backups::PutBack(Store(), id)) << id;
        EXPECT_FALSE(Store().HasPendingChanges()) << id;
    }
    EXPECT_FALSE(SaveGame::HasImportBackup()) << "a copy that cannot be put back is not offered";
}

TEST_F(SaveBackupsTest, RestoringKeepsTheReplacedSaveAndBringsBackTheChosenOne)
{
    SaveGame save;
    StoreSave(save, 100);
    const std::int32_t chosen = save_backups::List(Store()).front().id;
    // The second full save of the same day makes no copy, so the 900 exists only in the live save
    // until the restore keeps it.
    StoreSave(save, 900);

    std::string error;
    ASSERT_TRUE(save.RestoreBackup(chosen, error)) << error;
    EXPECT_FALSE(Store().HasPendingChanges()) << "one flush for the copy and the restored save";
    EXPECT_EQ(save.playerData_HighFrequency.m_Money, 100u);
    const auto backups = save_backups::List(Store());
    // The day's copy with 100, and the replaced save with 900 in front of it.
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(backups[0].reason, Reason::Restore);
    EXPECT_EQ(backups[0].money, 900u);
    EXPECT_TRUE(save.AreFullSavesBlocked()) << "the old live game must not write over it";
}

TEST_F(SaveBackupsTest, TheOldestOfSevenComesBackThoughKeepingTheReplacedSaveDropsIt)
{
    SaveGame save;
    // The first save makes the day's copy (1) and the seven Keep calls make 2 to 8, which pushes
    // copy 1 out.
    for (std::uint64_t money = 1; money <= 7; ++money) {
        StoreSave(save, money * 100);
        save_backups::Keep(Store(), Reason::Import);
    }
    // With the day's copy gone from the list, this save makes a new one (9) and copy 2 drops out.
    // The oldest is then copy 3, which holds 200.
    StoreSave(save, 900);
    const auto oldest = save_backups::List(Store()).back();
    ASSERT_EQ(save_backups::List(Store()).size(), save_backups::kKept);
    ASSERT_EQ(oldest.money, 200u);

    std::string error;
    // Keeping the replaced save pushes out the very copy being restored, so its records must be
    // taken before it is dropped.
    ASSERT_TRUE(save.RestoreBackup(oldest.id, error)) << error;
    EXPECT_EQ(save.playerData_HighFrequency.m_Money, 200u);
    EXPECT_EQ(save_backups::List(Store()).size(), save_backups::kKept);
    EXPECT_EQ(save_backups::List(Store()).front().money, 900u);
}

TEST_F(SaveBackupsTest, TheCopyAnOlderGameKeptJoinsTheListAndCanStillBeUndone)
{
    {
        // This save ends with the block, so that constructing the next SaveGame below meets the
        // old-style keys.
        SaveGame save;
        StoreSave(save, 100);
    }
    // What a game from before the rolling copies left after an import.
    for (const std::string& id : SaveGame::ExportOrder())
        Store().SetString("Backup_" + id, Store().GetString(id));
    Store().SetInt(keys::kBackupHasSaveGame, 2);
    Store().SetString(keys::kBackupTimeStamp, "Mon, 02 Jan 2023 10:00:00 GMT");
    // Without the list, the numbered copy made by the save above no longer counts, and only the
    // unnumbered one is left to find.
    Store().DeleteKey(keys::kBackupList);
    // The live save now differs from the copy, so getting 100 back at the end proves that the copy
    // was used.
    Store().SetString("Save_PlayerDataHF", "{\"m_Money\":777}");
    ASSERT_TRUE(Store().Flush());

    SaveGame save;
    // Constructing the SaveGame was enough to move the old copy into the list and remove its
    // unnumbered keys.
    EXPECT_FALSE(Store().HasKey(keys::kBackupTimeStamp));
    EXPECT_FALSE(Store().HasKey("Backup_Save_PlayerDataHF"));
    ASSERT_TRUE(SaveGame::HasImportBackup());
    const auto kept = save_backups::LastReplaced(Store());
    // The adopted copy keeps the time from its old stamp, 2 January, rather than the clock's 3
    // January.
    EXPECT_EQ(kept->time, engine::ParseRfc1123("Mon, 02 Jan 2023 10:00:00 GMT"));
    std::string error;
    ASSERT_TRUE(save.RestoreImportBackup(error)) << error;
    EXPECT_EQ(save.playerData_HighFrequency.m_Money, 100u);
    EXPECT_FALSE(SaveGame::HasImportBackup()) << "the copy is put back once";
}

} // namespace
