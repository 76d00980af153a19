/*
 * Implements the platform service interfaces in memory: calls are copied into public lists and
 * counters, and answers come from fields the test sets. The rewarded video also keeps state
 * between calls, holding the callback from Show until Complete delivers the outcome. Callbacks run
 * directly inside the call that triggers them, so the caller can get its answer before that call
 * returns.
 */
#pragma once
// Fakes of the platform services that record what the game asked of them (tests, the simulator).
#include "engine/Services.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::testing {

class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(std::string_view url) override
    {
        // Recorded even when `result` is false, so a test can check failed attempts too.
        opened.emplace_back(url);
        return result;
    }
    std::vector<std::string> opened;
    bool result = true;
};

class FixedDeviceLanguage final : public DeviceLanguage {
public:
    explicit FixedDeviceLanguage(std::string_view tag) : m_Locale(DeviceLocaleFromTag(tag)) {}
    DeviceLocale Get() const override { return m_Locale; }

private:
    DeviceLocale m_Locale;
};

class RecordingNotifications final : public Notifications {
public:
    struct Scheduled {
        std::string title;
        std::string text;
        std::int64_t delaySeconds;
    };

    void Initialize(const NotificationChannel& c) override
    {
        channel = c;
        ++initializeCalls;
    }
    void RequestPermission() override { ++permissionRequests; }
    void Schedule(std::string_view title, std::string_view text, std::int64_t delay) override
    {
        scheduled.push_back({std::string(title), std::string(text), delay});
    }
    void CancelAllScheduled() override
    {
        // Emptying the list keeps `scheduled` to what would still fire; the counter shows that a
        // cancel took place.
        scheduled.clear();
        ++cancelScheduledCalls;
    }
    void CancelAllDelivered() override { ++cancelDeliveredCalls; }

    // Empty until Initialize is called; a repeated call overwrites it.
    std::optional<NotificationChannel> channel;
    std::vector<Scheduled> scheduled; // still pending
    int initializeCalls = 0;
    int permissionRequests = 0;
    int cancelScheduledCalls = 0;
    int cancelDeliveredCalls = 0;
};

class RecordingAnalytics final : public Analytics {
public:
    struct Event {
        std::string name;
        AnalyticsParameters parameters;
    };

    void SendCustomEvent(std::string_view name, const AnalyticsParameters& parameters) override
    {
        // `optedOut` does not filter anything here, so events sent in spite of it become visible
        // to the test.
        events.push_back({std::string(name), parameters});
    }
    bool IsOptedOut() const override { return optedOut; }

    // The events of one name, in order.
    std::vector<Event> Named(std::string_view name) const
    {
        std::vector<Event> found;
        for (const auto& e : events) {
            if (e.name == name) {
                found.push_back(e);
            }
        }
        return found;
    }

    std::vector<Event> events;
    bool optedOut = false;
};

// A provider whose readiness, consent and outcome the test sets. With completeAtOnce off the
// callback waits for Complete(), as a real video that plays for a while.
class ScriptedRewardedVideo final : public RewardedVideo {
public:
    ConsentStatus Consent() const override { return consent; }
    void RequestConsent(std::function<void(ConsentStatus)> done) override
    {
        ++consentRequests;
        // Updated before the callback, so code that calls Consent() from inside it sees the new
        // answer.
        consent = consentAnswer;
        if (done) {
            done(consent);
        }
    }
    void Load() override
    {
        ++loads;
        // With `loadMakesReady` off, the load is counted but readiness stays as it was, as when no
        // video arrives.
        if (loadMakesReady) {
            ready = true;
        }
    }
    bool IsReady() const override { return ready; }
    void Show(std::function<void(VideoResult)> done) override
    {
        ++shows;
        // One load serves one showing; another Load or the test must make it ready again.
        ready = false;
        m_Pending = std::move(done);
        if (completeAtOnce) {
            Complete(result);
        }
    }
    // Finishes the video being shown, if any.
    void Complete(VideoResult outcome)
    {
        // The callback is taken out before it runs, so it may call Show again without the new
        // callback being wiped, and IsShowing() is already false inside it. A moved-from
        // std::function has no specified content, hence the explicit null.
        auto done = std::move(m_Pending);
        m_Pending = nullptr;
        if (done) {
            done(outcome);
        }
    }
    // Follows from the stored callback, so a Show given an empty function does not count as
    // showing.
    bool IsShowing() const { return static_cast<bool>(m_Pending); }

    // Left alone, these defaults play through at once: no consent needed, a video ready, and Show
    // reporting Finished before it returns.
    ConsentStatus consent = ConsentStatus::NotRequired;
    ConsentStatus consentAnswer = ConsentStatus::Obtained;
    bool ready = true;
    bool loadMakesReady = true;
    bool completeAtOnce = true;
    VideoResult result = VideoResult::Finished;
    int consentRequests = 0;
    int loads = 0;
    int shows = 0;

private:
    std::function<void(VideoResult)> m_Pending;
};

class RecordingSpeech final : public Speech {
public:
    struct Utterance {
        std::string text;
        bool interrupt;
    };

    void Say(std::string_view text, bool interrupt) override
    {
        // The interrupt flag is only noted; earlier utterances stay in the list.
        said.push_back({std::string(text), interrupt});
    }
    void Stop() override { ++stops; }
    bool IsSpeaking() const override { return speaking; }

    std::vector<Utterance> said;
    int stops = 0;
    // Set by the test alone; neither Say nor Stop changes it.
    bool speaking = false;
};

} // namespace engine::testing
