#include "ExportTextEdits.h"
#include "PersistenceFixture.h"
#include "persistence/ExportText.h"
#include "persistence/SaveBackups.h"
#include "support/TempPath.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using Location = DatabaseIdentifiers::LocationTypes;

using export_edits::Open;
using export_edits::ReplaceRecord;
using export_edits::Seal;

class SaveGameExport : public PersistenceTest {
protected:
    void SetUp() override
    {
        PersistenceTest::SetUp();
        m_Dir = test_support::UniqueTempPath("hm_export");
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        engine::PreferenceStore::SetInstance(
            std::make_unique<engine::PreferenceStore>(m_Dir / "store.db"));
    }
    void TearDown() override
    {
        PersistenceTest::TearDown();
        fs::remove_all(m_Dir);
    }

    std::string StoreBytes() const
    {
        std::string bytes;
        for (const auto& entry : fs::directory_iterator(m_Dir)) {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes += entry.path().filename().string() + ":";
            bytes.append(std::istreambuf_iterator<char>(in), {});
        }
        return bytes;
    }

    static void FillLateGame(SaveGame& save)
    {
        save.tutorialData.m_HasTriedBoosts = true;
        save.tutorialData.m_QueuedTips.push_back({1, "Zum Markt >>> gehen *** ~ \xC3\xBC"});
        save.princessData.m_StampLevel = 4;
        save.princessData.m_LastSavedTimeStamp = "5249997465651500000";
        save.playerData_HighFrequency.m_Money = 987654321;
        save.playerData_HighFrequency.m_Gems = 42;
        save.playerData_HighFrequency.m_ChestTimer = 12.25f;
        save.playerData_HighFrequency.m_ProductsInStorage[1] = 50;
        save.playerData_HighFrequency.m_RecipeOwned[2] = true;
        save.playerData_LowFrequency.m_CurrentEstateLevel = 3;
        save.playerData_LowFrequency.m_TimeOfLastSave = "Tue, 03 Jan 2023 14:05:09 GMT";
        save.playerData_LowFrequency.m_TimeToCatchup = 90.5;
        save.playerData_LowFrequency.m_LocationOwned[3] = true;
        save.GetLocationData(Location::Farm)->buildingData = {{1, 150, 300, 2, 0, -1, 5},
                                                              {0, -1, 300, 2, 25, 99900, 6}};
        save.questData.activeQuests = {"Sell_Logs01"};
        save.questData.grandFatheredQuests = {"Build_Farm0"};
        save.activeQuestData.SetQuestProgress("Sell_Logs01", 17);
        save.boostData.m_BoostSlots = {{true, "QB_Gold", 600.0f, 250.5f, true, 300}, {}, {}, {}};
    }

    static std::vector<std::string> RecordTexts(const SaveGame& save)
    {
        std::vector<std::string> texts;
        for (const auto* record : save.m_AllData) {
            texts.push_back(record->ToJsonText());
        }
        return texts;
    }

    fs::path m_Dir;
};

