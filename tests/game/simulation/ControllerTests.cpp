/*
 * Runs the controller frame by frame through the host and checks what its timers do: autosaves,
 * quest updates and the treasure chest. Pausing, the title screen and the lifetime of the global
 * instances are covered as well. The recorder counts the outside effects. Tests that need other
 * start conditions replace the host, which also gives them fresh timers and counters.
 */
#include "game/simulation/GameFixture.h"

namespace {

using P = Database::Products;
using L = Database::LocationTypes;

class ControllerTest : public GameFixture {};

TEST_F(ControllerTest, AutosaveComesTenSecondsInThenEveryFifteen)
{
    host->SetFrameSeconds(0.5f);
    // Each pair brackets a save. The second comes after 25 s and by 26, the third after 41 and by
    // 42: a wait begins at the previous save and runs slightly over 15 s with half-second frames.
    const std::vector<std::pair<double, int>> checkpoints{{9.5, 0},  {10.5, 1}, {25.0, 1},
                                                          {26.0, 2}, {41.0, 2}, {42.0, 3}};
    double at = 0.0;
    for (const auto& [time, saves] : checkpoints) {
        // StepSeconds is relative, so going from 9.5 to 10.5 steps one second.
        host->StepSeconds(time - at);
        at = time;
        EXPECT_EQ(recorder().m_FullSaves, saves) << "at " << time << " s";
    }
}

TEST_F(ControllerTest, SaveSoonBringsTheSaveForwardToTheNextFrames)
{
    host->StepFrames(3);
    game().SaveGameSoon();
    // The save is not made in the very next frame, but must be done within three.
    host->StepFrames(1);
    EXPECT_EQ(recorder().m_FullSaves, 0);
    host->StepFrames(2);
    EXPECT_EQ(recorder().m_FullSaves, 1);
}

TEST_F(ControllerTest, QuestProgressIsUpdatedEveryTwoSeconds)
{
    host->SetFrameSeconds(0.25f);
    // Updates may already have been counted during the start, so the difference is checked: 10 s /
    // 2 s = 5.
    const int before = recorder().m_QuestProgressUpdates;
    host->StepSeconds(10.0);
    EXPECT_EQ(recorder().m_QuestProgressUpdates - before, 5);
}

TEST_F(ControllerTest, ChestAppearsAfterTheSavedWaitAndStaysAMinute)
{
    for (const bool reader : {false, true}) {
        // A new host for each pass brings the chest timer back to 300 s and the counters to zero.
        host = std::make_unique<GameHost>();
        const EventSubscription answer =
            game().Questions().IsScreenReaderActive.Install([reader] { return reader; });
        host->SetFrameSeconds(0.5f);
        ASSERT_FLOAT_EQ(game().m_ChestTimer, 300.0f);
        host->StepSeconds(299.0);
        EXPECT_EQ(recorder().m_ChestsSpawned, 0);
        // 299 + 1.5 = 300.5 s, one half-second frame past the wait.
        host->StepSeconds(1.5);
        EXPECT_EQ(recorder().m_ChestsSpawned, 1);
        EXPECT_TRUE(game().m_HasTreasureChest);
        // An active screen reader extends the chest's stay from 60 to 150 s. The tolerance below
        // is about one frame.
        const float stays = reader ? 150.0f : 60.0f;
        EXPECT_NEAR(game().m_ChestTimer, stays, 0.51f);
        host->StepSeconds(stays + 0.5);
        EXPECT_EQ(recorder().m_ChestsRemoved, 1);
        EXPECT_FALSE(game().m_HasTreasureChest);
        // The next wait is drawn between five and seven minutes.
        EXPECT_GE(game().m_ChestTimer, 299.0f);
        EXPECT_LE(game().m_ChestTimer, 420.0f);
    }
}

TEST_F(ControllerTest, NothingRunsWhilePaused)
{
    Building& building = Own(L::Lumberyard);
    building.SelectProduct(P::Logs);
    building.MakeMachine();
    game().OnApplicationPause(true);
    // Pausing saves at once.
    EXPECT_EQ(recorder().m_FullSaves, 1);
    host->StepSeconds(60.0);
    EXPECT_EQ(game().GetProductCountInStorage(P::Logs), 0.0f);
    EXPECT_EQ(game().GetTotalPlayTimeInSecs(), 0);
    game().OnApplicationPause(false);
    host->StepSeconds(60.0);
    EXPECT_GT(game().GetProductCountInStorage(P::Logs), 10.0f);
    EXPECT_EQ(game().GetTotalPlayTimeInSecs(), 60);

    game().OnApplicationFocus(false);
    EXPECT_TRUE(game().m_Paused);
    game().OnApplicationFocus(true);
    EXPECT_FALSE(game().m_Paused);
}

TEST_F(ControllerTest, PausingOnTheTitleScreenWritesNoSave)
{
    GameHostOptions options;
    // Leaves the game on the title screen, where there is no running game to save.
    options.continueGame = false;
    host = std::make_unique<GameHost>(options);
    EXPECT_TRUE(game().IsInMainMenu());
    game().OnApplicationPause(true);
    game().OnApplicationQuit();
    host->StepSeconds(20.0);
    EXPECT_EQ(recorder().m_FullSaves, 0);
    game().ContinueGame(false);
    EXPECT_TRUE(game().IsActivelyPlaying());
    EXPECT_FALSE(game().IsInMainMenu());
}

TEST_F(ControllerTest, SmallControllerOperations)
{
    game().ToggleOptionsMenu();
    game().ToggleOptionsMenu();
    EXPECT_FALSE(game().m_OptionsMenuOpen);
    EXPECT_EQ(game().GetLocation(L::Mine), nullptr);
    Own(L::Mine);
    EXPECT_NE(game().GetLocation(L::Mine), nullptr);
    game().ResetLocations();
    EXPECT_EQ(game().GetLocation(L::Mine), nullptr);
    EXPECT_EQ(Gameplay::GetQuickBoostSlotCount(), 4);
}

TEST_F(ControllerTest, InstanceBelongsToTheLivingController)
{
    EXPECT_EQ(Gameplay::Instance(), &game());
    EXPECT_EQ(Database::Instance(), &db());
    // Destroys the controller and the database together; afterwards just the static accessors are
    // asked.
    host.reset();
    EXPECT_EQ(Gameplay::Instance(), nullptr);
    EXPECT_EQ(Database::Instance(), nullptr);
}

} // namespace
