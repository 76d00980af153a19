// The sprite set as the game will load it: every name in the manifest resolves to a readable
// PNG or SVG, every picture on disk is in the manifest, the names screens and the catalogue ask
// for exist, and no SVG leans on a feature the game's rasteriser silently drops.
#include "tools/SvgDocument.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using hmtest::ParseXml;
using hmtest::XmlDocument;

// HM_ASSETS_DIR is a macro that must be defined for this file to compile. The next path is built
// from this one, so the order of the two matters: globals in one source file are initialised in
// the order they are written.
const fs::path kAssets = HM_ASSETS_DIR;
const fs::path kSprites = kAssets / "sprites";

// Binary mode keeps the bytes as stored, which the PNG check needs because the signature holds
// both a CR LF pair and a lone LF. A file that cannot be opened gives an empty string rather than
// an error, and the callers then reject it as a bad PNG, XML or JSON.
std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The last argument turns parse exceptions off, so broken or unreadable JSON comes back as a
// discarded value. Callers must test is_discarded() before they index into the result.
nlohmann::json ReadJson(const fs::path& file)
{
    return nlohmann::json::parse(ReadFile(file), nullptr, false);
}

// Reads four bytes, most significant first, whatever the byte order of the machine: 00 00 01 2C
// gives 300. The caller must make sure that all four bytes exist, as the range is not checked
// here.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise widen to a
        // negative number and set all the higher bits.
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return v;
}

struct Size {
    double width = 0;
    double height = 0;
};

// A PNG starts with its signature and the IHDR chunk that holds its size.
std::optional<Size> PngSize(const std::string& bytes)
{
    static const std::string kSignature = "\x89PNG\r\n\x1a\n";
    // The 33 bytes are the 8 of the signature plus a whole IHDR chunk: 4 for its length, 4 for its
    // type, 13 of data and 4 of checksum. Testing the length first keeps the fixed offsets below
    // in range: type at 12, width at 16, height at 20.
    if (bytes.size() < 33 || bytes.compare(0, 8, kSignature) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        return std::nullopt;
    }
    const Size size{static_cast<double>(BigEndian32(bytes, 16)),
                    static_cast<double>(BigEndian32(bytes, 20))};
    if (size.width <= 0 || size.height <= 0) {
        return std::nullopt;
    }
    return size;
}

// Takes the size from the viewBox alone and ignores width and height attributes on the root. The
// document must hold at least one element, which a successful ParseXml guarantees.
std::optional<Size> ViewBoxSize(const XmlDocument& doc)
{
    const auto& root = doc.elements.front();
    const auto box = root.attributes.find("viewBox");
    if (root.name != "svg" || box == root.attributes.end()) {
        return std::nullopt;
    }
    std::istringstream in(box->second);
    std::array<double, 4> v{};
    for (double& x : v) {
        // Extraction skips white space but not commas, so "0 0 64 32" gives 64 by 32, while
        // "0,0,64,32" stops at the second number and is refused.
        if (!(in >> x)) {
            return std::nullopt;
        }
    }
    if (v[2] <= 0 || v[3] <= 0) {
        return std::nullopt;
    }
    return Size{v[2], v[3]};
}

// What the game's SVG rasteriser does not draw: whatever uses these shows up wrong or not at all.
std::vector<std::string> UnsupportedFeatures(const XmlDocument& doc)
{
    static const std::set<std::string> kDropped{"text",   "use",           "clipPath", "mask",
                                                "filter", "image",         "pattern",  "style",
                                                "symbol", "foreignObject", "marker"};
    // Matches a plain number such as "1" or "-0.5". A percentage such as "100%" does not match and
    // so is accepted.
    static const std::regex kUnitless(R"(^\s*-?[0-9.]+\s*$)");
    std::vector<std::string> problems;
    for (const auto& element : doc.elements) {
        if (kDropped.contains(element.name)) {
            problems.push_back("<" + element.name + ">");
        }
        const bool gradient = element.name == "linearGradient" || element.name == "radialGradient";
        const auto units = element.attributes.find("gradientUnits");
        // SVG's default for gradientUnits is the box of the shape, so a gradient without the
        // attribute is checked like one that says objectBoundingBox. With userSpaceOnUse plain
        // numbers are real coordinates, and the gradient is passed over.
        if (!gradient || (units != element.attributes.end() && units->second == "userSpaceOnUse")) {
            continue;
        }
        // In box units the rasteriser reads plain numbers as pixels, so 0..1 shades one pixel.
        for (const char* attr : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
            const auto it = element.attributes.find(attr);
            if (it != element.attributes.end() && std::regex_match(it->second, kUnitless)) {
                const auto id = element.attributes.find("id");
                problems.push_back("gradient '" +
                                   (id == element.attributes.end() ? std::string() : id->second) +
                                   "' with a unitless " + attr);
            }
        }
    }
    return problems;
}

