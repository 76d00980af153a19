/*
 * Checks how saves kept under old single keys become the records of a SaveGame, and how a compact
 * cloud text is first turned into those old keys. Each conversion test plants keys in Store(),
 * calls Convert() and then reads the records in save. The key HasActiveGame has to be set first,
 * since it marks an old save and Convert() demands one. Keys and save both live on between
 * conversions in the same test, so later ones also show that earlier results are replaced. A cloud
 * text takes two steps: SaveFromCloudString writes the keys and drops the current save set, and
 * the next conversion reads them.
 */
#include "PersistenceFixture.h"
#include "boosts/QuickBoost.h"
#include "core/Database.h"
#include "engine/testing/LogCapture.h"
#include "persistence/LegacySaveConversion.h"
#include "quests/Quest.h"

#include <memory>

namespace {

using engine::log::Level;
using engine::testing::LogCapture;
using Location = DatabaseIdentifiers::LocationTypes;
using Product = DatabaseIdentifiers::Products;
using Building = SaveGame::BuildingData;

// Holds a catalogue just large enough for the tests: two departments, four quests in two groups
// and a single boost. An ID outside it stands for something that the game no longer has.
class LegacyConversion : public PersistenceTest {
protected:
    void SetUp() override
    {
        PersistenceTest::SetUp();
        catalogue = std::make_unique<Database>();
        // The 2 is the number of buildings Farm gets when no count is stored.
        catalogue->m_Departments.push_back({Location::Farm, 2, 0, true});
        catalogue->m_Departments.push_back({Location::Lumberyard, 1, 0, false});
        // The numbering differs by group: Sell_Logs starts at 01 with two digits, Build_Farm at 0
        // with one. The cloud test depends on this, because it writes a key for a Sell_Logs00 that
        // is not in the catalogue.
        AddQuest("Sell_Logs01", "A", "Sell_Logs");
        AddQuest("Sell_Logs02", "A", "Sell_Logs");
        AddQuest("Build_Farm0", "C", "Build_Farm");
        AddQuest("Build_Farm1", "C", "Build_Farm");
        QuickBoost gold;
        gold.m_ID = "QB_Gold";
        catalogue->EditQuickBoosts().push_back(gold);
        save = std::make_unique<SaveGame>();
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp, while what the base class set up still exists.
        save.reset();
        catalogue.reset();
        PersistenceTest::TearDown();
    }

    // The short ID is the letter by which a cloud text names a whole group, so all quests of a
    // group share it.
    void AddQuest(const char* id, const char* shortID, const char* group)
    {
        auto quest = std::make_unique<Quest>();
        quest->m_ID = id;
        quest->m_ShortID = shortID;
        quest->m_GroupID = group;
        catalogue->EditQuests().push_back(std::move(quest));
    }

    // A failed ASSERT here returns only from this helper; the calling test goes on and would look
    // at a save that was not converted.
    void Convert(LegacySaveConversion::Settings settings = {})
    {
        ASSERT_TRUE(LegacySaveConversion::HasLegacySave());
        LegacySaveConversion::ConvertLocalSave(*save, catalogue.get(), settings);
    }

    std::vector<Building>& Buildings(Location location)
    {
        return save->GetLocationData(location)->buildingData;
    }

