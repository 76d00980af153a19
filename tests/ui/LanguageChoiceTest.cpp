// The start language: the stored choice wins, else the device's language when offered, else
// English; choosing at start stores nothing.
#include "ui/LanguageChoice.h"

#include "core/Localization.h"
#include "engine/PreferenceStore.h"

#include <gtest/gtest.h>

namespace {

// A device language tag and the dictionary name it must give; each pair runs as a test of its own.
struct TagCase {
    const char* tag;
    const char* language;
};

class DeviceTag : public ::testing::TestWithParam<TagCase> {};

TEST_P(DeviceTag, MapsToTheDictionaryLanguage)
{
    EXPECT_EQ(ui::LanguageChoice::DictionaryLanguageFromTag(GetParam().tag), GetParam().language);
}

// Region and encoding do not matter for most languages, and both separators work: "de_DE" and
// "de-AT" give German, "en_US.UTF-8" gives English. "in" is the old code for Indonesian beside
// "id". The expected names are the dictionary's own keys, so "Portoguese" must keep this spelling.
INSTANTIATE_TEST_SUITE_P(
    LanguageChoice, DeviceTag,
    ::testing::Values(
        TagCase{"de_DE", "German"}, TagCase{"de-AT", "German"}, TagCase{"pt_BR", "Portoguese"},
        TagCase{"pt", "Portoguese"}, TagCase{"fr_CA", "French"}, TagCase{"en_US.UTF-8", "English"},
        TagCase{"ja_JP", "Japanese"}, TagCase{"ko_KR", "Korean"}, TagCase{"ru_RU", "Russian"},
        TagCase{"vi_VN", "Vietnamese"}, TagCase{"it_IT", "Italian"}, TagCase{"id_ID", "Indonesian"},
        TagCase{"in_ID", "Indonesian"}, TagCase{"pl_PL", "Polish"}, TagCase{"tr_TR", "Turkish"},
        TagCase{"cs_CZ", "Czech"}, TagCase{"es_MX", "Spanish"},
        // Only the generic Chinese is offered; the script variants fall back to English.
        TagCase{"zh", "Chinese"}, TagCase{"zh_CN", "English"}, TagCase{"zh_Hant_TW", "English"},
        TagCase{"nl_NL", "English"}, TagCase{"", "English"}, TagCase{"C", "English"}));

// The two sources disagree here, Polish stored and German on the device, so the result shows which
// one was used.
TEST(LanguageChoice, StoredChoiceWinsOverTheDevice)
{
    engine::PreferenceStore store;
    store.SetString("Option_Language", "Polish");
    EXPECT_EQ(ui::LanguageChoice::Choose(store, "de_DE"), "Polish");
}

TEST(LanguageChoice, NoneOrAnUnofferedStoredValueFallsBackToTheDevice)
{
    // Each value gets a fresh store. The device tag is German because German differs from the
    // final fallback: an English result would mean the device had been passed over.
    for (const char* stored : {"None", "Klingon", ""}) {
        engine::PreferenceStore store;
        store.SetString("Option_Language", stored);
        EXPECT_EQ(ui::LanguageChoice::Choose(store, "de_DE"), "German") << stored;
    }
}

TEST(LanguageChoice, ApplyingAtStartSetsTheLanguageAndStoresNothing)
{
    // The current language is shared by the whole process, so it is reset before and after to keep
    // the tests independent of each other.
    Localization::Reset();
    engine::PreferenceStore store;
    EXPECT_EQ(ui::LanguageChoice::ApplyAtStart(store, "sv_SE"), "English");
    EXPECT_EQ(Localization::GetLanguage(), "English");
    // The same store is used again: had the first call saved its English, that stored choice would
    // win here and hide the Portuguese tag.
    EXPECT_EQ(ui::LanguageChoice::ApplyAtStart(store, "pt_PT"), "Portoguese");
    EXPECT_EQ(Localization::GetLanguage(), "Portoguese");
    EXPECT_FALSE(store.HasKey("Option_Language"));
    EXPECT_FALSE(store.HasPendingChanges());
    Localization::Reset();
}

// Looser than the device mapping in what it accepts, stricter in how it fails. Case is ignored,
// the usual spelling "Portuguese" is taken, and "zh_CN" gives Chinese where the device tag gives
// English. A language that is not offered gives an empty text instead of English, so the caller
// can tell it was not recognised.
TEST(LanguageChoice, CommandLineTextByNameOrCode)
{
    const std::pair<const char*, const char*> cases[] = {{"German", "German"},
                                                         {"german", "German"},
                                                         {"de", "German"},
                                                         {"pt_BR", "Portoguese"},
                                                         {"Portuguese", "Portoguese"},
                                                         {"zh", "Chinese"},
                                                         {"zh_CN", "Chinese"},
                                                         {"en", "English"},
                                                         {"Dutch", ""},
                                                         {"nl", ""},
                                                         {"", ""}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ui::LanguageChoice::FromNameOrCode(text), expected) << text;
    }
}

} // namespace
