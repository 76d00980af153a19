#pragma once
// One game per data folder: an advisory lock on a file in the folder, held as long as the game
// runs. The system lets go of it however the process ends, so a killed game leaves nothing
// stuck. A second start finds the lock taken, knocks (it touches the file) and leaves; the
// running game notices the knock and brings its window forward.
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace platform {

class DataDirLock {
public:
    static constexpr const char* kFileName = "hollowmere.lock";

    struct Attempt;
    // The folder must exist.
    static Attempt Acquire(const std::filesystem::path& dataDir);

    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

    // True once for every knock of a second start since the last call. Cheap (one stat), but
    // callers need not ask every frame.
    bool TakeKnock();

private:
    explicit DataDirLock(int fd);
    void RememberStamp();

    int m_Fd = -1;
    long long m_SeenStamp = 0;
};

struct DataDirLock::Attempt {
    enum class Outcome {
        Acquired, // this process now owns the folder
        Running,  // another game holds it; it was knocked
        Failed,   // the lock file could not be opened; `error` says why
    };
    Outcome outcome = Outcome::Failed;
    std::optional<DataDirLock> lock;
    // The holder's process id as it wrote it, when another game runs.
    std::optional<pid_t> holder;
    std::string error;
};

} // namespace platform
