#pragma once
// The world map with every location's picture and the chest spots drawn where positions.json
// puts them, to check the layout without running the game.
#include <filesystem>
#include <string>

namespace icons {

// `scale` is output pixels per map unit. Every location shows its owned picture, except that
// `plots` shows the production locations as empty plots, as a new game starts.
bool WriteMapPreview(const std::filesystem::path& spriteDir, const std::filesystem::path& out,
                     float scale, bool plots, std::string& error);

} // namespace icons
