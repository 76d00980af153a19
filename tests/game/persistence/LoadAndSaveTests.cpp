/*
 * Exercises the static LoadAndSave functions against an engine::PreferenceStore, reading the store
 * directly to see what really reached it. The cases cover typed loads and saves, defaults,
 * unsupported types, key inventory reports, and the file mode in which the operations leave the
 * store alone. The store instance and the LoadAndSave statics are shared by the whole process, so
 * the fixture resets both around each test. The hex conversion tests at the end need no store and
 * use no fixture.
 */
#include "engine/PreferenceStore.h"
#include "engine/testing/LogCapture.h"
#include "persistence/LoadAndSave.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <numeric>

namespace {

using engine::PreferenceStore;
using engine::log::Level;
using engine::testing::LogCapture;

// Resets before and after each test, so a test neither inherits state from an earlier suite nor
// leaves a store or a file mode behind for the next one.
class LoadAndSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadAndSave::ResetStatics();
        PreferenceStore::SetInstance(nullptr);
    }
    void TearDown() override
    {
        LoadAndSave::ResetStatics();
        PreferenceStore::SetInstance(nullptr);
    }
    static PreferenceStore& Store() { return PreferenceStore::Instance(); }
};

TEST_F(LoadAndSaveTest, SavedValuesReadBackBeforeAnyFlush)
{
    LoadAndSave::SaveValue<std::string>("MoneyString", "123456789012");
    // Without a template argument the literal is saved as text, and the matching LoadValue with a
    // literal default reads it back as text.
    LoadAndSave::SaveValue("Farm_000_Product", "Wood");
    LoadAndSave::SaveValue<std::string>("Consultant_Slot_0", "");
    LoadAndSave::SaveValue("MarketHall", 300);
    LoadAndSave::SaveValue("TreasureChestTimer", 12.5f);

    EXPECT_EQ(LoadAndSave::LoadValue<std::string>("MoneyString", "0"), "123456789012");
    EXPECT_EQ(LoadAndSave::LoadValue("Farm_000_Product", ""), "Wood");
    // A stored empty string counts as present, so it comes back instead of the default.
    EXPECT_EQ(LoadAndSave::LoadValue<std::string>("Consultant_Slot_0", "default"), "");
    EXPECT_EQ(LoadAndSave::LoadValue("MarketHall", 100), 300);
    EXPECT_EQ(LoadAndSave::LoadValue("TreasureChestTimer", 300.0f), 12.5f);
    // Saving only changes the store in memory; the change stays pending until a flush.
    EXPECT_TRUE(Store().HasPendingChanges());
}

TEST_F(LoadAndSaveTest, AbsentKeyGivesTheDefaultAndCreatesNothing)
{
    EXPECT_EQ(LoadAndSave::LoadValue("QuickBoostsUsed", 0), 0);
    EXPECT_EQ(LoadAndSave::LoadValue("Homestead_CurrentLevel", -1), -1);
    EXPECT_EQ(LoadAndSave::LoadValue("TreasureChestTimer", 300.0f), 300.0f);
    EXPECT_EQ(LoadAndSave::LoadValue<std::string>("MoneyString", "1000"), "1000");
    EXPECT_FALSE(LoadAndSave::HasKey("QuickBoostsUsed"));
    // A load must not write its default back, or reading alone would leave changes to flush.
    EXPECT_FALSE(Store().HasPendingChanges());
}

// The location record "None" is a JSON text; the legacy product count of None has the same key.
TEST_F(LoadAndSaveTest, EntryOfAnotherKindReadsAsTheDefault)
{
    Store().SetString("None", "{\"m_Buildings\":[]}");
    EXPECT_EQ(LoadAndSave::LoadValue("None", 0), 0);
    EXPECT_EQ(LoadAndSave::LoadValue("None", 7.0f), 7.0f);
    // The mismatched reads leave the stored text untouched.
    EXPECT_EQ(Store().GetString("None"), "{\"m_Buildings\":[]}");
}

