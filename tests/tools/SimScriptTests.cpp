/*
 * Plays text scripts through SimScript and checks both the game that results and the reasons for
 * refused lines. RunAll returns the number of refusals and goes on after each, so one script can
 * hold several bad commands; the reasons go to the error stream with their line numbers. The tests
 * cover a first session up to automated crafting, the offer of a video, and settings, which are
 * read back from the PreferenceStore. A new SimScript starts a new game, so the order of lines
 * within a script matters.
 */
#include "SimScript.h"
#include "engine/PreferenceStore.h"
#include "options/OptionsMenu.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

TEST(SimScriptTest, PlaysFromTheFirstLocationToAnAutomatedCraftedChain)
{
    std::ostringstream out, errors;
    SimScript sim(out);
    std::istringstream script(R"(# a first session
buy-location Lumberyard
select Lumberyard 0 Logs
tap Lumberyard 0 40
advance 5
sell Logs
add-gems 100
add-money 100000
buy-location Quarry gems
buy-recipe Stone
buy-location Furnace gems
select Furnace 0 Metal
buy-recipe IronOre
select Quarry 0 IronOre
automate Quarry 0 gems
automate Furnace 0 gems
buy-building Quarry
select Quarry 1 Coal
automate Quarry 1 gems
frame 0.5
advance 600
boost 0 Boost_MarketDay
advance 60
cancel-boost 0
sell Metal all
state
)");
    EXPECT_EQ(sim.RunAll(script, errors), 0) << errors.str();
    // The whole output must be one JSON document, so state has to be the only command in the
    // script that prints anything.
    const auto state = nlohmann::ordered_json::parse(out.str());
    EXPECT_GT(state["sold"]["Logs"].get<int>(), 0);
    EXPECT_GT(state["sold"]["Metal"].get<int>(), 10);
    // Two quarry buildings and one furnace were automated, each paid for with gems.
    EXPECT_EQ(state["buildingsAutomated"], 3);
    EXPECT_EQ(state["quickBoostsUsed"], 1);
    // Cancelling empties the slot but does not take back the use counted above.
    EXPECT_TRUE(state["boostSlots"][0]["boost"].is_null());
    EXPECT_EQ(state["locations"].size(), 8u);
}

TEST(SimScriptTest, ARefusedCommandNamesItsLineAndChangesNothing)
{
    std::ostringstream out, errors;
    SimScript sim(out);
    std::istringstream script("buy-location Farm\n\n  # nothing\nbuy-location Lumberyard\n"
                              "buy-location Lumberyard\nsell Logs 5\nselect Lumberyard 0 Timber\n"
                              "tap Lumberyard 3\nfly away\nadvance -1\n");
    EXPECT_EQ(sim.RunAll(script, errors), 7);
    const std::string text = errors.str();
    for (const char* expected :
         {"line 1: buy-location: not enough money: 15000 needed, 1000 held",
          "line 5: buy-location: Lumberyard is already owned", "line 6: sell: no Logs to sell",
          "line 7: select: the recipe of Timber is not owned",
          "line 8: tap: Lumberyard has no building 3", "line 9: fly: unknown command",
          "line 10: advance: usage"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    const auto state = sim.State();
    // Of the 1,000 held at the start, one purchase took 500; the refused second one must not have
    // been charged.
    EXPECT_EQ(state["money"], 500u);
    EXPECT_EQ(state["storage"]["used"], 0);
}

// The driver plays the window's game, ad offer and all: the first offer comes after two minutes
// and runs for one, and only a video watched to its end pays.
TEST(SimScriptTest, TheAdOfferComesAsInTheWindowAndAFinishedVideoPaysOneGem)
{
    struct Case {
        const char* outcome;
        std::uint32_t paid;
    };
    for (const Case c : {Case{"finished", 1u}, Case{"skipped", 0u}, Case{"failed", 0u}}) {
        SCOPED_TRACE(c.outcome);
        std::ostringstream out, errors;
        SimScript sim(out);
        // The first watch-ad comes before any offer and is the single refusal expected. After 150
        // seconds the offer is open, as it runs from 120 to 180.
        std::istringstream script(std::string("new\nwatch-ad finished\nadvance 150\nwatch-ad ") +
                                  c.outcome + "\n");
        EXPECT_EQ(sim.RunAll(script, errors), 1);
        EXPECT_NE(errors.str().find("line 2: watch-ad: no video is offered now"), std::string::npos)
            << errors.str();
        // A new game holds 10 gems, so a finished video makes 11. A skipped or failed one leaves
        // 10 without being a refused line.
        EXPECT_EQ(sim.State()["gems"], 10u + c.paid);
    }
}

TEST(SimScriptTest, ComfortSettingsAreSwitchedAndStoredAndAnUnchangedOneIsRefused)
{
    std::ostringstream out, errors;
    SimScript sim(out);
    std::istringstream script("comfort high-contrast on\ncomfort high-contrast on\n"
                              "comfort reduced-motion off\ncomfort louder on\n"
                              "comfort larger-text maybe\n");
    // Asking for the value a switch already has is refused like a bad word, so just the first of
    // the five lines is accepted.
    EXPECT_EQ(sim.RunAll(script, errors), 4);
    const std::string text = errors.str();
    for (const char* expected : {"line 2: comfort: high-contrast is already on",
                                 "line 3: comfort: reduced-motion is already off",
                                 "line 4: comfort: usage", "line 5: comfort: usage"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // The settings are read from the store and not from the simulator, which shows that the switch
    // was written there while the simulator was still running.
    OptionsMenu::HollowmereSettings stored;
    ASSERT_TRUE(OptionsMenu::HollowmereSettings::FromJson(
        engine::PreferenceStore::Instance().GetString("Hollowmere_Settings"), stored));
    EXPECT_TRUE(stored.Accessibility_HighContrast);
    EXPECT_FALSE(stored.Accessibility_LargerText);
}

TEST(SimScriptTest, SoundAndReminderSwitchesAreStoredAndAnUnchangedOneIsRefused)
{
    std::ostringstream out, errors;
    SimScript sim(out);
    std::istringstream script("music off\nmusic off\neffects off\neffects maybe\n"
                              "notifications off\nnotifications on off\nmusic on\n");
    EXPECT_EQ(sim.RunAll(script, errors), 3);
    const std::string text = errors.str();
    for (const char* expected : {"line 2: music: music is already off", "line 4: effects: usage",
                                 "line 6: notifications: usage"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    const engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    // The fallback of -1 tells a switch that was never stored from one stored as off. Music ends
    // on because of the last line, and reminders stay off because the line with two values was
    // refused.
    EXPECT_EQ(store.GetInt("Option_MusicEnabled", -1), 1);
    EXPECT_EQ(store.GetInt("Option_SFXEnabled", -1), 0);
    EXPECT_EQ(store.GetInt("Option_NotificationsEnabled", -1), 0);
}

} // namespace
