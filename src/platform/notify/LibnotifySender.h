#pragma once
// Shows notifications through libnotify on the desktop session bus. Without a session bus, or
// when the notification server refuses, a warning is logged and nothing is shown: the game never
// waits for a desktop that is not there.
#include "platform/notify/DesktopNotifications.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

typedef struct _NotifyNotification NotifyNotification;

namespace platform {

using EnvironmentLookup = std::function<const char*(const char*)>;
using PathExists = std::function<bool(const std::filesystem::path&)>;

// A session bus is named in DBUS_SESSION_BUS_ADDRESS or listens at $XDG_RUNTIME_DIR/bus. Any
// other way to find one would start a bus of its own, which a game must not do.
bool SessionBusAvailable(const EnvironmentLookup& getenv, const PathExists& exists);
bool SessionBusAvailable();
// A process started with this environment may find a session bus some day: one is named, or
// $XDG_RUNTIME_DIR is set, where one may yet start to listen. Without either it never can.
bool SessionBusFindableLater(const EnvironmentLookup& getenv);
bool SessionBusFindableLater();

class LibnotifySender final : public NotificationSender {
public:
    using BusCheck = std::function<bool()>;
    static constexpr const char* kApplicationName = "Hollowmere";

    // Without a check, SessionBusAvailable() is asked before the first notification.
    explicit LibnotifySender(BusCheck busCheck = nullptr);
    ~LibnotifySender() override;
    LibnotifySender(const LibnotifySender&) = delete;
    LibnotifySender& operator=(const LibnotifySender&) = delete;

    void Open(const engine::NotificationChannel& channel) override;
    bool Show(std::string_view title, std::string_view text) override;
    void CloseAllShown() override;
    void Pump() override;

    // Turned off for the rest of the run after no bus was found or libnotify would not start.
    bool IsDisabled() const { return m_Disabled; }

private:
    bool EnsureStarted();
    void ForgetShown(bool close);

    BusCheck m_BusCheck;
    std::string m_Category;
    bool m_Started = false;
    bool m_Disabled = false;
    std::vector<NotifyNotification*> m_Shown;
};

} // namespace platform
