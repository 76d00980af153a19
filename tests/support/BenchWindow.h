#pragma once
// A hidden window for the interface frame benchmarks, with the accelerated renderer when asked
// for and the machine has one, else the software renderer; its name says which one it got.
#include <SDL.h>
#include <cstdlib>
#include <string>

namespace test_support {

struct BenchWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string rendererName;

    BenchWindow(bool accelerated, int width, int height)
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_Init(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        if (accelerated) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        }
        if (!renderer) {
            rendererName = accelerated ? "no accelerated renderer; " : "";
            // As the game's window does: straight into the window's pixels, not through a hidden
            // GPU texture that would cost every present an upload of the whole frame.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        rendererName += info.name ? info.name : "?";
    }
    ~BenchWindow()
    {
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;
};

} // namespace test_support
