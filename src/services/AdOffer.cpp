/*
 * Drives the rewarded-video offer with one countdown, m_AdTimer, which in turn measures the wait
 * for an offer, the time an offer stays up and the pause after a video. UpdateAdTimer moves
 * between waiting and offering; a player who accepts is passed to AdSystem, whose result comes
 * back through RewardedAdFinished. A finished video starts a routine that ends in GrantAdGems, and
 * a single reward there schedules the double-up offer. The static calls reach the object through
 * g_Instance.
 */
#include "services/AdOffer.h"

#include "core/Localization.h"
#include "engine/Log.h"
#include "engine/Routines.h"
#include "simulation/Gameplay.h"

#include <string_view>

namespace {

AdOffer* g_Instance = nullptr;

// The base presenter's methods do nothing, so GrantAdGems can run without screens and needs no
// null test at each call.
AdOfferPresenter& NoPresenter()
{
    static AdOfferPresenter none;
    return none;
}

// Waits out a running catch-up, so that the gems land in the caught-up game.
engine::Routine _EarnGemsForWatchedAd(AdOffer* offer)
{
    while (offer->GetGameplay().m_IsCatchingUp) {
        co_await engine::WaitSeconds{AdOffer::kCatchupPollSeconds};
    }
    offer->GrantAdGems();
}

} // namespace

WatchAdWindowContent WatchAdWindowContent::For(bool doubleUp)
{
    WatchAdWindowContent content;
    content.m_ShowDoubleRibbon = doubleUp;
    content.m_HeaderKey = doubleUp ? "Ad_DoubleUp" : "Reward";
    content.m_PromptKey = doubleUp ? "Ad_DoubleUp_Header" : "Ad_Description";
    content.m_GemCountText = doubleUp ? "x 2" : "x 1";
    content.m_AccessiblePrefix =
        std::string(doubleUp ? "{0} +2 " : "{0} +1 ") + Localization::Get("Accessibility_Gems");
    return content;
}

AdOffer::AdOffer(Gameplay& gameplay, engine::RoutineScheduler& scheduler,
                 AdOfferPresenter* presenter)
    : m_Gameplay(gameplay), m_Scheduler(scheduler), m_Presenter(presenter)
{
    g_Instance = this;
}

AdOffer::~AdOffer()
{
    // The routine and the delayed call both hold a plain pointer to this offer, so they must be
    // stopped before it is gone.
    m_Scheduler.StopAll(this);
    m_Scheduler.CancelInvoke(this);
    // An older offer must not unregister a newer one that has taken its place.
    if (g_Instance == this) {
        g_Instance = nullptr;
    }
}

AdOffer* AdOffer::Instance()
{
    return g_Instance;
}

void AdOffer::SetPresenter(AdOfferPresenter* presenter)
{
    m_Presenter = presenter;
}

void AdOffer::ApplySettings(const ServicesSettings::AdOfferTimings& timings)
{
    m_AdTimer = timings.m_FirstOfferInSec;
    m_AdTimeBetweenAdOffersInMin = timings.m_TimeBetweenAdOffersInMin;
    m_AdTimeBetweenWatchingInMin = timings.m_TimeBetweenWatchingInMin;
    // The same setting fills the current pause and its starting value, which lets OnGameLoaded
    // undo the increases gathered during play.
    m_AdTimeBetweenWatchingStartThreshhold = timings.m_TimeBetweenWatchingInMin;
    m_AdTimerThresholdIncrease = timings.m_TimerThresholdIncrease;
    m_AdOfferDuractionInMin = timings.m_OfferDurationInMin;
    m_AdOfferDuractionInMin_Accessible = timings.m_OfferDurationInMin_Accessible;
}

float AdOffer::AdOfferDuractionInMin() const
{
    return m_Gameplay.Questions().IsScreenReaderActive() ? m_AdOfferDuractionInMin_Accessible
                                                         : m_AdOfferDuractionInMin;
}

void AdOffer::OnGameLoaded()
{
    m_AdTimeBetweenWatchingInMin = m_AdTimeBetweenWatchingStartThreshhold;
}

void AdOffer::UpdateAdTimer(float deltaTime)
{
    // Zero or less means the timer is stopped, so the switch below happens once per countdown.
    if (!(m_AdTimer > 0.0f)) {
        return;
    }
    m_AdTimer -= deltaTime;
    if (m_AdTimer > 0.0f) {
        return;
    }
    // With the default values an offer stays up for 60 seconds, then 180 seconds pass before the
    // next attempt; an attempt that finds no video is repeated after 30.
    if (m_AdOfferActive) {
        m_AdOfferActive = false;
        m_AdTimer = m_AdTimeBetweenAdOffersInMin * 60.0f;
    } else if (AdSystem::IsAdAvailable()) {
        m_AdOfferActive = true;
        m_AdIsDoubleUp = false;
        m_AdTimer = AdOfferDuractionInMin() * 60.0f;
    } else {
        m_AdTimer = kRetryWithoutVideoSeconds;
    }
}

