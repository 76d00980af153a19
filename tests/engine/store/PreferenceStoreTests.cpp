/*
 * Checks the preference store in memory and on an SQLite file. Changes are held in memory until
 * Flush writes them as one unit, so the file tests flush, close the store by ending its block, and
 * open the path again to see what really arrived. RawDb goes round the store to read rows or to
 * plant bad ones. The damage cases put a broken file in place and expect it to be moved aside
 * whole, with a fresh store working under the old name. The clock is fixed for the file tests
 * because the moved file's name carries the time.
 */
#include "engine/Clock.h"
#include "engine/PreferenceStore.h"
#include "engine/store/StoreTestSupport.h"
#include "engine/testing/LogCapture.h"

#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using engine::PreferenceStore;
using engine::log::Level;
using engine::testing::LogCapture;
using store_test::RawDb;
using store_test::TempDir;
namespace fs = std::filesystem;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Paired with ExpectEveryKind: a key added here needs its check there. The values sit at the edges
// of each kind, where a conversion on the way to the file or back would show.
void FillEveryKind(PreferenceStore& store)
{
    store.SetInt("int", -7);
    store.SetInt("intMax", std::numeric_limits<int>::max());
    store.SetInt("intMin", std::numeric_limits<int>::min());
    store.SetFloat("float", 0.1f);
    store.SetFloat("floatTiny", std::numeric_limits<float>::denorm_min());
    store.SetFloat("floatInf", -kInf);
    // SQLite turns a NaN bound as a number into NULL, so this entry shows whether the store keeps
    // it readable all the same.
    store.SetFloat("floatNaN", kNaN);
    store.SetString("string", "{\"m_Money\":1000}");
    store.SetString("empty", "");
    // The length is given because the constructor from a plain literal would stop at the zero byte
    // and keep only "a".
    store.SetString("nul", std::string("a\0b", 3));
    // Split in two because a hex escape takes in every hex digit that follows: the "e" would
    // otherwise become part of \x9F.
    store.SetString("utf8", "Gr\xC3\xBC\xC3\x9F"
                            "e \xF0\x9F\x8C\xBE");
    // These two keys differ only in case and must stay two entries.
    store.SetString("Case", "upper");
    store.SetString("case", "lower");
}

void ExpectEveryKind(const PreferenceStore& store)
{
    EXPECT_EQ(store.GetInt("int"), -7);
    EXPECT_EQ(store.GetInt("intMax"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetInt("intMin"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetFloat("float"), 0.1f);
    EXPECT_EQ(store.GetFloat("floatTiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.GetFloat("floatInf"), -kInf);
    // NaN is not equal to itself, hence isnan. The default of 1.0f makes a missing key fail the
    // check.
    EXPECT_TRUE(std::isnan(store.GetFloat("floatNaN", 1.0f)));
    EXPECT_EQ(store.GetString("string"), "{\"m_Money\":1000}");
    EXPECT_TRUE(store.HasKey("empty"));
    // A default that isn't empty tells a stored empty string from an absent one.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("nul"), std::string("a\0b", 3));
    EXPECT_EQ(store.GetString("utf8"), "Gr\xC3\xBC\xC3\x9F"
                                       "e \xF0\x9F\x8C\xBE");
    EXPECT_EQ(store.GetString("Case"), "upper");
    EXPECT_EQ(store.GetString("case"), "lower");
}

TEST(PreferenceStore, HoldsEveryKindInMemory)
{
    PreferenceStore store;
    FillEveryKind(store);
    ExpectEveryKind(store);
    EXPECT_FALSE(store.IsDurable());
    // Without a file there is nothing to write, yet Flush reports success and clears the pending
    // state, so callers need no special case for a memory store.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasPendingChanges());
}

TEST(PreferenceStore, AbsentKeyOrOtherKindGivesTheDefault)
{
    PreferenceStore store;
    store.SetInt("i", 3);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "text");

    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing", 42), 42);
    EXPECT_EQ(store.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("missing", "dflt"), "dflt");
    // Asked a second time because reading with a default must not create the key.
    EXPECT_FALSE(store.HasKey("missing"));

    // Kinds are not converted into each other: the int 3 read as a float gives the default, not
    // 3.0.
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "dflt"), "dflt");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "dflt"), "dflt");
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);

    // Setting a key replaces its kind along with its value, so the old int can't be read any more.
    store.SetString("i", "now a string");
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("i"), "now a string");
}

class PreferenceStoreFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the time at 2026-12-23 15:23:01, which the damage tests expect to find in file
        // names as 20261223-152301.
        engine::Clock::SetNow(
            engine::TimePoint{std::chrono::sys_days{std::chrono::year{2026} / 12 / 23}} +
            std::chrono::hours{15} + std::chrono::minutes{23} + std::chrono::seconds{1});
    }
    // The clock is global, so later tests would otherwise run in frozen time.
    void TearDown() override { engine::Clock::UseSystemClock(); }

    fs::path File() const { return m_Dir / "prefs.sqlite"; }

    TempDir m_Dir;
};

TEST_F(PreferenceStoreFile, FlushedValuesSurviveReopening)
{
    {
        PreferenceStore store(File());
        EXPECT_TRUE(store.IsDurable());
        FillEveryKind(store);
        store.SetInt("deleted", 1);
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("deleted");
        // Setting a value again to what the file already holds must not lose it in the second
        // flush.
        store.SetInt("int", -7); // unchanged value
        store.SetFloat("float", 0.1f);
        ASSERT_TRUE(store.Flush());
    }
    PreferenceStore store(File());
    EXPECT_FALSE(store.MovedAside());
    ExpectEveryKind(store);
    EXPECT_FALSE(store.HasKey("deleted"));
    EXPECT_TRUE(RawDb(File()).IntegrityOk());
}

TEST_F(PreferenceStoreFile, UnflushedChangesAreNotWritten)
{
    {
        PreferenceStore store(File());
        store.SetInt("kept", 1);
        ASSERT_TRUE(store.Flush());
        // None of these changes may reach the file, not even DeleteAll: closing the store does not
        // flush, so "kept" comes back as 1 and not 2.
        store.SetInt("kept", 2);
        store.SetInt("lost", 3);
        store.DeleteAll();
        store.SetInt("alsoLost", 4);
        EXPECT_TRUE(store.HasPendingChanges());
    }
    PreferenceStore store(File());
    EXPECT_EQ(store.GetInt("kept"), 1);
    EXPECT_FALSE(store.HasKey("lost"));
    EXPECT_FALSE(store.HasKey("alsoLost"));
}

TEST_F(PreferenceStoreFile, DeleteAllThenSetKeepsOnlyTheNewKeys)
{
    {
        PreferenceStore store(File());
        FillEveryKind(store);
        ASSERT_TRUE(store.Flush());
        // The deletion and the new key go out in the same flush, so the order matters: clearing
        // the table after writing "fresh" would lose it.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("int"));
        store.SetString("fresh", "yes");
        ASSERT_TRUE(store.Flush());
    }
    // Read straight from the table, where a leftover row would show even if the store ignored it.
    auto keys = RawDb(File()).Column("SELECT key FROM prefs");
    ASSERT_TRUE(keys);
    EXPECT_EQ(*keys, std::vector<std::string>{"fresh"});
}

