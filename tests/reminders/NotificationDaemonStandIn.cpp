// A desktop notification server for tests: owns the notification service's name on the session
// bus of DBUS_SESSION_BUS_ADDRESS, answers as a server would, and appends "<summary>\t<body>"
// to a file for every notification it is sent. Prints "ready" once it owns the name.
//   hm_notification_daemon_stand_in <file>
#include <cstdio>
#include <fstream>
#include <gio/gio.h>
#include <string>

namespace {

// GDBus checks the arguments of incoming calls against these signatures before OnCall runs, which
// is why OnCall can read them by position without checking types.
constexpr const char* kInterface =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/>"
    "<arg type='i' direction='in'/><arg type='u' direction='out'/></method>"
    "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
    "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
    "<method name='GetServerInformation'><arg type='s' direction='out'/>"
    "<arg type='s' direction='out'/><arg type='s' direction='out'/>"
    "<arg type='s' direction='out'/></method>"
    "</interface></node>";

std::string g_File;
// Ids start at 1, as 0 is no valid notification id.
guint32 g_NextId = 1;

// Runs on the main thread, from the loop in main, so the globals need no lock. Each branch answers
// the invocation; a call left unanswered would keep its sender waiting until it timed out.
void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer)
{
    const std::string name = method;
    if (name == "Notify") {
        const gchar* summary = nullptr;
        const gchar* body = nullptr;
        // Positions count from 0, so 3 and 4 are the fourth and fifth arguments of Notify. "&s"
        // borrows the text from parameters, and nothing here is to be freed.
        g_variant_get_child(parameters, 3, "&s", &summary);
        g_variant_get_child(parameters, 4, "&s", &body);
        // The temporary stream closes at the end of the statement, so the line is in the file
        // before the sender gets its reply.
        std::ofstream(g_File, std::ios::app) << summary << '\t' << body << '\n';
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", g_NextId++));
    } else if (name == "GetCapabilities") {
        const gchar* caps[] = {"body", nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
    } else if (name == "GetServerInformation") {
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(ssss)", "stand-in", "tests", "1", "1.2"));
    } else {
        // CloseNotification ends here: a null value sends an empty reply.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: hm_notification_daemon_stand_in <file>\n");
        return 2;
    }
    g_File = argv[1];
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        std::fprintf(stderr, "no session bus: %s\n", error->message);
        return 1;
    }
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    static const GDBusInterfaceVTable vtable = {OnCall, nullptr, nullptr, {}};
    // Registered before the name is requested, so whoever sees the name owned finds the object
    // behind it.
    g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0],
                                      &vtable, nullptr, nullptr, nullptr);
    // The blocking call works before the main loop runs, because GDBus does its reading and
    // writing on a thread of its own. GLib needs error to be null on entry, and it still is after
    // the successful connection above.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.Notifications", 4u), nullptr, G_DBUS_CALL_FLAGS_NONE,
        -1, nullptr, &error);
    if (reply == nullptr) {
        std::fprintf(stderr, "cannot own the name: %s\n", error->message);
        return 1;
    }
    g_variant_unref(reply);
    std::printf("ready\n");
    // Into a pipe, output is buffered until the buffer fills or the program exits; without the
    // flush a waiting test would not see the line.
    std::fflush(stdout);
    // Nothing quits this loop: the server runs until its process is ended. Calls that arrive
    // before it starts wait and are answered once it runs.
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    return 0;
}
