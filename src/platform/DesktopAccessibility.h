#pragma once
// The desktop's own accessibility settings, where the desktop exposes them.
#include <optional>

namespace platform {

// GNOME's "screen reader enabled" setting; nullopt where the desktop has no such setting.
std::optional<bool> DesktopScreenReaderEnabled();

} // namespace platform
