// Hostile and damaged input from outside, against the whole game on a real store file: pasted
// saves, the store's own records, the store file itself and the clock. Each is refused with a
// clear message and changes nothing, or the game plays on with a sane state that it saves and
// loads again unchanged.
#include "ExportTextEdits.h"
#include "engine/store/StoreTestSupport.h"
#include "engine/testing/LogCapture.h"
#include "game/simulation/SaveLoadFixture.h"
#include "persistence/SaveGame.h"
#include "persistence/SaveTrouble.h"

#include <functional>
#include <string>

namespace {

using std::chrono::hours;

class HostileInput : public SaveLoadFixture {
protected:
    std::filesystem::path File() const { return folder / "preferences.db"; }

    // A game with some progress, saved; its export text.
    std::string PlayAndExport()
    {
        // Leaves the game running, so a test that changes the store file has to call Stop first.
        // The full save comes before the export so that the text holds the progress made here. The
        // 5000 differs from the 1000 of a new game, which lets a test tell the two apart.
        Start();
        game().m_Money = 5000;
        game().UnlockLocationForPlayer(L::Farm);
        game().AddProduct(P::Logs, 20);
        game().SaveGame_Full();
        return records().SaveToExportString();
    }

    // Nothing negative, nothing past the storage or the building bound, and a save that loads
    // back as the same save.
    void ExpectSaneAndStable()
    {
        EXPECT_GE(game().m_StorageUsed, 0);
        EXPECT_LE(game().m_StorageUsed, game().GetStorage());
        // One index runs over both lists, so this relies on the sold list being at least as long
        // as the storage list, even after a record with lists of other lengths was loaded.
        for (std::size_t p = 0; p < game().m_ProductsInStorage.size(); ++p) {
            EXPECT_GE(game().m_ProductsInStorage[p], 0) << p;
            EXPECT_GE(game().m_ProductsSold[p], 0) << p;
        }
        for (const auto& location : game().m_AllLocations) {
            EXPECT_GE(location->GetSlotCount(), 1);
            EXPECT_LE(location->GetSlotCount(), 1000);
        }
        EXPECT_FALSE(game().IsCatchingUp());
        // The damaged input may be corrected by this first save. What counts is that the corrected
        // state is stable: the save is taken as text, the game is restarted from the file and
        // saved again, and both texts must match. Only the frequent player record and the Farm are
        // compared.
        game().SaveGame_Full();
        const std::string first = records().playerData_HighFrequency.ToJsonText() +
                                  records().GetLocationData(L::Farm)->ToJsonText();
        Stop();
        Start();
        game().SaveGame_Full();
        EXPECT_EQ(records().playerData_HighFrequency.ToJsonText() +
                      records().GetLocationData(L::Farm)->ToJsonText(),
                  first);
    }
};

// One record to put into an otherwise good export text. Only cases that are taken have a check;
// for refused ones it stays empty, and calling an empty std::function would throw, so the test
// returns before it gets there.
struct ImportCase {
    const char* name;
    const char* key;
    std::string record;
    // The refusal, or null when the text is taken.
    const char* refusal;
    std::function<void(Gameplay&, SaveGame&)> check;
};

// GoogleTest finds this by its name and uses it to print the parameter. Without it the bytes of
// the struct would be printed in its place.
void PrintTo(const ImportCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileImport : public HostileInput, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(HostileImport, IsRefusedWhole_OrPlaysOnSane)
{
    const ImportCase& c = GetParam();
    // The text is sealed again with a valid checksum, so a refusal comes from the record itself
    // and not from the checksum.
    const std::string text = export_edits::ReplaceRecord(PlayAndExport(), c.key, c.record);
    // Read after the game has saved and before the import, so that a refused import can be shown
    // to have written nothing at all to the file.
    const std::string before = store_test::ReadBytes(File());
    std::string error;
    const bool taken = records().LoadFromImportString(text, error);
    if (c.refusal != nullptr) {
        EXPECT_FALSE(taken);
        EXPECT_EQ(error, c.refusal);
        EXPECT_EQ(store_test::ReadBytes(File()), before);
        EXPECT_EQ(game().GetMoney(), 5000u) << "the game plays on as it was";
        return;
    }
    ASSERT_TRUE(taken) << error;
    // The reload the import asks for.
    Stop();
    Start();
    c.check(game(), records());
    ExpectSaneAndStable();
}

const std::string kLong(200'000, 'x');

// The numbers sit at the edges of their types. 18446744073709551616 is 2^64, one more than 64
// unsigned bits hold. 1152921504606846977 is 2^60 + 1, which a double would round to 2^60, so it
// must be read as an integer. 1e999 is past a double and is refused, while 1e39 is a good double
// past a float: that record is taken and the timer is 300. A text of 200,000 characters is taken,
// one of 2 << 20 (2,097,152) is not.
INSTANTIATE_TEST_SUITE_P(
    Texts, HostileImport,
    ::testing::Values(
        ImportCase{"NegativeGems",
                   "Save_PlayerDataHF",
                   R"({"m_Gems":-5})",
                   "Not a valid save game. The entry \"Save_PlayerDataHF\" is damaged.",
                   {}},
        ImportCase{"MoneyPastItsType",
                   "Save_PlayerDataHF",
                   R"({"m_Money":18446744073709551616})",
                   "Not a valid save game. The entry \"Save_PlayerDataHF\" is damaged.",
                   {}},
        ImportCase{"NumberPastADouble",
                   "Save_PlayerDataLF",
                   R"({"m_TimeToCatchup":1e999})",
                   "Not a valid save game. The entry \"Save_PlayerDataLF\" is damaged.",
                   {}},
        ImportCase{"TextPastTheRecordLimit",
                   "Save_TutorialData",
                   R"({"m_QueuedTips":[{"m_Action":1,"m_TipText":")" + std::string(2 << 20, 'x') +
                       R"("}]})",
                   "Not a valid save game. The entry \"Save_TutorialData\" is damaged.",
                   {}},
        ImportCase{"MoneyBeyondTwoToTheFiftyThree", "Save_PlayerDataHF",
                   R"({"m_Money":1152921504606846977})", nullptr,
                   [](Gameplay& g, SaveGame&) { EXPECT_EQ(g.GetMoney(), 1152921504606846977u); }},
        ImportCase{"AFloatPastItsRange", "Save_PlayerDataHF", R"({"m_ChestTimer":1e39})", nullptr,
                   [](Gameplay& g, SaveGame&) { EXPECT_FLOAT_EQ(g.m_ChestTimer, 300.0f); }},
        ImportCase{"AVeryLongText", "Save_TutorialData",
                   R"({"m_QueuedTips":[{"m_Action":1,"m_TipText":")" + kLong + R"("}]})", nullptr,
                   [](Gameplay&, SaveGame& s) {
                       // A failed ASSERT leaves only this lambda, not the test, so the sanity
                       // check still runs afterwards.
                       ASSERT_EQ(s.tutorialData.m_QueuedTips.size(), 1u);
                       EXPECT_EQ(s.tutorialData.m_QueuedTips[0].m_TipText, kLong);
                   }},
        ImportCase{"AProductPastTheCatalogue", "Farm", R"({"buildingData":[{"p":99},{"p":-3}]})",
                   nullptr,
                   [](Gameplay& g, SaveGame&) {
                       const Location* farm = g.GetLocation(Database::LocationTypes::Farm);
                       ASSERT_NE(farm, nullptr);
                       // Both buildings are kept although neither product number exists; they
                       // merely come back without a product.
                       ASSERT_EQ(farm->GetSlotCount(), 2);
                       EXPECT_EQ(farm->GetBuilding(0)->GetProduct(), Database::Products::None);
                       EXPECT_EQ(farm->GetBuilding(1)->GetProduct(), Database::Products::None);
                   }},
        ImportCase{
            "ListsOfTheWrongLength", "Save_PlayerDataHF",
            R"({"m_ProductsInStorage":[0,5],"m_ProductsSold":[)"
            R"(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35]})",
            nullptr,
            [](Gameplay& g, SaveGame& s) {
                // The storage list has just two entries, and the second is still read as Logs. The
                // sold list has 35 entries and is cut to 33.
                EXPECT_EQ(g.GetProductCountInStorage(Database::Products::Logs), 5.0f);
                EXPECT_EQ(s.playerData_HighFrequency.m_ProductsSold.size(), 33u);
            }},
        ImportCase{"UnknownMembers", "Save_PlayerDataHF", R"({"m_Money":7,"m_Cheat":{"gems":1e9}})",
                   nullptr, [](Gameplay& g, SaveGame&) { EXPECT_EQ(g.GetMoney(), 7u); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The store's own records, damaged on disk: the game plays on, sane, from what could be read.
TEST_F(HostileInput, DamagedStoreRecordsPlayOnSane)
{
    struct Case {
        const char* name;
        const char* key;
        std::string value;
        bool damaged; // kept aside, else only brought into reach
        std::function<void(Gameplay&)> check;
    };
    // A truncated record is lost whole, so the money is the 1000 of a new game. A single member of
    // the wrong type costs only that member: the 9000 beside it survives, though the record counts
    // as damaged. Numbers of the right type but out of reach are not damage. The two amounts of
    // 2147483647 would also overflow an int when added, which the storage check would show.
    const Case cases[] = {
        {"Truncated", "Save_PlayerDataHF", R"({"m_Money":9000,"m_Gems":3)", true,
         [](Gameplay& g) { EXPECT_EQ(g.GetMoney(), 1000u); }},
        {"OneWrongType", "Save_PlayerDataHF", R"({"m_Money":9000,"m_ChestTimer":"soon"})", true,
         [](Gameplay& g) { EXPECT_EQ(g.GetMoney(), 9000u); }},
        {"NegativeAndHuge", "Save_PlayerDataHF",
         R"({"m_Money":9000,"m_ProductsInStorage":[5,-2,2147483647,2147483647]})", false,
         [](Gameplay& g) { EXPECT_EQ(g.GetMoney(), 9000u); }},
        {"NotAnObject", "Farm", R"([1,2,3])", true,
         [](Gameplay& g) { EXPECT_NE(g.GetLocation(Database::LocationTypes::Farm), nullptr); }},
        {"DeepNesting", "Save_BoostData", std::string(5000, '[') + std::string(5000, ']'), true,
         [](Gameplay&) {}},
        {"VeryLongText", "Save_TutorialData",
         R"({"m_QueuedTips":[{"m_Action":1,"m_TipText":")" + std::string(3 << 20, 'y') + R"("}]})",
         true, [](Gameplay&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case begins with an empty folder, so a record damaged by the case before is not
        // reported again.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        PlayAndExport();
        Stop();
        {
            // The store is opened only after the game has stopped, and the braces close it before
            // the next start, so the file is not open twice.
            engine::PreferenceStore store(File());
            store.SetString(c.key, c.value);
            ASSERT_TRUE(store.Flush());
        }
        Start();
        c.check(game());
        // Asked before ExpectSaneAndStable, which saves and restarts the game and so could change
        // what there is to report.
        EXPECT_EQ(GatherSaveTrouble(Store(), &records()).damagedRecords,
                  c.damaged ? std::vector<std::string>{c.key} : std::vector<std::string>{});
        ExpectSaneAndStable();
        Stop();
    }
}

TEST_F(HostileInput, AZeroLengthStoreFileIsANewStoreThatSaves)
{
    // The file exists but is empty before the first start. It must count as a new store and not as
    // a damaged one, and the 1234 set below must survive the restart inside ExpectSaneAndStable.
    store_test::WriteBytes(File(), "");
    Start();
    EXPECT_FALSE(GatherSaveTrouble(Store(), &records()).AtStart());
    EXPECT_EQ(game().GetMoney(), 1000u);
    game().m_Money = 1234;
    ExpectSaneAndStable();
    EXPECT_EQ(game().GetMoney(), 1234u);
}

// The clock moved by the device, not by time passing: nothing is made of time that never
// passed, and play and saving go on.
TEST_F(HostileInput, TheClockMovedBackADayOrForwardAYear)
{
    struct Case {
        const char* name;
        std::vector<hours> moves; // each followed by a start of the game
        double simulated;         // by the catch-up of the last start
    };
    // A year forward is 31,536,000 s, but only 86,400 s, one day, are simulated. A clock that went
    // back gives no time, and neither does one that returns to where it was after a start in the
    // future.
    const Case cases[] = {
        {"BackADay", {-hours(24)}, 0.0},
        {"ForwardAYear", {hours(24 * 365)}, 86400.0},
        {"ForwardAYearAndBack", {hours(24 * 365), -hours(24 * 365)}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The moves of the previous case are still in the clock, so it is set back first.
        m_Now = StartTime();
        PlayAndExport();
        Stop();
        // All moves but the last get a start and a stop of their own, so that the game has seen
        // the clock at that time. Only the third case has such a move. Writing i + 1 avoids
        // subtracting from an unsigned size.
        for (std::size_t i = 0; i + 1 < c.moves.size(); ++i) {
            m_Now += c.moves[i];
            Start();
            Stop();
        }
        m_Now += c.moves.back();
        Start();
        const CatchupReport& report = game().GetCatchupReport();
        // A catch-up that has not run counts as 0 s. The upper bound allows 2 s more than
        // expected, the lower bound nothing less. The report is read before ExpectSaneAndStable
        // starts the game anew.
        EXPECT_LE(report.HasRun() ? report.SecondsSimulated() : 0.0, c.simulated + 2.0);
        EXPECT_GE(report.HasRun() ? report.SecondsSimulated() : 0.0, c.simulated);
        EXPECT_GE(records().playerData_LowFrequency.m_TimeToCatchup, 0.0);
        ExpectSaneAndStable();
        Stop();
    }
}

} // namespace
