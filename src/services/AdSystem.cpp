/*
 * Takes a rewarded video from consent to its result. Update does the recurring work: it asks for
 * consent until ads may be requested, starts the providers loading and later refills them at
 * intervals. ShowVideoAd stores the callback and plays from the first ready provider. OnVideoDone
 * reports a skip or a failure at once, but a finished video only sets a flag, and a later Update
 * delivers the success when the application has focus. The static calls act on the one registered
 * instance.
 */
#include "services/AdSystem.h"

#include "engine/Log.h"

#include <utility>

namespace {

AdSystem* g_AdSystem = nullptr;

engine::RewardedVideo& VideoProvider(int index)
{
    return engine::Services::GetRewardedVideo(index);
}

std::string_view ConsentName(engine::ConsentStatus status)
{
    switch (status) {
    case engine::ConsentStatus::Unknown:
        return "Unknown";
    case engine::ConsentStatus::NotRequired:
        return "NotRequired";
    case engine::ConsentStatus::Obtained:
        return "Obtained";
    case engine::ConsentStatus::Denied:
        return "Denied";
    }
    return "Unknown";
}

const char* YesNo(bool value)
{
    return value ? "True" : "False";
}

} // namespace

std::string_view VideoResultCodeName(AdSystem::VideoResultCodes code)
{
    using C = AdSystem::VideoResultCodes;
    switch (code) {
    case C::NoError:
        return "NoError";
    case C::NoAdAvailable:
        return "NoAdAvailable";
    case C::UserSkipped:
        return "UserSkipped";
    case C::PlaybackFailed:
        return "PlaybackFailed";
    case C::Other:
        return "Other";
    }
    return "Other";
}

AdSystem::AdSystem()
{
    if (g_AdSystem == nullptr) {
        g_AdSystem = this;
    } else {
        engine::log::Warning("[Ad System] A second ad system was created; it stays inactive");
    }
}

AdSystem::~AdSystem()
{
    // Destroying an unregistered duplicate leaves the registered system in place.
    if (g_AdSystem == this) {
        g_AdSystem = nullptr;
    }
}

AdSystem* AdSystem::Instance()
{
    return g_AdSystem;
}

bool AdSystem::CanRequestAds(engine::ConsentStatus status)
{
    return status == engine::ConsentStatus::NotRequired ||
           status == engine::ConsentStatus::Obtained;
}

void AdSystem::Start()
{
    // Nothing to find: ConsentService() falls back to the first provider's consent when unset.
}

engine::RewardedVideo& AdSystem::ConsentService() const
{
    return m_ConsentController != nullptr ? *m_ConsentController : VideoProvider(0);
}

engine::ConsentStatus AdSystem::ConsentStatus() const
{
    return ConsentService().Consent();
}

void AdSystem::Log(std::string_view message)
{
    // Messages are dropped when no system is registered; LogError needs the instance too, but
    // ignores the debug switches.
    if (g_AdSystem != nullptr && (g_AdSystem->m_DebugOutput || engine::log::IsDebug("Ad System"))) {
        engine::log::Info("[Ad System] {}", message);
    }
}

void AdSystem::LogError(std::string_view message)
{
    if (g_AdSystem != nullptr) {
        engine::log::Error("[Ad System] {}", message);
    }
}

bool AdSystem::IsAdAvailable()
{
    AdSystem* self = g_AdSystem;
    if (self == nullptr) {
        return false;
    }
    if (self->m_AdSystemIsInitialized && VideoProvider(0).IsReady()) {
        return true;
    }
    // Asking before initialization logs an error on each call, besides answering false.
    if (!self->m_AdSystemIsInitialized) {
        LogError("The video providers are not initialized");
        return false;
    }
    return VideoProvider(1).IsReady();
}

bool AdSystem::IsShowingAd()
{
    AdSystem* self = g_AdSystem;
    if (self == nullptr) {
        return false;
    }
    for (const bool onScreen : self->m_OnScreen) {
        if (onScreen) {
            return true;
        }
    }
    return false;
}

bool AdSystem::GetShouldShowPrivacyButton()
{
    // Our providers keep everything on the device, so there are never privacy options to offer.
    return false;
}

void AdSystem::ShowPrivacyOptionsForm()
{
    Log("Consent form closed");
}

void AdSystem::ShowVideoAd(ResultCallback resultCallback)
{
    AdSystem* self = g_AdSystem;
    if (self == nullptr) {
        if (resultCallback) {
            resultCallback(VideoResultCodes::Other);
        }
        return;
    }
    // Both refusals call the given callback directly and leave m_Callback alone, so they cannot
    // disturb a callback stored by an earlier request.
    if (!IsAdAvailable()) {
        Log("No ad available, aborting");
        if (resultCallback) {
            resultCallback(VideoResultCodes::NoAdAvailable);
        }
        return;
    }
    // DeliverResult switches this back on, so after a finished video it stays off until the
    // held-back result goes out.
    self->m_RunInBackground = false;
    // Stored before the video starts, since a provider that answers from within Show would
    // otherwise find no callback.
    self->m_Callback = std::move(resultCallback);
    if (VideoProvider(0).IsReady()) {
        self->Show(0);
    } else if (VideoProvider(1).IsReady()) {
        self->Show(1);
    } else {
        // Reached when a provider stops being ready after the check above; the caller still gets
        // an answer.
        self->DeliverResult(VideoResultCodes::Other);
    }
}

