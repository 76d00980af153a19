#pragma once
// What the desktop game plugs into the engine's services for one run: the voice and the screen
// reader over the widget tree, sound, analytics into the data folder, desktop reminders and the
// in-game showcase video. Built once the window exists; torn down before the widget root.
#include <filesystem>
#include <memory>
#include <string_view>

class ShowcaseVideoPlayer;
class ShowcaseVideoProvider;

namespace platform {
class InstalledDesktopNotifications;
class ReminderHandoff;
class InstalledSpeech;
} // namespace platform

namespace ui {

class AccessibleInterface;
class SoundPlayer;
class UiRoot;

class DesktopServices {
public:
    // With `handOffReminders`, reminders handed to the desktop by the last run are withdrawn now
    // and those still waiting when this one ends are handed over (a real play session; never a
    // test or a screenshot run, whose reminders would outlive it).
    DesktopServices(UiRoot& root, const std::filesystem::path& dataDir,
                    const std::filesystem::path& soundsDir, bool handOffReminders = false);
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    // Once a frame, also while minimised: the reader's speech queue, due reminders, the video.
    void Frame(float unscaledDeltaSeconds);
    // The voice follows the text language.
    void SetLanguage(std::string_view language);

    AccessibleInterface& Access() { return *m_Access; }
    ShowcaseVideoProvider* Showcase() { return m_Showcase; }
    ShowcaseVideoPlayer* ShowcasePlayer() { return m_ShowcasePlayer.get(); }

private:
    std::unique_ptr<platform::InstalledSpeech> m_Speech;
    std::unique_ptr<AccessibleInterface> m_Access;
    std::unique_ptr<SoundPlayer> m_Audio;
    std::unique_ptr<platform::InstalledDesktopNotifications> m_Notifications;
    std::unique_ptr<platform::ReminderHandoff> m_Handoff;
    // Owned by the engine's services once installed.
    ShowcaseVideoProvider* m_Showcase = nullptr;
    std::unique_ptr<ShowcaseVideoPlayer> m_ShowcasePlayer;
};

} // namespace ui
