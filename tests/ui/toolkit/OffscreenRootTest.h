#pragma once
// A widget root drawing into a hidden software window under SDL's offscreen driver, for tests
// of what the toolkit draws.
#include "platform/Window.h"
#include "ui/toolkit/UiRoot.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace ui_test {

class OffscreenRootTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        platform::WindowOptions options;
        options.hidden = true;
        options.softwareRenderer = true;
        options.vsync = false;
        std::string error;
        window = platform::Window::Open(options, error);
        ASSERT_TRUE(window) << error;
        root.emplace(ui::UiResources::FromAssets(HM_ASSETS_DIR));
    }
    void TearDown() override
    {
        root.reset(); // textures before the renderer
        window.reset();
    }
    SDL_Renderer* Renderer() { return window->Renderer(); }
    void Frame()
    {
        root->Update(1.0f / 60);
        root->Render(Renderer());
    }

    std::optional<platform::Window> window;
    std::optional<ui::UiRoot> root;
};

} // namespace ui_test
