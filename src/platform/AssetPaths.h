#pragma once
// Finds the game's assets folder: $HM_ASSETS_DIR, next to the executable, an installed share
// folder, then the source tree the game was built from.
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// Candidate folders in the order they are tried.
std::vector<std::filesystem::path> AssetDirCandidates();

// The first candidate that holds a "fonts" folder.
std::optional<std::filesystem::path>
FindAssetsDir(std::span<const std::filesystem::path> candidates);
std::optional<std::filesystem::path> FindAssetsDir();

} // namespace platform
