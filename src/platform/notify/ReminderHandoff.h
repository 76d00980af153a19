#pragma once
// Reminders still waiting when the game quits are handed to the desktop, so that they arrive at
// their time with the game closed: to a user timer of systemd where a user manager runs, else to
// a small detached process of the game's own ("hollowmere --deliver-reminder"). What was handed
// over is listed in the data folder and withdrawn when the game starts again.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct HandedReminder {
    std::string title;
    std::string text;
    // Seconds since the Unix epoch, UTC.
    std::int64_t dueUnixSeconds = 0;
};

class ReminderHandoff {
public:
    enum class Backend { Automatic, DetachedProcess };

    // `deliverer` is the game's executable, started as `<deliverer> --deliver-reminder ...`.
    ReminderHandoff(std::filesystem::path dataDir, std::filesystem::path deliverer,
                    Backend backend = Backend::Automatic);

    // Returns how many were handed over; each failure is logged and the others still go.
    int HandOff(std::span<const HandedReminder> reminders);
    // Withdraws what an earlier run handed over; returns how many were still waiting.
    int WithdrawAll();

    std::filesystem::path ListFile() const { return m_DataDir / "reminders.json"; }

private:
    bool UseSystemd() const;

    std::filesystem::path m_DataDir;
    std::filesystem::path m_Deliverer;
    Backend m_Backend;
};

// The executable of this process, for handing reminders to itself.
std::filesystem::path CurrentExecutable();

// The delivering side: waits until the due time, shows the reminder, returns the exit code.
int DeliverReminder(std::string_view dueUnixSeconds, std::string_view title, std::string_view text);

} // namespace platform
