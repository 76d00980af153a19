#pragma once
// The platform services the game talks to, as small interfaces with harmless defaults. The SDL
// side installs real back ends at start; headless runs keep the defaults, tests install the
// recording fakes of engine/testing/RecordingServices.h.
#include "engine/NumberFormat.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string GetText() const = 0; // "" when it holds no text
    virtual bool SetText(std::string_view text) = 0;
};

// Keeps the text in memory: copy and paste work inside one run without a system clipboard.
class MemoryClipboard final : public Clipboard {
public:
    std::string GetText() const override { return m_Text; }
    bool SetText(std::string_view text) override
    {
        m_Text = text;
        return true;
    }

private:
    std::string m_Text;
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool Open(std::string_view url) = 0; // false when refused or impossible
};

class NullUrlOpener final : public UrlOpener {
public:
    bool Open(std::string_view url) override; // logs and refuses
};

class DeviceLanguage {
public:
    virtual ~DeviceLanguage() = default;
    virtual DeviceLocale Get() const = 0;
};

class EnvironmentDeviceLanguage final : public DeviceLanguage {
public:
    DeviceLocale Get() const override { return DeviceLocaleFromEnvironment(); }
};

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
};

// Local notifications on one channel, each shown once after a delay.
class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void Initialize(const NotificationChannel& channel) = 0;
    virtual void RequestPermission() = 0;
    virtual void Schedule(std::string_view title, std::string_view text,
                          std::int64_t delaySeconds) = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void CancelAllDelivered() = 0;
};

class NullNotifications final : public Notifications {
public:
    void Initialize(const NotificationChannel&) override {}
    void RequestPermission() override {}
    void Schedule(std::string_view, std::string_view, std::int64_t) override {}
    void CancelAllScheduled() override {}
    void CancelAllDelivered() override {}
};

using AnalyticsValue = std::variant<bool, std::int64_t, double, std::string>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void SendCustomEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
    virtual bool IsOptedOut() const = 0;
};

class NullAnalytics final : public Analytics {
public:
    void SendCustomEvent(std::string_view, const AnalyticsParameters&) override {}
    bool IsOptedOut() const override { return false; }
};

enum class VideoResult { Finished, Skipped, Failed };
enum class ConsentStatus { Unknown, NotRequired, Obtained, Denied };

// One rewarded-video provider with its consent form.
class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual ConsentStatus Consent() const = 0;
    // Shows the consent form when needed; done gets the status it ends with.
    virtual void RequestConsent(std::function<void(ConsentStatus)> done) = 0;
    virtual void Load() = 0; // starts loading a video in the background
    virtual bool IsReady() const = 0;
    // Plays the loaded video; done is called exactly once, possibly before Show returns.
    virtual void Show(std::function<void(VideoResult)> done) = 0;
};

class NullRewardedVideo final : public RewardedVideo {
public:
    ConsentStatus Consent() const override { return ConsentStatus::NotRequired; }
    void RequestConsent(std::function<void(ConsentStatus)> done) override
    {
        if (done) {
            done(ConsentStatus::NotRequired);
        }
    }
    void Load() override {}
    bool IsReady() const override { return false; }
    void Show(std::function<void(VideoResult)> done) override
    {
        if (done) {
            done(VideoResult::Failed);
        }
    }
};

class Speech {
public:
    virtual ~Speech() = default;
    // interrupt: cut off what is being said; otherwise queue behind it.
    virtual void Say(std::string_view text, bool interrupt) = 0;
    virtual void Stop() = 0;
    virtual bool IsSpeaking() const = 0;
};

class NullSpeech final : public Speech {
public:
    void Say(std::string_view text,
             bool interrupt) override; // a log line while "Speech" debug is on
    void Stop() override {}
    bool IsSpeaking() const override { return false; }
};

// The services the game uses. Each starts as its default; a setter given nullptr restores it.
class Services {
public:
    static Clipboard& GetClipboard();
    static UrlOpener& GetUrlOpener();
    static DeviceLanguage& GetDeviceLanguage();
    static Notifications& GetNotifications();
    static Analytics& GetAnalytics();
    static RewardedVideo& GetRewardedVideo(int provider = 0); // providers 0 and 1
    static Speech& GetSpeech();

    static void SetClipboard(std::unique_ptr<Clipboard> service);
    static void SetUrlOpener(std::unique_ptr<UrlOpener> service);
    static void SetDeviceLanguage(std::unique_ptr<DeviceLanguage> service);
    static void SetNotifications(std::unique_ptr<Notifications> service);
    static void SetAnalytics(std::unique_ptr<Analytics> service);
    static void SetRewardedVideo(int provider, std::unique_ptr<RewardedVideo> service);
    static void SetSpeech(std::unique_ptr<Speech> service);

    static constexpr int kVideoProviders = 2;
    // Every service back to its default.
    static void Reset();
};

} // namespace engine
