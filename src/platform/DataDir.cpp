/*
 * Picks per-user folders from environment values and creates a folder on request. The
 * ...FromEnvironment functions read the variables and pass them to functions that depend on their
 * arguments alone; data and cache share one rule and differ in the variable and the fallback below
 * home. Picking a folder does not touch the disk; that is left to EnsureDataDir.
 */
#include "platform/DataDir.h"

#include <cstdlib>
#include <fmt/format.h>
#include <system_error>

namespace platform {
namespace {

constexpr std::string_view kFolderName = "hollowmere";

// An unset variable and an empty one look the same to callers. The view points into the
// environment's own storage, so it has to be used before the environment changes.
std::string_view Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// The XDG folder when absolute, else the one under the home folder.
std::optional<std::filesystem::path> XdgDir(std::string_view xdgValue, std::string_view home,
                                            const std::filesystem::path& underHome)
{
    const std::filesystem::path xdg(xdgValue);
    // "/data" gives "/data/hollowmere"; with "data" and the home "/home/u" the data folder becomes
    // "/home/u/.local/share/hollowmere".
    if (!xdgValue.empty() && xdg.is_absolute()) {
        return xdg / kFolderName;
    }
    const std::filesystem::path homeDir(home);
    if (!home.empty() && homeDir.is_absolute()) {
        return homeDir / underHome / kFolderName;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> DefaultDataDir(std::string_view xdgDataHome,
                                                    std::string_view home)
{
    return XdgDir(xdgDataHome, home, std::filesystem::path(".local") / "share");
}

std::optional<std::filesystem::path> DefaultCacheDir(std::string_view xdgCacheHome,
                                                     std::string_view home)
{
    return XdgDir(xdgCacheHome, home, ".cache");
}

std::optional<std::filesystem::path> DefaultCacheDirFromEnvironment()
{
    return DefaultCacheDir(Env("XDG_CACHE_HOME"), Env("HOME"));
}

std::optional<std::filesystem::path> DefaultDataDirFromEnvironment()
{
    return DefaultDataDir(Env("XDG_DATA_HOME"), Env("HOME"));
}

bool EnsureDataDir(const std::filesystem::path& dir, std::string& error)
{
    if (dir.empty()) {
        error = "No data folder was given.";
        return false;
    }
    std::error_code ec;
    // Links are followed, so a link to a folder is accepted as the folder.
    const auto status = std::filesystem::status(dir, ec);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_directory(status)) {
            error = fmt::format("The data folder {} exists but is not a folder.", dir.string());
            return false;
        }
        return true;
    }
    // The status call may have left an error for the missing path; the message below should carry
    // the creation's own error.
    ec.clear();
    std::filesystem::create_directories(dir, ec);
    // The result of create_directories is not used, as it is also false when the folder already
    // exists. Asking for the folder itself settles it.
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        error = fmt::format("The data folder {} could not be created: {}", dir.string(),
                            ec ? ec.message() : "unknown error");
        return false;
    }
    return true;
}

} // namespace platform
