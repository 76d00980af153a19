/*
 * Brings up SDL video, a window and a renderer in that order and takes them down in reverse. Open
 * builds a Window step by step, and returning early destroys the partial object, whose Release
 * undoes just what was reached. Ownership of the SDL subsystems is a flag that travels with moves,
 * so one object shuts them down. The renderer is picked by trying choices in turn, and its
 * properties are then read back from SDL.
 */
#include "platform/Window.h"

#include "engine/Log.h"
#include "platform/Screenshot.h"

#include <utility>

namespace platform {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// Without a display (screenshots, tests, CI) there is nothing to accelerate: the software
// renderer gives the same pixels on every machine and loads no GPU driver. An explicit
// SDL_RENDER_DRIVER still wins.
bool WantsSoftware(const WindowOptions& options)
{
    // An explicit request for software is honoured before the video driver or the renderer hint is
    // looked at.
    if (options.softwareRenderer) {
        return true;
    }
    // Needs the video subsystem running, since the driver is chosen during its start. A null name
    // counts as having a display.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool headless = driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 ||
                                                SDL_strcmp(driver, "dummy") == 0);
    return headless && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr;
}

// May return an empty pointer when the software renderer fails too; Open checks for that and
// reports SDL's error.
RendererPtr CreateRenderer(SDL_Window* window, const WindowOptions& options)
{
    // Preference order: accelerated with vsync, accelerated, software. Each failure is only
    // worth a warning as long as a later choice works.
    if (!WantsSoftware(options)) {
        if (options.vsync) {
            if (SDL_Renderer* r = SDL_CreateRenderer(
                    window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
                return RendererPtr(r);
            }
            engine::log::Warning("[Platform] No accelerated renderer with vsync: {}",
                                 SDL_GetError());
        }
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
            return RendererPtr(r);
        }
        engine::log::Warning("[Platform] No accelerated renderer: {}", SDL_GetError());
    }
    // Draw straight into the window's own pixels instead of through a hidden GPU texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return RendererPtr(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
}

} // namespace

std::optional<Window> Window::Open(const WindowOptions& options, std::string& error)
{
    // Hints are read when the renderer is created, so they go first.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error = fmt::format("Video is not available: {}", SDL_GetError());
        engine::log::Error("[Platform] {}", error);
        return std::nullopt;
    }
    Window window;
    // Set as soon as the subsystems are up, so each failure below shuts them down when `window` is
    // destroyed.
    window.m_OwnsSdl = true;

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // Zero or negative sizes fall back to the default portrait size.
    const int width = options.width > 0 ? options.width : 540;
    const int height = options.height > 0 ? options.height : 960;
    window.m_Window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, width, height, flags));
    if (!window.m_Window) {
        error = fmt::format("The window could not be opened: {}", SDL_GetError());
        engine::log::Error("[Platform] {}", error);
        return std::nullopt;
    }
    SDL_SetWindowMinimumSize(window.m_Window.get(), 180, 320);

    window.m_Renderer = CreateRenderer(window.m_Window.get(), options);
    if (!window.m_Renderer) {
        error = fmt::format("No renderer is available: {}", SDL_GetError());
        engine::log::Error("[Platform] {}", error);
        return std::nullopt;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(window.m_Renderer.get(), &info) == 0) {
        // A std::string must not be built from a null pointer, hence the check.
        window.m_RendererName = info.name ? info.name : "";
        // Records what the renderer really offers, not what was asked for, because creation may
        // have fallen back to one without vsync. If the query fails, the members keep their
        // defaults: no vsync, not software, no name.
        window.m_Vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        window.m_Software =
            (info.flags & SDL_RENDERER_SOFTWARE) != 0 || window.m_RendererName == "software";
    }
    // SDL draws shapes without blending by default, which would turn translucent fills and glows
    // solid.
    SDL_SetRenderDrawBlendMode(window.m_Renderer.get(), SDL_BLENDMODE_BLEND);
    if (engine::log::IsDebug("Platform")) {
        engine::log::Info("[Platform] Window {}x{} on '{}', renderer '{}'{}", width, height,
                          SDL_GetCurrentVideoDriver(), window.m_RendererName,
                          window.m_Vsync ? " with vsync" : "");
    }
    return window;
}

// Clearing the flag in `other` keeps its destructor from stopping SDL while the new object still
// uses it.
Window::Window(Window&& other) noexcept
    : m_OwnsSdl(std::exchange(other.m_OwnsSdl, false)), m_Window(std::move(other.m_Window)),
      m_Renderer(std::move(other.m_Renderer)), m_Vsync(other.m_Vsync), m_Software(other.m_Software),
      m_RendererName(std::move(other.m_RendererName))
{
}

Window& Window::operator=(Window&& other) noexcept
{
    if (this != &other) {
        // Frees the current renderer before the current window. Assigning the members directly
        // would replace the window first, while its old renderer still existed.
        Release();
        m_OwnsSdl = std::exchange(other.m_OwnsSdl, false);
        m_Window = std::move(other.m_Window);
        m_Renderer = std::move(other.m_Renderer);
        m_Vsync = other.m_Vsync;
        m_Software = other.m_Software;
        m_RendererName = std::move(other.m_RendererName);
    }
    return *this;
}

Window::~Window()
{
    Release();
}

void Window::Release()
{
    // The renderer belongs to the window, and both to the video subsystem.
    m_Renderer.reset();
    m_Window.reset();
    // The exchange clears the flag as it reads it, so a repeated call does not stop the subsystems
    // twice.
    if (std::exchange(m_OwnsSdl, false)) {
        SDL_QuitSubSystem(kSubsystems);
    }
}

// Falls back to the window size, in screen units rather than pixels, when the renderer cannot
// tell; without either it returns 0 x 0.
SDL_Point Window::OutputSize() const
{
    SDL_Point size{0, 0};
    if (m_Renderer && SDL_GetRendererOutputSize(m_Renderer.get(), &size.x, &size.y) == 0) {
        return size;
    }
    if (m_Window) {
        SDL_GetWindowSize(m_Window.get(), &size.x, &size.y);
    }
    return size;
}

void Window::SetFullscreen(bool fullscreen)
{
    // A failure is logged and not returned, so callers cannot assume that the mode changed.
    // Without a window the call does nothing.
    if (m_Window && SDL_SetWindowFullscreen(m_Window.get(),
                                            fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::log::Warning("[Platform] Fullscreen could not be changed: {}", SDL_GetError());
    }
}

bool Window::SaveScreenshot(const std::filesystem::path& file, std::string& error) const
{
    // A missing renderer needs no check here, because SaveRendererPng reports it through `error`.
    return SaveRendererPng(m_Renderer.get(), file, error);
}

void Window::Present()
{
    // SDL does not promise that the drawn pixels survive presenting, so the next frame has to be
    // drawn in full.
    SDL_RenderPresent(m_Renderer.get());
}

} // namespace platform