// Asking can change the state: when the video is gone while the offer is up, the offer is
// withdrawn and UpdateAdTimer tries again 5 seconds later.
bool AdOffer::ShowAdOfferButton()
{
    AdOffer* self = g_Instance;
    if (self == nullptr || !self->m_AdOfferActive) {
        return false;
    }
    if (AdSystem::IsAdAvailable()) {
        return true;
    }
    self->m_AdOfferActive = false;
    self->m_AdTimer = kRetryAfterWithdrawnSeconds;
    return false;
}

float AdOffer::GetAdTimerProgress()
{
    AdOffer* self = g_Instance;
    if (self == nullptr || !self->m_AdOfferActive) {
        return 0.0f;
    }
    // The share of the offer time still left: 15 seconds of a 60-second offer give 0.25.
    return self->m_AdTimer / (self->AdOfferDuractionInMin() * 60.0f);
}

bool AdOffer::IsDoubleUpOffered()
{
    return g_Instance != nullptr && g_Instance->m_DoubleUpOffered;
}

void AdOffer::OnUserChoseToWatchAd(bool doubleUp, bool gemReward)
{
    AdOffer* self = g_Instance;
    if (self == nullptr) {
        return;
    }
    if (doubleUp) {
        self->m_DoubleUpOffered = false;
    }
    self->m_AdIsDoubleUp = doubleUp;
    self->m_AdIsGems = gemReward;
    // The offer is looked up again when the result arrives, since this one may have been destroyed
    // while the video played.
    AdSystem::ShowVideoAd([](AdSystem::VideoResultCodes code) {
        if (AdOffer* offer = AdOffer::Instance()) {
            offer->RewardedAdFinished(code);
        }
    });
}

void AdOffer::OnUserDeclinedToWatchAd(bool doubleUp, bool /*gemReward*/)
{
    AdOffer* self = g_Instance;
    if (self != nullptr && doubleUp) {
        self->m_DoubleUpOffered = false;
        // Declining lengthens the pause after later videos, by default from 1.5 to 1.7 minutes;
        // the countdown already running is not touched.
        self->m_AdTimeBetweenWatchingInMin += self->m_AdTimerThresholdIncrease;
    }
}

void AdOffer::RewardedAdFinished(AdSystem::VideoResultCodes resultCode)
{
    using C = AdSystem::VideoResultCodes;
    m_AdOfferActive = false;
    switch (resultCode) {
    case C::NoAdAvailable:
        m_AdTimer = kRetryAfterNoAdSeconds;
        break;
    case C::UserSkipped:
    case C::PlaybackFailed:
    case C::Other:
        m_AdTimer = m_AdTimeBetweenAdOffersInMin * 60.0f;
        break;
    case C::NoError:
        m_Scheduler.Start(_EarnGemsForWatchedAd(this), this);
        break;
    }
}

void AdOffer::GrantAdGems()
{
    // Read before the increase below, so a double-up lengthens the pause after the next video, not
    // this one: by default 90 seconds now and 102 the next time.
    m_AdTimer = m_AdTimeBetweenWatchingInMin * 60.0f;
    const bool doubleUp = m_AdIsDoubleUp;
    if (doubleUp) {
        m_AdTimeBetweenWatchingInMin += m_AdTimerThresholdIncrease;
    }
    const std::uint32_t gems = doubleUp ? 2 : 1;
    m_Gameplay.AddGems(gems, GemSource::WatchedAd);
    m_Gameplay.Events().Spoken.Raise(Localization::Fill(
        Localization::Get("Accessibility_YouGainedXXGems"), "XX", std::to_string(gems)));
    AdOfferPresenter& presenter = m_Presenter != nullptr ? *m_Presenter : NoPresenter();
    if (doubleUp) {
        presenter.PlayGemPopupAnimation(false);
        m_AdIsDoubleUp = false;
    } else {
        presenter.PlayGemPopupAnimation(true);
        // Only a single reward leads to another offer, so the chain ends with the double-up video.
        m_Scheduler.Invoke(this, "OfferDoubleUpAd", kDoubleUpOfferDelaySeconds,
                           [this] { OfferDoubleUpAd(); });
    }
}

void AdOffer::OfferDoubleUpAd()
{
    // The video may have gone during the delay, so it is checked again; without a presenter no
    // window could be answered, and the flag stays unset.
    if (AdSystem::IsAdAvailable() && m_Presenter != nullptr) {
        m_DoubleUpOffered = true;
        m_Presenter->ShowWatchAdWindow(true);
    }
}
