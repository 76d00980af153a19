// Checks that a PNG is a real picture: it loads, has the expected size and is not one flat
// colour. Usage: hm_png_check FILE [WIDTH HEIGHT]
#include "platform/SdlHandles.h"

#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>
#include <map>

int main(int argc, char* argv[])
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s FILE [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    platform::SurfacePtr loaded(IMG_Load(argv[1]));
    if (!loaded) {
        std::fprintf(stderr, "%s is not a readable PNG: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    platform::SurfacePtr rgb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB888, 0));
    if (!rgb) {
        std::fprintf(stderr, "%s could not be converted: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    if (argc == 4 && (rgb->w != std::atoi(argv[2]) || rgb->h != std::atoi(argv[3]))) {
        std::fprintf(stderr, "%s is %dx%d, expected %sx%s\n", argv[1], rgb->w, rgb->h, argv[2],
                     argv[3]);
        return 1;
    }
    std::map<Uint32, long> counts;
    for (int y = 0; y < rgb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) +
                                                          y * rgb->pitch);
        for (int x = 0; x < rgb->w; ++x) {
            ++counts[row[x] & 0xFFFFFF];
        }
    }
    long commonest = 0;
    for (const auto& [colour, count] : counts) {
        commonest = count > commonest ? count : commonest;
    }
    const long total = static_cast<long>(rgb->w) * rgb->h;
    std::printf("%s: %dx%d, %zu colours, commonest covers %ld of %ld pixels\n", argv[1], rgb->w,
                rgb->h, counts.size(), commonest, total);
    // A title screen has gradients and text: many colours, none covering most of the frame.
    if (counts.size() < 64 || commonest * 2 > total) {
        std::fprintf(stderr, "%s looks like a blank frame\n", argv[1]);
        return 1;
    }
    return 0;
}
