/*
 * Checks how SaveGame moves its records between memory and the preference store. Constructing a
 * SaveGame already loads, so the tests prepare the store first, then build the object and read its
 * fields. The integer under Save_HasSaveGame decides whether the stored records are used or the
 * defaults. SaveAll writes the records and the marker together, and a block can refuse it. A
 * damaged record is copied aside before anything is written over it.
 */
#include "PersistenceFixture.h"
#include "engine/testing/LogCapture.h"
#include "quests/Quest.h"

namespace {

using engine::log::Level;
using engine::testing::LogCapture;
using Location = DatabaseIdentifiers::LocationTypes;

class SaveGameSet : public PersistenceTest {};

TEST_F(SaveGameSet, AFreshDeviceStartsFromTheDefaults)
{
    SaveGame save;
    EXPECT_EQ(SaveGame::saveGame, &save);
    EXPECT_FALSE(SaveGame::HasLocalSaveGame());
    EXPECT_EQ(save.playerData_HighFrequency.m_Money, 1000u);
    EXPECT_EQ(save.playerData_HighFrequency.m_Gems, 10u);
    EXPECT_EQ(save.playerData_HighFrequency.m_ChestTimer, 300.0f);
    EXPECT_EQ(save.playerData_LowFrequency.m_Storage, 100);
    EXPECT_EQ(save.playerData_LowFrequency.m_CurrentEstateLevel, -1);
    // One entry for each location, at the index of its LocationTypes value; the loop below casts
    // the index back to the enum and would fail if the two orders drifted apart.
    ASSERT_EQ(save.locationData.size(), 13u);
    for (std::size_t i = 0; i < save.locationData.size(); ++i) {
        EXPECT_EQ(save.locationData[i].GetSaveID(),
                  DatabaseIdentifiers::LocationTypeName(static_cast<Location>(i)));
        EXPECT_TRUE(save.locationData[i].buildingData.empty());
    }
    // The exported records, then the statistics, which stay on the device.
    ASSERT_EQ(save.m_AllData.size(), 21u);
    // Seven player records come first, then the 13 locations in enum order, then the statistics: 7
    // + 13 + 1 = 21. Location i therefore sits at 7 + i, which puts None at 7, City at 8 and the
    // last one, Homestead, at 19.
    const char* order[] = {"Save_TutorialData",
                           "Save_PrincessData",
                           "Save_PlayerDataHF",
                           "Save_PlayerDataLF",
                           "Save_QuestData",
                           "Save_ActiveQuestData",
                           "Save_BoostData",
                           "None",
                           "City"};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(save.m_AllData[i]->GetSaveID(), order[i]);
    }
    EXPECT_EQ(save.m_AllData[19]->GetSaveID(), "Homestead");
    EXPECT_EQ(save.m_AllData.back()->GetSaveID(), "Save_Statistics");
}

TEST_F(SaveGameSet, SaveAllWritesTheSetThatLoadAllReadsBack)
{
    {
        // This object is gone before the second one is built, so what is loaded there can only
        // have come through the store.
        SaveGame save;
        // Larger than 32 bits can hold, so a narrowing anywhere between saving and loading would
        // show.
        save.playerData_HighFrequency.m_Money = 123456789012ull;
        save.playerData_LowFrequency.m_LocationOwned[3] = true;
        save.GetLocationData(Location::Farm)->buildingData.resize(3);
        // Only the last of three buildings is changed, which shows that the position in the list
        // survives as well as the value.
        save.GetLocationData(Location::Farm)->buildingData[2].p = 5;
        save.questData.activeQuests = {"Sell_Logs01"};
        ASSERT_TRUE(save.SaveAll());
        EXPECT_EQ(save.playerData_LowFrequency.m_SaveGameVersion, 2);
    }
    EXPECT_EQ(Store().GetInt("Save_HasSaveGame"), 2);
    // The test never flushes, so SaveAll has to do it itself.
    EXPECT_FALSE(Store().HasPendingChanges());

    SaveGame loaded;
    EXPECT_EQ(loaded.playerData_HighFrequency.m_Money, 123456789012ull);
    EXPECT_TRUE(loaded.playerData_LowFrequency.m_LocationOwned[3]);
    ASSERT_EQ(loaded.GetLocationData(Location::Farm)->buildingData.size(), 3u);
    EXPECT_EQ(loaded.GetLocationData(Location::Farm)->buildingData[2].p, 5);
    EXPECT_EQ(loaded.questData.GetQuestState("Sell_Logs01"), Quest::QuestState::Default);

    // Removing the save drops only the marker. The records stay in the store, yet LoadAll returns
    // this used object to its defaults because the marker is gone.
    SaveGame::RemoveSaveGame();
    EXPECT_FALSE(Store().HasKey("Save_HasSaveGame"));
    EXPECT_TRUE(Store().HasKey("Save_PlayerDataHF"));
    loaded.LoadAll();
    EXPECT_EQ(loaded.playerData_HighFrequency.m_Money, 1000u);
}

