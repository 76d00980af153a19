#pragma once
// Rewarded videos: asks for consent first, starts the two video providers once ads may be
// requested, keeps a video of each loaded, shows whichever is ready (the first preferred) and
// reports exactly one result per request. The providers are engine::Services' rewarded videos.
#include "engine/Services.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class AdSystem {
public:
    enum class VideoResultCodes : std::int32_t {
        NoError = 0,
        NoAdAvailable = 1,
        UserSkipped = 2,
        PlaybackFailed = 3,
        Other = 4,
    };
    using ResultCallback = std::function<void(VideoResultCodes)>;

    static constexpr float kPreloadInterval = 10.0f;
    static constexpr std::string_view kRewardedPlacement = "rewardedVideo";
    static constexpr int kProviderCount = engine::Services::kVideoProviders;

    // The first one registers as Instance; a second one stays unregistered and does nothing
    // (IsRegistered false), as a duplicate component would destroy itself.
    AdSystem();
    ~AdSystem();
    AdSystem(const AdSystem&) = delete;
    AdSystem& operator=(const AdSystem&) = delete;

    static AdSystem* Instance();
    bool IsRegistered() const { return Instance() == this; }

    // Finds the consent service: the first provider's, unless one was set.
    void Start();
    // Consent, initialization, preloading, and the held-back success result.
    void Update(float deltaTime);
    void OnApplicationFocus(bool focus);
    void OnApplicationPause(bool paused);

    static bool IsAdAvailable();
    static void ShowVideoAd(ResultCallback resultCallback);
    static bool IsShowingAd();
    static bool GetShouldShowPrivacyButton();
    static void ShowPrivacyOptionsForm();
    static void Log(std::string_view message);
    static void LogError(std::string_view message);

    static bool CanRequestAds(engine::ConsentStatus status);

    bool m_TestMode = false;
    // The informational lines; the "Ad System" debug switch turns them on as well.
    bool m_DebugOutput = false;
    // The consent service; unset, the first provider's consent is asked each time (so a provider
    // replaced in engine::Services is never reached through a stale pointer).
    engine::RewardedVideo* m_ConsentController = nullptr;
    bool m_AdSystemIsInitialized = false;
    bool m_IsWaitingForConsent = false;
    float m_PreloadAdsCountdown = kPreloadInterval;
    bool m_AppHasFocus = true;
    bool m_IsWaitingToTriggerCallback = false;
    ResultCallback m_Callback;
    // Whether the application keeps running while another window has focus; a video switches it
    // off, as the provider's player takes over.
    bool m_RunInBackground = true;

private:
    engine::RewardedVideo& ConsentService() const;
    engine::ConsentStatus ConsentStatus() const;
    void Initialize();
    void Preload();
    void Show(int provider);
    void OnVideoDone(int provider, engine::VideoResult result);
    void OnConsentDone(engine::ConsentStatus status);
    void DeliverResult(VideoResultCodes code);

    std::array<bool, kProviderCount> m_OnScreen{};
    // Provider callbacks hold a weak copy: a callback arriving after this is gone does nothing.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

std::string_view VideoResultCodeName(AdSystem::VideoResultCodes code);
