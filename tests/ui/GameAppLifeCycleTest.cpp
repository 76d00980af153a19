// The window's life as the game sees it: minimised or hidden, the game saves and sets its
// reminders; shown again it withdraws them.
#include "actions/EconomyActions.h"
#include "core/Localization.h"
#include "engine/Services.h"
#include "engine/testing/RecordingServices.h"
#include "platform/Events.h"
#include "simulation/Gameplay.h"
#include "ui/GameActions.h"
#include "ui/screens/UiTestApp.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using LocationTypes = DatabaseIdentifiers::LocationTypes;

class GameAppLifeCycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The raw pointer is taken before the move hands ownership to the service, and it is good
        // only until TearDown replaces that service. The recorder goes in before the app is built,
        // so it catches whatever the app schedules from its start.
        auto notifications = std::make_unique<engine::testing::RecordingNotifications>();
        m_Reminders = notifications.get();
        engine::Services::SetNotifications(std::move(notifications));
        GameAppOptions options = ui_test::Options();
        options.withGame = true;
        m_App = std::make_unique<GameApp>(std::move(options));
        m_App->Resize(540, 960);
        m_App->Start(nullptr);
        // Runs frames until the map shows, 300 at most, so a start that never arrives ends in the
        // failed assertion below and not in an endless loop. A fatal failure in SetUp keeps the
        // test body from running.
        for (int i = 0;
             i < 300 && ScreenSystem::GetCurrentScreenID() != ScreenSystem::ScreenId::MapView;
             ++i) {
            Step();
        }
        ASSERT_EQ(ScreenSystem::GetCurrentScreenID(), ScreenSystem::ScreenId::MapView);
    }
    void TearDown() override
    {
        // The app goes first, while the recorder is still in place, so its shutdown never runs
        // with the service already taken away.
        m_App.reset();
        engine::Services::SetNotifications(nullptr);
    }
    void Step() { m_App->Frame({}, false, ui_test::kFrame); }
    bool ProductionReminderScheduled() const
    {
        // Looked up on each call, so the match follows the language in force; only the title is
        // compared, not the text or the time.
        const std::string title = Localization::Get("Notification_ProductionStopped_Heading");
        return std::any_of(m_Reminders->scheduled.begin(), m_Reminders->scheduled.end(),
                           [&](const auto& r) { return r.title == title; });
    }
    // A lumberyard with one automated building, so that a reminder is due when the player
    // leaves.
    void AutomateALumberyard()
    {
        Gameplay& play = *m_App->Game();
        // Granted directly, so the purchase does not depend on the starting money.
        play.m_Money = 5'000'000;
        ASSERT_TRUE(game_actions::Done(game_actions::Perform(
            actions::BuyLocation{LocationTypes::Lumberyard, actions::Payment::Gold})));
        play.AddAutomation(LocationTypes::Lumberyard);
        ASSERT_GE(play.m_BuildingsAutomated, 1);
    }

    engine::testing::RecordingNotifications* m_Reminders = nullptr;
    std::unique_ptr<GameApp> m_App;
};

TEST_F(GameAppLifeCycle, MinimisingSchedulesTheProductionReminderAndComingBackWithdrawsIt)
{
    AutomateALumberyard();
    // The baseline: owning an automated building schedules nothing by itself, so a reminder found
    // later comes from the minimising.
    ASSERT_FALSE(ProductionReminderScheduled());

    platform::FrameEvents minimised;
    minimised.minimised = true;
    m_App->OnWindowEvents(minimised);
    EXPECT_TRUE(m_App->IsOutOfSight());
    EXPECT_TRUE(ProductionReminderScheduled());

    // A frame without news leaves it out of sight and the reminder set.
    m_App->OnWindowEvents({});
    EXPECT_TRUE(m_App->IsOutOfSight());
    EXPECT_TRUE(ProductionReminderScheduled());

    platform::FrameEvents restored;
    restored.restored = true;
    m_App->OnWindowEvents(restored);
    EXPECT_FALSE(m_App->IsOutOfSight());
    EXPECT_FALSE(ProductionReminderScheduled());
    // Reminders already shown are cleared too, not just the ones still waiting.
    EXPECT_GE(m_Reminders->cancelDeliveredCalls, 1);
}

} // namespace
