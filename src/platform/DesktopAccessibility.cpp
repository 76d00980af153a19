/*
 * Reads one boolean from GSettings after checking that its schema and key are installed, and
 * answers nullopt when either is absent, so callers can tell a missing setting from one that is
 * off.
 */
#include "platform/DesktopAccessibility.h"

#include <gio/gio.h>

namespace platform {

namespace {
constexpr const char* kSchema = "org.gnome.desktop.a11y.applications";
constexpr const char* kKey = "screen-reader-enabled";
} // namespace

std::optional<bool> DesktopScreenReaderEnabled()
{
    // Looked up first: asking GSettings for a schema it does not know ends the process.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) {
        return std::nullopt;
    }
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchema, TRUE);
    if (schema == nullptr) {
        return std::nullopt;
    }
    // An installed schema may still lack the key, and reading an unknown key ends the process just
    // as an unknown schema does.
    const bool known = g_settings_schema_has_key(schema, kKey) != FALSE;
    g_settings_schema_unref(schema);
    if (!known) {
        return std::nullopt;
    }
    GSettings* settings = g_settings_new(kSchema);
    const bool enabled = g_settings_get_boolean(settings, kKey) != FALSE;
    g_object_unref(settings);
    return enabled;
}

} // namespace platform
