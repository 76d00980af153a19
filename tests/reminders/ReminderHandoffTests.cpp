// A reminder still waiting when the game quits arrives at its time with the game gone, at a
// notification server, and one withdrawn by the next start never arrives. Where no session bus
// could ever be reached, the quitting game leaves no deliverer behind.
#include "platform/notify/ReminderHandoff.h"
#include "support/ChildProcess.h"
#include "support/TempPath.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::int64_t UnixIn(std::chrono::seconds delay)
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               (std::chrono::system_clock::now() + delay).time_since_epoch())
        .count();
}

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A private session bus with the stand-in server on it, for this test only.
class ReminderHandoffTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test_support::UniqueTempPath("hm_reminders");
        fs::remove_all(folder);
        fs::create_directories(folder);
        bus = std::make_unique<test_support::ChildProcess>(std::vector<std::string>{
            "/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(bus->WaitForLine()) << "no session bus could be started";
        std::string address = bus->Output().substr(0, bus->Output().find('\n'));
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        daemon = std::make_unique<test_support::ChildProcess>(
            std::vector<std::string>{HM_NOTIFICATION_STAND_IN, (folder / "shown.txt").string()});
        ASSERT_TRUE(daemon->WaitForLine()) << "the stand-in server did not start";
    }
    void TearDown() override
    {
        daemon.reset();
        bus.reset();
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        fs::remove_all(folder);
    }

    bool ShownWithin(std::chrono::seconds limit, const std::string& text)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (ReadAll(folder / "shown.txt").find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    platform::ReminderHandoff Handoff()
    {
        return platform::ReminderHandoff(folder, HM_GAME_EXECUTABLE,
                                         platform::ReminderHandoff::Backend::DetachedProcess);
    }

    fs::path folder;
    std::unique_ptr<test_support::ChildProcess> bus;
    std::unique_ptr<test_support::ChildProcess> daemon;
};

TEST_F(ReminderHandoffTest, AHandedReminderArrivesAtItsTimeAfterTheGameHasGone)
{
    const std::int64_t due = UnixIn(2s);
    {
        // The game's side ends here; only the detached deliverer is left.
        const platform::HandedReminder reminders[] = {
            {"Production stopped", "Your workers are waiting for you.", due}};
        ASSERT_EQ(Handoff().HandOff(reminders), 1);
    }
    EXPECT_FALSE(ShownWithin(1s, "Production stopped")) << "shown before its time";
    EXPECT_TRUE(ShownWithin(10s, "Production stopped\tYour workers are waiting for you."));
    EXPECT_GE(UnixIn(0s), due);
}

TEST_F(ReminderHandoffTest, TheNextStartWithdrawsWhatIsStillWaiting)
{
    const platform::HandedReminder reminders[] = {
        {"Gift ready", "The princess waits.", UnixIn(3s)}};
    ASSERT_EQ(Handoff().HandOff(reminders), 1);
    EXPECT_EQ(Handoff().WithdrawAll(), 1);
    EXPECT_FALSE(fs::exists(Handoff().ListFile()));
    EXPECT_FALSE(ShownWithin(5s, "Gift ready"));
    // Nothing is left to withdraw, and a damaged list withdraws nothing.
    EXPECT_EQ(Handoff().WithdrawAll(), 0);
    std::ofstream(Handoff().ListFile()) << "[{\"pid\": 1}, \"junk\", {\"unit\": \"other.timer\"}";
    EXPECT_EQ(Handoff().WithdrawAll(), 0);
}

// The real game in a window, quit by the desktop after a played game: a princess's gift opened
// and a building automated, so that both reminders wait when it goes.
class WindowGameQuit : public ReminderHandoffTest {
protected:
    void SetUp() override
    {
        ReminderHandoffTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
            m_Runtime = runtime;
        }
        // Neither a user timer of systemd nor a bus of the desktop this test may run on.
        unsetenv("XDG_RUNTIME_DIR");
        data = folder / "data";
        fs::create_directories(data);
        std::ofstream(folder / "play.txt")
            << "open " << data.string() << "\nopen-gift\nadd-money 100000\n"
            << "buy-location Lumberyard\nselect Lumberyard 0 Logs\nautomate Lumberyard 0\n"
            << "advance 5\nsave\n";
        test_support::ChildProcess sim({HM_SIM, (folder / "play.txt").string()});
        ASSERT_EQ(sim.Wait(), 0) << sim.Output();
    }
    void TearDown() override
    {
        // Whatever the test saw, nothing it made outlives it.
        platform::ReminderHandoff(data, HM_GAME_EXECUTABLE,
                                  platform::ReminderHandoff::Backend::DetachedProcess)
            .WithdrawAll();
        if (m_Runtime) {
            setenv("XDG_RUNTIME_DIR", m_Runtime->c_str(), 1);
        }
        ReminderHandoffTest::TearDown();
    }

    // Plays until the stored game is loaded, then the desktop closes the game.
    void PlayAndQuit()
    {
        test_support::ChildProcess game(
            {HM_GAME_EXECUTABLE, "--data-dir", data.string(), "--debug", "Load&Save"});
        // The title screen loads the game a second time, as the game to play.
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (Count(ReadAll(data / "hollowmere.log"), "Loading Save_Statistics") < 2 &&
               std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(100ms);
        }
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(game.Terminate(), 0) << game.Output();
    }

    static int Count(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    }

    fs::path data;

private:
    std::optional<std::string> m_Runtime;
};

TEST_F(WindowGameQuit, WithoutAnyWayToTheDesktopNoDelivererIsLeftBehind)
{
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    PlayAndQuit();
    EXPECT_FALSE(fs::exists(data / "reminders.json")) << ReadAll(data / "reminders.json");
    EXPECT_NE(ReadAll(data / "hollowmere.log").find("2 waiting reminders end with the game"),
              std::string::npos)
        << ReadAll(data / "hollowmere.log");
}

TEST_F(WindowGameQuit, WithASessionBusBothRemindersAreHandedOver)
{
    PlayAndQuit();
    const auto handed = nlohmann::json::parse(ReadAll(data / "reminders.json"), nullptr, false);
    ASSERT_TRUE(handed.is_array()) << ReadAll(data / "hollowmere.log");
    EXPECT_EQ(handed.size(), 2u);
    EXPECT_EQ(platform::ReminderHandoff(data, HM_GAME_EXECUTABLE,
                                        platform::ReminderHandoff::Backend::DetachedProcess)
                  .WithdrawAll(),
              2);
}

} // namespace
