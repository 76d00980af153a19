/*
 * Runs a video as a clock with one pending callback: Load arms it, Show starts it, and Update adds
 * time until the duration is reached. Update, Skip and Abort all end through Finish, which tells
 * the view first and the caller second. A stored callback is what marks a video as playing.
 */
#include "services/ShowcaseVideoProvider.h"

#include <algorithm>
#include <cmath>
#include <utility>

// std::max would pass a NaN on, so lengths that are not finite are replaced by the minimum first.
ShowcaseVideoProvider::ShowcaseVideoProvider(float durationSeconds)
    : m_Duration(std::isfinite(durationSeconds)
                     ? std::max(durationSeconds, ServicesSettings::kMinimumShowcaseSeconds)
                     : ServicesSettings::kMinimumShowcaseSeconds)
{
}

ShowcaseVideoProvider::~ShowcaseVideoProvider() = default;

void ShowcaseVideoProvider::RequestConsent(std::function<void(engine::ConsentStatus)> done)
{
    if (done) {
        done(engine::ConsentStatus::NotRequired);
    }
}

void ShowcaseVideoProvider::Load()
{
    // The video is part of the game: loading cannot fail.
    m_Loaded = true;
}

bool ShowcaseVideoProvider::IsReady() const
{
    return m_Loaded && !IsPlaying() && m_View != nullptr;
}

void ShowcaseVideoProvider::Show(std::function<void(engine::VideoResult)> done)
{
    if (!IsReady()) {
        if (done) {
            done(engine::VideoResult::Failed);
        }
        return;
    }
    m_Loaded = false;
    m_Elapsed = 0.0f;
    // A missing callback becomes one that does nothing, because an empty m_Done would mean that no
    // video is playing.
    m_Done = done ? std::move(done) : [](engine::VideoResult) {};
    m_View->OnVideoStarted(m_Duration);
}

void ShowcaseVideoProvider::Update(float unscaledDeltaSeconds)
{
    if (!IsPlaying()) {
        return;
    }
    if (std::isfinite(unscaledDeltaSeconds) && unscaledDeltaSeconds > 0.0f) {
        m_Elapsed = std::min(m_Elapsed + unscaledDeltaSeconds, m_Duration);
    }
    if (m_View != nullptr) {
        m_View->OnVideoProgress(m_Elapsed, m_Duration);
    }
    if (m_Elapsed >= m_Duration) {
        Finish(engine::VideoResult::Finished);
    }
}

void ShowcaseVideoProvider::Skip()
{
    if (IsPlaying()) {
        Finish(engine::VideoResult::Skipped);
    }
}

void ShowcaseVideoProvider::Abort()
{
    if (IsPlaying()) {
        Finish(engine::VideoResult::Failed);
    }
}

float ShowcaseVideoProvider::Remaining() const
{
    return IsPlaying() ? m_Duration - m_Elapsed : 0.0f;
}

void ShowcaseVideoProvider::Finish(engine::VideoResult result)
{
    // Emptied before anyone is told, so IsPlaying is already false in the callback, which may load
    // and show again.
    auto done = std::exchange(m_Done, nullptr);
    if (m_View != nullptr) {
        m_View->OnVideoEnded(result);
    }
    done(result);
}
