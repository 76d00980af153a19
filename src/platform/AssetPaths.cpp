/*
 * Builds an ordered list of possible folders from the environment, the executable's place and the
 * build settings, then returns the first that passes a directory test, so the order of the pushes
 * is the priority.
 */
#include "platform/AssetPaths.h"

#include <SDL.h>
#include <cstdlib>
#include <system_error>

namespace platform {

std::vector<std::filesystem::path> AssetDirCandidates()
{
    std::vector<std::filesystem::path> candidates;
    if (const char* env = std::getenv("HM_ASSETS_DIR"); env != nullptr && *env != '\0') {
        candidates.emplace_back(env);
    }
    // SDL hands over ownership of this string, so it is copied into a path before being freed.
    // Null just drops both candidates near the executable.
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path exeDir(base);
        SDL_free(base);
        candidates.push_back(exeDir / "assets");
        candidates.push_back(exeDir / ".." / "share" / "hollowmere" / "assets");
    }
#ifdef HM_ASSETS_DIR
    candidates.emplace_back(HM_ASSETS_DIR);
#endif
    return candidates;
}

std::optional<std::filesystem::path>
FindAssetsDir(std::span<const std::filesystem::path> candidates)
{
    for (const auto& dir : candidates) {
        std::error_code ec;
        // With an error_code the test does not throw: a missing or unreadable candidate counts as
        // no match and the search goes on.
        if (std::filesystem::is_directory(dir / "fonts", ec)) {
            return dir.lexically_normal();
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> FindAssetsDir()
{
    const auto candidates = AssetDirCandidates();
    return FindAssetsDir(candidates);
}

} // namespace platform
