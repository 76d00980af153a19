/*
 * Guards a folder with flock on one file, whose modification time doubles as a signal between
 * processes. Acquire returns either a lock that owns the open descriptor or, when another process
 * holds it, that process's id after touching the file. TakeKnock later compares the file's time
 * with the last one seen. Writing the id changes that time too, so the first stamp has to be taken
 * after the write.
 */
#include "platform/DataDirLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// Joins seconds and nanoseconds into one number that can be compared directly: 5 s and 7 ns give
// 5000000007.
long long Stamp(int fd)
{
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        return 0;
    }
    return static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec;
}

// The buffer starts zeroed and its last byte is kept back, so strtol meets a terminator. "4321\n"
// gives 4321; an empty file, as between the holder's truncation and its write, gives nullopt.
std::optional<pid_t> ReadPid(int fd)
{
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof(text) - 1, 0);
    if (n <= 0) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return pid > 0 && end != text ? std::optional<pid_t>(static_cast<pid_t>(pid)) : std::nullopt;
}

} // namespace

DataDirLock::Attempt DataDirLock::Acquire(const std::filesystem::path& dataDir)
{
    Attempt attempt;
    const std::filesystem::path file = dataDir / kFileName;
    // No O_TRUNC here: the file may belong to a running holder whose id is still to be read.
    // O_CLOEXEC keeps programs started by the game from inheriting the descriptor and with it the
    // lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        attempt.error =
            "The lock file " + file.string() + " could not be opened: " + std::strerror(errno);
        return attempt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because later calls may overwrite errno before the message is built.
        const int failure = errno;
        if (failure == EWOULDBLOCK) {
            attempt.outcome = Attempt::Outcome::Running;
            attempt.holder = ReadPid(fd);
            // The knock: a new time stamp, which the running game watches for.
            ::futimens(fd, nullptr);
        } else {
            attempt.error = "The lock file " + file.string() +
                            " could not be locked: " + std::strerror(failure);
        }
        ::close(fd);
        return attempt;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The id is only a courtesy for the second start's message; the lock holds without it.
    }
    attempt.outcome = Attempt::Outcome::Acquired;
    // Built after the id is written, so the constructor's stamp covers that write and TakeKnock
    // does not mistake it for a knock.
    attempt.lock = DataDirLock(fd);
    return attempt;
}

DataDirLock::DataDirLock(int fd) : m_Fd(fd)
{
    RememberStamp();
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : m_Fd(std::exchange(other.m_Fd, -1)), m_SeenStamp(other.m_SeenStamp)
{
}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept
{
    if (this != &other) {
        if (m_Fd >= 0) {
            ::close(m_Fd);
        }
        // The source is left with -1, so its destructor does not close the descriptor and drop the
        // lock now held here.
        m_Fd = std::exchange(other.m_Fd, -1);
        m_SeenStamp = other.m_SeenStamp;
    }
    return *this;
}

DataDirLock::~DataDirLock()
{
    // Closing the last descriptor releases the lock; the file stays for the next start.
    if (m_Fd >= 0) {
        ::close(m_Fd);
    }
}

void DataDirLock::RememberStamp()
{
    m_SeenStamp = Stamp(m_Fd);
}

bool DataDirLock::TakeKnock()
{
    if (m_Fd < 0) {
        return false;
    }
    const long long stamp = Stamp(m_Fd);
    // Tests for a different time, not a later one, so a clock set back still counts. Knocks that
    // arrive between two calls merge into one.
    if (stamp == m_SeenStamp) {
        return false;
    }
    m_SeenStamp = stamp;
    return true;
}

} // namespace platform