    std::unique_ptr<Database> catalogue;
    std::unique_ptr<SaveGame> save;
};

TEST_F(LegacyConversion, OnlyTheMarkerGivesAFreshGameWithTheTipsDone)
{
    // An empty store has no old save. The marker set on the next line is enough to make one, and
    // every other value then has to come from a default.
    EXPECT_FALSE(LegacySaveConversion::HasLegacySave());
    Store().SetInt("HasActiveGame", 1);
    LogCapture log;
    Convert();
    EXPECT_TRUE(log.Contains("[Load&Save] Found legacy save game, will attempt to convert"));

    const auto& high = save->playerData_HighFrequency;
    const auto& low = save->playerData_LowFrequency;
    EXPECT_EQ(high.m_Money, 1000u);
    EXPECT_EQ(high.m_ChestTimer, 300.0f);
    EXPECT_EQ(low.m_Storage, 100);
    EXPECT_EQ(low.m_StoragePerExtension, 100);
    EXPECT_EQ(low.m_CurrentEstateLevel, -1);
    EXPECT_EQ(low.m_SuppressRateAppScreen, 1);
    EXPECT_EQ(low.m_LocationOwned, std::vector<bool>(13, false));
    for (const auto& location : save->locationData) {
        EXPECT_TRUE(location.buildingData.empty()) << location.GetSaveID();
    }
    EXPECT_TRUE(save->tutorialData.m_FirstGameEver_Shown && save->tutorialData.m_Homestead_Shown &&
                save->tutorialData.m_TimeToClaimQuests_Shown);
    EXPECT_EQ(save->tutorialData.m_CurrentHelpArrowScreen, 14);
    // No stamp time is stored, so the time of the conversion is used. Both sides must format to
    // the same text, which needs a clock that gives the same time here as it did during the
    // conversion.
    EXPECT_EQ(save->princessData.m_LastSavedTimeStamp,
              engine::FormatDateValue(engine::Clock::UtcNow()));
    EXPECT_EQ(save->boostData.m_BoostSlots, std::vector<SaveGame::BoostSlotData>(4));
    EXPECT_TRUE(save->questData.activeQuests.empty());

    // Once a current save set exists the old keys are never converted again.
    ASSERT_TRUE(save->SaveAll());
    EXPECT_FALSE(LegacySaveConversion::HasLegacySave());
}

TEST_F(LegacyConversion, StorageIsReValuedToTheCurrentExtensionSize)
{
    // The capacity is a base of 100 plus whole extensions, and the extensions are counted in the
    // old size and paid out in the new one. For 300 with 50 to 100: (300 - 100) / 50 = 4
    // extensions, so 100 + 4 * 100 = 500. With 120 the remaining 20 is less than one extension and
    // is dropped, which gives 100. From 100 to 50 the capacity shrinks: 10 extensions make 100 +
    // 10 * 50 = 600. An old size of 0 must not be divided by; there the 300 stays.
    const struct {
        int capacity, oldSize, newSize, expected;
    } cases[] = {{300, 50, 100, 500},  {250, 50, 100, 400}, {120, 50, 100, 100},
                 {300, 100, 100, 300}, {300, 0, 100, 300},  {1100, 100, 50, 600}};
    Store().SetInt("HasActiveGame", 1);
    for (const auto& c : cases) {
        Store().SetInt("MarketHall", c.capacity);
        Store().SetInt("StoragePerExtension", c.oldSize);
        Convert({1000, c.newSize, 4});
        EXPECT_EQ(save->playerData_LowFrequency.m_Storage, c.expected)
            << c.capacity << " " << c.oldSize << " " << c.newSize;
        EXPECT_EQ(save->playerData_LowFrequency.m_StoragePerExtension, c.newSize);
    }
}

TEST_F(LegacyConversion, MoneyCountersAndProductsComeFromTheirKeys)
{
    Store().SetInt("HasActiveGame", 1);
    // The good number comes first on purpose of the check: the rows after it must give 1000, not
    // the amount that the previous conversion left in save. A text counts only when all of it is a
    // number, so "12x" is not read as 12.
    const struct {
        const char* stored;
        std::uint64_t money;
    } money[] = {{"123456789012", 123456789012ull}, {"", 1000}, {"12x", 1000}, {"-5", 1000}};
    for (const auto& c : money) {
        Store().SetString("MoneyString", c.stored);
        Convert();
        EXPECT_EQ(save->playerData_HighFrequency.m_Money, c.money) << c.stored;
    }
    Store().SetInt("Logs", 40);
    // A negative amount in storage becomes 0.
    Store().SetInt("Grain", -3);
    Store().SetInt("Logs_Sold", 900);
    Store().SetInt("Timber_Recipe", 1);
    // A 2 does not count as owning the recipe, while the 1 stored for Timber does.
    Store().SetInt("Ladder_Recipe", 2);
    Store().SetFloat("TreasureChestTimer", 42.5f);
    Store().SetInt("GameResetCounter", 3);
    Store().SetInt("PunchCard_Level", 6);
    Store().SetString("PunchCard_LastStampTimestamp", "5249997465651500000");
    Store().SetInt("Homestead_CurrentLevel", 2);
    Convert();
    const auto& high = save->playerData_HighFrequency;
    EXPECT_EQ(high.m_ProductsInStorage[DatabaseIdentifiers::Index(Product::Logs)], 40);
    EXPECT_EQ(high.m_ProductsInStorage[DatabaseIdentifiers::Index(Product::Grain)], 0);
    EXPECT_EQ(high.m_ProductsSold[DatabaseIdentifiers::Index(Product::Logs)], 900);
    EXPECT_TRUE(high.m_RecipeOwned[DatabaseIdentifiers::Index(Product::Timber)]);
    EXPECT_FALSE(high.m_RecipeOwned[DatabaseIdentifiers::Index(Product::Ladder)]);
    EXPECT_EQ(high.m_ChestTimer, 42.5f);
    EXPECT_EQ(save->playerData_LowFrequency.m_GameResetCounter, 3);
    EXPECT_EQ(save->playerData_LowFrequency.m_CurrentEstateLevel, 2);
    EXPECT_EQ(save->princessData.m_StampLevel, 6);
    // A stored stamp time is carried over as text, character for character, and the current time
    // is not used.
    EXPECT_EQ(save->princessData.m_LastSavedTimeStamp, "5249997465651500000");
}

TEST_F(LegacyConversion, OwnedLocationsGetTheirBuildings)
{
    Store().SetInt("HasActiveGame", 1);
    Store().SetInt("Farm_Purchased", 1);
    Store().SetInt("Farm_BuildingCount", 4);
    // A manual building in mid-cycle, with the old product name.
    Store().SetFloat("Farm_000_ActionTimer", 1.5f);
    Store().SetFloat("Farm_000_ActionDuration", 3.0f);
    Store().SetInt("Farm_000_ProductCount", 2);
    Store().SetString("Farm_000_Product", "Wood");
    Store().SetFloat("Farm_000_RemainingWakeTime", 50.0f); // not read for a manual building
    // An automated one, carry-over clamped to 5 seconds.
    Store().SetInt("Farm_001_IsManual", 0);
    Store().SetFloat("Farm_001_CarryOvertime", 900.0f);
    Store().SetFloat("Farm_001_RemainingWakeTime", 99.5f);
    // Names are matched without regard to case, and old names are translated: "wheat" becomes
    // Grain and "Wood" becomes Logs. The unknown "Nonsense" on the last building gives product 0,
    // but the building itself is kept.
    Store().SetString("Farm_001_Product", "wheat");
    Store().SetString("Farm_002_Product", "DIAMONDRING");
    Store().SetString("Farm_003_Product", "Nonsense");
    // A location without recipe choice keeps its product too, old name included; a count of 0
    // means one building.
    Store().SetInt("Lumberyard_Purchased", 1);
    Store().SetInt("Lumberyard_BuildingCount", 0);
    Store().SetString("Lumberyard_000_Product", "Wood");
    // Default departments are never owned, and a location not bought is skipped.
    Store().SetInt("City_Purchased", 1);
    Store().SetInt("Mine_Purchased", 0);
    Convert();

    const int logs = DatabaseIdentifiers::Index(Product::Logs);
    const int grain = DatabaseIdentifiers::Index(Product::Grain);
    const int ring = DatabaseIdentifiers::Index(Product::DiamondRing);
    // Times are stored as whole hundredths of a second: 1.5 becomes 150, 3.0 becomes 300 and 99.5
    // becomes 9950. The carry-over of 900 s is first cut to 5 s and so becomes 500. Without a
    // stored action timer the value is -100, and where no wake time is read it is -1, as for the
    // first building in spite of its stored 50.
    EXPECT_EQ(Buildings(Location::Farm), (std::vector<Building>{{1, 150, 300, 2, 0, -1, logs},
                                                                {0, -100, 0, 0, 500, 9950, grain},
                                                                {1, -100, 0, 0, 0, -1, ring},
                                                                {1, -100, 0, 0, 0, -1, 0}}));
    EXPECT_EQ(Buildings(Location::Lumberyard),
              (std::vector<Building>{{1, -100, 0, 0, 0, -1, logs}}));
    EXPECT_TRUE(Buildings(Location::City).empty());
    EXPECT_TRUE(Buildings(Location::Mine).empty());
    const auto& owned = save->playerData_LowFrequency.m_LocationOwned;
    // The list is indexed by location: these two are the bought ones, and the two on the next line
    // are City and Mine, which stay unowned.
    EXPECT_TRUE(owned[3] && owned[4]);
    EXPECT_FALSE(owned[1] || owned[10]);

    // Without a stored count the catalogue's default count applies; an absurd one is cut down.
    Store().DeleteKey("Farm_BuildingCount");
    // A missing count and a count of 0 are different things: the first takes the catalogue's 2,
    // the second gave one building above. The Farm also goes from four buildings to two here, so a
    // conversion must rebuild the list and not add to it.
    Store().SetInt("Lumberyard_BuildingCount", 2000000000);
    Convert();
    EXPECT_EQ(Buildings(Location::Farm).size(), 2u);
    EXPECT_EQ(Buildings(Location::Lumberyard).size(),
              static_cast<std::size_t>(LegacySaveConversion::kMaxBuildingsPerLocation));
}

TEST_F(LegacyConversion, QuestsAndBoostSlotsComeBackAsRecords)
{
    Store().SetInt("HasActiveGame", 1);
    // The stored state picks the list: 0 is active, 1 is finished and 2 is grandfathered. The 9
    // below matches none of them, so that quest appears in no list.
    Store().SetInt("Quest_Sell_Logs01", 2);
    Store().SetInt("Quest_Sell_Logs01_Progress", 7);
    Store().SetInt("Quest_Sell_Logs02", 0);
    Store().SetInt("Quest_Sell_Logs02_Progress", 30);
    Store().SetInt("Quest_Build_Farm0", 1);
    Store().SetInt("Quest_Build_Farm1", 9); // no state has this value
    Store().SetString("Consultant_Slot_0", "QB_Gold");
    Store().SetFloat("Consultant_Slot_0_Duration", 600.0f);
    Store().SetFloat("Consultant_Slot_0_Remaining", 120.5f);
    Store().SetInt("Consultant_Slot_0_ReceiveMoneyOverTime", 1);
    Store().SetInt("Consultant_Slot_0_AmountOfMoneyRemaining", 250);
    Store().SetString("Consultant_Slot_2", "QB_Retired");
    LogCapture log;
    Convert();

    const auto& quests = save->questData;
    EXPECT_EQ(quests.grandFatheredQuests, std::vector<std::string>{"Sell_Logs01"});
    EXPECT_EQ(quests.activeQuests, std::vector<std::string>{"Sell_Logs02"});
    EXPECT_EQ(quests.finishedQuests, std::vector<std::string>{"Build_Farm0"});
    // Progress is kept for the active and the finished quest, with 0 where none was stored. The 7
    // stored for the grandfathered quest is dropped.
    EXPECT_EQ(save->activeQuestData.questProgress,
              (std::vector<SaveGame::QuestProgressData>{{"Sell_Logs02", 30}, {"Build_Farm0", 0}}));

    const auto& slots = save->boostData.m_BoostSlots;
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[0], (SaveGame::BoostSlotData{true, "QB_Gold", 600.0f, 120.5f, true, 250}));
    // A boost that the catalogue does not know leaves its slot empty and logs one warning. The
    // slot keeps its place, so the numbering of the others does not shift.
    EXPECT_EQ(slots[2], SaveGame::BoostSlotData{});
    EXPECT_EQ(log.Count(Level::Warning, "Could not find consultant with ID QB_Retired"), 1);
}

