// Records holding values that no play reaches, arriving by each way into the game: a save the
// store kept, an import, an old-format save. The game plays on from the nearest state that play
// reaches, says so in the log, and what it saves again is sane.
#include "engine/testing/LogCapture.h"
#include "game/simulation/SaveLoadFixture.h"
#include "persistence/SaveGame.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace {

using engine::log::Level;
using save_records::BuildingData;

// Stored saves the edited records to the store and starts on them. Imported carries them as export
// text into an emptied folder.
enum class WayIn { Stored, Imported };

// One absurd record and the state it must become. The check runs twice, after the first start and
// again after a save and restart, so it may only expect what holds both times.
struct BoundCase {
    const char* name;
    std::function<void(SaveGame&)> stored;
    std::function<void(Gameplay&, SaveGame&)> check;
    const char* warning; // a fragment of the warning the load logs
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BoundCase. Failure messages then show the case name and not the raw bytes of the struct.
void PrintTo(const BoundCase& c, std::ostream* os)
{
    *os << c.name;
}

// The parameter pairs a case with a way in. The TEST_F tests further down share this fixture but
// have no parameter, so code they reach must not call GetParam().
class RecordBounds : public SaveLoadFixture,
                     public ::testing::WithParamInterface<std::tuple<BoundCase, WayIn>> {
protected:
    // Brings the edited records into the game by the given way and leaves the game started on
    // them. Its assertions return from this helper only, so the caller's checks still run after a
    // failure.
    void StartFrom(const std::function<void(SaveGame&)>& edit, WayIn way)
    {
        Start(false);
        edit(records());
        if (way == WayIn::Stored) {
            ASSERT_TRUE(records().SaveAll());
            Stop();
        } else {
            // The text has to be taken before Stop(), while the records still exist.
            const std::string text = records().SaveToExportString();
            Stop();
            // With the old folder gone, the text is the only thing that can carry the edited
            // values into the next start.
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            Start(false);
            std::string error;
            // No SaveAll() follows here, unlike the stored way: the import itself has to leave the
            // records where the last start finds them.
            ASSERT_TRUE(records().LoadFromImportString(text, error)) << error;
            Stop();
        }
        Start();
    }
};

// A building in the middle of a cycle, with plausible values throughout, so that a case can spoil
// single fields and know which of them caused the warning.
BuildingData Running()
{
    BuildingData data;
    data.p = 5; // Grain
    data.ad = 300;
    data.at = 100;
    return data;
}

// Index of Farm in m_LocationOwned; it must equal the numeric value of LocationTypes::Farm, which
// GetLocationData takes directly.
constexpr std::size_t kFarm = 3;

TEST_P(RecordBounds, PlayGoesOnFromTheNearestReachableStateAndSavesIt)
{
    const auto& [c, way] = GetParam();
    {
        engine::testing::LogCapture log;
        StartFrom(c.stored, way);
        // The capture spans all the starts inside StartFrom, the import included, so the warning
        // is only required at least once.
        EXPECT_GE(log.Count(Level::Warning, c.warning), 1) << c.warning;
        c.check(game(), records());
        EXPECT_LE(game().m_StorageUsed, game().GetStorage());
        EXPECT_GE(game().m_StorageUsed, 0);
        EXPECT_FALSE(game().IsCatchingUp());
    }
    // What was written back is sane: the next start finds nothing to mend.
    game().SaveGame_Full();
    // The restart reads what the full save wrote. A value mended only in the live game, but saved
    // as it came, would bring its warning back here.
    Stop();
    engine::testing::LogCapture log;
    Start();
    // Looks for the general wording as well as the case's own fragment, so a mended value that
    // leaves a different record out of range is noticed too.
    EXPECT_EQ(log.Count(Level::Warning, "which no game reaches"), 0);
    EXPECT_EQ(log.Count(Level::Warning, c.warning), 0) << c.warning;
    c.check(game(), records());
}

const BoundCase kCases[] = {
    {"StorageFarOverCapacity",
     [](SaveGame& s) { s.playerData_HighFrequency.m_ProductsInStorage[1] = 100'000; },
     [](Gameplay& g, SaveGame& s) {
         EXPECT_EQ(g.m_StorageUsed, g.GetStorage());
         EXPECT_EQ(s.playerData_HighFrequency.m_ProductsInStorage[1], g.GetStorage());
     },
     "The storage held 100000 of 200"},
    {"CountsWhoseSumPassesTheIntRange",
     [](SaveGame& s) {
         // The two counts add up to 4,294,967,274, the figure in the warning. In 32 signed bits
         // that sum would wrap to -22 and pass for a storage with plenty of room.
         s.playerData_HighFrequency.m_ProductsInStorage[1] = INT32_MAX - 10;
         s.playerData_HighFrequency.m_ProductsInStorage[5] = INT32_MAX - 10;
     },
     [](Gameplay& g, SaveGame&) {
         EXPECT_EQ(g.m_StorageUsed, g.GetStorage());
         // Logs alone is enough to fill the storage, so nothing is left for Grain, the later
         // product.
         EXPECT_EQ(g.GetProductCountInStorage(Database::Products::Grain), 0.0f);
     },
     "The storage held 4294967274 of 200"},
    {"NegativeStorageAndSaleCounts",
     [](SaveGame& s) {
         s.playerData_HighFrequency.m_ProductsInStorage[1] = -5;
         s.playerData_HighFrequency.m_ProductsSold[2] = -7;
     },
     [](Gameplay& g, SaveGame&) {
         EXPECT_EQ(g.GetProductCountInStorage(Database::Products::Logs), 0.0f);
         EXPECT_EQ(g.GetProductSold(Database::Products::Timber), 0);
     },
     "The stored count of Logs was -5"},
    {"TheNoneProductInStorage",
     [](SaveGame& s) { s.playerData_HighFrequency.m_ProductsInStorage[0] = 50; },
     [](Gameplay& g, SaveGame&) { EXPECT_EQ(g.m_StorageUsed, 0); },
     "The stored count of None was 50"},
    {"ANegativeStorageExtension",
     [](SaveGame& s) {
         s.playerData_LowFrequency.m_StoragePerExtension = -100;
         s.playerData_LowFrequency.m_Storage = -100;
     },
     [](Gameplay& g, SaveGame&) {
         EXPECT_EQ(g.m_StoragePerExtension, 100);
         EXPECT_EQ(g.m_Storage, 100);
         EXPECT_GT(g.GetStorage(), 0);
     },
     "The storage per extension was -100"},
    {"AHomesteadBeyondItsLastLevel",
     [](SaveGame& s) { s.playerData_LowFrequency.m_CurrentEstateLevel = 1000; },
     [](Gameplay& g, SaveGame& s) {
         // Taken from the catalogue so that the case follows its size. Reachable levels run from
         // -1, which the next case expects, to one less than the number of entries.
         const auto levels = static_cast<std::int32_t>(g.GetDatabase()->m_HomesteadLevels.size());
         EXPECT_EQ(s.playerData_LowFrequency.m_CurrentEstateLevel, levels - 1);
     },
     "The homestead level was 1000"},
    {"AHomesteadBelowTheFirstLevel",
     [](SaveGame& s) { s.playerData_LowFrequency.m_CurrentEstateLevel = -4; },
     [](Gameplay&, SaveGame& s) { EXPECT_EQ(s.playerData_LowFrequency.m_CurrentEstateLevel, -1); },
     "The homestead level was -4"},
    {"TenThousandBuildings",
     [](SaveGame& s) {
         // A building list needs its owned flag as well: the cases for City and for a farm without
         // buildings set up the mismatches.
         s.playerData_LowFrequency.m_LocationOwned[kFarm] = true;
         s.GetLocationData(Database::LocationTypes::Farm)->buildingData.assign(10'000, Running());
     },
     [](Gameplay& g, SaveGame& s) {
         // The list is cut to 1000 buildings, both in the live location and in the record.
         EXPECT_EQ(g.GetLocation(Database::LocationTypes::Farm)->GetSlotCount(), 1000);
         EXPECT_EQ(s.GetLocationData(Database::LocationTypes::Farm)->buildingData.size(), 1000u);
     },
     "Farm had 10000 buildings"},
    {"ALocationOwnedWithoutABuilding",
     [](SaveGame& s) { s.playerData_LowFrequency.m_LocationOwned[kFarm] = true; },
     [](Gameplay& g, SaveGame&) {
         ASSERT_NE(g.GetLocation(Database::LocationTypes::Farm), nullptr);
         EXPECT_EQ(g.GetLocation(Database::LocationTypes::Farm)->GetSlotCount(), 1);
     },
     "Farm was owned without a building"},
    {"BuildingsOfALocationThatIsNeverBought",
     [](SaveGame& s) {
         s.playerData_LowFrequency.m_LocationOwned[1] = true;
         s.GetLocationData(Database::LocationTypes::City)->buildingData = {Running()};
     },
     [](Gameplay&, SaveGame& s) {
         EXPECT_TRUE(s.GetLocationData(Database::LocationTypes::City)->buildingData.empty());
     },
     "City is never bought"},
    {"NegativeDurationsAndCounts",
     [](SaveGame& s) {
         s.playerData_LowFrequency.m_LocationOwned[kFarm] = true;
         BuildingData data = Running();
         // The fields have different floors: the duration and the product count stop at 0, while
         // the timer and the worker time stop at -100, because -1.00 is a value that play reaches.
         // Any manual flag other than 0 becomes 1.
         data.ad = -500;
         data.at = -99'999;
         data.pc = -3;
         data.rwt = -77'777;
         data.m = 5;
         s.GetLocationData(Database::LocationTypes::Farm)->buildingData = {data};
     },
     [](Gameplay&, SaveGame& s) {
         const BuildingData& b = s.GetLocationData(Database::LocationTypes::Farm)->buildingData[0];
         EXPECT_EQ(b.ad, 0);
         EXPECT_EQ(b.at, -100);
         EXPECT_EQ(b.pc, 0);
         EXPECT_EQ(b.rwt, -100);
         EXPECT_EQ(b.m, 1);
     },
     "Farm building 0 action duration was -500"},
    {"ABoostWithAnAgeLeft",
     [](SaveGame& s) {
         // The fourth value is the time left. It may be slightly negative, down to -1, but not
         // without limit.
         s.boostData.m_BoostSlots = {{true, "Boost_MarketDay", 900.0f, -1e30f, false, 0}};
     },
     [](Gameplay&, SaveGame& s) {
         ASSERT_FALSE(s.boostData.m_BoostSlots.empty());
         EXPECT_GE(s.boostData.m_BoostSlots[0].rd, -1.0f);
     },
     "Boost slot 0 time left was -1e+30"},
    {"NegativeCounters",
     [](SaveGame& s) {
         s.playerData_LowFrequency.m_QuickBoostsUsed = -1;
         s.playerData_LowFrequency.m_GameResetCounter = -9;
     },
     [](Gameplay& g, SaveGame&) {
         EXPECT_EQ(g.m_QuickBoostsUsed, 0);
         EXPECT_EQ(g.GetTotalResetCount(), 0);
     },
     "The restart count was -9"},
};

// Combines every case with both ways in: 13 cases give 26 tests.
INSTANTIATE_TEST_SUITE_P(Table, RecordBounds,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(WayIn::Stored, WayIn::Imported)),
                         [](const auto& testInfo) {
                             // Test names must be unique within the suite, and each case appears
                             // twice, so the way in is added to its name.
                             return std::string(std::get<0>(testInfo.param).name) +
                                    (std::get<1>(testInfo.param) == WayIn::Stored ? "_Stored"
                                                                                  : "_Imported");
                         });

// The old format reaches the same bounds through its conversion.
TEST_F(RecordBounds, AnOldFormatSaveWithAbsurdValuesIsConvertedIntoReach)
{
    Start(false);
    Stop();
    {
        engine::PreferenceStore store(folder / "preferences.db");
        // Clears what the first start wrote, so that the game finds only old-format keys and takes
        // the conversion path.
        store.DeleteAll();
        store.SetInt("HasActiveGame", 1);
        store.SetInt("Logs", 100'000);
        store.SetInt("Timber_Sold", -4);
        store.SetInt("Homestead_CurrentLevel", 1000);
        store.SetInt("StoragePerExtension", 100);
        // This key ends up in m_Storage: the -300 has to come out as 100, the same floor that the
        // negative extension case expects.
        store.SetInt("MarketHall", -300);
        store.SetInt("Farm_Purchased", 1);
        // The old format keeps seconds as a float and one key per building field. No building
        // count is stored here, yet building 0 must exist after the conversion, with its duration
        // raised to 0.
        store.SetFloat("Farm_000_ActionDuration", -5.0f);
        ASSERT_TRUE(store.Flush());
    }
    engine::testing::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("Found legacy save game"));
    EXPECT_EQ(game().m_StorageUsed, game().GetStorage());
    EXPECT_EQ(game().GetProductSold(Database::Products::Timber), 0);
    EXPECT_EQ(game().m_Storage, 100);
    const auto levels = static_cast<std::int32_t>(db().m_HomesteadLevels.size());
    EXPECT_EQ(records().playerData_LowFrequency.m_CurrentEstateLevel, levels - 1);
    EXPECT_EQ(records().GetLocationData(L::Farm)->buildingData.at(0).ad, 0);
}

// Counts as large as their type, from a save: production, the storage and its extension stop at
// the top instead of wrapping round.
TEST_F(RecordBounds, CountsAtTheTopOfTheirTypeNeverWrap)
{
    Start(false);
    records().playerData_LowFrequency.m_LocationOwned[kFarm] = true;
    // Only 10 below the top of the type, so that adding one more extension of the storage would
    // pass it.
    records().playerData_LowFrequency.m_Storage = INT32_MAX - 10;
    BuildingData machine = Running();
    machine.m = 0;
    // One hundredth of a second is left, so each machine finishes its cycle within the first of
    // the two steps below.
    machine.at = 1;
    machine.rwt = 60'000;
    machine.pc = INT32_MAX;
    // Each machine delivers INT32_MAX goods, so two of them together already pass the range of the
    // tally and of the storage count.
    records().GetLocationData(L::Farm)->buildingData = {machine, machine, machine};
    ASSERT_TRUE(records().SaveAll());
    Stop();
    Start();
    host->StepSeconds(2.0);
    EXPECT_GT(game().m_StorageUsed, 0);
    EXPECT_LE(game().m_StorageUsed, game().GetStorage());
    // Enough money for any price, so the purchase cannot be refused and the addition to the
    // storage really takes place.
    game().m_Money = std::numeric_limits<std::uint64_t>::max();
    game().BuyStorage();
    EXPECT_EQ(game().m_Storage, INT32_MAX);
    EXPECT_GT(game().GetStorage(), 0);
}

// A bank of time to catch up that no absence gives: the catch-up ends, and saving comes back.
TEST_F(RecordBounds, TheCatchupEndsWhateverTheBankHolds)
{
    // The first is 2^53, where adding 1.0 no longer changes a double. At 1e300 subtracting 1.0
    // changes nothing either, so a catch-up that counts down by seconds would never end. The last
    // is below zero.
    const double banks[] = {9007199254740992.0, 1e300, -5000.0};
    for (const double bank : banks) {
        SCOPED_TRACE(bank);
        Start(false);
        // Stamped with the present moment, so the absence adds next to nothing and the bank is
        // what the catch-up has to deal with.
        records().playerData_LowFrequency.m_TimeOfLastSave = Gameplay::GetTimeStamp();
        records().playerData_LowFrequency.m_TimeToCatchup = bank;
        const std::string text = records().SaveToExportString();
        std::string error;
        ASSERT_TRUE(records().LoadFromImportString(text, error)) << error;
        Stop();
        Start(true);
        EXPECT_FALSE(game().IsCatchingUp());
        // At most the second of the start's own measurement is left banked.
        EXPECT_GE(records().playerData_LowFrequency.m_TimeToCatchup, 0.0);
        EXPECT_LT(records().playerData_LowFrequency.m_TimeToCatchup, 7.0);
        // Later progress reaches the store again.
        game().m_Money = 4242;
        // If the catch-up were still running, progress would not be saved. The start without play
        // below reads the record back before any production can change the money.
        game().SaveGame_Full();
        Stop();
        Start(false);
        EXPECT_EQ(records().playerData_HighFrequency.m_Money, 4242u);
        Stop();
    }
}

} // namespace
