/*
 * Moves a window's geometry and state between SDL and a plain struct. ReadPlacement and
 * ApplyPlacement are the two directions across that border. Between them, FitToDisplays is
 * arithmetic on its arguments alone, fed with rectangles such as those UsableDisplayAreas
 * collects, so it can run without a window. Positions are desktop coordinates, in which a display
 * may start at an x or y other than zero.
 */
#include "platform/WindowPlacement.h"

#include "engine/Log.h"
#include "platform/SdlHandles.h"

#include <SDL_image.h>
#include <algorithm>

namespace platform {
namespace {

// How much of the window's top must lie on a display for the player to grab it there.
constexpr int kGrabWidth = 80;
constexpr int kGrabHeight = 32;

// Length shared by two ranges; a gap between them comes out negative and is raised to 0. A window
// at x 1900, 800 wide, on a display 0 to 1920 gives min(2700, 1920) - max(1900, 0) = 20.
int Overlap(int a, int aLength, int b, int bLength)
{
    return std::max(0, std::min(a + aLength, b + bLength) - std::max(a, b));
}

bool CanBeGrabbed(const WindowPlacement& p, const DisplayArea& d)
{
    const int across = Overlap(p.x, p.width, d.x, d.width);
    const int down = Overlap(p.y, std::min(p.height, kGrabHeight), d.y, d.height);
    // The demands shrink with the window, or one narrower than 80 could never pass: at 50 wide,
    // all 50 columns must be on the display.
    return across >= std::min(p.width, kGrabWidth) && down >= std::min(p.height, kGrabHeight);
}

} // namespace

WindowPlacement FitToDisplays(WindowPlacement placement, std::span<const DisplayArea> displays)
{
    // Without this, front() on an empty list would be undefined and a zero size could reach the
    // divisions below.
    if (displays.empty() || placement.width <= 0 || placement.height <= 0) {
        return placement;
    }
    // The first display in list order that qualifies wins, not the one with the largest overlap.
    const auto on = std::find_if(displays.begin(), displays.end(),
                                 [&](const DisplayArea& d) { return CanBeGrabbed(placement, d); });
    const DisplayArea& display = on != displays.end() ? *on : displays.front();
    // Shrinking comes before positioning: on a display of positive size the window then fits, so
    // the centring margins are not negative and std::clamp gets no upper bound below its lower
    // one, which would be undefined.
    if (placement.width > display.width || placement.height > display.height) {
        // The smaller ratio makes both sides fit: 3840x2160 on a 1920x1200 display gives 0.5 and
        // 0.55, so 1920x1080.
        const double scale = std::min(static_cast<double>(display.width) / placement.width,
                                      static_cast<double>(display.height) / placement.height);
        placement.width = std::max(1, static_cast<int>(placement.width * scale));
        placement.height = std::max(1, static_cast<int>(placement.height * scale));
    }
    if (on == displays.end()) {
        placement.x = display.x + (display.width - placement.width) / 2;
        placement.y = display.y + (display.height - placement.height) / 2;
    } else {
        // Still on its display, but no part of it past the display's edges.
        placement.x =
            std::clamp(placement.x, display.x, display.x + display.width - placement.width);
        // A window at y 700, 600 high, on a display from 0 to 1080 moves up to 480.
        placement.y =
            std::clamp(placement.y, display.y, display.y + display.height - placement.height);
    }
    return placement;
}

std::vector<DisplayArea> UsableDisplayAreas()
{
    std::vector<DisplayArea> areas;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r{};
        // The full bounds are asked for only when the usable ones fail; a display is skipped when
        // both do.
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) {
            continue;
        }
        if (r.w > 0 && r.h > 0) {
            areas.push_back({r.x, r.y, r.w, r.h});
        }
    }
    return areas;
}

bool IsPlainWindow(SDL_Window* window)
{
    const Uint32 flags = SDL_GetWindowFlags(window);
    return (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED |
                     SDL_WINDOW_MINIMIZED)) == 0;
}

WindowPlacement ReadPlacement(SDL_Window* window, const WindowPlacement& windowed)
{
    // Starting from the windowed values keeps them when the window is full screen, maximised or
    // minimised, as SDL's answers are then not taken.
    WindowPlacement placement = windowed;
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (IsPlainWindow(window)) {
        SDL_GetWindowPosition(window, &placement.x, &placement.y);
        SDL_GetWindowSize(window, &placement.width, &placement.height);
        // The place of the window's frame, which is what placing a window sets under a window
        // manager: kept as the inner place, the window would creep by a title bar each start.
        int top = 0;
        int left = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
            placement.x -= left;
            placement.y -= top;
        }
    }
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test covers both kinds of full
    // screen.
    placement.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    placement.maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    return placement;
}

void ApplyPlacement(SDL_Window* window, const WindowPlacement& placement)
{
    // The windowed geometry goes first, so that the window has it to return to when it leaves the
    // maximised or full-screen state. An empty size leaves the window where it is.
    if (placement.width > 0 && placement.height > 0) {
        SDL_SetWindowSize(window, placement.width, placement.height);
        SDL_SetWindowPosition(window, placement.x, placement.y);
    }
    if (placement.maximised) {
        SDL_MaximizeWindow(window);
    }
    if (placement.fullscreen &&
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        engine::log::Warning("[Platform] Full screen could not be restored: {}", SDL_GetError());
    }
}

bool SetWindowIcon(SDL_Window* window, std::span<const unsigned char> png)
{
    SDL_RWops* source = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    // The 1 has IMG_Load_RW close the source, also on failure. A null source ends in the same
    // branch as an unreadable image.
    SurfacePtr icon(source != nullptr ? IMG_Load_RW(source, 1) : nullptr);
    if (!icon) {
        engine::log::Warning("[Platform] The window's icon could not be read: {}", IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, icon.get());
    return true;
}

} // namespace platform
