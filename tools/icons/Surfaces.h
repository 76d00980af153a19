#pragma once
// Moving pictures between SDL surfaces and our images, and reading PNG or SVG files the way the
// game's sprite registry reads them.
#include "Image.h"

#include <SDL.h>
#include <filesystem>
#include <optional>
#include <string>

namespace icons {

Image FromSurface(SDL_Surface* surface);

// An SVG is rasterised to fit `width` x `height` (its natural size when both are 0), exactly as
// the game does it, so what we look at is what players see.
std::optional<Image> LoadPicture(const std::filesystem::path& file, int width, int height,
                                 std::string& error);

} // namespace icons
