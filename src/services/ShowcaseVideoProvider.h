#pragma once
// Our own rewarded-video provider: a short in-game showcase of the game, at least 15 seconds,
// that the player may skip (no reward then). This is its timing and outcome; the interface
// draws it through a ShowcaseVideoView and steps it every frame. Nothing leaves the device, so
// no consent is needed.
#include "engine/Services.h"
#include "services/ServicesSettings.h"

#include <functional>

// What the interface does with a playing video.
class ShowcaseVideoView {
public:
    virtual ~ShowcaseVideoView() = default;
    virtual void OnVideoStarted(float /*durationSeconds*/) {}
    virtual void OnVideoProgress(float /*elapsedSeconds*/, float /*durationSeconds*/) {}
    virtual void OnVideoEnded(engine::VideoResult /*result*/) {}
};

class ShowcaseVideoProvider final : public engine::RewardedVideo {
public:
    explicit ShowcaseVideoProvider(
        float durationSeconds = ServicesSettings::kMinimumShowcaseSeconds);
    // A video still playing ends without its callback: nothing may answer for a gone game.
    ~ShowcaseVideoProvider() override;

    engine::ConsentStatus Consent() const override { return engine::ConsentStatus::NotRequired; }
    void RequestConsent(std::function<void(engine::ConsentStatus)> done) override;
    void Load() override;
    // A video is loaded, none is playing, and a view is there to draw it.
    bool IsReady() const override;
    // Not ready: done(Failed) at once.
    void Show(std::function<void(engine::VideoResult)> done) override;

    // The view must outlive the provider or be unset first; without one nothing can be shown.
    void SetView(ShowcaseVideoView* view) { m_View = view; }
    // Real (unscaled) seconds of this frame; a video plays on while the game's time is scaled.
    void Update(float unscaledDeltaSeconds);
    // The player's skip button; no reward.
    void Skip();
    // The view went away or the video could not be drawn.
    void Abort();

    bool IsPlaying() const { return static_cast<bool>(m_Done); }
    float Duration() const { return m_Duration; }
    float Elapsed() const { return m_Elapsed; }
    float Remaining() const;

private:
    void Finish(engine::VideoResult result);

    float m_Duration;
    float m_Elapsed = 0.0f;
    bool m_Loaded = false;
    ShowcaseVideoView* m_View = nullptr;
    std::function<void(engine::VideoResult)> m_Done;
};
