/*
 * Runs scripts through SimScript with ProgressionCommands added, covering gifts, chests, the
 * homestead, quests and restarts. One test plays a round in which no line may be refused and reads
 * the printed state; the other gives commands whose conditions are not met and compares the
 * reasons. The command sets are handed to SimScript when it is built, before any script runs.
 */
#include "ProgressionCommands.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

TEST(ProgressionCommandsTest, ARoundWithGiftChestHomesteadAndRestart)
{
    std::ostringstream out, errors;
    std::vector<std::unique_ptr<SimCommandSet>> sets;
    sets.push_back(std::make_unique<ProgressionCommands>());
    SimScript sim(out, std::move(sets));
    std::istringstream script(R"(open-gift
buy-location Lumberyard
select Lumberyard 0 Logs
add-gems 100
build-homestead gems
frame 0.5
advance 301
open-chest
claim all
restart
state
)");
    EXPECT_EQ(sim.RunAll(script, errors), 0) << errors.str();
    // The state is printed after the restart, so the level, stamp and chest count checked below
    // have outlived it, while the money is back to 1,000. Parsing the whole output also requires
    // that the earlier commands print nothing.
    const auto state = nlohmann::ordered_json::parse(out.str());
    EXPECT_EQ(state["homestead"]["level"], 1);
    EXPECT_EQ(state["princess"]["stamps"], 1);
    EXPECT_GT(state["princess"]["nextGiftSeconds"].get<float>(), 79000.0f);
    EXPECT_EQ(state["chestsOpened"], 1);
    EXPECT_EQ(state["restarts"], 1);
    EXPECT_EQ(state["money"], 1000u);
    EXPECT_EQ(state["quests"].size(), 5u);
    EXPECT_EQ(state["storage"]["capacity"], 220) << "the homestead's tenth after the restart";
}

TEST(ProgressionCommandsTest, RefusedProgressionCommandsSayWhy)
{
    std::ostringstream out, errors;
    std::vector<std::unique_ptr<SimCommandSet>> sets;
    sets.push_back(std::make_unique<ProgressionCommands>());
    SimScript sim(out, std::move(sets));
    std::istringstream script("open-gift\nopen-gift\nopen-chest\nbuild-homestead\n"
                              "build-homestead gems\nclaim Nope\nreroll Nope\nwatch-ad twice\n");
    // Of the eight lines just the first open-gift is accepted, and a refusal does not stop the
    // lines after it.
    EXPECT_EQ(sim.RunAll(script, errors), 7);
    const std::string text = errors.str();
    for (const char* expected :
         {"line 2: open-gift: the next gift comes in", "line 3: open-chest: there is no chest",
          "line 4: build-homestead: the goods or the money are not there",
          "line 5: build-homestead: not enough gems: 50 needed", "line 6: claim: no quest Nope",
          "line 7: reroll: no quest Nope", "line 8: watch-ad: usage"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

} // namespace