TEST_F(LegacyConversion, QuestKeysFollowTheirGroupsNaming)
{
    // Three ways to build a key: the number padded to two digits, no number at all, or the number
    // as it is. The result has to equal "Quest_" plus the quest's ID, because the conversion looks
    // the quests up under that key.
    EXPECT_EQ(LegacySaveConversion::QuestKey("Sell_Logs", 3), "Quest_Sell_Logs03");
    EXPECT_EQ(LegacySaveConversion::QuestKey("RefreshAll_Farm", 3), "Quest_RefreshAll_Farm");
    EXPECT_EQ(LegacySaveConversion::QuestKey("Build_Farm", 12), "Quest_Build_Farm12");
    EXPECT_EQ(LegacySaveConversion::QuestKey("Build_Farm", 0), "Quest_Build_Farm0");
}

TEST_F(LegacyConversion, ACloudTextOfAnotherVersionChangesNothing)
{
    ASSERT_TRUE(save->SaveAll());
    LogCapture log;
    // The version is the first character and must be 1. The text "01" therefore fails although its
    // number would be 1, and so does an empty text.
    for (const char* text : {"", "2-3e8#12c", "01"}) {
        EXPECT_FALSE(LegacySaveConversion::SaveFromCloudString(
            text, LegacySaveConversion::CatalogueQuestGroups(catalogue.get())));
        // The save set was written just before, so nothing pending, the set still there and no
        // marker together show that a refused text leaves the store as it was.
        EXPECT_FALSE(Store().HasPendingChanges()) << text;
        EXPECT_TRUE(SaveGame::HasLocalSaveGame()) << text;
        EXPECT_FALSE(Store().HasKey("HasActiveGame"));
    }
    EXPECT_EQ(log.Count(Level::Error, "[Cloud Save] Cloud Save String doesn't have the correct "
                                      "version. Aborting"),
              3);
}

