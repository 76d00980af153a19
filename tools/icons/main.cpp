// hm-icons: the art tool. Renders the emoji icons, rasterises SVG art to PNG for a look at it,
// lays sprites out on a contact sheet and writes the sprite manifest.
#include "ContactSheet.h"
#include "EmojiFont.h"
#include "IconRenderer.h"
#include "IconTable.h"
#include "Manifest.h"
#include "MapPreview.h"
#include "Surfaces.h"

#include <SDL.h>
#include <SDL_image.h>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = HM_ASSETS_DIR;
const fs::path kDrawings = HM_ICONS_DRAWINGS;
const fs::path kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// Goes to stderr, and callers then return 2. The exit codes are 0 for success, 1 for work that
// failed and 2 for a wrong command line.
void Usage()
{
    std::fputs("usage:\n"
               "  hm-icons icons [--out DIR] [--font FILE] [--size PIXELS]\n"
               "      render every product and interface icon (default DIR: assets/sprites/icons)\n"
               "  hm-icons preview IN.svg OUT.png [WIDTH [HEIGHT]]\n"
               "      rasterise a picture the way the game does\n"
               "  hm-icons sheet OUT.png [--cell PIXELS] [--columns N] FILE...\n"
               "      lay pictures out in a grid with their names\n"
               "  hm-icons map OUT.png [PERCENT] [--plots]\n"
               "      the world map with the location pictures and chest spots in their places\n"
               "  hm-icons manifest [--sprites DIR]\n"
               "      write DIR/manifest.json of every sprite (default DIR: assets/sprites)\n",
               stderr);
}

// The whole text must be one number: "12px", "+5", an empty text or a value too big for int gives
// nothing. "-5" does parse, so callers check the range themselves.
std::optional<int> ToInt(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// One bad icon does not stop the run: it is reported and counted, the rest are still written, and
// the exit code is 1 if the count is above 0. A font that does not open ends the run before
// anything is drawn.
int RenderIcons(const std::vector<std::string_view>& args)
{
    fs::path out = kAssets / "sprites" / "icons";
    fs::path fontFile = kEmojiFont;
    icons::IconLayout layout;
    layout.drawings = kDrawings;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--out") {
            out = args[i + 1];
        } else if (args[i] == "--font") {
            fontFile = args[i + 1];
        } else if (args[i] == "--size" && ToInt(args[i + 1]).value_or(0) >= 16) {
            layout.size = *ToInt(args[i + 1]);
            // The margin follows the size in whole pixels: 256 gives 8, and sizes from 16 to 31
            // give 0. Without --size both keep the defaults of IconLayout.
            layout.margin = layout.size / 32;
        } else {
            Usage();
            return 2;
        }
    }
    std::string error;
    auto font = icons::EmojiFont::Open(fontFile, error);
    if (!font) {
        std::fprintf(stderr, "%s: %s\n", fontFile.c_str(), error.c_str());
        return 1;
    }
    std::error_code ec;
    // Passing ec selects the overload that reports through it instead of throwing; a folder that
    // already exists is no error.
    fs::create_directories(out, ec);
    int failures = 0;
    int written = 0;
    for (const auto table : {icons::ProductIcons(), icons::InterfaceIcons()}) {
        for (const auto& recipe : table) {
            const auto icon = icons::RenderIcon(*font, recipe, layout, error);
            // Both tables share one folder, so a recipe name must be unique across the two or both
            // icons would get the same file.
            const fs::path file = out / (std::string(recipe.name) + ".png");
            // Saving is tried only when rendering gave a picture, so error holds the message of
            // whichever step failed.
            if (!icon || !icon->SavePng(file, error)) {
                std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
                ++failures;
                continue;
            }
            ++written;
        }
    }
    std::printf("%d icons written to %s\n", written, out.c_str());
    return failures == 0 ? 0 : 1;
}

