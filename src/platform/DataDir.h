#pragma once
// Where the game keeps its save store and log: $XDG_DATA_HOME/hollowmere, else
// ~/.local/share/hollowmere, unless the command line names a folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Relative or empty XDG_DATA_HOME values are ignored, as the XDG rules ask; nullopt when
// neither variable gives an absolute folder.
std::optional<std::filesystem::path> DefaultDataDir(std::string_view xdgDataHome,
                                                    std::string_view home);
std::optional<std::filesystem::path> DefaultDataDirFromEnvironment();

// Where rebuildable files go (rasterised pictures): $XDG_CACHE_HOME/hollowmere, else
// ~/.cache/hollowmere, by the same rules.
std::optional<std::filesystem::path> DefaultCacheDir(std::string_view xdgCacheHome,
                                                     std::string_view home);
std::optional<std::filesystem::path> DefaultCacheDirFromEnvironment();

// Creates the folder and its parents when missing. False, with a readable `error`, when it
// cannot be created or the name is taken by something that is not a folder.
bool EnsureDataDir(const std::filesystem::path& dir, std::string& error);

} // namespace platform
