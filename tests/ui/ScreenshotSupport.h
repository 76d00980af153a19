#pragma once
// Screenshots written by the interface tests: the sizes they are taken at, the folder they go to
// (HM_SCREENSHOT_DIR in the environment, else the build's), and a hidden software window to draw
// them in, so that every machine writes the same pixels.
#include "platform/Window.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace ui_test {

struct ScreenSize {
    const char* name;
    int width;
    int height;
};

inline constexpr ScreenSize kPhone{"phone", 540, 960};
inline constexpr ScreenSize kTablet{"tablet", 1536, 2048};

inline std::string ScreenSizeName(const ::testing::TestParamInfo<ScreenSize>& info)
{
    return info.param.name;
}

inline std::filesystem::path ScreenshotDir()
{
    const char* env = std::getenv("HM_SCREENSHOT_DIR");
    const std::filesystem::path dir = env != nullptr && *env != '\0'
                                          ? std::filesystem::path(env)
                                          : std::filesystem::path(HM_SCREENSHOT_DIR);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::optional<platform::Window> OpenScreenshotWindow(const ScreenSize& size,
                                                            std::string& error)
{
    platform::WindowOptions options;
    options.width = size.width;
    options.height = size.height;
    options.hidden = true;
    options.softwareRenderer = true;
    options.vsync = false;
    return platform::Window::Open(options, error);
}

// Writes what the window shows as <name>_<size>.png, presents it, and checks that the file holds
// a picture.
inline void SaveShot(platform::Window& window, const std::string& name, const ScreenSize& size)
{
    std::string error;
    const auto file = ScreenshotDir() / (name + "_" + size.name + ".png");
    EXPECT_TRUE(window.SaveScreenshot(file, error)) << error;
    window.Present();
    EXPECT_GT(std::filesystem::file_size(file), 10'000u) << file;
}

} // namespace ui_test
