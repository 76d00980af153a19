/*
 * Tests a registry that maps path strings to factories and makes objects from them. Create looks
 * up the path, passes its extra arguments to the factory and hands the caller a unique_ptr. Each
 * failure, whether an unknown path, a factory that returns null or one that throws, ends as a null
 * result and one error line, which LogCapture makes visible. The second test covers replacing,
 * removing and the shared instance.
 */
#include "engine/Resources.h"
#include "engine/testing/LogCapture.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The virtual destructor is needed because a Named is handed out and deleted through a pointer to
// this base.
struct Thing {
    virtual ~Thing() = default;
    virtual std::string Name() const = 0;
};

struct Named final : Thing {
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string Name() const override { return name; }
    std::string name;
};

using Registry = engine::ResourceRegistry<Thing, const std::string&>;

TEST(Resources, CreatesFromRegisteredPathsAndLogsMissingOnes)
{
    engine::testing::LogCapture capture;
    Registry registry;
    EXPECT_TRUE(registry.Register("Game/Database", [](const std::string& suffix) {
        return std::make_unique<Named>("db" + suffix);
    }));
    EXPECT_TRUE(registry.Register("Game/Empty", [](const std::string&) { return nullptr; }));
    // The return type is spelled out because a body that only throws would be deduced as returning
    // void, which does not convert to the factory's result.
    EXPECT_TRUE(registry.Register("Game/Throws", [](const std::string&) -> std::unique_ptr<Thing> {
        throw std::runtime_error("broken asset");
    }));

    auto db = registry.Create("Game/Database", "!");
    ASSERT_NE(db, nullptr);
    // The "!" given to Create reached the factory as its suffix.
    EXPECT_EQ(db->Name(), "db!");

    struct Case {
        const char* path;
        const char* logged;
    };
    // The paths are matched with case, so "game/database" is unknown although "Game/Database"
    // exists.
    for (auto c :
         {Case{"UIElements/Screens/Screen_Market", "nothing is registered"},
          Case{"game/database", "nothing is registered"}, Case{"", "nothing is registered"},
          Case{"Game/Empty", "made nothing"}, Case{"Game/Throws", "broken asset"}}) {
        // Lines from the previous path are dropped, so the count of one below belongs to this path
        // alone.
        capture.Clear();
        EXPECT_EQ(registry.Create(c.path, ""), nullptr) << c.path;
        ASSERT_EQ(capture.Lines().size(), 1u) << c.path;
        EXPECT_EQ(capture.Lines()[0].level, engine::log::Level::Error);
        // The path is quoted in the message, so even the empty one can be found, as a pair of
        // quotes.
        EXPECT_NE(capture.Lines()[0].text.find(std::string("\"") + c.path + "\""),
                  std::string::npos);
        EXPECT_NE(capture.Lines()[0].text.find(c.logged), std::string::npos) << c.path;
    }
}

TEST(Resources, ReplaceUnregisterAndInstance)
{
    Registry registry;
    registry.Register("A", [](const std::string&) { return std::make_unique<Named>("1"); });
    // False reports that the path was already taken, yet the new factory replaces the old one, as
    // the "2" below shows.
    EXPECT_FALSE(
        registry.Register("A", [](const std::string&) { return std::make_unique<Named>("2"); }));
    EXPECT_EQ(registry.Create("A", "")->Name(), "2");
    EXPECT_EQ(registry.Paths(), std::vector<std::string>{"A"});
    registry.Unregister("A");
    EXPECT_FALSE(registry.Contains("A"));

    // This registry has no extra factory arguments and is a different type from the alias above,
    // so the two share no entries.
    auto& shared = engine::ResourceRegistry<Thing>::Instance();
    shared.Register("B", [] { return std::make_unique<Named>("b"); });
    EXPECT_TRUE(engine::ResourceRegistry<Thing>::Instance().Contains("B"));
    // The shared instance outlives the test, so its entries are removed for whoever uses it next.
    shared.Clear();
    EXPECT_FALSE(shared.Contains("B"));
}

} // namespace
