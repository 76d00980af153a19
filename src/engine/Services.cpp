/*
 * Holds one slot per service, or per provider for videos, and hands out references to what is in
 * it. A getter fills an empty slot with its default, a setter moves its argument in and destroys
 * the previous service, and Reset empties every slot. A reference from a getter is therefore good
 * only until that slot is set or reset.
 */
#include "engine/Services.h"

#include "engine/Log.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

struct ServiceSet {
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<UrlOpener> urlOpener;
    std::unique_ptr<DeviceLanguage> deviceLanguage;
    std::unique_ptr<Notifications> notifications;
    std::unique_ptr<Analytics> analytics;
    std::array<std::unique_ptr<RewardedVideo>, Services::kVideoProviders> videos;
    std::unique_ptr<Speech> speech;
};

// A function-local static is built on first use, so services can be set even from other static
// initialisers.
ServiceSet& Set()
{
    static ServiceSet set;
    return set;
}

// Fills an empty slot with its default on first use.
template <class Default, class Base> Base& Get(std::unique_ptr<Base>& slot)
{
    // A setter given nullptr just leaves the slot empty, and the default appears here at the next
    // getter call.
    if (!slot) {
        slot = std::make_unique<Default>();
    }
    return *slot;
}

int ProviderIndex(int provider)
{
    if (provider < 0 || provider >= Services::kVideoProviders) {
        // The setter passes through here as well: with two providers, index 2 is logged and
        // replaces provider 0.
        log::Error("[Services] No rewarded-video provider {}; using provider 0", provider);
        return 0;
    }
    return provider;
}

} // namespace

bool NullUrlOpener::Open(std::string_view url)
{
    log::Warning("[Services] Cannot open \"{}\": no browser here", url);
    return false;
}

void NullSpeech::Say(std::string_view text, bool interrupt)
{
    log::Debug("Speech", "[Speech] {}{}", interrupt ? "(interrupt) " : "", text);
}

Clipboard& Services::GetClipboard()
{
    return Get<MemoryClipboard>(Set().clipboard);
}
UrlOpener& Services::GetUrlOpener()
{
    return Get<NullUrlOpener>(Set().urlOpener);
}
DeviceLanguage& Services::GetDeviceLanguage()
{
    return Get<EnvironmentDeviceLanguage>(Set().deviceLanguage);
}
Notifications& Services::GetNotifications()
{
    return Get<NullNotifications>(Set().notifications);
}
Analytics& Services::GetAnalytics()
{
    return Get<NullAnalytics>(Set().analytics);
}
RewardedVideo& Services::GetRewardedVideo(int provider)
{
    return Get<NullRewardedVideo>(Set().videos[ProviderIndex(provider)]);
}
Speech& Services::GetSpeech()
{
    return Get<NullSpeech>(Set().speech);
}

void Services::SetClipboard(std::unique_ptr<Clipboard> service)
{
    Set().clipboard = std::move(service);
}
void Services::SetUrlOpener(std::unique_ptr<UrlOpener> service)
{
    Set().urlOpener = std::move(service);
}
void Services::SetDeviceLanguage(std::unique_ptr<DeviceLanguage> service)
{
    Set().deviceLanguage = std::move(service);
}
void Services::SetNotifications(std::unique_ptr<Notifications> service)
{
    Set().notifications = std::move(service);
}
void Services::SetAnalytics(std::unique_ptr<Analytics> service)
{
    Set().analytics = std::move(service);
}
void Services::SetRewardedVideo(int provider, std::unique_ptr<RewardedVideo> service)
{
    Set().videos[ProviderIndex(provider)] = std::move(service);
}
void Services::SetSpeech(std::unique_ptr<Speech> service)
{
    Set().speech = std::move(service);
}

void Services::Reset()
{
    // Move out first so that a service whose destructor reaches for Services finds a sane set.
    ServiceSet old = std::move(Set());
    // The old services are destroyed on return, after this line, so a default their destructors
    // ask for is made in the new set and stays there.
    Set() = ServiceSet{};
}

} // namespace engine
