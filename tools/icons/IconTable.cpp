#include "IconTable.h"

#include <array>

namespace icons {

namespace {

// Metals and ores share one shape each and are told apart by colour.
constexpr Rgb kIron{0.62f, 0.38f, 0.30f};
constexpr Rgb kCopper{0.86f, 0.45f, 0.22f};
constexpr Rgb kSilver{0.72f, 0.76f, 0.82f};
constexpr Rgb kGold{0.98f, 0.74f, 0.16f};
constexpr Rgb kSteel{0.46f, 0.52f, 0.60f};
constexpr Rgb kCoal{0.16f, 0.15f, 0.16f};
constexpr Rgb kGrey{0.5f, 0.5f, 0.5f};

constexpr char32_t kRock = 0x1FAA8;
constexpr std::string_view kIngot = "ingot.svg";
constexpr std::string_view kNuggets = "ore_nuggets.svg";

// Names as the catalogue's products.json spells them.
constexpr std::array kProducts{
    IconSpec{.name = "product_logs", .glyph = 0x1FAB5},
    IconSpec{.name = "product_timber", .glyph = 0x1FA9A, .badge = 0x1FAB5},
    IconSpec{.name = "product_ladder", .glyph = 0x1FA9C},
    IconSpec{.name = "product_fishing_rod", .glyph = 0x1F3A3},
    IconSpec{.name = "product_grain", .glyph = 0x1F33E},
    IconSpec{.name = "product_meat", .glyph = 0x1F356},
    IconSpec{.name = "product_leather", .drawing = "hide.svg"},
    IconSpec{.name = "product_wool", .glyph = 0x1F9F6},
    IconSpec{.name = "product_salt", .glyph = 0x1F9C2},
    IconSpec{
        .name = "product_silver_ore", .glyph = kRock, .overlay = kNuggets, .overlayTint = kSilver},
    IconSpec{.name = "product_gold_ore", .glyph = kRock, .overlay = kNuggets, .overlayTint = kGold},
    IconSpec{.name = "product_raw_diamonds", .glyph = kRock, .badge = 0x1F48E},
    IconSpec{.name = "product_coal", .glyph = kRock, .tintStrength = 1.0f, .tint = kCoal},
    IconSpec{.name = "product_stone", .glyph = kRock},
    IconSpec{.name = "product_iron_ore", .glyph = kRock, .overlay = kNuggets, .overlayTint = kIron},
    IconSpec{
        .name = "product_copper_ore", .glyph = kRock, .overlay = kNuggets, .overlayTint = kCopper},
    IconSpec{.name = "product_metal_parts", .glyph = 0x1F529},
    IconSpec{.name = "product_tools", .glyph = 0x1F6E0},
    IconSpec{.name = "product_armor", .glyph = 0x1F6E1},
    IconSpec{.name = "product_weapon", .glyph = 0x2694},
    IconSpec{.name = "product_pot", .glyph = 0x1F3FA},
    IconSpec{
        .name = "product_silver_necklace", .glyph = 0x1F4FF, .tintStrength = 0.9f, .tint = kSilver},
    IconSpec{.name = "product_diamonds", .glyph = 0x1F48E},
    IconSpec{.name = "product_diamond_ring", .glyph = 0x1F48D},
    IconSpec{.name = "product_metal", .drawing = kIngot, .tintStrength = 0.9f, .tint = kSteel},
    IconSpec{.name = "product_copper", .drawing = kIngot, .tintStrength = 0.9f, .tint = kCopper},
    IconSpec{.name = "product_silver", .drawing = kIngot, .tintStrength = 0.9f, .tint = kSilver},
    IconSpec{.name = "product_gold", .drawing = kIngot, .tintStrength = 0.9f, .tint = kGold},
    IconSpec{.name = "product_fabric", .glyph = 0x1F9F5},
    IconSpec{.name = "product_clothes", .glyph = 0x1F457},
    IconSpec{.name = "product_food", .glyph = 0x1F967},
    IconSpec{.name = "product_belt", .drawing = "belt.svg"},
};

// The names the screens ask for, plus a few of our own (icon_...) for the menus.
constexpr std::array kInterface{
    IconSpec{.name = "gold", .glyph = 0x1FA99},
    IconSpec{.name = "icon_coin", .glyph = 0x1FA99},
    IconSpec{.name = "icon_gem", .glyph = 0x1F48E},
    IconSpec{.name = "storage", .glyph = 0x1F4E6},
    IconSpec{.name = "icon_storage_full", .glyph = 0x1F4E6, .badge = 0x2757},
    IconSpec{.name = "icon_ingredients", .glyph = 0x1F9FA, .badge = 0x2757},
    IconSpec{.name = "icon_idle", .glyph = 0x1F4A4},
    IconSpec{.name = "icon_clock", .glyph = 0x1F552},
    IconSpec{.name = "icon_stopwatch", .glyph = 0x23F1},
    IconSpec{.name = "icon_hourglass", .glyph = 0x23F3},
    IconSpec{.name = "icon_locked", .glyph = 0x1F512},
    IconSpec{.name = "icon_unlocked", .glyph = 0x1F513},
    IconSpec{.name = "icon_cog", .glyph = 0x2699},
    IconSpec{.name = "icon_arrow", .glyph = 0x2B05},
    IconSpec{.name = "icon_help", .glyph = 0x2753},
    IconSpec{.name = "icon_info", .glyph = 0x2139},
    IconSpec{.name = "icon_warning", .glyph = 0x26A0},
    IconSpec{.name = "icon_attention", .glyph = 0x2757},
    IconSpec{.name = "boost_potion", .glyph = 0x1F9EA},
    IconSpec{.name = "boost_potion_empty",
             .glyph = 0x1F9EA,
             .tintStrength = 1.0f,
             .tint = kGrey,
             .alpha = 0.55f},
    IconSpec{.name = "icon_lightning", .glyph = 0x26A1},
    IconSpec{.name = "icon_scroll", .glyph = 0x1F4DC},
    IconSpec{.name = "icon_crown", .glyph = 0x1F451},
    IconSpec{.name = "princess_gift", .glyph = 0x1F49D},
    IconSpec{.name = "rewards", .glyph = 0x1F381},
    IconSpec{.name = "heart", .glyph = 0x2764},
    IconSpec{.name = "icon_video", .glyph = 0x1F3AC},
    IconSpec{.name = "icon_star", .glyph = 0x2B50},
    IconSpec{.name = "icon_checkmark", .glyph = 0x2705},
    IconSpec{.name = "checkmark_icon", .glyph = 0x2705},
    IconSpec{.name = "icon_cross", .glyph = 0x274C},
    IconSpec{.name = "icon_plus", .glyph = 0x2795},
    IconSpec{.name = "icon_hammer", .glyph = 0x1F528},
    IconSpec{.name = "tools", .glyph = 0x2692},
    IconSpec{.name = "stone", .glyph = 0x1F9F1},
    IconSpec{.name = "icon_house", .glyph = 0x1F3E0},
    IconSpec{.name = "icon_map", .glyph = 0x1F5FA},
    IconSpec{.name = "icon_trophy", .glyph = 0x1F3C6},
    IconSpec{.name = "icon_sound", .glyph = 0x1F50A},
    IconSpec{.name = "icon_sound_off", .glyph = 0x1F507},
    IconSpec{.name = "icon_music", .glyph = 0x1F3B5},
    IconSpec{.name = "icon_music_off",
             .glyph = 0x1F3B5,
             .tintStrength = 1.0f,
             .tint = kGrey,
             .alpha = 0.6f,
             .badge = 0x274C},
    IconSpec{.name = "icon_speaker", .glyph = 0x1F4E2},
    IconSpec{.name = "icon_bell", .glyph = 0x1F514},
    IconSpec{.name = "icon_language", .glyph = 0x1F310},
    IconSpec{.name = "icon_clipboard", .glyph = 0x1F4CB},
    IconSpec{.name = "icon_sparkles", .glyph = 0x2728},
    IconSpec{.name = "ReplaceMe", .glyph = 0x2754},
};

} // namespace

std::span<const IconSpec> ProductIcons()
{
    return kProducts;
}

std::span<const IconSpec> InterfaceIcons()
{
    return kInterface;
}

} // namespace icons
