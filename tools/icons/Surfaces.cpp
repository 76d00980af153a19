/*
 * Turns SDL surfaces into Image values, and picture files into the same form. LoadPicture picks a
 * loader by extension and requested size, passes the surface to FromSurface for copying and frees
 * it on return. A load that fails gives an empty optional with SDL's message in error.
 */
#include "Surfaces.h"

#include <SDL_image.h>
#include <algorithm>
#include <cctype>
#include <memory>

namespace icons {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

bool IsSvg(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}

} // namespace

Image FromSurface(SDL_Surface* surface)
{
    if (surface == nullptr) {
        return {};
    }
    // RGBA32 is the byte order R, G, B, A in memory on any machine, four bytes a pixel as the copy
    // below expects. The caller keeps its own surface.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return {};
    }
    Image out(rgba->w, rgba->h);
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y) {
        // Rows can be padded, so the step is the pitch, not width times 4.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy_n(row, static_cast<std::size_t>(rgba->w) * 4, out.Pixel(0, y));
    }
    SDL_UnlockSurface(rgba.get());
    return out;
}

std::optional<Image> LoadPicture(const std::filesystem::path& file, int width, int height,
                                 std::string& error)
{
    SurfacePtr surface;
    if (IsSvg(file) && (width > 0 || height > 0)) {
        SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
        if (rw == nullptr) {
            error = SDL_GetError();
            return std::nullopt;
        }
        surface.reset(IMG_LoadSizedSVG_RW(rw, width, height));
        // The sized loader leaves the stream open, whether or not it could draw the picture.
        SDL_RWclose(rw);
    } else {
        surface.reset(IMG_Load(file.string().c_str()));
    }
    if (!surface) {
        error = IMG_GetError();
        return std::nullopt;
    }
    return FromSurface(surface.get());
}

} // namespace icons