// Loads the manifest afresh for each test. A failed ASSERT in SetUp makes GoogleTest skip the test
// body, so the tests can index "sprites" without checking it again.
class SpriteAssets : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Manifest = ReadJson(kSprites / "manifest.json");
        ASSERT_FALSE(m_Manifest.is_discarded()) << "manifest.json is not valid JSON";
        ASSERT_TRUE(m_Manifest.contains("sprites") && m_Manifest["sprites"].is_object());
    }

    // Indexing a const json with an absent key is undefined, so this relies on SetUp having found
    // "sprites". The lookup is case-sensitive.
    bool Has(const std::string& name) const { return m_Manifest["sprites"].contains(name); }

    nlohmann::json m_Manifest;
};

// Goes from the manifest to the disk; the next test goes the other way. An ASSERT ends the whole
// test at the first entry it refuses, while an EXPECT notes the failure and goes on.
TEST_F(SpriteAssets, EveryManifestEntryIsAReadablePicture)
{
    for (const auto& [name, value] : m_Manifest["sprites"].items()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(value.is_string());
        const fs::path file = kSprites / value.get<std::string>();
        // Checked before reading, because ReadFile would turn a missing file into empty text and
        // the failure would then blame the picture's format.
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        // The game's registry finds sprites by file name, so the manifest must agree with it.
        EXPECT_EQ(file.stem().string(), name);
        const std::string bytes = ReadFile(file);
        if (file.extension() == ".png") {
            EXPECT_TRUE(PngSize(bytes)) << "not a PNG with a size";
        } else {
            ASSERT_EQ(file.extension(), ".svg");
            std::string error;
            const auto doc = ParseXml(bytes, error);
            ASSERT_TRUE(doc) << error;
            EXPECT_TRUE(ViewBoxSize(*doc)) << "the root is not <svg> with a viewBox";
            // Each problem is a separate non-fatal failure, so one run lists everything wrong with
            // a drawing.
            for (const auto& problem : UnsupportedFeatures(*doc)) {
                ADD_FAILURE() << "uses " << problem;
            }
        }
    }
}

TEST_F(SpriteAssets, EveryPictureOnDiskIsInTheManifestOnce)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kSprites)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".png" && ext != ".svg")) {
            continue;
        }
        const std::string name = entry.path().stem().string();
        // Names are bare file stems, so ui/gold.svg and items/gold.png would collide although
        // their paths differ: the second insert returns false.
        EXPECT_TRUE(names.insert(name).second) << "two pictures are called " << name;
        // Looks up the name only. Whether the entry points to a real file with that stem is the
        // business of the test above.
        EXPECT_TRUE(Has(name)) << entry.path()
                               << " is missing from manifest.json (run: hm-icons manifest)";
    }
}

// The two tests above compare the manifest with the disk, so a picture removed from both would
// still pass them. This one fails then, because it starts from the names that are asked for.
TEST_F(SpriteAssets, NamesTheGameAsksForExist)
{
    const auto products = ReadJson(kAssets / "data" / "products.json");
    ASSERT_FALSE(products.is_discarded());
    for (const auto& product : products["products"]) {
        // value() supplies a default for an absent field, so an incomplete product goes through
        // the check instead of throwing.
        EXPECT_TRUE(Has(product.value("icon", ""))) << product.value("product", "?");
    }
    // Kept by hand, so a rename has to be made here too. Names must match exactly: icon_checkmark
    // and checkmark_icon are separate entries and both must exist.
    static const char* kNamed[] = {"building_market",
                                   "building_castle",
                                   "building_farm",
                                   "building_lumberyard",
                                   "building_blacksmith",
                                   "building_furnace",
                                   "building_jeweler",
                                   "building_workshop",
                                   "building_quarry",
                                   "building_mine",
                                   "building_princess",
                                   "building_homestead",
                                   "building_estate",
                                   "building_merchant",
                                   "building_plot",
                                   "icon_idle",
                                   "icon_ingredients",
                                   "icon_storage_full",
                                   "icon_locked",
                                   "icon_cog",
                                   "icon_arrow",
                                   "icon_stopwatch",
                                   "icon_house",
                                   "icon_checkmark",
                                   "checkmark_icon",
                                   "boost_potion",
                                   "boost_potion_empty",
                                   "gold",
                                   "storage",
                                   "rewards",
                                   "tools",
                                   "stone",
                                   "heart",
                                   "princess_gift",
                                   "ReplaceMe",
                                   "world_map",
                                   "treasure_chest",
                                   "ui_panel",
                                   "ui_button_green",
                                   "ui_progress_frame",
                                   "ui_progress_fill",
                                   "ui_slider_track",
                                   "ui_slider_thumb",
                                   "ui_vignette"};
    for (const char* name : kNamed) {
        EXPECT_TRUE(Has(name)) << name;
    }
}

