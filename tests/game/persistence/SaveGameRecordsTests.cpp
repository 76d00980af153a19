#include "PersistenceFixture.h"
#include "quests/Quest.h"

#include <cmath>
#include <limits>

namespace {

class SaveGameRecords : public PersistenceTest {};

TEST_F(SaveGameRecords, DefaultRecordsHaveTheirExactText)
{
    SaveGame::PlayerData_HighFrequency high;
    EXPECT_EQ(high.ToJsonText(), R"({"m_Money":1000,"m_Gems":10,"m_ChestTimer":300.0,)"
                                 R"("m_ProductsInStorage":)" +
                                     List("0", 33) + R"(,"m_ProductsSold":)" + List("0", 33) +
                                     R"(,"m_RecipeOwned":)" + List("false", 33) + "}");

    SaveGame::PlayerData_LowFrequency low;
    EXPECT_EQ(low.ToJsonText(),
              R"({"m_SuppressRateAppScreen":0,"m_AdOffersShown":0,"m_AdOffersTaken":0,)"
              R"("m_CurrentEstateLevel":-1,"m_Storage":100,"m_StoragePerExtension":100,)"
              R"("m_QuickBoostsUsed":0,"m_TreasureChestOpenedCount":0,"m_BuildingsAutomated":0,)"
              R"("m_GameResetCounter":0,"m_TimeOfLastSave":"","m_TimeToCatchup":0.0,)"
              R"("m_HasActiveGame":false,"m_SaveGameVersion":0,"m_LocationOwned":)" +
                  List("false", 13) + "}");

    SaveGame::PrincessData princess;
    EXPECT_EQ(princess.ToJsonText(),
              R"({"m_StampLevel":0,"m_LastSavedTimeStamp":"","m_LastDeductionTimestamp":""})");

    SaveGame::LocationData farm(DatabaseIdentifiers::LocationTypes::Farm);
    farm.buildingData.emplace_back();
    EXPECT_EQ(farm.GetSaveID(), "Farm");
    EXPECT_EQ(farm.ToJsonText(),
              R"({"buildingData":[{"m":1,"at":-1,"ad":0,"pc":0,"co":0,"rwt":-1,"p":0}]})");

    SaveGame::QuestData quests;
    EXPECT_EQ(quests.ToJsonText(), R"({"grandFatheredQuests":[],"activeQuests":[],)"
                                   R"("finishedQuests":[],"grandfatheredThisRound":[]})");
}

TEST_F(SaveGameRecords, FilledRecordsWriteShortFloatsAndEscapeTheExportStandIns)
{
    SaveGame::BoostData boosts;
    boosts.m_BoostSlots.push_back({true, "QB_Gold", 600.0f, 0.1f, true, 5});
    boosts.m_BoostSlots.emplace_back();
    EXPECT_EQ(boosts.ToJsonText(),
              R"({"m_BoostSlots":[{"b":true,"id":"QB_Gold","d":600.0,"rd":0.1,"m":true,"rm":5},)"
              R"({"b":false,"id":"","d":0.0,"rd":0.0,"m":false,"rm":0}]})");

    SaveGame::TutorialData tips;
    tips.m_HasSoldSomething = true;
    tips.m_CurrentHelpArrowScreen = 14;
    tips.m_QueuedTips.push_back({2, "Tap ~ * | @ \xC3\xA4\n"});
    const std::string text = tips.ToJsonText();
    EXPECT_NE(text.find(R"("m_HasSoldSomething":true)"), std::string::npos);
    EXPECT_NE(text.find(R"("m_QueuedTips":[{"m_Action":2,)"
                        R"("m_TipText":"Tap \u007e \u002a \u007c \u0040 \u00e4\n"}]})"),
              std::string::npos)
        << text;

    SaveGame::TutorialData back;
    ASSERT_TRUE(back.Load(text));
    EXPECT_EQ(back.m_QueuedTips, tips.m_QueuedTips);
    EXPECT_EQ(back.ToJsonText(), text);
}

TEST_F(SaveGameRecords, ReadingOverwritesOnlyThePresentMembersAndIgnoresUnknownOnes)
{
    SaveGame::PlayerData_HighFrequency high;
    high.m_Money = 77;
    high.m_ChestTimer = 12.5f;
    ASSERT_TRUE(high.Load(R"({"m_Gems":3,"m_Unknown":[1,{"x":2}],"m_ProductsSold":[0,4]})"));
    EXPECT_EQ(high.m_Money, 77u);
    EXPECT_EQ(high.m_Gems, 3u);
    EXPECT_EQ(high.m_ChestTimer, 12.5f);
    // A list of another length is padded (or cut) to one entry per product.
    ASSERT_EQ(high.m_ProductsSold.size(), 33u);
    EXPECT_EQ(high.m_ProductsSold[1], 4);
    EXPECT_EQ(high.m_ProductsSold[32], 0);

    SaveGame::PlayerData_LowFrequency low;
    ASSERT_TRUE(low.Load(R"({"m_LocationOwned":)" + List("true", 20) + "}"));
    EXPECT_EQ(low.m_LocationOwned.size(), 13u);

    // An empty text leaves the record as it is.
    EXPECT_TRUE(high.Load(""));
    EXPECT_EQ(high.m_Gems, 3u);
}

TEST_F(SaveGameRecords, RecordsRoundTripThroughTheirText)
{
    SaveGame::PlayerData_LowFrequency low;
    low.m_CurrentEstateLevel = 4;
    low.m_TimeOfLastSave = "Tue, 03 Jan 2023 14:05:09 GMT";
    low.m_TimeToCatchup = 1234.56789;
    low.m_HasActiveGame = true;
    low.m_LocationOwned[3] = true;
    SaveGame::PlayerData_LowFrequency lowBack;
    ASSERT_TRUE(lowBack.Load(low.ToJsonText()));
    EXPECT_EQ(lowBack.ToJsonText(), low.ToJsonText());
    EXPECT_EQ(lowBack.m_TimeToCatchup, 1234.56789);

    SaveGame::PlayerData_HighFrequency high;
    high.m_Money = UINT64_MAX;
    high.m_Gems = UINT32_MAX;
    high.m_ChestTimer = 0.3f;
    high.m_ProductsInStorage[5] = -7;
    high.m_RecipeOwned[32] = true;
    SaveGame::PlayerData_HighFrequency highBack;
    ASSERT_TRUE(highBack.Load(high.ToJsonText()));
    EXPECT_EQ(highBack.m_Money, UINT64_MAX);
    EXPECT_EQ(highBack.m_Gems, UINT32_MAX);
    EXPECT_EQ(highBack.m_ChestTimer, 0.3f);
    EXPECT_EQ(highBack.m_ProductsInStorage, high.m_ProductsInStorage);
    EXPECT_EQ(highBack.m_RecipeOwned, high.m_RecipeOwned);

    SaveGame::ActiveQuestData progress;
    progress.SetQuestProgress("Sell_Logs01", UINT64_MAX);
    SaveGame::ActiveQuestData progressBack;
    ASSERT_TRUE(progressBack.Load(progress.ToJsonText()));
    EXPECT_EQ(progressBack.questProgress, progress.questProgress);
}

struct DamagedCase {
    const char* text;
    const char* reason; // a fragment of the error
};

class DamagedRecordText : public SaveGameRecords,
                          public ::testing::WithParamInterface<DamagedCase> {};

// A text that fails anywhere leaves every member as it was, even those read before the fault.
TEST_P(DamagedRecordText, IsRefusedAndChangesNothing)
{
    SaveGame::PlayerData_HighFrequency high;
    high.m_Money = 5;
    const std::string before = high.ToJsonText();
    std::string error;
    EXPECT_FALSE(high.Load(GetParam().text, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_EQ(high.ToJsonText(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedRecordText,
    ::testing::Values(DamagedCase{"{", "parse"}, DamagedCase{"[1,2]", "expected an object"},
                      DamagedCase{"null", "expected an object"},
                      DamagedCase{R"({"m_Money":9,"m_Gems":"ten"})", "m_Gems"},
                      DamagedCase{R"({"m_Money":-1})", "out of range"},
                      DamagedCase{R"({"m_Gems":4294967296})", "out of range"},
                      DamagedCase{R"({"m_Money":1.5})", "out of range"},
                      DamagedCase{R"({"m_ChestTimer":true})", "m_ChestTimer"},
                      DamagedCase{R"({"m_RecipeOwned":[true,1]})", "m_RecipeOwned"},
                      DamagedCase{R"({"m_ProductsSold":[1,null]})", "m_ProductsSold"},
                      DamagedCase{R"({"m_ProductsSold":[2147483648]})", "out of range"},
                      DamagedCase{R"({"m_ProductsSold":{"a":1}})", "expected a list"},
                      DamagedCase{"[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]", "deeper"}));

TEST_F(SaveGameRecords, NonFiniteFloatsAreNeverWritten)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    SaveGame::PlayerData_HighFrequency high;
    high.m_ChestTimer = nan;
    EXPECT_NE(high.ToJsonText().find(R"("m_ChestTimer":300.0)"), std::string::npos);

    SaveGame::PlayerData_LowFrequency low;
    low.m_TimeToCatchup = -std::numeric_limits<double>::infinity();
    EXPECT_NE(low.ToJsonText().find(R"("m_TimeToCatchup":0.0)"), std::string::npos);

    SaveGame::BoostData boosts;
    boosts.m_BoostSlots.push_back({true, "QB", inf, nan, false, 0});
    EXPECT_NE(boosts.ToJsonText().find(R"("d":0.0,"rd":0.0)"), std::string::npos);

    // A number too large for a float reads as the member's default.
    ASSERT_TRUE(high.Load(R"({"m_ChestTimer":1e300})"));
    EXPECT_EQ(high.m_ChestTimer, 300.0f);
}

TEST_F(SaveGameRecords, HundredthsAndFlagsConvertAsStored)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        std::int32_t hundredths;
    } floats[] = {{1.239f, 123},
                  {-0.5f, -50},
                  {2.999f, 299},
                  {0.29f, 29},
                  {-1.0f, -100},
                  {nan, 0},
                  {inf, 0},
                  {-inf, 0},
                  {1e30f, std::numeric_limits<std::int32_t>::max()},
                  {-1e30f, std::numeric_limits<std::int32_t>::min()}};
    for (const auto& c : floats) {
        EXPECT_EQ(SaveGame::ConvertFloatSave(c.value), c.hundredths) << c.value;
    }
    EXPECT_FLOAT_EQ(SaveGame::ConvertFloatLoad(299), 2.99f);
    // What was loaded saves as it was stored, however often the game saves and loads.
    for (std::int32_t stored = -100'000; stored <= 10'000'000; stored += 7) {
        ASSERT_EQ(SaveGame::ConvertFloatSave(SaveGame::ConvertFloatLoad(stored)), stored);
    }

    EXPECT_EQ(SaveGame::ConvertBoolSave(true), 1);
    EXPECT_EQ(SaveGame::ConvertBoolSave(false), 0);
    const struct {
        std::int32_t stored;
        bool value;
    } flags[] = {{2, true}, {1, true}, {0, false}, {-1, false}};
    for (const auto& c : flags) {
        EXPECT_EQ(SaveGame::ConvertBoolLoad(c.stored), c.value) << c.stored;
    }
}

TEST_F(SaveGameRecords, QuestStatesFollowTheListsInPriorityOrder)
{
    using State = Quest::QuestState;
    SaveGame::QuestData quests;
    quests.grandFatheredQuests = {"both", "old"};
    quests.finishedQuests = {"both", "done", "doneAndActive"};
    quests.activeQuests = {"active", "doneAndActive"};
    quests.grandfatheredThisRound = {"old"};
    const struct {
        const char* id;
        State state;
    } cases[] = {{"both", State::Grandfathered}, {"old", State::Grandfathered},
                 {"done", State::Done},          {"doneAndActive", State::Done},
                 {"active", State::Default},     {"unknown", State::Inactive}};
    for (const auto& c : cases) {
        EXPECT_EQ(quests.GetQuestState(c.id), c.state) << c.id;
    }
    EXPECT_TRUE(quests.WasGrandfatheredThisRound("old"));
    EXPECT_FALSE(quests.WasGrandfatheredThisRound("both"));

    quests.Reset();
    EXPECT_EQ(quests.GetQuestState("both"), State::Inactive);
    EXPECT_TRUE(quests.grandFatheredQuests.empty() && quests.activeQuests.empty() &&
                quests.finishedQuests.empty() && quests.grandfatheredThisRound.empty());

    SaveGame::ActiveQuestData progress;
    EXPECT_EQ(progress.GetQuestProgressData("a"), nullptr);
    progress.SetQuestProgress("a", 5);
    progress.SetQuestProgress("b", 1);
    progress.SetQuestProgress("a", 9);
    ASSERT_EQ(progress.questProgress.size(), 2u);
    ASSERT_NE(progress.GetQuestProgressData("a"), nullptr);
    EXPECT_EQ(progress.GetQuestProgressData("a")->p, 9u);
    progress.Reset();
    EXPECT_TRUE(progress.questProgress.empty());
}

TEST_F(SaveGameRecords, SaveWritesTheTextUnderTheSaveIdWithoutFlushing)
{
    Store().Flush();
    SaveGame::PrincessData princess;
    princess.m_StampLevel = 3;
    princess.m_LastDeductionTimestamp = "never written";
    const std::string text = princess.Save();
    EXPECT_EQ(Store().GetString("Save_PrincessData"), text);
    EXPECT_NE(text.find(R"("m_LastDeductionTimestamp":"")"), std::string::npos);
    EXPECT_TRUE(Store().HasPendingChanges());
}

} // namespace
