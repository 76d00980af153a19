/*
 * Checks the table of preference keys that All() walks and the lookup Find() does on it. One test
 * goes through the whole table for empty or repeated keys, one asks for a JSON record under each
 * location name, and a parameterized suite hands concrete keys to Find and compares the entry that
 * comes back. An entry is either a literal key or a pattern such as Quest_<id>, and a concrete key
 * resolves to the entry whose text or pattern covers it.
 */
#include "core/Identifiers.h"
#include "persistence/PreferenceKeys.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using preference_keys::All;
using preference_keys::Find;

TEST(PreferenceKeys, EveryKeyAndPatternIsDeclaredOnce)
{
    std::set<std::string_view> seen;
    for (const PreferenceKey& entry : All()) {
        EXPECT_FALSE(entry.key.empty());
        EXPECT_FALSE(entry.owner.empty()) << entry.key;
        EXPECT_TRUE(seen.insert(entry.key).second) << "declared twice: " << entry.key;
        // A pattern's own text holds placeholders and is not a concrete key, so only literal
        // entries are looked up.
        if (!entry.IsPattern()) {
            // Compares addresses: a literal key must resolve to its own row, even where a pattern
            // would cover it too.
            EXPECT_EQ(Find(entry.key), &entry) << entry.key;
        }
    }
}

TEST(PreferenceKeys, LocationRecordsAreKeyedByEveryLocationName)
{
    for (int i = 0; i < DatabaseIdentifiers::sLocationCount; ++i) {
        const auto name = DatabaseIdentifiers::LocationTypeName(
            static_cast<DatabaseIdentifiers::LocationTypes>(i));
        const PreferenceKey* entry = Find(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_FALSE(entry->IsPattern()) << name;
        EXPECT_EQ(entry->kind, PreferenceKind::Json) << name;
        EXPECT_FALSE(entry->legacy) << name;
    }
    EXPECT_EQ(Find("Merchant"), nullptr) << "the merchant has no location record";
}

struct KeyCase {
    const char* key;
    const char* entry; // nullptr: not a key of the game
    // Not read when entry is null, because the test returns before comparing it.
    PreferenceKind kind;
};

class PreferenceKeysFind : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PreferenceKeysFind, ResolvesConcreteKeys)
{
    const KeyCase& c = GetParam();
    const PreferenceKey* entry = Find(c.key);
    if (!c.entry) {
        // The message is evaluated only on failure, when entry is not null, so the dereference is
        // never reached with a null pointer.
        EXPECT_EQ(entry, nullptr) << c.key << " resolved to " << entry->key;
        return;
    }
    ASSERT_NE(entry, nullptr) << c.key;
    EXPECT_EQ(entry->key, c.entry) << c.key;
    EXPECT_EQ(entry->kind, c.kind) << c.key;
    EXPECT_TRUE(preference_keys::Matches(*entry, c.key));
}

// Near misses sit beside the hits: names are case-sensitive (ButtonLocked_logs), Mine_000 matches
// but Mine_12 does not, and an id may not be empty (Quest_). Quest_Sell_Logs01_Progress must take
// the longer pattern, not Quest_<id> with the suffix as part of the id.
INSTANTIATE_TEST_SUITE_P(
    Keys, PreferenceKeysFind,
    ::testing::Values(
        KeyCase{"Save_HasSaveGame", "Save_HasSaveGame", PreferenceKind::Int},
        KeyCase{"OS_VC_GE", "OS_VC_GE", PreferenceKind::Int},
        KeyCase{"OS_VC_XX", nullptr, PreferenceKind::Int},
        KeyCase{"ButtonLocked_Logs", "ButtonLocked_<Product>", PreferenceKind::Int},
        KeyCase{"ButtonLocked_None", "ButtonLocked_<Product>", PreferenceKind::Int},
        KeyCase{"ButtonLocked_Wood", nullptr, PreferenceKind::Int},
        KeyCase{"ButtonLocked_logs", nullptr, PreferenceKind::Int},
        KeyCase{"Option_Language", "Option_Language", PreferenceKind::String},
        KeyCase{"Hollowmere_Settings", "Hollowmere_Settings", PreferenceKind::Json},
        KeyCase{"None", "None", PreferenceKind::Json},
        KeyCase{"Belt", "<Product>", PreferenceKind::Int},
        KeyCase{"Logs_Sold", "<Product>_Sold", PreferenceKind::Int},
        KeyCase{"Farm_Purchased", "<Location>_Purchased", PreferenceKind::Int},
        KeyCase{"Mine_000_ActionTimer", "<Location>_<n>_ActionTimer", PreferenceKind::Float},
        KeyCase{"Mine_12_ActionTimer", nullptr, PreferenceKind::Float},
        KeyCase{"Farm_003_Product", "<Location>_<n>_Product", PreferenceKind::String},
        KeyCase{"Farm_003_ProductCount", "<Location>_<n>_ProductCount", PreferenceKind::Int},
        KeyCase{"Consultant_Slot_3", "Consultant_Slot_<i>", PreferenceKind::String},
        KeyCase{"Consultant_Slot_12_Remaining", "Consultant_Slot_<i>_Remaining",
                PreferenceKind::Float},
        KeyCase{"Quest_Sell_Logs01", "Quest_<id>", PreferenceKind::Int},
        KeyCase{"Quest_Sell_Logs01_Progress", "Quest_<id>_Progress", PreferenceKind::Int},
        KeyCase{"Quest_", nullptr, PreferenceKind::Int}, KeyCase{"", nullptr, PreferenceKind::Int},
        KeyCase{"Unknown", nullptr, PreferenceKind::Int}));

} // namespace
