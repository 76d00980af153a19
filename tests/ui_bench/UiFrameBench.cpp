// One interface frame (update, layout, draw list, rendering) of a busy screen: 300 sprites and
// 40 labels with colour markup, drawn with the software and with the accelerated renderer.
// To see where a frame goes, HM_BENCH_SOLID (plain fills instead of sprites), HM_BENCH_NO_LABELS,
// HM_BENCH_NO_SPIN (no turning sprites) and HM_BENCH_EMPTY (nothing at all) strip parts away.
#include "support/BenchWindow.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Panel.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <string>

namespace {

struct Stage {
    // First member: the window outlives everything drawn into it.
    test_support::BenchWindow screen;
    std::optional<ui::UiRoot> root;
    std::vector<ui::Label*> labels;

    Stage(bool accelerated, int width, int height) : screen(accelerated, width, height)
    {
        root.emplace(ui::UiResources::FromAssets(HM_ASSETS_DIR));
        Build();
        // Warm the texture caches: the benchmark measures steady frames.
        for (int i = 0; i < 3; ++i) {
            Frame();
        }
    }
    ~Stage() { root.reset(); }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    void Build()
    {
        auto names = root->Resources().sprites.Names();
        if (std::getenv("HM_BENCH_SOLID")) {
            names.clear();
        }
        if (names.empty()) {
            names.push_back(""); // solid squares
        }
        auto& back = root->Tree().Add<ui::Panel>("screen", 0);
        if (std::getenv("HM_BENCH_EMPTY")) {
            return;
        }
        auto& front = root->Tree().Add<ui::Panel>("window", 10);
        for (int i = 0; i < 300; ++i) {
            ui::Widget& parent = i % 5 == 0 ? static_cast<ui::Widget&>(front) : back;
            auto& sprite =
                parent.Add<ui::Sprite>(names[static_cast<std::size_t>(i) % names.size()]);
            const int column = i % 15;
            const int row = i / 15;
            sprite.Place(ui::Anchor::TopLeft(),
                         {static_cast<float>(column * 36), static_cast<float>(row * 48)}, {48, 48});
            if (i % 10 == 0 && !std::getenv("HM_BENCH_NO_SPIN")) {
                sprite.AddTween<ui::RotationTween>(0.0f, 360.0f, 2.0f)
                    .SetStyle(ui::TweenStyle::Loop);
            }
        }
        const int labelCount = std::getenv("HM_BENCH_NO_LABELS") ? 0 : 40;
        for (int i = 0; i < labelCount; ++i) {
            auto& label = back.Add<ui::Label>(
                fmt::format("[FFD700]{}[-] Planks sold for [00FF00]{} gold[-]", i, i * 37), 22.0f);
            label.Place(ui::Anchor::TopLeft(), {10, static_cast<float>(i * 24)}, {520, 24});
            labels.push_back(&label);
        }
    }

    void Frame()
    {
        root->Update(1.0f / 60);
        root->Render(screen.renderer);
        SDL_RenderFlush(screen.renderer);
    }
};

void Run(benchmark::State& state, bool accelerated, bool changeText)
{
    const bool tablet = state.range(0) != 0;
    Stage stage(accelerated, tablet ? 1536 : 1080, tablet ? 2048 : 1920);
    int frame = 0;
    for (auto _ : state) {
        if (changeText) {
            // A screen that refreshes its money texts every frame.
            stage.labels[static_cast<std::size_t>(frame) % stage.labels.size()]->SetText(
                fmt::format("[FFD700]{}[-] gold", frame));
        }
        stage.Frame();
        ++frame;
    }
    state.SetLabel(stage.screen.rendererName + (tablet ? ", 1536x2048" : ", 1080x1920"));
}

void BM_FrameSoftware(benchmark::State& state)
{
    Run(state, false, false);
}
void BM_FrameAccelerated(benchmark::State& state)
{
    Run(state, true, false);
}
void BM_FrameSoftwareChangingText(benchmark::State& state)
{
    Run(state, false, true);
}

// The toolkit's own share: update, layout and the sorted draw list, without rasterising.
void BM_DrawListOnly(benchmark::State& state)
{
    Stage stage(false, 1080, 1920);
    ui::DrawList list;
    for (auto _ : state) {
        stage.root->Update(1.0f / 60);
        stage.root->BuildDrawList(list, stage.screen.renderer);
        benchmark::DoNotOptimize(list.Commands().data());
    }
    state.SetLabel(fmt::format("{} commands", list.Commands().size()));
}

} // namespace

BENCHMARK(BM_FrameSoftware)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAccelerated)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameSoftwareChangingText)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawListOnly)->Unit(benchmark::kMicrosecond);
