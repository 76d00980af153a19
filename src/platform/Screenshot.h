#pragma once
// PNG capture of what a renderer has drawn so far in the current frame.
#include <SDL.h>
#include <filesystem>
#include <string>

namespace platform {

// Reads the renderer's pixels (before they are presented) and writes them as a PNG. Returns
// false with a readable `error` when reading or writing fails.
bool SaveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error);

} // namespace platform
