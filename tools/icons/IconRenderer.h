#pragma once
// Turns one table entry into a finished square icon: the emoji or drawing recoloured or faded as
// asked, fitted and centred with a margin, with its overlay and corner badge.
#include "EmojiFont.h"
#include "IconTable.h"

#include <filesystem>
#include <optional>
#include <string>

namespace icons {

struct IconLayout {
    int size = 128;                 // the square picture
    int margin = 4;                 // left free on every side
    float badgeShare = 0.5f;        // badge size as a share of the picture
    std::filesystem::path drawings; // folder of the SVG drawings the table names
};

std::optional<Image> RenderIcon(const EmojiFont& font, const IconRecipe& recipe,
                                const IconLayout& layout, std::string& error);

} // namespace icons
