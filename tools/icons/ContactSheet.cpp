/*
 * Lays picture files out as a grid of square cells, each with a caption strip below, and saves the
 * grid as one PNG. The checkered background goes down first; then each picture is loaded, centred
 * in its cell and captioned with its file name. A picture that fails to load is named on stderr
 * and leaves its cell blank, so it does not make the result false.
 */
#include "ContactSheet.h"

#include "Surfaces.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace icons {

namespace {

constexpr int kLabelHeight = 18;

Image Label(TTF_Font* font, const std::string& text)
{
    if (font == nullptr) {
        return {};
    }
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{60, 40, 30, 255});
    Image image = FromSurface(s);
    SDL_FreeSurface(s);
    return image;
}

} // namespace

bool WriteContactSheet(const std::vector<std::filesystem::path>& files,
                       const std::filesystem::path& out, const SheetOptions& options,
                       std::string& error)
{
    if (files.empty()) {
        error = "no pictures given";
        return false;
    }
    const int count = static_cast<int>(files.size());
    // Without a given column count the grid is nearly square: 10 pictures give ceil(3.16) = 4
    // columns and (10 + 3) / 4 = 3 rows, the last holding two.
    const int columns = options.columns > 0
                            ? options.columns
                            : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + columns - 1) / columns;
    const int cellHeight = options.cell + kLabelHeight;
    Image sheet(columns * options.cell, rows * cellHeight);
    Image background(sheet.Width(), sheet.Height());
    for (int y = 0; y < background.Height(); ++y) {
        for (int x = 0; x < background.Width(); ++x) {
            std::uint8_t* p = background.Pixel(x, y);
            // A faint checker shows where pictures are transparent.
            const float shade = ((x / 16 + y / 16) % 2 == 0) ? 1.0f : 0.94f;
            // Colour parts run from 0 to 1: a full 1 becomes 255 on light squares and 239 on dark
            // ones.
            p[0] = static_cast<std::uint8_t>(options.background.r * shade * 255);
            p[1] = static_cast<std::uint8_t>(options.background.g * shade * 255);
            p[2] = static_cast<std::uint8_t>(options.background.b * shade * 255);
            p[3] = 255;
        }
    }
    sheet.Blend(background, 0, 0);

    TTF_Font* font = nullptr;
    // If SDL_ttf or the font cannot be opened, font stays null, Label returns empty images and the
    // sheet is drawn without captions.
    if (!options.labelFont.empty() && (TTF_WasInit() != 0 || TTF_Init() == 0)) {
        font = TTF_OpenFont(options.labelFont.string().c_str(), 12);
    }
    const int box = options.cell - 8;
    for (int i = 0; i < count; ++i) {
        const int x0 = (i % columns) * options.cell;
        const int y0 = (i / columns) * cellHeight;
        std::string why;
        auto picture = LoadPicture(files[static_cast<std::size_t>(i)], box, box, why);
        if (!picture) {
            std::fprintf(stderr, "%s: %s\n", files[static_cast<std::size_t>(i)].c_str(),
                         why.c_str());
            continue;
        }
        // Only pictures larger than the box are scaled; smaller ones keep their size.
        Image fitted =
            picture->Width() > box || picture->Height() > box ? picture->FittedInto(box) : *picture;
        sheet.Blend(fitted, x0 + (options.cell - fitted.Width()) / 2,
                    y0 + (options.cell - fitted.Height()) / 2);
        Image label = Label(font, files[static_cast<std::size_t>(i)].stem().string());
        if (!label.Empty()) {
            // A 150 pixel caption in a 128 pixel cell would start at -11, inside the left
            // neighbour; the max keeps it at the cell's edge.
            sheet.Blend(label, x0 + std::max(0, (options.cell - label.Width()) / 2),
                        y0 + options.cell);
        }
    }
    if (font != nullptr) {
        TTF_CloseFont(font);
    }
    return sheet.SavePng(out, error);
}

} // namespace icons
