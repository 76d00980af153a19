/*
 * Builds saved state by hand, starts the game on it and compares the live game with what was
 * written. The records take one path: a first start without play gives access to them, they are
 * edited and saved, and a second start loads them. The table cases share that path through
 * StartWith and differ only in their edit, their check and the warning they expect. The old-format
 * test goes below the records and writes preference keys straight into the store file, so the game
 * has to be stopped while it does.
 */
#include "engine/testing/LogCapture.h"
#include "game/simulation/SaveLoadFixture.h"
#include "persistence/SaveGame.h"

#include <functional>
#include <string>

namespace {

using save_records::BuildingData;

// Adds the two-start sequence to the save and load fixture; the tests that need no edited records
// call Start and Stop themselves.
class LoadTest : public SaveLoadFixture {
protected:
    // Writes records as a previous run left them, then starts the game on them.
    void StartWith(const std::function<void(SaveGame&)>& edit)
    {
        // This start only makes records() available for editing. The game under test is the one
        // from the second start, so references taken inside edit must not be kept past Stop().
        Start(false);
        edit(records());
        // A fatal assertion returns from this helper only, not from the calling test. If the save
        // fails, the second start is skipped and the caller still goes on to its checks.
        ASSERT_TRUE(records().SaveAll());
        Stop();
        Start();
    }
};

TEST_F(LoadTest, AFreshDeviceStartsANewGameAndWritesTheWholeSet)
{
    Start();
    EXPECT_TRUE(SaveGame::HasLocalSaveGame());
    EXPECT_EQ(Store().GetInt("Save_HasSaveGame", 0), 2);
    // Walks the export order instead of a list of its own, so a record added there is required in
    // the store without a change here.
    for (const std::string& id : SaveGame::ExportOrder()) {
        EXPECT_TRUE(Store().HasKey(id)) << id;
    }
    EXPECT_EQ(game().GetMoney(), 1000u);
    EXPECT_EQ(game().GetPlayerGemCount(), 10u);
    EXPECT_FLOAT_EQ(game().m_ChestTimer, 300.0f);
    EXPECT_TRUE(game().m_AllLocations.empty());
    EXPECT_TRUE(game().IsActivelyPlaying());
    EXPECT_TRUE(game().HasActiveGame());
    EXPECT_GT(db().GetActiveQuestCount(), 0) << "a new game gets its quests";
    // The first catch-up found no stamp: it stamps now and catches up nothing.
    const auto& low = records().playerData_LowFrequency;
    EXPECT_EQ(low.m_TimeOfLastSave, Gameplay::GetTimeStamp());
    EXPECT_EQ(low.m_TimeToCatchup, 0.0);
    EXPECT_FALSE(game().GetCatchupReport().HasRun());
}

// One row of the table: stored edits the records between the two starts, and check sees the live
// game and the records after the second.
struct LoadCase {
    const char* name;
    std::function<void(SaveGame&)> stored;
    std::function<void(LoadTest&, Gameplay&, SaveGame&)> check;
    const char* warning; // a warning the load must log, or null
};

class LoadCases : public LoadTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadCases, BuildsTheLiveGameFromTheRecords)
{
    // The capture has to exist before StartWith, since the warnings are logged while the game
    // loads. It spans both starts, and the count must be exactly one, so a warning repeated by
    // either start fails the case.
    engine::testing::LogCapture log;
    StartWith(GetParam().stored);
    GetParam().check(*this, game(), records());
    if (GetParam().warning != nullptr) {
        EXPECT_EQ(log.Count(engine::log::Level::Warning, GetParam().warning), 1);
    }
}

