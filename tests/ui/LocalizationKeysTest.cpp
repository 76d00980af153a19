// Every text key the game asks for, in code or in its content files, must have a text in every
// language. Keys are found by scanning the sources for literal lookups.
#include "core/Localization.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The build must define HM_ASSETS_DIR, without a trailing slash: the parent of "/p/assets" is
// "/p", but that of "/p/assets/" is "/p/assets", and the sources would be sought in the wrong
// folder. kSources is built from kAssets and so must stay below it.
const fs::path kAssets = HM_ASSETS_DIR;
const fs::path kSources = kAssets.parent_path() / "src";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// text, without an error.
std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The string literals of one call argument list, starting just after its opening parenthesis.
// An argument that builds a key (with '+') or takes it from a variable is left to content checks.
std::vector<std::string> LiteralKeys(const std::string& text, std::size_t start)
{
    // The opening parenthesis is already behind, so the depth starts at one and the scan ends at
    // the parenthesis that matches it, or at the end of the text.
    int depth = 1;
    std::size_t i = start;
    std::vector<std::string> literals;
    bool built = false;
    while (i < text.size() && depth > 0) {
        const char c = text[i];
        if (c == '"') {
            std::string literal;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // An escaped character is kept without its backslash, so an escaped quote does not
                // end the literal.
                if (text[i] == '\\' && i + 1 < text.size()) {
                    ++i;
                }
                literal.push_back(text[i]);
            }
            literals.push_back(literal);
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == '+') {
            // Only a plus outside a literal gets here, as literals are consumed whole above. One
            // at any depth discards all the literals of the call, since a piece such as "D_" is no
            // key by itself.
            built = true;
        }
        ++i;
    }
    if (built) {
        return {};
    }
    return literals;
}

struct KeyUse {
    std::string key;
    std::string where;
};

std::vector<KeyUse> KeysInSources()
{
    // Each entry must end with its opening parenthesis, because LiteralKeys starts right after the
    // match and counts that parenthesis as open.
    const std::vector<std::string> calls = {"Localization::Get("};
    std::vector<KeyUse> uses;
    for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || (file.extension() != ".cpp" && file.extension() != ".h")) {
            continue;
        }
        const std::string text = ReadFile(file);
        for (const std::string& call : calls) {
            for (std::size_t at = text.find(call); at != std::string::npos;
                 at = text.find(call, at + 1)) {
                // Skip declarations and mentions in comments of the helpers themselves.
                const std::size_t lineStart = text.rfind('\n', at) + 1;
                // On a file's first line rfind finds no newline and returns npos; adding one wraps
                // it to 0, the start of the text.
                const std::string line = text.substr(lineStart, at - lineStart);
                if (line.find("//") != std::string::npos) {
                    continue;
                }
                // One call can yield several keys, as when a conditional picks between two
                // literals, and each is checked.
                for (const std::string& key : LiteralKeys(text, at + call.size())) {
                    uses.push_back({key, fs::relative(file, kSources).string()});
                }
            }
        }
    }
    return uses;
}

// Content files whose members name text keys: the file, the array, the member.
struct ContentKeys {
    const char* file;
    const char* array;
    const char* member;
};

const ContentKeys kContent[] = {
    {"data/boosts.json", "quickBoosts", "id"},
};

std::vector<KeyUse> KeysInContent()
{
    std::vector<KeyUse> uses;
    for (const ContentKeys& content : kContent) {
        const fs::path file = kAssets / content.file;
        // A missing file is passed over silently, while one that is present but malformed or
        // without its array fails the test.
        if (!fs::exists(file)) {
            continue;
        }
        // With exceptions turned off, bad JSON comes back as a discarded value, which the next
        // line tests before looking inside.
        const auto json = nlohmann::json::parse(ReadFile(file), nullptr, false);
        if (json.is_discarded() || !json.contains(content.array)) {
            ADD_FAILURE() << content.file << " has no '" << content.array << "' list";
            continue;
        }
        for (const auto& item : json[content.array]) {
            if (item.contains(content.member) && item[content.member].is_string()) {
                uses.push_back({item[content.member].get<std::string>(), content.file});
            }
        }
    }
    return uses;
}

class LocalizationKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables are loaded into shared static state, so it is cleared here first and again in
        // TearDown.
        Localization::Reset();
        LocalizationLoader loader;
        loader.m_LocalizationFiles = LocalizationLoader::TablesInFolder(kAssets / "localization");
        ASSERT_FALSE(loader.m_LocalizationFiles.empty());
        ASSERT_TRUE(loader.LoadLocalizationFiles());
    }
    void TearDown() override { Localization::Reset(); }

    static void ExpectTranslated(const std::vector<KeyUse>& uses)
    {
        // A key used in many places is reported once for each language that lacks it, naming the
        // first place found. The insert runs only when the lookup has failed, so the set holds
        // failures alone.
        std::set<std::string> reported;
        for (const KeyUse& use : uses) {
            for (const std::string& language : Localization::SupportedLanguages()) {
                const std::string id = use.key + "/" + language;
                if (!Localization::Find(use.key, language) && reported.insert(id).second) {
                    ADD_FAILURE() << "'" << use.key << "' (used in " << use.where << ") has no "
                                  << language << " text";
                }
            }
        }
    }
};

TEST_F(LocalizationKeys, ScannerFindsPlainAndConditionalKeysButNotBuiltOnes)
{
    // Index 2 is just past "x(". In the last call f( raises the depth to two, "E" is collected
    // there, and two closing parentheses bring it to zero.
    const std::string text = R"(x("A") y(c ? "B" : "C") z("D_" + name) w(f("E")))";
    EXPECT_EQ(LiteralKeys(text, 2), std::vector<std::string>{"A"});
    EXPECT_EQ(LiteralKeys(text, text.find("y(") + 2), (std::vector<std::string>{"B", "C"}));
    EXPECT_TRUE(LiteralKeys(text, text.find("z(") + 2).empty());
    EXPECT_EQ(LiteralKeys(text, text.find("w(") + 2), std::vector<std::string>{"E"});
}

TEST_F(LocalizationKeys, EveryKeyUsedInCodeHasEveryLanguage)
{
    const std::vector<KeyUse> uses = KeysInSources();
    // Without this, a wrong source folder or a changed lookup name would leave nothing to check
    // and the test would pass.
    ASSERT_FALSE(uses.empty()) << "no lookups found under " << kSources;
    ExpectTranslated(uses);
}

TEST_F(LocalizationKeys, EveryKeyNamedInContentHasEveryLanguage)
{
    ExpectTranslated(KeysInContent());
}

// Tables merge in file order, so a key in two tables would read as whichever loaded last.
TEST(LocalizationTables, EveryKeyLivesInOneTable)
{
    // Maps each key to the first table it was seen in.
    std::map<std::string, std::string> owner;
    for (const auto& file : LocalizationLoader::TablesInFolder(kAssets / "localization")) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        const auto rows = Localization::ParseCsv(text.str(), error);
        ASSERT_TRUE(rows) << file << ": " << error;
        // Row 0 is the header, not a text, and every table has one, so counting it would report
        // false duplicates.
        for (std::size_t i = 1; i < rows->size(); ++i) {
            const auto& row = (*rows)[i];
            if (row.empty() || row[0].empty()) {
                continue;
            }
            // emplace leaves an existing entry alone, so on a clash it->second still names the
            // earlier table. A key repeated within one table fails as well, with the same file
            // named twice.
            const auto [it, fresh] = owner.emplace(row[0], file.filename().string());
            EXPECT_TRUE(fresh) << "'" << row[0] << "' is in " << it->second << " and in "
                               << file.filename().string();
        }
    }
}

} // namespace
