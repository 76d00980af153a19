#pragma once
// The game's one window and its renderer. Opening it starts SDL's video and event subsystems;
// destroying it stops them again, so the window is the owner of SDL for the game's lifetime.
#include "platform/SdlHandles.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct WindowOptions {
    std::string title = "Hollowmere";
    int width = 540; // a portrait window; any size works, the content is scaled
    int height = 960;
    bool fullscreen = false; // fullscreen on the desktop's resolution
    bool softwareRenderer = false;
    bool vsync = true;
    bool hidden = false;
};

class Window {
public:
    // Logs the reason and returns nullopt (with `error` filled) when video or a renderer is
    // unavailable; never throws.
    static std::optional<Window> Open(const WindowOptions& options, std::string& error);

    Window(Window&& other) noexcept;
    Window& operator=(Window&& other) noexcept;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    SDL_Window* Handle() const { return m_Window.get(); }
    SDL_Renderer* Renderer() const { return m_Renderer.get(); }

    // Drawable size in pixels, which exceeds the window size on high-density displays.
    SDL_Point OutputSize() const;
    bool HasVsync() const { return m_Vsync; }
    bool IsSoftware() const { return m_Software; }
    const std::string& RendererName() const { return m_RendererName; }

    void SetFullscreen(bool fullscreen);

    // Writes what has been drawn since the last Present as a PNG. Call before Present.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;
    void Present();

private:
    Window() = default;
    void Release();

    bool m_OwnsSdl = false;
    WindowPtr m_Window;
    RendererPtr m_Renderer;
    bool m_Vsync = false;
    bool m_Software = false;
    std::string m_RendererName;
};

} // namespace platform
