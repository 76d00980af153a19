/*
 * Checks how time away is measured when the game regains focus and then simulated, banked or cut.
 * The fixture starts a game with a producing farm and saves it; tests then send focus or pause
 * events, move engine::Clock and step frames until m_IsCatchingUp drops. The work is spread over
 * frames, so some tests stop in the middle of it to interrupt or observe it. Results are read from
 * the catch-up report, the saved low-frequency record and the hooks that note overlays and saves.
 */
#include "engine/testing/LogCapture.h"
#include "game/simulation/SaveLoadFixture.h"
#include "persistence/SaveGame.h"

#include <algorithm>
#include <string>

namespace {

using std::chrono::hours;
using std::chrono::seconds;

// Besides the time away, every measurement includes the routine's own second of waiting.
constexpr double kSettle = 1.0;

class CatchupTest : public SaveLoadFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, and Start must run before game() is used below.
        SaveLoadFixture::SetUp();
        Start();
        // Something that produces, so every simulated second shows in the storage.
        game().UnlockLocationForPlayer(L::Farm);
        Building& farm = *game().GetLocation(L::Farm)->GetBuilding(0);
        farm.SelectProduct(P::Grain);
        game().AddAutomation(L::Farm);
        farm.MakeMachine();
        // Large enough that a whole simulated day of grain does not fill the storage and stop the
        // farm.
        game().m_Storage = 1'000'000;
        // Puts the farm and the enlarged storage into the save before a test goes away.
        game().SaveGame_Full();
    }

    const save_records::PlayerData_LowFrequency& Low() { return records().playerData_LowFrequency; }
    const CatchupReport& Report() { return game().GetCatchupReport(); }

    // Frames until the first steps have run; the catch-up is then in the middle of its work.
    void StepIntoTheSteps()
    {
        // Waits for both a report and a first simulated second, because the routine spends some
        // frames waiting before it simulates. The loop also ends if the catch-up finishes.
        while (game().m_IsCatchingUp && !(Report().HasRun() && Report().SecondsSimulated() > 0.0)) {
            host->StepFrames(1);
        }
        // Fails when the catch-up was over before a test could look into the middle of it.
        ASSERT_TRUE(game().m_IsCatchingUp);
    }

    // Steps one frame at a time while the catch-up runs; the steps simulated in each frame.
    std::vector<double> StepsPerFrame()
    {
        std::vector<double> frames;
        double before = Report().SecondsSimulated();
        while (game().m_IsCatchingUp) {
            host->StepFrames(1);
            const double now = Report().SecondsSimulated();
            // The report's count is cumulative, so a frame's share is the difference: totals of
            // 1001, 2002 and 2500 give 1001, 1001 and 498. Frames that simulate nothing, such as
            // those of the initial wait, add no entry.
            if (now != before) {
                frames.push_back(now - before);
            }
            before = now;
        }
        return frames;
    }
};

struct AwayCase {
    const char* name;
    std::vector<std::int64_t> absences; // seconds, one catch-up each
    double simulated;                   // by the last catch-up
    double bankedAfter;
    std::vector<double> stepsPerFrame; // of the last catch-up; empty: not checked
    bool overlay;                      // shown by the last catch-up
};

class CatchupAway : public CatchupTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(CatchupAway, SimulatesBanksAndCapsTheTimeAway)
{
    const AwayCase& c = GetParam();
    for (std::size_t i = 0; i < c.absences.size(); ++i) {
        // Cleared for every absence, so the overlay checks see just the last one.
        hooks.m_Overlay.clear();
        // -1 marks a report that has not run, which keeps it apart from a run of zero seconds.
        const double before = Report().HasRun() ? Report().SecondsSimulated() : -1.0;
        // The order matters: losing focus stamps the time, the clock then moves, and regaining
        // focus measures the distance between the two.
        game().OnApplicationFocus(false);
        engine::Clock::Advance(seconds(c.absences[i]));
        game().OnApplicationFocus(true);
        const std::vector<double> frames = StepsPerFrame();
        // Earlier absences only build up the bank; expectations apply to the last.
        if (i + 1 < c.absences.size()) {
            continue;
        }
        EXPECT_FALSE(game().IsCatchingUp());
        EXPECT_DOUBLE_EQ(Low().m_TimeToCatchup, c.bankedAfter);
        if (c.simulated == 0.0) {
            // Time that is merely banked must leave the report as it was, whether it had run or
            // not.
            EXPECT_EQ(Report().HasRun() ? Report().SecondsSimulated() : -1.0, before);
            EXPECT_TRUE(frames.empty());
        } else {
            EXPECT_DOUBLE_EQ(Report().SecondsToCatchUp(), c.simulated);
            EXPECT_DOUBLE_EQ(Report().SecondsSimulated(), c.simulated);
            if (!c.stepsPerFrame.empty()) {
                EXPECT_EQ(frames, c.stepsPerFrame);
            }
        }
        // The hook keeps a history of show and hide calls. One true entry means the overlay was
        // seen, and the last entry must be a hide even when it was not.
        const bool shown = std::find(hooks.m_Overlay.begin(), hooks.m_Overlay.end(), true) !=
                           hooks.m_Overlay.end();
        EXPECT_EQ(shown, c.overlay);
        ASSERT_FALSE(hooks.m_Overlay.empty());
        EXPECT_FALSE(hooks.m_Overlay.back()) << "the overlay is hidden at the end";
        // The stamp is the time of the measurement, and the record on disk says the same.
        EXPECT_EQ(Low().m_TimeOfLastSave, Gameplay::GetTimeStamp());
    }
}