TEST_F(LoadAndSaveTest, UnsupportedTypesAreLoggedAndIgnored)
{
    Store().SetInt("present", 5);
    LogCapture log;

    // With the key present, an unsupported type gives that type's zero and not the caller's
    // default: 0.0 here rather than 2.0, and false rather than true below.
    EXPECT_EQ(LoadAndSave::LoadValue<double>("present", 2.0), 0.0);
    EXPECT_EQ(LoadAndSave::LoadValue<bool>("present", true), false);
    EXPECT_EQ(LoadAndSave::LoadValue<std::uint32_t>("present", 9u), 0u);
    EXPECT_EQ(LoadAndSave::LoadValue<std::int64_t>("present", 9), 0);
    EXPECT_EQ(log.Count(Level::Error, "[Load&Save] LoadValue: key \"present\""), 4);
    EXPECT_TRUE(log.Contains("double"));
    EXPECT_TRUE(log.Contains("unsigned int"));

    log.Clear();
    LoadAndSave::SaveValue("d", 1.5);
    LoadAndSave::SaveValue("b", true);
    LoadAndSave::SaveValue("u", 7u);
    LoadAndSave::SaveValue("l", std::int64_t{7});
    EXPECT_EQ(log.Count(Level::Error, "[Load&Save] SaveValue: key"), 4);
    EXPECT_TRUE(log.Contains("key \"b\" has the unsupported type bool"));
    // The saves were refused before touching the store, so no key was created under any of the
    // four names.
    for (const char* key : {"d", "b", "u", "l"}) {
        EXPECT_FALSE(Store().HasKey(key)) << key;
    }

    // An absent key returns the default before the type is looked at, as for supported types.
    log.Clear();
    EXPECT_EQ(LoadAndSave::LoadValue<double>("absent", 2.0), 2.0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LoadAndSaveTest, DebugSwitchReportsKeysOutsideTheInventory)
{
    LogCapture log;
    // The report is only a diagnostic: the literal 3 selects int for a key declared as float.
    LoadAndSave::SaveValue("Farm_000_ActionTimer", 3); // declared as a float
    LoadAndSave::SaveValue("NotAGameKey", 1);
    EXPECT_TRUE(log.Lines().empty()) << "silent without the debug switch";

    engine::log::SetDebug("Load&Save", true);
    LoadAndSave::SaveValue("Farm_000_ActionTimer", 3);
    // 3.0f agrees with the declared kind, so this call logs nothing, and neither does the string
    // load of MoneyString below. That leaves two lines from four calls.
    LoadAndSave::SaveValue("Farm_000_ActionTimer", 3.0f);
    LoadAndSave::LoadValue("NotAGameKey", 0);
    LoadAndSave::LoadValue<std::string>("MoneyString", "");
    // The switch belongs to engine::log and this fixture's TearDown has no call that resets it, so
    // the test does it here.
    engine::log::ResetDebugSwitches();
    EXPECT_EQ(
        log.Count(Level::Info, "Key \"Farm_000_ActionTimer\" is declared as float but used as int"),
        1);
    EXPECT_EQ(log.Count(Level::Info, "Key \"NotAGameKey\" is not in the key inventory"), 1);
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(LoadAndSaveTest, ActiveLayerDeletesAndFlushes)
{
    LoadAndSave::SaveValue("HasActiveGame", 1);
    LoadAndSave::SaveValue("MarketHall", 300);
    EXPECT_TRUE(LoadAndSave::HasKey("HasActiveGame"));
    LoadAndSave::DeleteKey("HasActiveGame");
    EXPECT_FALSE(LoadAndSave::HasKey("HasActiveGame"));
    EXPECT_TRUE(LoadAndSave::SaveFile());
    EXPECT_FALSE(Store().HasPendingChanges());

    // Written past LoadAndSave, so the deletion is checked for a save record as well as for a
    // value stored through SaveValue.
    Store().SetString("Save_PlayerDataHF", "{}");
    LoadAndSave::DeleteSaveGame();
    EXPECT_FALSE(Store().HasKey("MarketHall"));
    EXPECT_FALSE(Store().HasKey("Save_PlayerDataHF"));
}

TEST_F(LoadAndSaveTest, FileModeMakesEveryOperationInert)
{
    // Set directly in the store so that there is something the inert calls could wrongly read,
    // overwrite or delete.
    Store().SetInt("HasActiveGame", 1);
    Store().SetInt("MarketHall", 300);
    {
        // Constructing the component registers it as the instance and turns the static
        // m_UsePreferenceStore off, which is what the static calls below obey.
        LoadAndSave component(/*useFile=*/true);
        EXPECT_EQ(LoadAndSave::instance, &component);
        EXPECT_FALSE(LoadAndSave::m_UsePreferenceStore);

        EXPECT_FALSE(LoadAndSave::HasKey("HasActiveGame"));
        // The store holds 300, yet the passed default 100 comes back because the store is not
        // consulted.
        EXPECT_EQ(LoadAndSave::LoadValue("MarketHall", 100), 100);
        LoadAndSave::SaveValue("MarketHall", 500);
        LoadAndSave::SaveValue("New", 1);
        LoadAndSave::DeleteKey("HasActiveGame");
        LoadAndSave::DeleteSaveGame();
        // Reports success although nothing is flushed; the last check of the test relies on the
        // changes still being pending.
        EXPECT_TRUE(LoadAndSave::SaveFile());

        component.m_UseFile = false;
        // Carries the changed m_UseFile over to the static flag, after which the untouched keys
        // are visible again.
        component.UpdateSaveFormat();
        EXPECT_TRUE(LoadAndSave::m_UsePreferenceStore);
        EXPECT_TRUE(LoadAndSave::HasKey("HasActiveGame"));
    }
    // The destructor has cleared the instance pointer at the end of the block.
    EXPECT_EQ(LoadAndSave::instance, nullptr);
    EXPECT_EQ(Store().GetInt("MarketHall"), 300);
    EXPECT_FALSE(Store().HasKey("New"));
    EXPECT_TRUE(Store().HasPendingChanges()) << "the inert flush must not have flushed";
}

TEST_F(LoadAndSaveTest, StaticsStartAsDocumentedAndReset)
{
    EXPECT_EQ(LoadAndSave::GetSaveGameFileName(), "dynLibMgr.val");
    EXPECT_TRUE(LoadAndSave::m_UsePreferenceStore);
    EXPECT_EQ(LoadAndSave::instance, nullptr);

    LoadAndSave::SetSaveGame("other.val");
    EXPECT_EQ(LoadAndSave::GetSaveGameFileName(), "other.val");
    LoadAndSave component(true);
    // The component is still alive here, so the pointer is cleared by the reset and not by the
    // destructor.
    LoadAndSave::ResetStatics();
    EXPECT_EQ(LoadAndSave::GetSaveGameFileName(), "dynLibMgr.val");
    EXPECT_TRUE(LoadAndSave::m_UsePreferenceStore);
    EXPECT_EQ(LoadAndSave::instance, nullptr);
}

TEST(LoadAndSaveHex, BytesBecomeLowercaseDigitPairsAndBack)
{
    EXPECT_EQ(LoadAndSave::ByteArrayToString({}), "");
    EXPECT_TRUE(LoadAndSave::StringToByteArray("").empty());

    // Digits of either case are read, but output is lowercase: 0aFF becomes the bytes 0x0A and
    // 0xFF, then 0aff.
    const std::vector<std::uint8_t> bytes = LoadAndSave::StringToByteArray("0aFF");
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x0A, 0xFF}));
    EXPECT_EQ(LoadAndSave::ByteArrayToString(bytes), "0aff");

    std::vector<std::uint8_t> every(256);
    // Fills in 0 to 255, so every byte value makes the round trip. The text has 512 digits,
    // starting with 00, 01, 02 and ending with fe, ff.
    std::iota(every.begin(), every.end(), 0);
    const std::string text = LoadAndSave::ByteArrayToString(every);
    EXPECT_EQ(text.substr(0, 6), "000102");
    EXPECT_EQ(text.substr(text.size() - 4), "feff");
    EXPECT_EQ(LoadAndSave::StringToByteArray(text), every);
}

class LoadAndSaveBadHex : public ::testing::TestWithParam<const char*> {};

TEST_P(LoadAndSaveBadHex, GivesNoBytesAndAWarning)
{
    LogCapture log;
    EXPECT_TRUE(LoadAndSave::StringToByteArray(GetParam()).empty());
    // An empty result is also what empty text gives, so the single warning is checked to show that
    // the text was rejected.
    EXPECT_EQ(log.Count(Level::Warning, "[Load&Save] StringToByteArray"), 1);
}

// Covers odd lengths, a non-digit in either half of a pair, prefixes, spaces and non-ASCII bytes.
// 0aff0 starts with two good pairs, yet no partial result may come back.
INSTANTIATE_TEST_SUITE_P(Texts, LoadAndSaveBadHex,
                         ::testing::Values("0", "abc", "0g", "g0", "0aff0", " 0a", "0x0a", "0a-f",
                                           "\xC3\xA4"));

} // namespace