TEST_F(SaveGameExport, ExportThenImportGivesBackTheSameRecords)
{
    std::string text;
    std::vector<std::string> exported;
    {
        SaveGame save;
        FillLateGame(save);
        text = save.SaveToExportString();
        exported = RecordTexts(save);
        for (const auto* record : save.m_AllData) {
            EXPECT_EQ(record->ToJsonText(), record_json::Dump(record->ToJson()))
                << "the direct writer and the JSON tree agree for " << record->GetSaveID();
        }
        EXPECT_EQ(save.playerData_LowFrequency.m_SaveGameVersion, 2);
        // Every record went to the store as a side effect, without a flush.
        EXPECT_EQ(Store().GetString("Farm"), save.GetLocationData(Location::Farm)->ToJsonText());
    }
    EXPECT_EQ(text.find_first_of(" \t\r\n"), std::string::npos);
    for (unsigned char c : text) {
        EXPECT_TRUE(c > 0x20 && c < 0x7F) << int(c);
    }

    // Another device.
    engine::PreferenceStore::SetInstance(nullptr);
    SaveGame other;
    std::string error;
    ASSERT_TRUE(other.LoadFromImportString("  \n" + text + "\r\n ", error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(RecordTexts(other), exported);
    EXPECT_EQ(Store().GetInt("Save_HasSaveGame"), 2);
    EXPECT_FALSE(Store().HasPendingChanges());
    EXPECT_TRUE(other.AreFullSavesBlocked());
    EXPECT_FALSE(other.SaveAll());
}

TEST_F(SaveGameExport, TheChecksumIsSignedDecimalAndTheLastSeparatorCounts)
{
    SaveGame save;
    save.tutorialData.m_QueuedTips.push_back({0, ">>>"}); // shifted, this is "???"
    bool sawNegative = false;
    bool sawPositive = false;
    for (std::uint64_t money = 1; money < 64 && !(sawNegative && sawPositive); ++money) {
        save.playerData_HighFrequency.m_Money = money;
        const std::string text = save.SaveToExportString();
        const std::string checksum = text.substr(text.rfind("???") + 3);
        ASSERT_FALSE(checksum.empty());
        EXPECT_NE(checksum.find("???"), 0u);
        (checksum[0] == '-' ? sawNegative : sawPositive) = true;
        EXPECT_NE(checksum[checksum[0] == '-' ? 1 : 0], '0') << checksum;

        SaveGame target;
        std::string error;
        ASSERT_TRUE(target.LoadFromImportString(text, error)) << error;
        EXPECT_EQ(target.playerData_HighFrequency.m_Money, money);
        EXPECT_EQ(target.tutorialData.m_QueuedTips.at(0).m_TipText, ">>>");
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

// The order of the text, as older versions wrote it: a text of theirs still imports, and the
// text written now holds the records in the same order.
TEST_F(SaveGameExport, TheTextKeepsTheRecordOrderOfOlderVersions)
{
    const std::vector<std::string> order{"Save_TutorialData",
                                         "Save_PrincessData",
                                         "Save_PlayerDataHF",
                                         "Save_PlayerDataLF",
                                         "None",
                                         "City",
                                         "Castle",
                                         "Farm",
                                         "Lumberyard",
                                         "Blacksmith",
                                         "Furnace",
                                         "Jeweler",
                                         "Workshop",
                                         "Quarry",
                                         "Mine",
                                         "Princess",
                                         "Homestead",
                                         "Save_QuestData",
                                         "Save_ActiveQuestData",
                                         "Save_BoostData"};
    std::string old;
    for (const std::string& key : order) {
        old += key + "\n" + (key == "Save_PlayerDataHF" ? R"({"m_Money":4242})" : "{}") + "\n";
    }
    SaveGame save;
    std::string error;
    ASSERT_TRUE(save.LoadFromImportString(Seal(old), error)) << error;
    EXPECT_EQ(save.playerData_HighFrequency.m_Money, 4242u);

    const std::string body = Open(save.SaveToExportString());
    std::vector<std::string> keys;
    // Key line, record line, key line, ...
    std::size_t at = 0;
    while (at < body.size()) {
        const std::size_t end = body.find('\n', at);
        keys.push_back(body.substr(at, end - at));
        const std::size_t record = end == std::string::npos ? end : body.find('\n', end + 1);
        at = record == std::string::npos ? body.size() : record + 1;
    }
    EXPECT_EQ(keys, order);
}

TEST(ExportText, TheShortWayForAsciiGivesTheSameTextAsTheLongWay)
{
    for (const char* body : {"", "Farm***{}***", "a\x7f~b", "\xC3\xA4 \xF0\x9F\x8C\xBE", "\x7e"}) {
        const auto shifted = export_text::ShiftUp(*export_text::DecodeUtf8(body));
        EXPECT_EQ(export_text::Seal(body), export_text::EncodeUtf8(shifted) + "???" +
                                               std::to_string(export_text::Checksum(shifted)))
            << body;
        EXPECT_EQ(export_text::ShiftDown(shifted), export_text::DecodeUtf8(body)) << body;
    }
    // U+1F33E counts as its two UTF-16 units.
    EXPECT_NE(export_text::Checksum(U"\U0001F33E"), export_text::Checksum(U"\uF33E"));
}

struct RefusalCase {
    const char* name;
    std::function<std::string(const std::string& exportText)> make;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class ImportRefusal : public SaveGameExport, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ImportRefusal, LeavesTheStoreAndTheRecordsUntouched)
{
    SaveGame save;
    FillLateGame(save);
    ASSERT_TRUE(save.SaveAll());
    const std::string text = save.SaveToExportString();
    ASSERT_TRUE(Store().Flush());
    const std::string before = StoreBytes();
    const auto records = RecordTexts(save);

    std::string error;
    EXPECT_FALSE(save.LoadFromImportString(GetParam().make(text), error));
    EXPECT_EQ(error, GetParam().message);
    EXPECT_FALSE(Store().HasPendingChanges());
    EXPECT_EQ(StoreBytes(), before);
    EXPECT_EQ(RecordTexts(save), records);
    EXPECT_FALSE(SaveGame::HasImportBackup());
    EXPECT_FALSE(save.AreFullSavesBlocked());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ImportRefusal,
    ::testing::Values(
        RefusalCase{"Empty", [](auto&) { return std::string(); }, "Not a valid save game."},
        RefusalCase{"Blank", [](auto&) { return std::string(" \r\n\t "); },
                    "Not a valid save game."},
        RefusalCase{"NoSeparator",
                    [](const std::string& save) { return save.substr(0, save.find("???")); },
                    "Not a valid save game. Checksum error."},
        RefusalCase{"OneCharacterChanged",
                    [](std::string save) {
                        save[save.size() / 2] = save[save.size() / 2] == 'A' ? 'B' : 'A';
                        return save;
                    },
                    "Not a valid save game, invalid checksum."},
        RefusalCase{"ChecksumWithLeadingZero",
                    [](std::string save) { return save.insert(save.rfind("???") + 3, "0"); },
                    "Not a valid save game, invalid checksum."},
        RefusalCase{"TooLong",
                    [](const std::string& save) { return save + std::string(4u << 20, ' '); },
                    "Not a valid save game. The text is longer than 4194304 bytes."},
        RefusalCase{"NotUtf8", [](const std::string& save) { return "\xC3(" + save; },
                    "Not a valid save game. The text is not UTF-8."},
        RefusalCase{
            "UnknownKey",
            [](const std::string& save) { return Seal(Open(save) + "Option_Language\nGerman\n"); },
            "Not a valid save game. It holds the unknown entry \"Option_Language\"."},
        RefusalCase{"Duplicate",
                    [](const std::string& save) {
                        return Seal(Open(save) + "Farm\n{\"buildingData\":[]}\n");
                    },
                    "Not a valid save game. The entry \"Farm\" appears more than once."},
        RefusalCase{"DamagedJson",
                    [](const std::string& save) {
                        return ReplaceRecord(save, "Save_PlayerDataHF", "{\"m_Money\":");
                    },
                    "Not a valid save game. The entry \"Save_PlayerDataHF\" is damaged."},
        RefusalCase{"WrongMemberType",
                    [](const std::string& save) {
                        return ReplaceRecord(save, "Mine", "{\"buildingData\":[{\"m\":true}]}");
                    },
                    "Not a valid save game. The entry \"Mine\" is damaged."},
        RefusalCase{"TooDeep",
                    [](const std::string& save) {
                        return ReplaceRecord(save, "Save_BoostData",
                                             "{\"x\":" + std::string(40, '[') +
                                                 std::string(40, ']') + "}");
                    },
                    "Not a valid save game. The entry \"Save_BoostData\" is damaged."},
        RefusalCase{"EmptyRecord",
                    [](const std::string& save) { return ReplaceRecord(save, "City", ""); },
                    "Not a valid save game. The entry \"City\" is damaged."},
        RefusalCase{"Missing",
                    [](const std::string& save) {
                        const std::string body = Open(save);
                        return Seal(body.substr(0, body.find("Save_BoostData\n")));
                    },
                    "Not a valid save game. The entry \"Save_BoostData\" is missing."},
        RefusalCase{"KeyWithoutRecord",
                    [](const std::string& save) { return Seal(Open(save) + "Save_Extra"); },
                    "Not a valid save game. The entry \"Save_Extra\" has no record."}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(SaveGameExport, AnImportKeepsTheReplacedSaveForThePlayerToRestore)
{
    std::string incoming;
    {
        SaveGame friendSave;
        FillLateGame(friendSave);
        friendSave.playerData_HighFrequency.m_Money = 5;
        incoming = friendSave.SaveToExportString();
    }
    engine::PreferenceStore::SetInstance(
        std::make_unique<engine::PreferenceStore>(m_Dir / "store.db"));
    SaveGame save;
    save.playerData_HighFrequency.m_Money = 4000;
    ASSERT_TRUE(save.SaveAll());
    const auto own = RecordTexts(save);

    std::string error;
    ASSERT_TRUE(save.LoadFromImportString(incoming, error)) << error;
    EXPECT_EQ(save.playerData_HighFrequency.m_Money, 5u);
    // Pasting again before the reload keeps the copy of the player's own save.
    ASSERT_TRUE(save.LoadFromImportString(incoming, error)) << error;
    EXPECT_TRUE(SaveGame::HasImportBackup());
    const auto kept = save_backups::LastReplaced(Store());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->reason, save_backups::Reason::Import);
    EXPECT_EQ(Store().GetString(fmt::format("Backup_{}_TimeStamp", kept->id)),
              "Tue, 03 Jan 2023 14:05:09 GMT");
    EXPECT_EQ(Store().GetInt(fmt::format("Backup_{}_Save_HasSaveGame", kept->id)), 2);

    ASSERT_TRUE(save.RestoreImportBackup(error)) << error;
    EXPECT_EQ(RecordTexts(save), own);
    EXPECT_EQ(save.playerData_HighFrequency.m_Money, 4000u);
    EXPECT_FALSE(SaveGame::HasImportBackup());
    EXPECT_FALSE(Store().HasKey(fmt::format("Backup_{}_Save_PlayerDataHF", kept->id)));
    EXPECT_FALSE(Store().HasPendingChanges());
    EXPECT_TRUE(save.AreFullSavesBlocked());

    EXPECT_FALSE(save.RestoreImportBackup(error));
    EXPECT_EQ(error, "There is no replaced save to restore.");
}

TEST_F(SaveGameExport, RestoringAfterAnImportOnAFreshDeviceLeavesNoSave)
{
    std::string incoming;
    {
        SaveGame friendSave;
        incoming = friendSave.SaveToExportString();
    }
    engine::PreferenceStore::SetInstance(nullptr);
    SaveGame save;
    std::string error;
    ASSERT_TRUE(save.LoadFromImportString(incoming, error)) << error;
    EXPECT_TRUE(SaveGame::HasLocalSaveGame());
    ASSERT_TRUE(save.RestoreImportBackup(error));
    EXPECT_FALSE(SaveGame::HasLocalSaveGame());
    EXPECT_FALSE(Store().HasKey("Save_PlayerDataHF"));
}

} // namespace
