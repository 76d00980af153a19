// The resident size in play: the busiest location screen at 1080x1920 after ten seconds of play,
// beside a minimal SDL program (a window, a renderer and one font opened, one frame presented)
// measured the same way. Each runs in a child process of its own, so neither inherits the
// other's pages; both renderers are measured, a few runs each, and the medians printed.
//
// A window's swap waits for the frame before it to be drawn. The hidden window of the offscreen
// video driver presents into nothing: Mesa's software rasteriser then queues frame after frame
// of drawing unfinished, with every texture copy they refer to, past 1.5 GB in ten seconds. So
// each frame is finished by reading back one pixel, as a swap would; the row "unfinished" shows
// what happens without.
//
// Beside the minimal program, `drawn_mb` is the same program drawing one full-screen picture for
// a few frames, each finished likewise: what drawing anything at all costs. On Mesa's software
// rasteriser that is some 20 MB (its compiler's code and the window's back buffer, which the
// minimal program's one clear never touches); on the software renderer next to nothing.
//
//   hm_ui_memory_bench [RUNS]
#include "platform/Font.h"
#include "platform/SdlHandles.h"
#include "support/BenchWindow.h"
#include "support/BusiestLocation.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kPlayFrames = 600;

// VmRSS of this process, in kilobytes.
long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// The minimal program; with `draw`, it also draws a picture over the whole window for a few
// frames, each finished by reading back one pixel.
long Minimal(bool accelerated, bool draw)
{
    test_support::BenchWindow screen(accelerated, kWidth, kHeight);
    std::string error;
    auto font = platform::Font::Open(
        std::filesystem::path(HM_ASSETS_DIR) / "fonts" / "DejaVuSans.ttf", 32, error);
    SDL_SetRenderDrawColor(screen.renderer, 0x10, 0x10, 0x24, 255);
    SDL_RenderClear(screen.renderer);
    if (draw) {
        const platform::SurfacePtr square(
            SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!square) {
            return -1;
        }
        SDL_FillRect(square.get(), nullptr, SDL_MapRGBA(square->format, 200, 80, 40, 128));
        const platform::TexturePtr picture(
            SDL_CreateTextureFromSurface(screen.renderer, square.get()));
        SDL_SetTextureBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
        constexpr int kFrames = 30;
        for (int i = 0; i < kFrames; ++i) {
            SDL_RenderClear(screen.renderer);
            SDL_RenderCopy(screen.renderer, picture.get(), nullptr, nullptr);
            SDL_RenderPresent(screen.renderer);
            Uint32 pixel = 0;
            const SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(screen.renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel,
                                 sizeof(pixel));
        }
    } else {
        SDL_RenderPresent(screen.renderer);
    }
    return font ? ResidentKb() : -1;
}

long Play(bool accelerated, bool finish)
{
    test_support::BusiestLocation stage(accelerated, kWidth, kHeight, finish);
    for (int i = 0; i < kPlayFrames; ++i) {
        stage.Frame();
    }
    return ResidentKb();
}

// Runs this program again as `--child WHAT RENDERER` (WHAT play, minimal or drawn; RENDERER 0
// software, 1 accelerated, 2 accelerated with its frames left unfinished) and reads the kilobytes
// it prints.
long InChild(const char* self, const char* what, int renderer)
{
    const std::string command = std::string("'") + self + "' --child " + what + " " +
                                std::to_string(renderer) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    long kb = -1;
    std::array<char, 256> line{};
    while (std::fgets(line.data(), static_cast<int>(line.size()), pipe) != nullptr) {
        if (std::string(line.data()).rfind("rss_kb ", 0) == 0) {
            kb = std::strtol(line.data() + 7, nullptr, 10);
        }
    }
    pclose(pipe);
    return kb;
}

double MedianMb(std::vector<long> kb)
{
    std::sort(kb.begin(), kb.end());
    return kb.empty() ? 0.0 : static_cast<double>(kb[kb.size() / 2]) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--child") {
        const int renderer = std::atoi(argv[3]);
        const bool accelerated = renderer != 0;
        const std::string what = argv[2];
        const long kb = what == "play" ? Play(accelerated, renderer != 2)
                                       : Minimal(accelerated, what == "drawn");
        std::printf("rss_kb %ld\n", kb);
        return kb > 0 ? 0 : 1;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::printf("%-12s %12s %12s %12s %12s %12s\n", "renderer", "minimal_mb", "play_mb", "above_mb",
                "drawn_mb", "above_drawn");
    constexpr std::array<const char*, 3> kNames{"software", "accelerated", "unfinished"};
    for (int renderer = 0; renderer < static_cast<int>(kNames.size()); ++renderer) {
        std::vector<long> minimal;
        std::vector<long> drawn;
        std::vector<long> play;
        for (int i = 0; i < runs; ++i) {
            minimal.push_back(InChild(argv[0], "minimal", renderer));
            drawn.push_back(InChild(argv[0], "drawn", renderer));
            play.push_back(InChild(argv[0], "play", renderer));
        }
        const double m = MedianMb(minimal);
        const double d = MedianMb(drawn);
        const double p = MedianMb(play);
        std::printf("%-12s %12.1f %12.1f %12.1f %12.1f %12.1f\n",
                    kNames.at(static_cast<std::size_t>(renderer)), m, p, p - m, d, p - d);
    }
    return 0;
}