TEST_F(SaveGameSet, OnlyTheCurrentVersionMarkerCounts)
{
    Store().SetString("Save_PlayerDataHF", R"({"m_Money":5})");
    // Both neighbours of 2, an absent-like 0 and the negative: the marker has to equal 2, not
    // merely be set or be large enough.
    for (int marker : {0, 1, 3, -2}) {
        Store().SetInt("Save_HasSaveGame", marker);
        SaveGame save;
        EXPECT_FALSE(SaveGame::HasLocalSaveGame()) << marker;
        EXPECT_EQ(save.playerData_HighFrequency.m_Money, 1000u) << marker;
    }
    // The right digit stored as text does not count; the marker must be an integer.
    Store().SetString("Save_HasSaveGame", "2");
    EXPECT_FALSE(SaveGame::HasLocalSaveGame());
    Store().SetInt("Save_HasSaveGame", 2);
    SaveGame save;
    EXPECT_EQ(save.playerData_HighFrequency.m_Money, 5u);
}

TEST_F(SaveGameSet, ADamagedRecordIsKeptAsideAndOnlyWhatCannotBeReadStartsFromDefaults)
{
    Store().SetInt("Save_HasSaveGame", 2);
    // Valid JSON with one member of the wrong type, next to a text without its closing brace and a
    // healthy Farm record.
    Store().SetString("Save_PlayerDataHF", R"({"m_Money":777,"m_Gems":"many"})");
    Store().SetString("Save_PlayerDataLF", R"({"m_Storage":300)");
    Store().SetString("Farm", R"({"buildingData":[{"m":0,"p":5}]})");
    // With the prepared records flushed, the later check for pending changes speaks only of what
    // loading wrote.
    Store().Flush();

    // Must exist before the SaveGame, because the messages are logged while it is constructed.
    LogCapture log;
    SaveGame save;
    EXPECT_EQ(save.DamagedRecords(),
              (std::vector<std::string>{"Save_PlayerDataHF", "Save_PlayerDataLF"}));
    // One bad member does not cost the record's others; a text cut short cannot be read at all.
    EXPECT_EQ(save.playerData_HighFrequency.m_Money, 777u);
    EXPECT_EQ(save.playerData_HighFrequency.m_Gems, 10u);
    EXPECT_EQ(save.playerData_LowFrequency.m_Storage, 100);
    EXPECT_EQ(log.Count(Level::Warning, "Of Save_PlayerDataHF, only m_Gems start from"), 1);
    ASSERT_EQ(save.GetLocationData(Location::Farm)->buildingData.size(), 1u);
    EXPECT_EQ(save.GetLocationData(Location::Farm)->buildingData[0].m, 0);
    EXPECT_EQ(log.Count(Level::Error, "[Load&Save] The saved record Save_PlayerDataHF"), 1);

    // The copy is the exact original text, under the record's key with Damaged_ in front; the time
    // goes under that same key with _TimeStamp added.
    EXPECT_EQ(Store().GetString("Damaged_Save_PlayerDataHF"), R"({"m_Money":777,"m_Gems":"many"})");
    EXPECT_EQ(Store().GetString("Damaged_Save_PlayerDataLF"), R"({"m_Storage":300)");
    EXPECT_EQ(Store().GetString("Damaged_Save_PlayerDataHF_TimeStamp"),
              "Tue, 03 Jan 2023 14:05:09 GMT");
    EXPECT_FALSE(Store().HasPendingChanges()) << "the damaged texts are made durable at once";

    // The next save writes defaults over the record but the damaged text stays aside.
    ASSERT_TRUE(save.SaveAll());
    EXPECT_EQ(Store().GetString("Damaged_Save_PlayerDataLF"), R"({"m_Storage":300)");
}

TEST_F(SaveGameSet, BlockedSavesWriteNothingUntilANewSaveGame)
{
    SaveGame save;
    ASSERT_TRUE(save.SaveAll());
    const std::string stored = Store().GetString("Save_PlayerDataHF");

    save.BlockFullSavesUntilReload();
    save.playerData_HighFrequency.m_Money = 1;
    LogCapture log;
    EXPECT_FALSE(save.SaveAll());
    EXPECT_EQ(log.Count(Level::Warning, "[Load&Save] Full save refused"), 1);
    // A single record still turns itself into text during the block, but the store keeps the old
    // one.
    EXPECT_FALSE(save.playerData_HighFrequency.Save().empty());
    EXPECT_EQ(Store().GetString("Save_PlayerDataHF"), stored);
    EXPECT_FALSE(Store().HasPendingChanges());

    save.EndFullSaveBlock();
    EXPECT_TRUE(save.SaveAll());
    // The change made during the block was held in memory and reaches the store with the first
    // save after it.
    EXPECT_NE(Store().GetString("Save_PlayerDataHF"), stored);
}

} // namespace