// A trigger refuses one key in the middle of a flush: nothing of that flush may reach the file,
// the changes stay pending, and the next flush writes all of them.
TEST_F(PreferenceStoreFile, FailedFlushWritesNothingAndKeepsTheChanges)
{
    PreferenceStore store(File());
    store.SetInt("before", 1);
    ASSERT_TRUE(store.Flush());

    RawDb raw(File());
    // RAISE(ABORT) undoes only the statement that failed and leaves the transaction open. The
    // store has to roll back the rest itself, or the other changes could stay and the file would
    // remain locked.
    ASSERT_TRUE(raw.Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'm'"
                         " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    store.SetInt("a", 1);
    store.SetInt("m", 2);
    store.SetInt("z", 3);
    store.DeleteKey("before");
    LogCapture log;
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(log.Count(Level::Error, "[Load&Save] "), 1);
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_TRUE(store.LastFlushFailed());
    EXPECT_NE(store.Problem().find("refused"), std::string::npos) << store.Problem();
    EXPECT_FALSE(store.CannotSave()) << "the file is open; the next flush may succeed";
    // Neither the insert of "a" nor the deletion of "before" got through, so the file is as the
    // first flush left it.
    EXPECT_EQ(raw.Column("SELECT key FROM prefs ORDER BY key"), std::vector<std::string>{"before"});
    EXPECT_TRUE(raw.Column("SELECT 1").has_value()) << "the file is left unlocked";

    ASSERT_TRUE(raw.Exec("DROP TRIGGER refuse"));
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_FALSE(store.LastFlushFailed());
    EXPECT_EQ(raw.Column("SELECT key FROM prefs ORDER BY key"),
              (std::vector<std::string>{"a", "m", "z"}));
}

TEST_F(PreferenceStoreFile, UnreadableEntryIsKeptAsideBeforeAnythingWritesOverIt)
{
    {
        PreferenceStore store(File());
        store.SetInt("good", 5);
        ASSERT_TRUE(store.Flush());
    }
    {
        RawDb raw(File());
        // Each row is one the store cannot take as it stands, such as 1e12, far beyond the int
        // limit of 2147483647, or a NULL value.
        ASSERT_TRUE(raw.Exec("INSERT INTO prefs VALUES ('badKind', 9, 1), ('bigInt', 0, 1e12),"
                             " ('intAsText', 0, 'x'), ('Save_PlayerDataHF', 2, NULL)"));
    }
    LogCapture log;
    {
        PreferenceStore store(File());
        EXPECT_FALSE(store.MovedAside());
        EXPECT_EQ(store.GetInt("good"), 5);
        // The names come sorted by byte value, which puts the capital S before the small letters.
        EXPECT_EQ(store.SetAside(), (std::vector<std::string>{"Save_PlayerDataHF", "badKind",
                                                              "bigInt", "intAsText"}));
        for (const char* key : {"badKind", "bigInt", "intAsText", "Save_PlayerDataHF"}) {
            EXPECT_FALSE(store.HasKey(key)) << key;
        }
        // The copies are strings whatever the row held: 1e12 is a real number in SQL and so reads
        // "1000000000000.0", and NULL becomes an empty string. The default "absent" proves that
        // this last copy exists.
        EXPECT_EQ(store.GetString("Unreadable_intAsText"), "x");
        EXPECT_EQ(store.GetString("Unreadable_bigInt"), "1000000000000.0");
        EXPECT_EQ(store.GetString("Unreadable_Save_PlayerDataHF", "absent"), "");
        EXPECT_EQ(log.Count(Level::Warning, "[Load&Save] "), 4);
        // The copies reached the file at the start, so a write over the rows loses nothing.
        EXPECT_FALSE(store.HasPendingChanges());
        store.SetInt("intAsText", 7);
        ASSERT_TRUE(store.Flush());
    }
    PreferenceStore reopened(File());
    // Overwriting "intAsText" made that row valid, so 4 - 1 = 3 remain unreadable. The other rows
    // were left in the table, and the copy of the overwritten one still holds "x".
    EXPECT_TRUE(reopened.SetAside().size() == 3u);
    EXPECT_EQ(reopened.GetInt("intAsText"), 7);
    EXPECT_EQ(reopened.GetString("Unreadable_intAsText"), "x");
}

// A file the store cannot write beside (its journal's place taken by a folder, as a read-only
// folder or a full disk would refuse it): the save it holds is read, nothing is written, and
// the store says why.
TEST_F(PreferenceStoreFile, AFileThatCannotBeWrittenIsStillRead)
{
    for (const char* companion : {"-wal", "-shm"}) {
        SCOPED_TRACE(companion);
        // Both rounds use the same path, so the folder made in the round before has to go first,
        // or the store below could not save.
        fs::remove_all(File().string() + "-wal");
        fs::remove_all(File().string() + "-shm");
        {
            // This store is closed before the bytes are read and the folder is made, so the file
            // stands still for the comparison at the end.
            PreferenceStore store(File());
            store.SetString("Save_PlayerDataHF", "{\"m_Money\":5000}");
            ASSERT_TRUE(store.Flush());
        }
        const std::string before = store_test::ReadBytes(File());
        fs::create_directory(File().string() + companion);
        LogCapture log;
        PreferenceStore store(File());
        EXPECT_TRUE(store.CannotSave());
        EXPECT_FALSE(store.MovedAside());
        EXPECT_FALSE(store.Problem().empty());
        EXPECT_EQ(store.GetString("Save_PlayerDataHF"), "{\"m_Money\":5000}");
        store.SetInt("x", 1);
        EXPECT_FALSE(store.Flush());
        EXPECT_FALSE(store.Flush());
        EXPECT_TRUE(store.LastFlushFailed());
        EXPECT_EQ(log.Count(Level::Error, "were not saved"), 1) << "said once, not at every save";
        // Compared byte for byte, since even a failed flush must leave the file untouched.
        EXPECT_EQ(store_test::ReadBytes(File()), before);
    }
}

TEST_F(PreferenceStoreFile, UnopenablePathIsLeftAloneAndFlushFails)
{
    // A folder at the store's path can't be opened as a database, but it is no damaged save
    // either, so it must not be moved aside.
    fs::create_directory(File());
    LogCapture log;
    PreferenceStore store(File());
    EXPECT_FALSE(store.MovedAside());
    EXPECT_FALSE(store.IsDurable());
    EXPECT_TRUE(store.CannotSave());
    EXPECT_TRUE(fs::is_directory(File()));
    store.SetInt("x", 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.HasPendingChanges());
    // The value stays readable in memory although it can't be saved.
    EXPECT_EQ(store.GetInt("x"), 1);
    EXPECT_GE(log.Count(Level::Error, "[Load&Save] "), 2);
}

// Every way a file can fail to be this store: each is moved aside whole (with its journal files),
// nothing is deleted, and a fresh store works in its place.
struct DamageCase {
    // Becomes the last part of the test's name, so it must be unique and made only of letters,
    // digits and underscores.
    const char* name;
    std::function<void(const fs::path&)> damage;
};

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this function, and
// the caller carries on.
void WriteValidStore(const fs::path& file, int keys)
{
    PreferenceStore store(file);
    for (int i = 0; i < keys; ++i) {
        store.SetString(fmt::format("key{:04}", i),
                        std::string(200, static_cast<char>('a' + i % 26)));
    }
    ASSERT_TRUE(store.Flush());
}

const DamageCase kDamageCases[] = {
    {"TextFile", [](const fs::path& f) { store_test::WriteBytes(f, "Money=1000\nGems=10\n"); }},
    {"TruncatedHeader",
     [](const fs::path& f) {
         // The length is given because the text contains zero bytes: 16 bytes of signature and 2
         // of page size (0x1000 = 4096) make 18, while a full SQLite header has 100.
         store_test::WriteBytes(f, std::string("SQLite format 3\0\x10\0", 18));
     }},
    {"OtherDatabase",
     [](const fs::path& f) {
         // A sound database that belongs to something else: the store must not add its own table
         // to it.
         RawDb(f).Exec("CREATE TABLE scores (name TEXT, points INTEGER);"
                       "INSERT INTO scores VALUES ('x', 1)");
     }},
    {"WrongVersion",
     [](const fs::path& f) {
         WriteValidStore(f, 1);
         // Only the version differs here; the table and its row are still good.
         RawDb(f).Exec("PRAGMA user_version=99");
     }},
    {"MissingTable",
     [](const fs::path& f) {
         WriteValidStore(f, 1);
         RawDb(f).Exec("DROP TABLE prefs");
     }},
    {"CorruptPage",
     [](const fs::path& f) {
         // 400 values of 200 bytes make at least 80000 bytes, well over the four pages of 4096
         // (16384 bytes) asserted below, so the page to be spoiled lies inside the file.
         WriteValidStore(f, 400);
         std::string bytes = store_test::ReadBytes(f);
         ASSERT_GT(bytes.size(), 4u * 4096u);
         // Overwrites bytes 8200 to 12287, the third page except its first 8 bytes. The file
         // header on the first page stays intact, so the file still looks like a database and the
         // damage shows only further in.
         for (size_t i = 2 * 4096 + 8; i < 3 * 4096; ++i) {
             bytes[i] = static_cast<char>(i * 7);
         }
         store_test::WriteBytes(f, bytes);
     }},
};

class PreferenceStoreDamage : public PreferenceStoreFile,
                              public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PreferenceStoreDamage, IsMovedAsideAndTheStoreStartsEmpty)
{
    GetParam().damage(File());
    const fs::path wal = fs::path(File().string() + "-wal");
    // Gives every case a journal file, so the move of the companions is tested each time.
    if (!fs::exists(wal)) {
        store_test::WriteBytes(wal, "stale journal");
    }
    // Both files are read before the store opens them, as opening is what moves them.
    const std::string original = store_test::ReadBytes(File());
    const std::string originalWal = store_test::ReadBytes(wal);

    LogCapture log;
    // Declared outside the block because the path is needed after the store is closed.
    std::optional<fs::path> moved;
    {
        PreferenceStore store(File());
        ASSERT_TRUE(store.MovedAside());
        moved = store.MovedAside();
        EXPECT_EQ(moved->filename(), "prefs.sqlite.damaged-20261223-152301");
        EXPECT_TRUE(store.IsDurable());
        // The cases built on a valid store held this key, and nothing of the damaged file may turn
        // up in the new one.
        EXPECT_FALSE(store.HasKey("key0000"));
        EXPECT_EQ(log.Count(Level::Error, moved->filename().string()), 1);
        store.SetInt("fresh", 1);
        EXPECT_TRUE(store.Flush());
    }
    EXPECT_EQ(store_test::ReadBytes(*moved), original);
    // The journal takes the moved file's new name plus "-wal", so the two still belong together
    // for anyone who tries to recover the data.
    EXPECT_EQ(store_test::ReadBytes(moved->string() + "-wal"), originalWal);

    // The fresh store must itself be valid on disk: a second open finds nothing to move and reads
    // what was flushed.
    PreferenceStore reopened(File());
    EXPECT_FALSE(reopened.MovedAside());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, PreferenceStoreDamage, ::testing::ValuesIn(kDamageCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(PreferenceStoreFile, SecondDamageInTheSameSecondGetsItsOwnName)
{
    // The clock stands still, so both files would get the same time in their names. Without a
    // distinct name, the second could replace the first and lose that save.
    std::vector<fs::path> moved;
    for (const char* content : {"first", "second"}) {
        store_test::WriteBytes(File(), content);
        // Closed at the end of each round, before the next round writes over the path.
        PreferenceStore store(File());
        ASSERT_TRUE(store.MovedAside());
        moved.push_back(*store.MovedAside());
    }
    EXPECT_NE(moved[0], moved[1]);
    EXPECT_EQ(store_test::ReadBytes(moved[0]), "first");
    EXPECT_EQ(store_test::ReadBytes(moved[1]), "second");
}

TEST(PreferenceStoreInstance, DefaultsToMemoryAndCanBeReplacedAndReset)
{
    // The instance is shared by the whole process, so the test starts by dropping whatever was
    // installed before.
    PreferenceStore::SetInstance(nullptr);
    PreferenceStore::Instance().SetInt("x", 1);
    EXPECT_FALSE(PreferenceStore::Instance().IsDurable());

    auto own = std::make_unique<PreferenceStore>();
    own->SetInt("x", 2);
    // Kept only to compare addresses, as the move below gives the store away.
    PreferenceStore* raw = own.get();
    PreferenceStore::SetInstance(std::move(own));
    EXPECT_EQ(&PreferenceStore::Instance(), raw);
    EXPECT_EQ(PreferenceStore::Instance().GetInt("x"), 2);

    // Null brings in a new memory store, not the earlier default, which had "x" set to 1. It also
    // leaves nothing of this test behind.
    PreferenceStore::SetInstance(nullptr);
    EXPECT_FALSE(PreferenceStore::Instance().HasKey("x"));
}

} // namespace