// Times in a building record are hundredths of a second: the 30000 given to an automated building
// is read back as 300.0 below. A manual one has no worker time and gets -100, which is -1.00.
BuildingData Element(std::int32_t product, std::int32_t manual = 1)
{
    BuildingData data;
    data.m = manual;
    data.p = product;
    data.ad = 500;
    data.at = 250;
    data.rwt = manual ? -100 : 30000;
    return data;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoadCases,
    ::testing::Values(
        LoadCase{"DefaultDepartmentsAreNeverOwned",
                 [](SaveGame& s) {
                     // The flags are indexed by the numeric location type. Both are set, but only
                     // Farm may come out as a live location.
                     auto& owned = s.playerData_LowFrequency.m_LocationOwned;
                     owned[1] = true; // City
                     owned[3] = true; // Farm
                     // The middle element differs from its neighbours in product and in being
                     // automated, so a load that mixes up the order is noticed at index 1.
                     s.GetLocationData(Database::LocationTypes::Farm)->buildingData = {
                         Element(1), Element(2, 0), Element(1)};
                 },
                 [](LoadTest&, Gameplay& g, SaveGame& s) {
                     ASSERT_EQ(g.m_AllLocations.size(), 1u);
                     const Location& farm = *g.m_AllLocations[0];
                     EXPECT_EQ(farm.GetLocationType(), Database::LocationTypes::Farm);
                     ASSERT_EQ(farm.GetSlotCount(), 3);
                     EXPECT_EQ(static_cast<int>(farm.GetBuilding(1)->GetProduct()), 2);
                     EXPECT_FALSE(farm.GetBuilding(1)->IsManual());
                     EXPECT_FLOAT_EQ(farm.GetBuilding(1)->m_RemainingWakeTime, 300.0f);
                     // The full save writes the live state back over the records, so the City flag
                     // set by the edit has to be gone afterwards while the three Farm buildings
                     // remain.
                     g.SaveGame_Full();
                     EXPECT_FALSE(s.playerData_LowFrequency.m_LocationOwned[1]);
                     EXPECT_EQ(
                         s.GetLocationData(Database::LocationTypes::Farm)->buildingData.size(), 3u);
                 },
                 nullptr},
        LoadCase{
            "AHugeCarryOverIsCutToFiveSeconds",
            [](SaveGame& s) {
                s.playerData_LowFrequency.m_LocationOwned[3] = true;
                BuildingData data = Element(1, 0);
                // 900 hundredths are 9.00 seconds, the figure the expected warning ends with; the
                // limit is 5 seconds.
                data.co = 900;
                s.GetLocationData(Database::LocationTypes::Farm)->buildingData = {data};
            },
            [](LoadTest&, Gameplay& g, SaveGame&) {
                ASSERT_NE(g.GetLocation(Database::LocationTypes::Farm), nullptr);
                EXPECT_LE(
                    g.GetLocation(Database::LocationTypes::Farm)->GetBuilding(0)->m_CarryOvertime,
                    5.0f);
            },
            "Limiting carry over time to a sensible value. 9.00"},
        LoadCase{
            "EconomyAndAShortBoostList",
            [](SaveGame& s) {
                auto& high = s.playerData_HighFrequency;
                // Larger than 32 bits can hold (4,294,967,295), so money cut to that width
                // anywhere on the way would fail the check.
                high.m_Money = 123'456'789'012ull;
                high.m_Gems = 37;
                high.m_ChestTimer = 42.5f;
                high.m_ProductsInStorage[1] = 7;
                high.m_ProductsInStorage[2] = 5;
                high.m_ProductsSold[2] = 99;
                high.m_RecipeOwned[12] = true;
                auto& low = s.playerData_LowFrequency;
                low.m_Storage = 700;
                low.m_GameResetCounter = 2;
                // Only one slot is stored although the game has more. The load must fill slot 0,
                // leave the others empty and bring the record list up to four entries.
                s.boostData.m_BoostSlots = {{true, "Boost_MarketDay", 900.0f, 100.0f, false, 0}};
            },
            [](LoadTest&, Gameplay& g, SaveGame& s) {
                EXPECT_EQ(g.GetMoney(), 123'456'789'012ull);
                EXPECT_EQ(g.GetPlayerGemCount(), 37u);
                EXPECT_FLOAT_EQ(g.m_ChestTimer, 42.5f);
                // The used storage is not set by the edit: it has to be summed from the stored
                // counts, 7 + 5 = 12.
                EXPECT_EQ(g.m_StorageUsed, 12);
                EXPECT_EQ(g.GetProductSold(static_cast<Database::Products>(2)), 99);
                EXPECT_TRUE(g.HasRecipe(static_cast<Database::Products>(12)));
                EXPECT_EQ(g.m_Storage, 700);
                EXPECT_EQ(g.GetTotalResetCount(), 2);
                EXPECT_TRUE(g.m_BoostsAndUpgrades.GetBoostSlot(0)->HasQuickBoost());
                EXPECT_FALSE(g.m_BoostsAndUpgrades.GetBoostSlot(3)->HasQuickBoost());
                EXPECT_EQ(s.boostData.m_BoostSlots.size(), 4u);
            },
            nullptr}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(LoadTest, AnOldFormatSaveIsConvertedOnceAndPlayed)
{
    Start(false);
    Stop();
    {
        // The store lives in its own block so that it is closed before the game opens the same
        // file.
        engine::PreferenceStore store(folder / "preferences.db");
        // Removes the keys written by the first start; with a current save still present there
        // would be no reason to convert the old one.
        store.DeleteAll();
        store.SetInt("HasActiveGame", 1);
        store.SetString("MoneyString", "5000");
        store.SetInt("Farm_Purchased", 1);
        store.SetInt("Farm_BuildingCount", 2);
        ASSERT_TRUE(store.Flush());
    }
    {
        engine::testing::LogCapture log;
        Start();
        EXPECT_TRUE(log.Contains("Found legacy save game, will attempt to convert"));
    }
    EXPECT_EQ(game().GetMoney(), 5000u);
    ASSERT_NE(game().GetLocation(L::Farm), nullptr);
    EXPECT_EQ(game().GetLocation(L::Farm)->GetSlotCount(), 2);
    EXPECT_TRUE(SaveGame::HasLocalSaveGame());
    // Saves in the current format, so the second start has a save to load and must not convert
    // again. Two slots afterwards show that the farm was neither lost nor doubled.
    game().SaveGame_Full();
    Stop();
    engine::testing::LogCapture log;
    Start();
    EXPECT_FALSE(log.Contains("Found legacy save game"));
    EXPECT_EQ(game().GetLocation(L::Farm)->GetSlotCount(), 2);
}

} // namespace
