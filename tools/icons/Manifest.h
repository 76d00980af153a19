#pragma once
// The sprite manifest: every PNG and SVG under the sprite folder by the name the game's sprite
// registry gives it (the file name without its extension).
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace icons {

// Name -> path relative to `spriteDir`, with '/' separators. Fails when two files share a name,
// because the registry could reach only one of them.
std::optional<std::map<std::string, std::string>> CollectSprites(
    const std::filesystem::path& spriteDir, std::string& error);

bool WriteManifest(const std::filesystem::path& spriteDir, std::string& error);

} // namespace icons
