#pragma once
// A grid of pictures with their names underneath, to look at a whole set of sprites at once.
#include "Image.h"

#include <filesystem>
#include <string>
#include <vector>

namespace icons {

struct SheetOptions {
    int cell = 160;  // square space per picture
    int columns = 0; // 0: about as many as rows
    Rgb background{0.93f, 0.86f, 0.72f};
    std::filesystem::path labelFont; // no labels when empty or unreadable
};

bool WriteContactSheet(const std::vector<std::filesystem::path>& files,
                       const std::filesystem::path& out, const SheetOptions& options,
                       std::string& error);

} // namespace icons
