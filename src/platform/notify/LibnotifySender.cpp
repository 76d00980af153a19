/*
 * Shows notifications through libnotify, starting the library only at the first Show.
 * EnsureStarted checks for a session bus and remembers success or failure for this sender's
 * lifetime. Each notification shown is kept in m_Shown, which owns one reference to it until
 * ForgetShown lets it go. The library is shared by the senders in the process through a count of
 * those that started it.
 */
#include "platform/notify/LibnotifySender.h"

#include "engine/Log.h"

#include <cstdlib>
#include <libnotify/notify.h>
#include <system_error>

namespace platform {
namespace {

// libnotify is initialised once per process; the last sender that started it stops it.
int g_Users = 0;

} // namespace

// A non-empty bus address is enough by itself. Otherwise the runtime folder must hold an entry
// named "bus": /run/user/1000 leads to a look at /run/user/1000/bus. Both lookups are passed in,
// so the rule can run without the real environment.
bool SessionBusAvailable(const EnvironmentLookup& getenv, const PathExists& exists)
{
    const char* address = getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') {
        return true;
    }
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && *runtime != '\0' && exists(std::filesystem::path(runtime) / "bus");
}

bool SessionBusAvailable()
{
    return SessionBusAvailable([](const char* name) { return std::getenv(name); },
                               [](const std::filesystem::path& path) {
                                   // With the error code, a path that cannot be examined counts as
                                   // absent instead of throwing.
                                   std::error_code ec;
                                   return std::filesystem::exists(path, ec);
                               });
}

// Looser than SessionBusAvailable: a runtime folder counts even when it holds no "bus" yet.
bool SessionBusFindableLater(const EnvironmentLookup& getenv)
{
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"}) {
        const char* value = getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

bool SessionBusFindableLater()
{
    return SessionBusFindableLater([](const char* name) { return std::getenv(name); });
}

LibnotifySender::LibnotifySender(BusCheck busCheck)
    : m_BusCheck(busCheck ? std::move(busCheck) : BusCheck([] { return SessionBusAvailable(); }))
{
}

LibnotifySender::~LibnotifySender()
{
    // Shown notifications stay on the desktop; only our handles on them go.
    ForgetShown(false);
    // A sender that never started was not counted, so the short-circuit keeps it from lowering the
    // count.
    if (m_Started && --g_Users == 0) {
        notify_uninit();
    }
}

void LibnotifySender::Open(const engine::NotificationChannel& channel)
{
    // Only remembered here; Show attaches it to each notification, and the library is not started
    // yet.
    m_Category = channel.id;
}

bool LibnotifySender::EnsureStarted()
{
    if (m_Started) {
        return true;
    }
    // One failure is final for this sender, so the warning appears once and later calls return at
    // once.
    if (m_Disabled) {
        return false;
    }
    if (!m_BusCheck()) {
        engine::log::Warning("[Notifications] No desktop session bus; notifications are not shown");
        m_Disabled = true;
        return false;
    }
    // Another sender may have started the library already; then this one only joins the count.
    if (!notify_is_initted() && !notify_init(kApplicationName)) {
        engine::log::Warning("[Notifications] The desktop notification library did not start");
        m_Disabled = true;
        return false;
    }
    m_Started = true;
    ++g_Users;
    return true;
}

bool LibnotifySender::Show(std::string_view title, std::string_view text)
{
    if (!EnsureStarted()) {
        return false;
    }
    // A string_view need not end in a null character, which libnotify's C strings require.
    const std::string summary(title);
    const std::string body(text);
    NotifyNotification* notification =
        notify_notification_new(summary.c_str(), body.c_str(), nullptr);
    if (notification == nullptr) {
        engine::log::Warning("[Notifications] A notification could not be made");
        return false;
    }
    if (!m_Category.empty()) {
        notify_notification_set_category(notification, m_Category.c_str());
    }
    GError* error = nullptr;
    if (!notify_notification_show(notification, &error)) {
        engine::log::Warning("[Notifications] The desktop did not show the notification: {}",
                             error != nullptr ? error->message : "no reason given");
        // The error belongs to the caller and may be null even on failure.
        if (error != nullptr) {
            g_error_free(error);
        }
        g_object_unref(notification);
        return false;
    }
    // The reference from notify_notification_new passes to the list; the failure path above drops
    // it instead.
    m_Shown.push_back(notification);
    return true;
}

void LibnotifySender::CloseAllShown()
{
    ForgetShown(true);
}

// With `close` the notifications are also withdrawn from the desktop; either way the references
// are released and the list ends empty.
void LibnotifySender::ForgetShown(bool close)
{
    for (NotifyNotification* notification : m_Shown) {
        if (close && m_Started) {
            GError* error = nullptr;
            // Already dismissed by the player: the server says so, and that is fine.
            if (!notify_notification_close(notification, &error) && error != nullptr) {
                g_error_free(error);
            }
        }
        g_object_unref(notification);
    }
    m_Shown.clear();
}

void LibnotifySender::Pump()
{
    // Before a successful start this sender has shown nothing, so there are no replies to fetch.
    if (!m_Started) {
        return;
    }
    // The server's replies (closed, dismissed) arrive as events on the default context; a few
    // per frame keep them from piling up without ever blocking.
    for (int i = 0; i < 8 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

} // namespace platform
