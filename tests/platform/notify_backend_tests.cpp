/*
 * Follows reminders from scheduling to showing, first with a fake sender and a clock set by hand,
 * then with the libnotify sender when no desktop answers. The service owns its sender and shows
 * what is due when Poll is called, so the tests move the clock, poll, and read the log the fake
 * writes. On quitting, waiting reminders are handed over with wall-clock times instead of being
 * shown. The session bus tests replace the environment and the file check, so their results do not
 * depend on the machine.
 */
#include "engine/testing/LogCapture.h"
#include "platform/notify/DesktopNotifications.h"
#include "platform/notify/LibnotifySender.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using platform::DesktopNotifications;
using platform::NotificationQueue;
using std::chrono::seconds;

// Writes into a log owned by the test, because the service takes ownership of the sender and
// destroys it with itself. The log can still be read after that.
class FakeSender final : public platform::NotificationSender {
public:
    struct Log {
        std::vector<std::string> shown;
        int closeAll = 0;
        int pumps = 0;
        std::string category;
    };
    explicit FakeSender(Log& log) : m_Log(log) {}
    void Open(const engine::NotificationChannel& channel) override { m_Log.category = channel.id; }
    bool Show(std::string_view title, std::string_view text) override
    {
        m_Log.shown.push_back(std::string(title) + ": " + std::string(text));
        return true;
    }
    void CloseAllShown() override { ++m_Log.closeAll; }
    void Pump() override { ++m_Log.pumps; }

private:
    Log& m_Log;
};

class DesktopNotificationsTest : public ::testing::Test {
protected:
    // The clock callback reads the fixture's own time, so Advance takes effect at the next Poll.
    // The log and the time are declared before the service, which keeps them alive for as long as
    // it may use them.
    DesktopNotificationsTest() : service(std::make_unique<FakeSender>(log), [this] { return now; })
    {
    }
    void Advance(std::int64_t s) { now += seconds(s); }

    FakeSender::Log log;
    NotificationQueue::TimePoint now{seconds(500)};
    DesktopNotifications service;
};

TEST_F(DesktopNotificationsTest, AReminderIsShownWhenDueWhileTheGameRuns)
{
    service.Initialize({"default", "Notifications", "Main notifications"});
    EXPECT_EQ(log.category, "default");
    service.Schedule("Workers idle", "Storage full", 3600);
    service.Schedule("Princess", "A gift", 1800);
    // One second short of the 1800 asked for, so nothing may be shown yet; the next step lands
    // exactly on the due time, which counts as due.
    Advance(1799);
    EXPECT_EQ(service.Poll(), 0);
    Advance(1);
    EXPECT_EQ(service.Poll(), 1);
    EXPECT_EQ(log.shown, std::vector<std::string>{"Princess: A gift"});
    // Now 11800 seconds after the start, far past 3600. The late reminder is still shown, but
    // once: the following Poll finds nothing.
    Advance(10000);
    EXPECT_EQ(service.Poll(), 1);
    EXPECT_EQ(service.Poll(), 0);
    EXPECT_EQ(log.shown.size(), 2u);
    EXPECT_GE(log.pumps, 3);
}

// The two cancels must not reach into each other: dropping what waits leaves shown notifications
// open, and only the second call asks the sender to close them.
TEST_F(DesktopNotificationsTest, CancellingWithdrawsScheduledAndDeliveredSeparately)
{
    service.Schedule("a", "t", 60);
    service.CancelAllScheduled();
    Advance(120);
    EXPECT_EQ(service.Poll(), 0);
    EXPECT_EQ(log.closeAll, 0);
    service.CancelAllDelivered();
    EXPECT_EQ(log.closeAll, 1);
}

TEST(DesktopNotificationsQuit, WaitingRemindersLeaveWithTheirWallClockTimeAndAreNotShown)
{
    FakeSender::Log log;
    {
        DesktopNotifications service(std::make_unique<FakeSender>(log));
        service.Schedule("later", "t", 3600);
        service.Schedule("soon", "t", 60);
        // Taken just before the handoff. The two seconds of tolerance below cover the time in
        // between and the rounding to whole seconds.
        const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        // Empties the queue and returns its entries earliest first, although the later one was
        // scheduled first.
        const auto handed = service.TakeForHandoff();
        ASSERT_EQ(handed.size(), 2u);
        EXPECT_EQ(handed[0].title, "soon");
        EXPECT_NEAR(static_cast<double>(handed[0].dueUnixSeconds - before), 60.0, 2.0);
        EXPECT_NEAR(static_cast<double>(handed[1].dueUnixSeconds - before), 3600.0, 2.0);
        EXPECT_EQ(service.Queue().Size(), 0u);
        // Added after the handoff, so it goes down with the service at the end of the scope and
        // must not be shown on the way out.
        service.Schedule("dropped", "t", 1);
    }
    // The service itself shows nothing once it has gone.
    EXPECT_TRUE(log.shown.empty());
}

