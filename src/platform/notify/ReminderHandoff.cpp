/*
 * Carries reminders past the end of the game. HandOff starts a systemd timer or a detached copy of
 * the executable for each reminder and writes the unit names or process ids to the list file. In a
 * later run WithdrawAll reads that file, deletes it and stops what it names. HandOff overwrites
 * the list, so WithdrawAll has to come first or the earlier entries are lost. Both backends run
 * the executable with the same arguments: the flag, then the due time, title and text that
 * DeliverReminder takes.
 */
#include "platform/notify/ReminderHandoff.h"

#include "engine/Log.h"
#include "platform/notify/LibnotifySender.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed on by Spawn, so a child sees the game's environment, including the variables that lead to
// the session bus.
extern char** environ;

namespace platform {

namespace {

// Starts the deliverer and also identifies it in IsOurDeliverer, so a process started under a
// different flag would not be recognised and withdrawn.
constexpr const char* kDeliverFlag = "--deliver-reminder";

std::int64_t UnixNow()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Starts a program with its arguments as given (no shell reads them), its output dropped, in a
// session of its own so that it outlives the game. Returns the process, or -1.
pid_t Spawn(const std::vector<std::string>& args, bool wait)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    // argv needs writable char pointers; they point into these copies, which must stay untouched
    // until posix_spawn returns.
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    argv.reserve(copies.size() + 1);
    for (std::string& arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so args[0] must be a path. Errors come back as the result,
    // not in errno.
    const int rc = posix_spawn(&pid, argv[0], &files, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) {
        return -1;
    }
    // With `wait` the result also covers the outcome: a non-zero exit or death by a signal gives
    // -1, which is how callers learn that systemd-run or systemctl failed. Without it, a pid means
    // only that the process was started.
    if (wait) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? pid : -1;
    }
    return pid;
}

// A process that an earlier run started is withdrawn only while it still is a reminder of ours.
bool IsOurDeliverer(pid_t pid, const std::filesystem::path& deliverer)
{
    // A process that is gone has no cmdline file; the stream then reads nothing, args stays empty
    // and the answer is false.
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::istringstream parts(cmdline);
    // The kernel ends each argument with a NUL byte, so reading up to each one gives back the
    // argument list.
    for (std::string arg; std::getline(parts, arg, '\0');) {
        args.push_back(arg);
    }
    // Only the file name is compared, so /a/hollowmere matches a deliverer at /b/hollowmere; the
    // flag in second place tells a deliverer from the running game.
    return args.size() >= 2 && args[1] == kDeliverFlag &&
           std::filesystem::path(args[0]).filename() == deliverer.filename();
}

// The index keeps names apart when reminders share a due second: 1700000000 at positions 0 and 1
// ends in -1700000000-0 and -1700000000-1. WithdrawAll checks the prefix, so the two must change
// together.
std::string UnitName(std::int64_t due, std::size_t index)
{
    return "hollowmere-reminder-" + std::to_string(due) + "-" + std::to_string(index);
}

} // namespace

ReminderHandoff::ReminderHandoff(std::filesystem::path dataDir, std::filesystem::path deliverer,
                                 Backend backend)
    : m_DataDir(std::move(dataDir)), m_Deliverer(std::move(deliverer)), m_Backend(backend)
{
}

