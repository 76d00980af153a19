/*
 * Builds the desktop services around the widget root, steps them once a frame and takes them down
 * in the destructor. Some parts are owned here, while the analytics and the video provider are
 * handed to engine::Services, whose slots the destructor clears again. Construction order matters
 * because later parts borrow from earlier ones: speech gets a pointer to the mixer that the sound
 * player owns, and the video player gets a reference to the provider.
 */
#include "ui/DesktopServices.h"

#include "accessibility/Orvane_AccessibilityManager.h"
#include "engine/Services.h"
#include "platform/audio/AudioMixer.h"
#include "platform/notify/DesktopNotifications.h"
#include "platform/notify/ReminderHandoff.h"
#include "platform/speech/Speech.h"
#include "services/AnalyticsFile.h"
#include "services/ServicesSettings.h"
#include "services/ShowcaseVideoProvider.h"
#include "ui/AccessibleWidgets.h"
#include "ui/SoundPlayer.h"
#include "ui/windows/ShowcaseVideoPlayer.h"

namespace ui {

DesktopServices::DesktopServices(UiRoot& root, const std::filesystem::path& dataDir,
                                 const std::filesystem::path& soundsDir, bool handOffReminders)
{
    // With an empty data folder m_Handoff stays null, so the destructor hands nothing over either.
    if (handOffReminders && !dataDir.empty()) {
        m_Handoff =
            std::make_unique<platform::ReminderHandoff>(dataDir, platform::CurrentExecutable());
        // The game is back: what the last run left for the desktop is the game's again.
        m_Handoff->WithdrawAll();
    }
    Orvane_AccessibilityManager::LoadState();
    // Sound first: the bundled voice speaks through the game's one sound device.
    auto mixer = platform::AudioMixer::Open();
    // The plain pointer is taken before the move on the next line empties `mixer`; speech needs it
    // afterwards.
    platform::AudioMixer* sound = mixer.get();
    m_Audio = std::make_unique<SoundPlayer>(std::move(mixer), soundsDir);
    m_Speech = std::make_unique<platform::InstalledSpeech>(platform::CreateSpeech(
        platform::SpeechChoiceFromEnvironment(), std::chrono::milliseconds(1500), sound));
    m_Access = std::make_unique<AccessibleInterface>(root);
    m_Notifications = std::make_unique<platform::InstalledDesktopNotifications>();
    engine::Services::SetAnalytics(std::make_unique<AnalyticsFile>(dataDir));

    const ServicesSettings settings = ServicesSettings::Load(ServicesSettings::DefaultFile());
    auto showcase = std::make_unique<ShowcaseVideoProvider>(settings.m_ShowcaseVideoSeconds);
    m_Showcase = showcase.get();
    m_ShowcasePlayer = std::make_unique<ShowcaseVideoPlayer>(root, *showcase);
    engine::Services::SetRewardedVideo(0, std::move(showcase));
}

DesktopServices::~DesktopServices()
{
    // The player was built on the provider, which the next line gives up, so the player goes
    // first.
    m_ShowcasePlayer.reset();
    engine::Services::SetRewardedVideo(0, nullptr);
    m_Showcase = nullptr;
    engine::Services::SetAnalytics(nullptr);
    if (m_Handoff) {
        // The waiting reminders must be taken out while m_Notifications still exists; it is reset
        // just below.
        const auto waiting = m_Notifications->TakeForHandoff();
        m_Handoff->HandOff(waiting);
    }
    m_Notifications.reset();
    m_Access.reset();
    // The voice may speak through the sound device, so it goes first.
    m_Speech.reset();
    m_Audio.reset();
}

void DesktopServices::Frame(float unscaledDeltaSeconds)
{
    Orvane_AccessibilityManager::Update(unscaledDeltaSeconds);
    m_Notifications->Poll();
    if (m_Showcase != nullptr) {
        m_Showcase->Update(unscaledDeltaSeconds);
    }
}

void DesktopServices::SetLanguage(std::string_view language)
{
    m_Speech->Backend().SetLanguage(language);
}

} // namespace ui
