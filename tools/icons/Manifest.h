#pragma once
// The sprite manifest: every PNG and SVG under the sprite folder by the name the game's sprite
// registry gives it (the file name without its extension), and the nine-slice borders that
// frame pictures declare in their root element (data-slices="left top right bottom").
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace icons {

// Name -> path relative to `spriteDir`, with '/' separators. Fails when two files share a name,
// because the registry could reach only one of them.
std::optional<std::map<std::string, std::string>>
CollectSprites(const std::filesystem::path& spriteDir, std::string& error);

// The borders an SVG declares, in its own pixels.
std::optional<std::array<int, 4>> ReadSlices(const std::filesystem::path& svgFile);

bool WriteManifest(const std::filesystem::path& spriteDir, std::string& error);

} // namespace icons