struct BusCase {
    const char* name;
    std::map<std::string, std::string> environment;
    bool busFileExists;
    bool available;
    // A process started with this environment may still find one.
    bool findableLater;
};

class SessionBus : public ::testing::TestWithParam<BusCase> {};

TEST_P(SessionBus, OnlyAnExistingBusCountsNowWhileARuntimeFolderMayHaveOneLater)
{
    const BusCase& c = GetParam();
    // Returns null for a missing variable and an empty string for one set to nothing, as the real
    // getenv does, since the cases tell the two apart. The pointers refer to the test parameter,
    // which outlives the calls.
    const auto getenv = [&c](const char* name) -> const char* {
        const auto it = c.environment.find(name);
        return it == c.environment.end() ? nullptr : it->second.c_str();
    };
    // Records each path the check looks at, so that a lookup anywhere but the runtime folder's bus
    // fails. Cases that look at no file leave it empty.
    std::vector<std::string> asked;
    const auto exists = [&](const std::filesystem::path& path) {
        asked.push_back(path.string());
        return c.busFileExists;
    };
    EXPECT_EQ(platform::SessionBusAvailable(getenv, exists), c.available);
    for (const std::string& path : asked) {
        EXPECT_EQ(path, "/run/user/1000/bus");
    }
    EXPECT_EQ(platform::SessionBusFindableLater(getenv), c.findableLater);
}

// In Nothing and EmptyRuntime the file check would say yes, yet no bus is available, because there
// is no folder to look in. RuntimeWithoutBus is the case where the two answers differ: no bus now,
// but one may appear there.
INSTANTIATE_TEST_SUITE_P(
    Environments, SessionBus,
    ::testing::Values(
        BusCase{"Nothing", {}, true, false, false},
        BusCase{"Address", {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/x"}}, false, true, true},
        BusCase{"EmptyAddress", {{"DBUS_SESSION_BUS_ADDRESS", ""}}, false, false, false},
        BusCase{"RuntimeBus", {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, true, true, true},
        BusCase{"RuntimeWithoutBus", {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, false, false, true},
        BusCase{"EmptyRuntime", {{"XDG_RUNTIME_DIR", ""}}, true, false, false}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(LibnotifySender, WithoutADesktopItWarnsOnceAndShowsNothing)
{
    engine::testing::LogCapture capture;
    int checks = 0;
    // Counts how often the desktop is asked for. Two Show calls have to lead to a single check and
    // a single warning, so the answer is remembered rather than sought again for each reminder.
    platform::LibnotifySender sender([&checks] {
        ++checks;
        return false;
    });
    sender.Open({"default", "Notifications", "Main notifications"});
    EXPECT_FALSE(sender.Show("a", "b"));
    EXPECT_FALSE(sender.Show("c", "d"));
    // Both are also called on the disabled sender and must add neither a check nor a warning.
    sender.CloseAllShown();
    sender.Pump();
    EXPECT_TRUE(sender.IsDisabled());
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(capture.Count(engine::log::Level::Warning, "[Notifications]"), 1);
}

TEST(LibnotifySender, ABusThatIsNotThereIsAWarningNotAHang)
{
    // A bus address that nothing listens on: the connection fails at once.
    engine::testing::LogCapture capture;
    // Says there is a desktop, so the sender gets past its own check and really tries to connect.
    platform::LibnotifySender sender([] { return true; });
    const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied because the variable is overwritten next, and restored before the checks so that
    // other tests see the old address.
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/hollowmere-test-bus", 1);
    const bool shown = sender.Show("Test", "No server");
    if (previous != nullptr) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    } else {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(capture.Count(engine::log::Level::Warning, "[Notifications]"), 1);
}

} // namespace