// Each absence is one second short of its total because of kSettle. 4 + 1 = 5 s are banked, and a
// second absence makes 5 + 5 = 10, which is simulated. 89 + 1 = 90 s bring up the overlay, while
// 10 s do not. 2499 + 1 = 2500 splits into 1001 + 1001 + 498. Three days are cut to 86400 s with
// nothing banked.
INSTANTIATE_TEST_SUITE_P(
    Table, CatchupAway,
    ::testing::Values(
        AwayCase{"FiveSecondsAreBanked", {4}, 0.0, 5.0, {}, false},
        AwayCase{"FiveMoreSimulateTheTen", {4, 4}, 10.0, 0.0, {10.0}, false},
        AwayCase{"NinetySecondsShowTheOverlay", {89}, 90.0, 0.0, {90.0}, true},
        AwayCase{"ThreeFramesForTwentyFiveHundred", {2499}, 2500.0, 0.0, {1001, 1001, 498}, true},
        AwayCase{"ThreeDaysAreCutToOne", {3 * 86400}, 86400.0, 0.0, {}, true}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(CatchupTest, ADayTakesEightySevenFramesOfAtMostAThousandAndOneSteps)
{
    // With false, Away returns while the catch-up is still to be stepped. Two days are cut to
    // 86400 steps; 86 frames of 1001 make 86086, and the last 314 need an 87th.
    Away(seconds(2 * 86400), false);
    const std::vector<double> frames = StepsPerFrame();
    EXPECT_EQ(frames.size(), 87u);
    EXPECT_EQ(*std::max_element(frames.begin(), frames.end()), 1001.0);
    EXPECT_DOUBLE_EQ(Report().SecondsSimulated(), 86400.0);
}

TEST_F(CatchupTest, AClockInTheFutureProducesNothingAndKeepsTheStamp)
{
    const float grain = game().GetProductCountInStorage(P::Grain);
    engine::testing::LogCapture log;
    game().OnApplicationFocus(false);
    // A copy, because the record itself may be rewritten on return.
    const std::string saved = Low().m_TimeOfLastSave;
    // The saved stamp now lies an hour ahead of the clock. It has to stay: a stamp moved back by
    // that hour would count it as time away once the clock is set right.
    engine::Clock::Advance(-hours(1));
    game().OnApplicationFocus(true);
    host->FinishCatchup();
    EXPECT_EQ(log.Count(engine::log::Level::Warning, "DATE TIME ERROR: Data mismatch"), 1);
    EXPECT_EQ(game().GetProductCountInStorage(P::Grain), grain);
    EXPECT_EQ(Low().m_TimeOfLastSave, saved);
    ASSERT_FALSE(hooks.m_Overlay.empty());
    EXPECT_FALSE(hooks.m_Overlay.back());
    EXPECT_FALSE(game().IsCatchingUp());
}

TEST_F(CatchupTest, FocusLostHalfwayBanksTheRestForTheNextReturn)
{
    Away(hours(1), false);
    while (Report().SecondsSimulated() < 1800.0) {
        host->StepFrames(1);
    }
    // Read before focus is lost, since the bank must be exactly what had not been simulated by
    // then.
    const double done = Report().SecondsSimulated();
    const int savesBefore = hooks.m_FullSaves;
    game().OnApplicationFocus(false);
    EXPECT_FALSE(game().IsCatchingUp());
    EXPECT_EQ(hooks.m_FullSaves, savesBefore + 1) << "focus loss saves once the catch-up stopped";
    // The hour and its waiting second make 3601 s. With 1001 steps a frame the loop stops at 2002,
    // which leaves 1599 to bank.
    const double banked = 3600.0 + kSettle - done;
    EXPECT_DOUBLE_EQ(Low().m_TimeToCatchup, banked);
    // What the store holds is the bank, not the whole hour.
    save_records::PlayerData_LowFrequency stored;
    // Parses the stored text into a fresh record, so the check does not rely on the record in
    // memory.
    ASSERT_TRUE(stored.Load(Store().GetString(Low().GetSaveID(), "")));
    EXPECT_DOUBLE_EQ(stored.m_TimeToCatchup, banked);

    engine::Clock::Advance(seconds(99));
    game().OnApplicationFocus(true);
    host->FinishCatchup();
    // The bank is added to the new absence: 1599 + 99 + 1 = 1699 s, after which it is empty.
    EXPECT_DOUBLE_EQ(Report().SecondsSimulated(), banked + 99.0 + kSettle);
    EXPECT_DOUBLE_EQ(Low().m_TimeToCatchup, 0.0);
}

TEST_F(CatchupTest, PausingDuringTheCatchupWritesNoFullSave)
{
    Away(hours(1), false);
    // The pause must hit a catch-up that has already changed the game, where a save would record a
    // half-simulated state.
    StepIntoTheSteps();
    const int saves = hooks.m_FullSaves;
    const std::string stored = Store().GetString(Low().GetSaveID(), "");
    game().OnApplicationPause(true);
    EXPECT_EQ(hooks.m_FullSaves, saves);
    // Compares the whole stored text, so a partial write of this record would show too. Losing
    // focus differs: it ends the catch-up and saves the bank.
    EXPECT_EQ(Store().GetString(Low().GetSaveID(), ""), stored);
    game().OnApplicationPause(false);
    host->FinishCatchup();
    EXPECT_EQ(hooks.m_FullSaves, saves + 1) << "the end of the catch-up saves";
}

TEST_F(CatchupTest, TheFrameLoopIsIdleWhileTheCatchupRuns)
{
    Away(hours(1), false);
    // Play time is advanced by the normal frame loop, so it has to stand still during the steps
    // and move again within two frames of the end.
    const double play = game().m_TotalPlayTime;
    StepIntoTheSteps();
    EXPECT_EQ(game().m_TotalPlayTime, play);
    host->FinishCatchup();
    host->StepFrames(2);
    EXPECT_GT(game().m_TotalPlayTime, play);
}

// A late state that runs into every event the report keeps.
TEST_F(CatchupTest, TheReportSaysWhatHappenedAndWhen)
{
    game().UnlockLocationForPlayer(L::Lumberyard);
    game().UnlockLocationForPlayer(L::Blacksmith);
    Location& smith = *game().GetLocation(L::Blacksmith);
    Building& forge = *smith.GetBuilding(0);
    const auto products = db().GetProductListForDepartment(L::Blacksmith);
    for (P product : products) {
        if (!Gameplay::IsBaseProduct(product)) {
            // Recipes are added directly, without paying, so that the last product of the list can
            // be selected.
            game().m_OwnedRecipes.push_back(product);
        }
    }
    forge.SelectProduct(products.back());
    game().AddAutomation(L::Blacksmith);
    forge.MakeMachine();
    // Room for some forty more, which the farm fills within its worker time.
    game().AddProduct(P::Logs, game().GetStorage() - game().m_StorageUsed - 40);
    // The boost has 600 s left, which is why it is expected to end near second 601 and pay its
    // 3000 during the absence.
    game().m_BoostsAndUpgrades.GetBoostSlot(0)->LoadBoostSlot(
        {true, "Boost_BagOfGold", 900.0f, 600.0f, true, 3000});
    // Taken before leaving; the bag of gold must account for the entire gain.
    const std::uint64_t money = game().GetMoney();
    game().SaveGame_Full();

    Away(hours(2));
    const CatchupReport& r = Report();
    const std::string text = r.ToText();
    EXPECT_DOUBLE_EQ(r.SecondsSimulated(), 7200.0 + kSettle);
    EXPECT_GT(r.Delivered(L::Farm, P::Grain), 0);
    EXPECT_EQ(r.Delivered(L::Lumberyard, P::Grain), 0);
    EXPECT_EQ(r.BagOfGoldPaid(), 3000u);
    EXPECT_EQ(game().GetMoney(), money + 3000u);
    ASSERT_EQ(r.EndedBoostCount(), 1u);
    EXPECT_EQ(r.EndedBoosts()[0].m_BoostID, "Boost_BagOfGold");
    EXPECT_NEAR(r.EndedBoosts()[0].m_AtSecond, 601.0, 1.0);
    EXPECT_GT(r.StorageFullAt(), 0.0) << text;
    EXPECT_LT(r.StorageFullAt(), 7200.0);
    // The farm's worker time (10 minutes) runs out; the forge never had its ingredients.
    EXPECT_NEAR(r.StoppedAt(L::Farm, CatchupReport::StopReason::WorkerTimeOut), 600.0, 2.0);
    EXPECT_GE(r.StoppedAt(L::Blacksmith, CatchupReport::StopReason::MissingIngredients), 0.0);
    // StoppedAt gives the second of the stop, and a negative value if there was none. The
    // lumberyard has no machine, so its worker cannot run out.
    EXPECT_LT(r.StoppedAt(L::Lumberyard, CatchupReport::StopReason::WorkerTimeOut), 0.0);
    EXPECT_NE(text.find("Farm delivered"), std::string::npos) << text;
    EXPECT_NE(text.find("bag of gold paid 3000"), std::string::npos) << text;
}

TEST_F(CatchupTest, TheReportCountsWhatReachedTheStorageNotWhatWasMade)
{
    // Two machines that finish together, and room for one more unit.
    game().AddNewSlot(L::Farm);
    Building& second = *game().GetLocation(L::Farm)->GetBuilding(1);
    second.SelectProduct(P::Grain);
    game().AddAutomation(L::Farm);
    second.MakeMachine();
    Building& first = *game().GetLocation(L::Farm)->GetBuilding(0);
    first.MakeMachine();
    // Undoes the million from SetUp. The free room is then worked out from GetStorage(), leaving
    // one place for two finished units.
    game().m_Storage = 0;
    game().AddProduct(P::Logs, game().GetStorage() - game().m_StorageUsed - 1);
    const float grain = game().GetProductCountInStorage(P::Grain);
    game().SaveGame_Full();

    Away(hours(1));
    ASSERT_TRUE(Report().HasRun());
    EXPECT_TRUE(game().IsStorageFull());
    // Two units finish but one fits, so the report must match the growth of the storage and not
    // the number of cycles.
    EXPECT_EQ(static_cast<float>(Report().Delivered(L::Farm, P::Grain)),
              game().GetProductCountInStorage(P::Grain) - grain);
}

TEST(TimeStamp, ParsingAndMeasuring)
{
    // Runs without the fixture, so it has to set the clock itself.
    engine::Clock::SetNow(SaveLoadFixture::StartTimeForTests());
    engine::testing::LogCapture log;
    EXPECT_EQ(Gameplay::GetTimeStamp(), "Tue, 03 Jan 2023 14:05:09 GMT");
    EXPECT_DOUBLE_EQ(Gameplay::GetTimeSinceTimeStampInSec("Tue, 03 Jan 2023 13:05:09 GMT", true),
                     3600.0);
    // The flag caps the result at one day: three days give 86400 s with true and 259200 s with
    // false. A stamp ahead of the clock stays negative, which is how a wrong clock can be told
    // apart.
    EXPECT_DOUBLE_EQ(Gameplay::GetTimeSinceTimeStampInSec("Sat, 31 Dec 2022 14:05:09 GMT", true),
                     86400.0);
    EXPECT_DOUBLE_EQ(Gameplay::GetTimeSinceTimeStampInSec("Sat, 31 Dec 2022 14:05:09 GMT", false),
                     3 * 86400.0);
    EXPECT_DOUBLE_EQ(Gameplay::GetTimeSinceTimeStampInSec("Tue, 03 Jan 2023 15:05:09 GMT", true),
                     -3600.0);
    EXPECT_DOUBLE_EQ(Gameplay::GetTimeSinceTimeStampInSec("", true), 0.0);
    EXPECT_EQ(log.Count(engine::log::Level::Error, "Could not parse"), 0);
    // Unreadable text counts as no time away, and it is logged as an error once.
    EXPECT_DOUBLE_EQ(Gameplay::GetTimeSinceTimeStampInSec("yesterday", true), 0.0);
    EXPECT_EQ(log.Count(engine::log::Level::Error, "Could not parse timestamp: yesterday"), 1);
    // The clock is shared by the whole process, so the fixed time must not leak into later tests.
    engine::Clock::UseSystemClock();
}

} // namespace
