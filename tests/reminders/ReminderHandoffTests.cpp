// A reminder still waiting when the game quits arrives at its time with the game gone, at a
// notification server, and one withdrawn by the next start never arrives.
#include "platform/notify/ReminderHandoff.h"
#include "support/ChildProcess.h"
#include "support/TempPath.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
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

} // namespace
