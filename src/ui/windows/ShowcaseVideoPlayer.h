#pragma once
// Draws the showcase video over the whole game while it plays: scenes of the kingdom with a
// caption each, a bar and a countdown to the reward, and a skip button that gives none. The
// provider times the video; this only shows it and hands the skip back.
#include "services/ShowcaseVideoProvider.h"
#include "ui/toolkit/Handle.h"

namespace ui {
class Label;
class ProgressBar;
class Sprite;
class UiRoot;
class Widget;
} // namespace ui

class ShowcaseVideoPlayer final : public ShowcaseVideoView {
public:
    // Just below the loading overlays and help arrows, above every window.
    static constexpr int kDepth = 1'000'000'000 - 2000;

    // Becomes the provider's view; it must go before the provider and the root.
    ShowcaseVideoPlayer(ui::UiRoot& root, ShowcaseVideoProvider& provider);
    ~ShowcaseVideoPlayer() override;
    ShowcaseVideoPlayer(const ShowcaseVideoPlayer&) = delete;
    ShowcaseVideoPlayer& operator=(const ShowcaseVideoPlayer&) = delete;

    void OnVideoStarted(float durationSeconds) override;
    void OnVideoProgress(float elapsedSeconds, float durationSeconds) override;
    void OnVideoEnded(engine::VideoResult result) override;

    // The back key while the video plays is its skip; false (not taken) when none plays.
    bool OnBack();

    // The video's layer while it plays, else null.
    ui::Widget* Layer() const { return m_Layer.Get(); }

private:
    void Build();
    void ShowScene(int scene, float sceneTime, float sceneLength);

    ui::UiRoot& m_Root;
    ShowcaseVideoProvider& m_Provider;
    ui::WidgetHandle<> m_Layer;
    ui::Sprite* m_Picture = nullptr;
    ui::Label* m_Caption = nullptr;
    ui::Label* m_Countdown = nullptr;
    ui::ProgressBar* m_Bar = nullptr;
    int m_Scene = -1;
    int m_ShownSeconds = -1;
};