TEST_F(SpriteAssets, NineSliceBordersFitTheirPictures)
{
    // A manifest without "slices" gives an empty object and the test passes with nothing to do.
    // The value is held in a local because items() refers to it throughout the loop.
    const auto all = m_Manifest.value("slices", nlohmann::json::object());
    for (const auto& [name, slices] : all.items()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Has(name));
        std::string error;
        // The picture is read as XML whatever its extension, so borders given for a PNG fail at
        // the next ASSERT.
        const auto doc =
            ParseXml(ReadFile(kSprites / m_Manifest["sprites"][name].get<std::string>()), error);
        ASSERT_TRUE(doc) << error;
        const auto size = ViewBoxSize(*doc);
        ASSERT_TRUE(size);
        // Absent sides count as 0. Left and right must leave some width between them, while top
        // and bottom may use up the full height: in a 10 by 10 picture 5 + 5 fails across but
        // passes down.
        EXPECT_LT(slices.value("left", 0) + slices.value("right", 0), size->width);
        EXPECT_LE(slices.value("top", 0) + slices.value("bottom", 0), size->height);
    }
}

TEST(MapPositions, EveryLocationAndChestSpotLiesOnTheMap)
{
    const auto positions = ReadJson(kSprites / "map" / "positions.json");
    ASSERT_FALSE(positions.is_discarded());
    // Positions are measured from the centre of the map, so half the size is the limit in each
    // direction.
    const double halfW = positions["size"]["width"].get<double>() / 2;
    const double halfH = positions["size"]["height"].get<double>() / 2;
    static const char* kLocations[] = {
        "City",     "Castle", "Farm", "Lumberyard", "Blacksmith", "Furnace", "Jeweler",
        "Workshop", "Quarry", "Mine", "Princess",   "Homestead",  "Merchant"};
    const auto& locations = positions["locations"];
    // The equal count, together with the lookup of each name below, means the file holds exactly
    // these locations and no others.
    EXPECT_EQ(locations.size(), std::size(kLocations));
    // The SVG origin is the top left corner with y pointing down, so y is flipped. On a 1000 by
    // 800 map, x = -100 and y = 50 must have svgX 400 and svgY 350. The comparison is exact, so a
    // rounded value fails, and a point right on the edge counts as outside.
    auto inside = [&](const nlohmann::json& p) {
        const double x = p["x"].get<double>(), y = p["y"].get<double>();
        // The centred coordinates and the SVG's own must name the same point.
        return std::abs(x) < halfW && std::abs(y) < halfH && p["svgX"].get<double>() == x + halfW &&
               p["svgY"].get<double>() == halfH - y;
    };
    for (const char* name : kLocations) {
        // Has to stop the test on a missing name, since the next line indexes a const json, which
        // is undefined for an absent key.
        ASSERT_TRUE(locations.contains(name)) << name;
        EXPECT_TRUE(inside(locations[name])) << name;
    }
    EXPECT_EQ(positions["chestSpots"].size(), 13u);
    for (const auto& spot : positions["chestSpots"]) {
        EXPECT_TRUE(inside(spot)) << spot.dump();
    }
}

// Tests the checkers themselves: if the reader accepted anything or the feature check found
// nothing, the sprite tests above would pass on broken art.
TEST(SvgChecks, RejectBrokenDocumentsAndDroppedFeatures)
{
    struct Case {
        const char* text;
        bool wellFormed;
        bool clean; // no unsupported features (only checked when well formed)
    };
    // In the malformed rows the last value is a filler that is not read. The gradient rows cover
    // the three outcomes: "1" in box units is reported, "100%" is accepted, and a plain 4 is
    // accepted with userSpaceOnUse.
    const Case cases[] = {
        {R"(<svg viewBox="0 0 10 10"><rect width="1" height="1"/></svg>)", true, true},
        {R"(<?xml version="1.0"?><!-- a --><svg viewBox="0 0 1 1"/>)", true, true},
        {R"(<svg viewBox="0 0 10 10"><g></svg>)", false, true},
        {R"(<svg viewBox="0 0 10 10"><g></h></svg>)", false, true},
        {R"(<svg viewBox=0></svg>)", false, true},
        {R"(<svg a="1" a="2"></svg>)", false, true},
        {R"(<svg>&nbsp;</svg>)", false, true},
        {R"(<svg/><svg/>)", false, true},
        {R"(<svg viewBox="0 0 1 1"><text>Hi</text></svg>)", true, false},
        {R"(<svg viewBox="0 0 1 1"><linearGradient id="g" x2="1"/></svg>)", true, false},
        {R"(<svg viewBox="0 0 1 1"><linearGradient id="g" x2="100%"/></svg>)", true, true},
        {R"(<svg viewBox="0 0 1 1"><radialGradient gradientUnits="userSpaceOnUse" r="4"/></svg>)",
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto doc = ParseXml(c.text, error);
        EXPECT_EQ(doc.has_value(), c.wellFormed) << error;
        if (doc) {
            EXPECT_EQ(UnsupportedFeatures(*doc).empty(), c.clean);
        }
    }
    std::string error;
    // Well-formed, so it parses, but a width alone does not give a size.
    const auto noBox = ParseXml("<svg width=\"4\"/>", error);
    ASSERT_TRUE(noBox);
    EXPECT_FALSE(ViewBoxSize(*noBox));
    // The text is longer than the 33 bytes PngSize asks for, so it is the signature that rejects
    // it and not the length.
    EXPECT_FALSE(PngSize("GIF89a........................................"));
}

} // namespace