int Preview(const std::vector<std::string_view>& args)
{
    if (args.size() < 2 || args.size() > 4) {
        Usage();
        return 2;
    }
    // A size left out is 0, while one that does not parse becomes -1 and is refused below together
    // with negative numbers. "256" alone gives 256 x 0, which still takes the sized path for an
    // SVG; other formats ignore both numbers.
    const int width = args.size() > 2 ? ToInt(args[2]).value_or(-1) : 0;
    const int height = args.size() > 3 ? ToInt(args[3]).value_or(-1) : 0;
    if (width < 0 || height < 0) {
        Usage();
        return 2;
    }
    std::string error;
    const auto picture = icons::LoadPicture(fs::path(args[0]), width, height, error);
    if (!picture || !picture->SavePng(fs::path(args[1]), error)) {
        std::fprintf(stderr, "%s: %s\n", std::string(args[0]).c_str(), error.c_str());
        return 1;
    }
    std::printf("%s: %dx%d\n", std::string(args[1]).c_str(), picture->Width(), picture->Height());
    return 0;
}

// The first argument is the output; options and pictures after it may be mixed, and the pictures
// keep the order they were given in.
int Sheet(const std::vector<std::string_view>& args)
{
    if (args.size() < 2) {
        Usage();
        return 2;
    }
    icons::SheetOptions options;
    options.labelFont = kAssets / "fonts" / "DejaVuSans.ttf";
    std::vector<fs::path> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if ((args[i] == "--cell" || args[i] == "--columns") && i + 1 < args.size()) {
            const auto value = ToInt(args[i + 1]);
            if (!value || *value <= 0) {
                Usage();
                return 2;
            }
            (args[i] == "--cell" ? options.cell : options.columns) = *value;
            // Steps over the option's value, which would otherwise be taken for a picture file.
            ++i;
        } else {
            files.emplace_back(args[i]);
        }
    }
    std::string error;
    if (!icons::WriteContactSheet(files, fs::path(args[0]), options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

// After the output file, the percentage and --plots may come in either order. If several
// percentages are given, the last one counts.
int Map(const std::vector<std::string_view>& args)
{
    if (args.empty()) {
        Usage();
        return 2;
    }
    float scale = 0.5f;
    bool plots = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--plots") {
            plots = true;
        } else if (const auto percent = ToInt(args[i]); percent && *percent > 0) {
            // 50 gives 0.5, the same as the default, and 150 gives 1.5 output pixels per map unit.
            // Zero, negative numbers and other words end in the usage text.
            scale = static_cast<float>(*percent) / 100.0f;
        } else {
            Usage();
            return 2;
        }
    }
    std::string error;
    if (!icons::WriteMapPreview(kAssets / "sprites", fs::path(args[0]), scale, plots, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

int Manifest(const std::vector<std::string_view>& args)
{
    fs::path dir = kAssets / "sprites";
    // Either no arguments or exactly this pair is accepted, so a misspelt option cannot quietly
    // rewrite the default folder's manifest.
    if (args.size() == 2 && args[0] == "--sprites") {
        dir = args[1];
    } else if (!args.empty()) {
        Usage();
        return 2;
    }
    std::string error;
    if (!icons::WriteManifest(dir, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%s written\n", (dir / "manifest.json").c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        Usage();
        return 2;
    }
    const std::string_view mode = argv[1];
    // The views point into argv, which lives as long as the program. The mode is left out, so
    // args[0] is the first word after it.
    const std::vector<std::string_view> args(argv + 2, argv + argc);
    if (mode == "manifest") {
        return Manifest(args); // needs no SDL
    }
    // No subsystem is asked for: surfaces and file streams work without video, so the tool runs on
    // a machine with no display.
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    // Stays 2 when no mode matches, so an unknown mode prints the usage and still passes through
    // the shutdown below.
    int result = 2;
    if (mode == "icons") {
        result = RenderIcons(args);
    } else if (mode == "preview") {
        result = Preview(args);
    } else if (mode == "map") {
        result = Map(args);
    } else if (mode == "sheet") {
        result = Sheet(args);
    } else {
        Usage();
    }
    // By now the mode's function has returned and its local pictures and fonts are gone, so
    // nothing of theirs outlives the libraries. They close in the reverse order of their start.
    IMG_Quit();
    SDL_Quit();
    return result;
}