TEST_F(LegacyConversion, AVersionOneCloudTextBecomesOldKeysThatConvertOnTheNextStart)
{
    ASSERT_TRUE(save->SaveAll());
    // Numbers are hexadecimal: 3e8 is 1000, 12c is 300, 1a is 26. Version and level take one
    // character each, so the money follows with no separator. Letters count from A as 0: B is
    // Logs, D is Farm, and @ lies before A and matches no location. In mBFmF an m marks the next
    // building as manual, which gives manual Logs, automated Grain and manual Grain.
    const std::string text = "13"                  // version, homestead level
                             "3e8#12c#5#2#1#"      // money, storage, counters
                             "BF#"                 // recipes: Logs, Grain
                             "B1f,a|F2,0|#"        // products
                             "D3:mBFmF|E1:B|@1:A#" // Farm, Lumberyard, an unknown code
                             "4#"                  // boost slots
                             "A1Z0|C1ff,Z3#"       // quests
                             "1a05x";              // restarts, stamp level, reserved
    LogCapture log;
    ASSERT_TRUE(LegacySaveConversion::SaveFromCloudString(
        text, LegacySaveConversion::CatalogueQuestGroups(catalogue.get())));
    // Z stands once among the grandfathered quests and once among the active ones. Each is logged
    // and skipped, and the quests beside it are still read.
    EXPECT_EQ(log.Count(Level::Error, "Could not find a group ID for quest with short ID Z"), 2);
    // The keys are already written out and the current save set is gone. Both matter for the next
    // start, since a current set would keep the old keys from being converted.
    EXPECT_FALSE(Store().HasPendingChanges());
    EXPECT_FALSE(SaveGame::HasLocalSaveGame());

    const struct {
        const char* key;
        int value;
    } ints[] = {{"Homestead_CurrentLevel", 3},
                {"MarketHall", 300},
                {"QuickBoostsUsed", 5},
                {"TreasureChestOpenedCount", 2},
                {"BuildingsAutomated", 1},
                {"Logs_Recipe", 1},
                {"Grain_Recipe", 1},
                {"Logs", 31},
                {"Logs_Sold", 10},
                {"Grain", 2},
                {"Farm_Purchased", 1},
                {"Farm_BuildingCount", 3},
                {"Farm_000_IsManual", 1},
                {"Farm_001_IsManual", 0},
                {"Farm_002_IsManual", 1},
                {"Farm_MachineCount", 1},
                {"Lumberyard_Purchased", 1},
                {"Lumberyard_000_IsManual", 0},
                {"Lumberyard_MachineCount", 1},
                {"QuickBoostSlotCount", 4},
                {"Quest_Sell_Logs00", 2},
                {"Quest_Sell_Logs01", 2},
                {"Quest_Build_Farm1", 0},
                {"Quest_Build_Farm1_Progress", 255},
                {"PunchCard_Level", 5},
                {"GameResetCounter", 26},
                {"HasActiveGame", 1}};
    for (const auto& c : ints) {
        // The default of -999 tells a missing key from a stored 0, which is a real expected value
        // in rows such as Quest_Build_Farm1.
        EXPECT_EQ(Store().GetInt(c.key, -999), c.value) << c.key;
    }
    EXPECT_EQ(Store().GetString("MoneyString"), "1000");
    EXPECT_EQ(Store().GetString("Farm_000_Product"), "Logs");
    EXPECT_EQ(Store().GetString("Farm_001_Product"), "Grain");
    // A1 marks the numbers 0 and 1 of its group as grandfathered and stops there. C1ff sets only
    // number 1 of its group, active with a progress of ff, which is 255, so its neighbours get no
    // key.
    EXPECT_FALSE(Store().HasKey("Quest_Sell_Logs02"));
    EXPECT_FALSE(Store().HasKey("Quest_Build_Farm0"));
    EXPECT_FALSE(Store().HasKey("Quest_Build_Farm2"));

    // The next start converts them.
    Convert();
    EXPECT_EQ(save->playerData_HighFrequency.m_Money, 1000u);
    // The 300 from the text becomes 500, the same result as for an old extension size of 50: four
    // extensions, now worth 100 each, on a base of 100.
    EXPECT_EQ(save->playerData_LowFrequency.m_Storage, 500);
    EXPECT_EQ(save->playerData_LowFrequency.m_CurrentEstateLevel, 3);
    EXPECT_EQ(save->playerData_LowFrequency.m_GameResetCounter, 26);
    EXPECT_EQ(save->princessData.m_StampLevel, 5);
    ASSERT_EQ(Buildings(Location::Farm).size(), 3u);
    EXPECT_EQ(Buildings(Location::Farm)[1].m, 0);
    EXPECT_EQ(Buildings(Location::Farm)[1].p, DatabaseIdentifiers::Index(Product::Grain));
    // A key was also written for Sell_Logs00, but the catalogue has no such quest, so the
    // conversion passes over it.
    EXPECT_EQ(save->questData.grandFatheredQuests, (std::vector<std::string>{"Sell_Logs01"}));
    EXPECT_EQ(save->questData.activeQuests, std::vector<std::string>{"Build_Farm1"});
    EXPECT_EQ(save->activeQuestData.GetQuestProgressData("Build_Farm1")->p, 255u);
}

TEST_F(LegacyConversion, CloudNumbersThatDoNotParseAreZero)
{
    // The level "-" cannot be read and becomes -1, while "zz" and "-4" become 0. The last number,
    // ffffffffff, is 2^40 - 1 and is cut to the largest 32-bit value. The text ends before its
    // quests, so no quest groups are needed.
    ASSERT_TRUE(LegacySaveConversion::SaveFromCloudString("1-zz#-4#ffffffffff", nullptr));
    EXPECT_EQ(Store().GetInt("Homestead_CurrentLevel"), -1);
    EXPECT_EQ(Store().GetString("MoneyString"), "0");
    EXPECT_EQ(Store().GetInt("MarketHall", -1), 0);
    EXPECT_EQ(Store().GetInt("QuickBoostsUsed", -1), INT32_MAX);
    EXPECT_EQ(Store().GetInt("HasActiveGame"), 1);

    // A text may stop right after its version. It is still accepted, and the missing level is
    // stored as -1.
    ASSERT_TRUE(LegacySaveConversion::SaveFromCloudString("1", nullptr));
    EXPECT_EQ(Store().GetInt("Homestead_CurrentLevel"), -1);
}

} // namespace
