#pragma once
// A damaged store file goes aside, never away: renamed with a time stamp beside itself.
#include <filesystem>
#include <optional>

namespace engine::store {

// Renames the file and its journal companions to a time-stamped name beside it. The companions
// keep their suffixes so that the moved copy still opens with its last writes. The new name, or
// nothing (logged) when a part could not be moved.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file);

} // namespace engine::store
