/*
 * Holds two compile-time tables of recipes and hands them out as spans, so a caller walks them
 * without a copy. An entry names only the fields that differ from the IconRecipe defaults, and its
 * designated initialisers must follow the order in which that struct declares its members. Nothing
 * here compares names, so a new entry needs one that neither table uses yet.
 */
#include "IconTable.h"

#include <array>

namespace icons {

namespace {

// Metals and ores share one shape each and are told apart by colour.
constexpr Rgb kIron{0.62f, 0.38f, 0.30f};
// Colours both the nuggets on copper ore and the copper ingot, so a change here alters both icons.
constexpr Rgb kCopper{0.86f, 0.45f, 0.22f};
// Shared by the silver ore's nuggets, the silver ingot and the necklace.
constexpr Rgb kSilver{0.72f, 0.76f, 0.82f};
constexpr Rgb kGold{0.98f, 0.74f, 0.16f};
// Used for the ingot of product_metal; the nuggets on iron ore take kIron instead.
constexpr Rgb kSteel{0.46f, 0.52f, 0.60f};
// Applied to the rock at full strength, yet the shading survives: Colourize takes a spot of
// luminance 0.25 to a red of 2 * 0.25 * 0.16 = 0.08, and one of 0.75 to 1 - 2 * 0.25 * 0.84 =
// 0.58.
constexpr Rgb kCoal{0.16f, 0.15f, 0.16f};
// With each channel at 0.5, Colourize gives back the luminance itself, so full strength makes a
// plain greyscale: 0.3 gives 2 * 0.3 * 0.5 = 0.3, and 0.8 gives 1 - 2 * 0.2 * 0.5 = 0.8.
constexpr Rgb kGrey{0.5f, 0.5f, 0.5f};

// product_stone shows this rock unchanged, so the other products built on it need an overlay, a
// tint or a badge to be told apart.
constexpr char32_t kRock = 0x1FAA8;
// The ingot recipes tint at strength 0.9, which leaves a tenth of the drawing's own colour.
constexpr std::string_view kIngot = "ingot.svg";
// Laid over the finished rock and recoloured at full strength, so only the light and dark of this
// drawing count, not its hues. The rock beneath keeps its own colours.
constexpr std::string_view kNuggets = "ore_nuggets.svg";

// Names as the catalogue's products.json spells them.
constexpr std::array kProducts{
    IconRecipe{.name = "product_logs", .glyph = 0x1FAB5},
    IconRecipe{.name = "product_timber", .glyph = 0x1FA9A, .badge = 0x1FAB5},
    IconRecipe{.name = "product_ladder", .glyph = 0x1FA9C},
    IconRecipe{.name = "product_fishing_rod", .glyph = 0x1F3A3},
    IconRecipe{.name = "product_grain", .glyph = 0x1F33E},
    IconRecipe{.name = "product_meat", .glyph = 0x1F356},
    IconRecipe{.name = "product_leather", .drawing = "hide.svg"},
    IconRecipe{.name = "product_wool", .glyph = 0x1F9F6},
    IconRecipe{.name = "product_salt", .glyph = 0x1F9C2},
    IconRecipe{
        .name = "product_silver_ore", .glyph = kRock, .overlay = kNuggets, .overlayTint = kSilver},
    IconRecipe{
        .name = "product_gold_ore", .glyph = kRock, .overlay = kNuggets, .overlayTint = kGold},
    IconRecipe{.name = "product_raw_diamonds", .glyph = kRock, .badge = 0x1F48E},
    IconRecipe{.name = "product_coal", .glyph = kRock, .tintStrength = 1.0f, .tint = kCoal},
    IconRecipe{.name = "product_stone", .glyph = kRock},
    IconRecipe{
        .name = "product_iron_ore", .glyph = kRock, .overlay = kNuggets, .overlayTint = kIron},
    IconRecipe{
        .name = "product_copper_ore", .glyph = kRock, .overlay = kNuggets, .overlayTint = kCopper},
    IconRecipe{.name = "product_metal_parts", .glyph = 0x1F529},
    IconRecipe{.name = "product_tools", .glyph = 0x1F6E0},
    IconRecipe{.name = "product_armor", .glyph = 0x1F6E1},
    IconRecipe{.name = "product_weapon", .glyph = 0x2694},
    IconRecipe{.name = "product_pot", .glyph = 0x1F3FA},
    IconRecipe{
        .name = "product_silver_necklace", .glyph = 0x1F4FF, .tintStrength = 0.9f, .tint = kSilver},
    IconRecipe{.name = "product_diamonds", .glyph = 0x1F48E},
    IconRecipe{.name = "product_diamond_ring", .glyph = 0x1F48D},
    IconRecipe{.name = "product_metal", .drawing = kIngot, .tintStrength = 0.9f, .tint = kSteel},
    IconRecipe{.name = "product_copper", .drawing = kIngot, .tintStrength = 0.9f, .tint = kCopper},
    IconRecipe{.name = "product_silver", .drawing = kIngot, .tintStrength = 0.9f, .tint = kSilver},
    IconRecipe{.name = "product_gold", .drawing = kIngot, .tintStrength = 0.9f, .tint = kGold},
    IconRecipe{.name = "product_fabric", .glyph = 0x1F9F5},
    IconRecipe{.name = "product_clothes", .glyph = 0x1F457},
    IconRecipe{.name = "product_food", .glyph = 0x1F967},
    IconRecipe{.name = "product_belt", .drawing = "belt.svg"},
};

// The names the screens ask for, plus a few of our own (icon_...) for the menus.
constexpr std::array kInterface{
    IconRecipe{.name = "gold", .glyph = 0x1FA99},
    IconRecipe{.name = "icon_coin", .glyph = 0x1FA99},
    IconRecipe{.name = "icon_gem", .glyph = 0x1F48E},
    IconRecipe{.name = "storage", .glyph = 0x1F4E6},
    IconRecipe{.name = "icon_storage_full", .glyph = 0x1F4E6, .badge = 0x2757},
    IconRecipe{.name = "icon_ingredients", .glyph = 0x1F9FA, .badge = 0x2757},
    IconRecipe{.name = "icon_idle", .glyph = 0x1F4A4},
    IconRecipe{.name = "icon_clock", .glyph = 0x1F552},
    IconRecipe{.name = "icon_stopwatch", .glyph = 0x23F1},
    IconRecipe{.name = "icon_hourglass", .glyph = 0x23F3},
    IconRecipe{.name = "icon_locked", .glyph = 0x1F512},
    IconRecipe{.name = "icon_unlocked", .glyph = 0x1F513},
    IconRecipe{.name = "icon_cog", .glyph = 0x2699},
    IconRecipe{.name = "icon_arrow", .glyph = 0x2B05},
    IconRecipe{.name = "icon_help", .glyph = 0x2753},
    IconRecipe{.name = "icon_info", .glyph = 0x2139},
    IconRecipe{.name = "icon_warning", .glyph = 0x26A0},
    IconRecipe{.name = "icon_attention", .glyph = 0x2757},
    IconRecipe{.name = "boost_potion", .glyph = 0x1F9EA},
    IconRecipe{.name = "boost_potion_empty",
               .glyph = 0x1F9EA,
               .tintStrength = 1.0f,
               .tint = kGrey,
               .alpha = 0.55f},
    IconRecipe{.name = "icon_lightning", .glyph = 0x26A1},
    IconRecipe{.name = "icon_scroll", .glyph = 0x1F4DC},
    IconRecipe{.name = "icon_crown", .glyph = 0x1F451},
    IconRecipe{.name = "princess_gift", .glyph = 0x1F49D},
    IconRecipe{.name = "rewards", .glyph = 0x1F381},
    IconRecipe{.name = "heart", .glyph = 0x2764},
    IconRecipe{.name = "icon_video", .glyph = 0x1F3AC},
    IconRecipe{.name = "icon_star", .glyph = 0x2B50},
    IconRecipe{.name = "icon_checkmark", .glyph = 0x2705},
    IconRecipe{.name = "checkmark_icon", .glyph = 0x2705},
    IconRecipe{.name = "icon_cross", .glyph = 0x274C},
    IconRecipe{.name = "icon_plus", .glyph = 0x2795},
    IconRecipe{.name = "icon_hammer", .glyph = 0x1F528},
    IconRecipe{.name = "tools", .glyph = 0x2692},
    IconRecipe{.name = "stone", .glyph = 0x1F9F1},
    IconRecipe{.name = "icon_house", .glyph = 0x1F3E0},
    IconRecipe{.name = "icon_map", .glyph = 0x1F5FA},
    IconRecipe{.name = "icon_trophy", .glyph = 0x1F3C6},
    IconRecipe{.name = "icon_sound", .glyph = 0x1F50A},
    IconRecipe{.name = "icon_sound_off", .glyph = 0x1F507},
    IconRecipe{.name = "icon_music", .glyph = 0x1F3B5},
    IconRecipe{.name = "icon_music_off",
               .glyph = 0x1F3B5,
               .tintStrength = 1.0f,
               .tint = kGrey,
               .alpha = 0.6f,
               .badge = 0x274C},
    IconRecipe{.name = "icon_speaker", .glyph = 0x1F4E2},
    IconRecipe{.name = "icon_bell", .glyph = 0x1F514},
    IconRecipe{.name = "icon_language", .glyph = 0x1F310},
    IconRecipe{.name = "icon_clipboard", .glyph = 0x1F4CB},
    IconRecipe{.name = "icon_sparkles", .glyph = 0x2728},
    IconRecipe{.name = "ReplaceMe", .glyph = 0x2754},
};

} // namespace

// The span points into a table with static storage, so it stays valid for the whole run.
std::span<const IconRecipe> ProductIcons()
{
    return kProducts;
}

// Some entries give one picture two names, such as gold and icon_coin, or icon_checkmark and
// checkmark_icon; a change to one must be repeated in the other to keep them alike.
std::span<const IconRecipe> InterfaceIcons()
{
    return kInterface;
}

} // namespace icons
