#pragma once
// SDL's audio side, started once for everything that plays sound. Without a sound card the ALSA
// library writes a screen of errors to standard error on every attempt to open a device; those
// go to the debug log instead, and the caller writes the one line that matters.
#include <string>

namespace platform {

// Starts SDL's audio subsystem (each successful call is paired with SDL_QuitSubSystem); false,
// with SDL's reason in `error`, when no audio driver starts.
bool StartAudioSubsystem(std::string& error);

} // namespace platform
