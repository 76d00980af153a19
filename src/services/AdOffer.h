#pragma once
// The game controller's rewarded-video offer: the timer that shows and hides the top menu's offer
// button, the player's answers in the watch-ad window, and the routine that grants the gems for a
// watched video and then offers the double-up video.
#include "services/AdSystem.h"
#include "services/ServicesSettings.h"

#include <string>

class Gameplay;

namespace engine {
class RoutineScheduler;
}

// What the offer asks of the screens; headless, nothing is shown.
class AdOfferPresenter {
public:
    virtual ~AdOfferPresenter() = default;
    // ScreenSystem.PlayGemPopupAnimation: one gem, or several.
    virtual void PlayGemPopupAnimation(bool /*singleGem*/) {}
    // Opens "UIElements/WatchAdWindow" in its single or double-up form.
    virtual void ShowWatchAdWindow(bool /*doubleUp*/) {}
};

// The watch-ad window's texts and pictures in either form; the window lays them out.
struct WatchAdWindowContent {
    bool m_ShowDoubleRibbon = false;
    std::string m_HeaderKey;
    std::string m_PromptKey;
    std::string m_GemCountText;
    // "{0} +1 Gems": the accessible reward label's text before the count is put in.
    std::string m_AccessiblePrefix;
    std::string m_RewardSpriteName = "rewards";

    static WatchAdWindowContent For(bool doubleUp);
};

class AdOffer {
public:
    static constexpr float kRetryWithoutVideoSeconds = 30.0f;
    static constexpr float kRetryAfterNoAdSeconds = 20.0f;
    static constexpr float kRetryAfterWithdrawnSeconds = 5.0f;
    static constexpr float kCatchupPollSeconds = 0.2f;
    static constexpr float kDoubleUpOfferDelaySeconds = 2.15f;

    // Registers as Instance (cleared by the destructor). `presenter` may be null and must
    // outlive the offer; the routine and delayed call it starts belong to `scheduler`.
    AdOffer(Gameplay& gameplay, engine::RoutineScheduler& scheduler,
            AdOfferPresenter* presenter = nullptr);
    ~AdOffer();
    AdOffer(const AdOffer&) = delete;
    AdOffer& operator=(const AdOffer&) = delete;

    static AdOffer* Instance();
    void SetPresenter(AdOfferPresenter* presenter);
    void ApplySettings(const ServicesSettings::AdOfferTimings& timings);

    // The frame loop's ad timer (Gameplay calls it outside the title screen).
    void UpdateAdTimer(float deltaTime);
    // A game was loaded: the pause after watching starts small again.
    void OnGameLoaded();

    static bool ShowAdOfferButton();
    static bool IsDoubleUpOffered();
    static float GetAdTimerProgress();
    static void OnUserChoseToWatchAd(bool doubleUp, bool gemReward);
    static void OnUserDeclinedToWatchAd(bool doubleUp, bool gemReward);
    void RewardedAdFinished(AdSystem::VideoResultCodes resultCode);
    void OfferDoubleUpAd();

    // Longer while the screen reader is on; setting it sets the ordinary duration.
    float AdOfferDuractionInMin() const;
    void SetAdOfferDuractionInMin(float minutes) { m_AdOfferDuractionInMin = minutes; }

    // The gem-earning routine's work once the catch-up is over.
    void GrantAdGems();
    Gameplay& GetGameplay() { return m_Gameplay; }

    float m_AdTimer = 120.0f;
    bool m_AdOfferActive = false;
    bool m_AdIsDoubleUp = false;
    bool m_AdIsGems = false;
    // The double-up window was put before the player, who has not answered it yet.
    bool m_DoubleUpOffered = false;
    float m_AdTimeBetweenAdOffersInMin = 3.0f;
    float m_AdTimeBetweenWatchingInMin = 1.5f;
    float m_AdTimerThresholdIncrease = 0.2f;
    float m_AdTimeBetweenWatchingStartThreshhold = 1.5f;
    float m_AdOfferDuractionInMin = 1.0f;
    float m_AdOfferDuractionInMin_Accessible = 2.5f;

private:
    Gameplay& m_Gameplay;
    engine::RoutineScheduler& m_Scheduler;
    AdOfferPresenter* m_Presenter;
};