// Needs both the user manager's private socket and systemd-run. The error_code overloads do not
// throw, so a file system error counts as not found and the detached process is used.
bool ReminderHandoff::UseSystemd() const
{
    if (m_Backend != Backend::Automatic) {
        return false;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime != nullptr && *runtime != '\0' &&
           std::filesystem::exists(std::filesystem::path(runtime) / "systemd" / "private", ec) &&
           std::filesystem::exists("/usr/bin/systemd-run", ec);
}

int ReminderHandoff::HandOff(std::span<const HandedReminder> reminders)
{
    // A deliverer keeps the environment it is started with; without any way to a session bus it
    // could never show its reminder and would only wait, for hours, for nothing.
    if (!reminders.empty() && !SessionBusFindableLater()) {
        engine::log::Warning("[Notifications] No desktop session bus; the {} waiting reminders "
                             "end with the game",
                             reminders.size());
        return 0;
    }
    nlohmann::json list = nlohmann::json::array();
    const bool systemd = UseSystemd();
    int handed = 0;
    for (std::size_t i = 0; i < reminders.size(); ++i) {
        const HandedReminder& reminder = reminders[i];
        const std::string due = std::to_string(reminder.dueUnixSeconds);
        std::vector<std::string> deliver = {m_Deliverer.string(), kDeliverFlag, due, reminder.title,
                                            reminder.text};
        if (systemd) {
            const std::string unit = UnitName(reminder.dueUnixSeconds, i);
            // The timer counts from now, so the absolute time becomes a distance of at least one
            // second: due in an hour gives 3600s, due 30 seconds ago gives 1s.
            const std::int64_t wait =
                std::max<std::int64_t>(reminder.dueUnixSeconds - UnixNow(), 1);
            std::vector<std::string> args = {"/usr/bin/systemd-run",
                                             "--user",
                                             "--quiet",
                                             "--collect",
                                             "--unit=" + unit,
                                             "--on-active=" + std::to_string(wait) + "s"};
            args.insert(args.end(), deliver.begin(), deliver.end());
            // systemd-run exits once the timer is set up, so this wait does not last until the due
            // time.
            if (Spawn(args, true) < 0) {
                engine::log::Warning("[Notifications] systemd did not take the reminder '{}'",
                                     reminder.title);
                continue;
            }
            list.push_back({{"unit", unit}, {"due", reminder.dueUnixSeconds}});
        } else {
            const pid_t pid = Spawn(deliver, false);
            // Until it has started the deliverer, the new process still looks like the game: a
            // withdrawal right away would not know it.
            for (int tries = 0; pid > 0 && tries < 200 && !IsOurDeliverer(pid, m_Deliverer);
                 ++tries) {
                // 200 tries of 5 ms bound the wait to about a second per reminder; after that the
                // pid is listed anyway.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (pid < 0) {
                engine::log::Warning("[Notifications] The reminder '{}' could not be handed over",
                                     reminder.title);
                continue;
            }
            list.push_back({{"pid", pid}, {"due", reminder.dueUnixSeconds}});
        }
        ++handed;
    }
    if (handed > 0) {
        std::ofstream out(ListFile(), std::ios::trunc);
        out << list.dump() << '\n';
        if (!out) {
            engine::log::Warning("[Notifications] The list of handed reminders could not be "
                                 "written to {}",
                                 ListFile().string());
        }
    }
    return handed;
}

int ReminderHandoff::WithdrawAll()
{
    std::ifstream in(ListFile());
    if (!in) {
        return 0;
    }
    // With exceptions off, a syntax error yields a discarded value, which the is_array() test
    // below rejects.
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    in.close();
    std::error_code ec;
    // Deleted before any entry is acted on, so a damaged list is not met again and old pids are
    // not tried by a later run.
    std::filesystem::remove(ListFile(), ec);
    if (!list.is_array()) {
        engine::log::Warning("[Notifications] {} is damaged; no reminder withdrawn",
                             ListFile().string());
        return 0;
    }
    int withdrawn = 0;
    for (const nlohmann::json& entry : list) {
        if (!entry.is_object()) {
            continue;
        }
        if (entry.contains("unit") && entry["unit"].is_string()) {
            const std::string unit = entry["unit"].get<std::string>();
            // Only names this game gives; nothing else is stopped.
            if (unit.rfind("hollowmere-reminder-", 0) == 0 &&
                Spawn({"/usr/bin/systemctl", "--user", "--quiet", "stop", unit + ".timer"}, true) >=
                    0) {
                ++withdrawn;
            }
        } else if (entry.contains("pid") && entry["pid"].is_number_integer()) {
            const auto pid = entry["pid"].get<std::int64_t>();
            // kill() takes 0 and negative numbers for process groups, and 1 is init, so these are
            // ruled out first; the upper bound keeps the cast to pid_t exact. Pids are reused,
            // hence the look at the command line just before the signal.
            if (pid > 1 && pid <= INT32_MAX &&
                IsOurDeliverer(static_cast<pid_t>(pid), m_Deliverer) &&
                kill(static_cast<pid_t>(pid), SIGTERM) == 0) {
                ++withdrawn;
            }
        }
    }
    return withdrawn;
}

// An empty path means that the link could not be read.
std::filesystem::path CurrentExecutable()
{
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : path;
}

int DeliverReminder(std::string_view dueUnixSeconds, std::string_view title, std::string_view text)
{
    std::int64_t due = 0;
    const auto [end, error] =
        std::from_chars(dueUnixSeconds.data(), dueUnixSeconds.data() + dueUnixSeconds.size(), due);
    // The whole text must be a number: "12x" stops early at the x and an empty text is an error.
    // Both exit with 2, while a failed Show exits with 1.
    if (error != std::errc() || end != dueUnixSeconds.data() + dueUnixSeconds.size()) {
        return 2;
    }
    // The wall clock may jump (suspend, a new time zone does not matter: this is UTC); look again
    // at least once a minute.
    for (std::int64_t left = due - UnixNow(); left > 0; left = due - UnixNow()) {
        // With 150 seconds left this sleeps 60, 60 and 30; a due time already past skips the loop.
        std::this_thread::sleep_for(std::chrono::seconds(std::min<std::int64_t>(left, 60)));
    }
    // Built only after the wait, so the session bus is looked for at the due time and not when the
    // game quit.
    LibnotifySender sender;
    sender.Open({"hollowmere", "Hollowmere", "Reminders of the kingdom"});
    if (!sender.Show(title, text)) {
        return 1;
    }
    sender.Pump();
    return 0;
}

} // namespace platform