void AdSystem::Show(int provider)
{
    // Marked before the provider is called, so that an answer given from within Show clears the
    // mark for good.
    m_OnScreen[static_cast<std::size_t>(provider)] = true;
    std::weak_ptr<int> alive = m_Alive;
    VideoProvider(provider).Show([this, alive, provider](engine::VideoResult result) {
        if (!alive.expired()) {
            OnVideoDone(provider, result);
        }
    });
}

void AdSystem::OnVideoDone(int provider, engine::VideoResult result)
{
    // Must be cleared for every result: Update returns early while a video counts as on screen,
    // and would then neither preload nor deliver the success.
    m_OnScreen[static_cast<std::size_t>(provider)] = false;
    switch (result) {
    case engine::VideoResult::Finished:
        Log(fmt::format("Ad Shown complete, app has focus ({}), waiting for ad close to trigger "
                        "callback. Ad still showing? {}. Application running in background? {}",
                        YesNo(m_AppHasFocus), YesNo(IsShowingAd()), YesNo(m_RunInBackground)));
        // The reward waits for Update, so the callback does not run while the application is still
        // without focus.
        m_IsWaitingToTriggerCallback = true;
        break;
    case engine::VideoResult::Skipped:
        DeliverResult(VideoResultCodes::UserSkipped);
        break;
    case engine::VideoResult::Failed:
        LogError(fmt::format("Error showing Ad Unit {}: PlaybackFailed - provider {} could not "
                             "play the video",
                             kRewardedPlacement, provider + 1));
        DeliverResult(VideoResultCodes::PlaybackFailed);
        break;
    }
    // Whatever the result, the provider is asked for its next video; after a skip or failure the
    // callback has already run by then.
    VideoProvider(provider).Load();
}

void AdSystem::DeliverResult(VideoResultCodes code)
{
    m_RunInBackground = true;
    // Emptying m_Callback before the call means a callback runs at most once. It may also request
    // another video itself, because the new callback is stored in the emptied member and is not
    // wiped afterwards.
    auto callback = std::exchange(m_Callback, nullptr);
    if (callback) {
        callback(code);
    }
}

void AdSystem::OnConsentDone(engine::ConsentStatus status)
{
    // Cleared after a refusal as well, so a later Update that still may not request ads asks
    // again.
    m_IsWaitingForConsent = false;
    if (CanRequestAds(status)) {
        Log(fmt::format("Consent updated: {}", ConsentName(status)));
    } else {
        LogError(fmt::format("Failed to gather consent with error: {} - can request ads? {}",
                             ConsentName(status), YesNo(CanRequestAds(ConsentStatus()))));
    }
}

void AdSystem::Initialize()
{
    // This says only that loading has been requested; whether a video can play is still up to each
    // provider's IsReady.
    m_AdSystemIsInitialized = true;
    if (m_TestMode) {
        Log("Test mode: the providers play their test videos");
    }
    for (int provider = 0; provider < kProviderCount; ++provider) {
        VideoProvider(provider).Load();
    }
}

void AdSystem::Preload()
{
    for (int provider = 0; provider < kProviderCount; ++provider) {
        // A provider that already holds a video is left alone; only those without one are asked to
        // load.
        if (!VideoProvider(provider).IsReady()) {
            VideoProvider(provider).Load();
        }
    }
}

void AdSystem::Update(float deltaTime)
{
    if (!IsRegistered()) {
        return;
    }
    // Consent is read anew on each call, not just at initialization, so a change takes effect at
    // the next Update.
    const bool canRequestAds = CanRequestAds(ConsentStatus());
    if (!m_AdSystemIsInitialized) {
        if (!canRequestAds) {
            if (!m_IsWaitingForConsent) {
                Log("Ad System not initialized, checking for consent.");
                // Set before the request, so an answer that arrives at once can clear it. While it
                // is set, further calls only log and no second request is made.
                m_IsWaitingForConsent = true;
                std::weak_ptr<int> alive = m_Alive;
                ConsentService().RequestConsent([this, alive](engine::ConsentStatus status) {
                    if (!alive.expired()) {
                        OnConsentDone(status);
                    }
                });
            } else {
                Log(fmt::format("Ad System not yet initialized. Waiting for consent? {}. Can "
                                "request ads? {}",
                                YesNo(m_IsWaitingForConsent), YesNo(canRequestAds)));
            }
            return;
        }
        Log(fmt::format("Ad System not yet initialized. Waiting for consent? {}. Can request "
                        "ads? {}",
                        YesNo(m_IsWaitingForConsent), YesNo(canRequestAds)));
        Initialize();
        return;
    }
    // Preloading and the held-back success both wait behind this check, and the countdown stands
    // still meanwhile.
    if (!canRequestAds || IsShowingAd()) {
        return;
    }
    m_PreloadAdsCountdown -= deltaTime;
    if (m_PreloadAdsCountdown <= 0.0f) {
        // Restarts at the full interval without carrying over the overshoot: 0.1 seconds left and
        // a step of 0.3 give 10 again, not 9.8.
        m_PreloadAdsCountdown = kPreloadInterval;
        Preload();
    }
    if (m_IsWaitingToTriggerCallback && m_AppHasFocus) {
        Log("Focus regained, triggering delayed callback now");
        // Cleared before the callback runs, so a video finished from within that callback can set
        // it again.
        m_IsWaitingToTriggerCallback = false;
        DeliverResult(VideoResultCodes::NoError);
    }
}

void AdSystem::OnApplicationFocus(bool focus)
{
    m_AppHasFocus = focus;
}

void AdSystem::OnApplicationPause(bool paused)
{
    // Pause and focus share one flag and the latest call wins, so resuming alone is enough to
    // release a held-back success.
    m_AppHasFocus = !paused;
}
