/*
 * Copies a renderer's whole output into a surface in memory and encodes that as a PNG. The steps
 * depend on each other, so the first failure fills `error` and returns false; on success `error`
 * is left untouched.
 */
#include "platform/Screenshot.h"

#include "engine/Log.h"
#include "platform/SdlHandles.h"

#include <SDL_image.h>
#include <fmt/format.h>

namespace platform {

bool SaveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error)
{
    if (renderer == nullptr) {
        error = "There is no renderer to capture.";
        return false;
    }
    int width = 0;
    int height = 0;
    // The output size is in pixels, which can differ from the window size. Zero or negative sizes
    // are rejected before a surface is made from them.
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        error = fmt::format("The frame size is unknown: {}", SDL_GetError());
        return false;
    }
    // Opaque pixels: some back ends leave the alpha of the frame undefined.
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
    if (!surface) {
        error = fmt::format("No memory for the screenshot: {}", SDL_GetError());
        return false;
    }
    // The null rectangle means the whole output. The format must be the one the surface was
    // created with, and the pitch tells SDL how many bytes each row takes.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, surface->pixels,
                             surface->pitch) != 0) {
        error = fmt::format("The frame could not be read: {}", SDL_GetError());
        return false;
    }
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
        error = fmt::format("The screenshot could not be written to {}: {}", file.string(),
                            IMG_GetError());
        return false;
    }
    if (engine::log::IsDebug("Platform")) {
        engine::log::Info("[Platform] Screenshot {}x{} written to {}", width, height,
                          file.string());
    }
    return true;
}

} // namespace platform
