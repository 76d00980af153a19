#include "platform/audio/AudioDevice.h"

#include "engine/Log.h"

#include <SDL.h>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <string_view>

namespace platform {
namespace {

// alsa-lib's error handler type, declared here so that the game does not link the library.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void AlsaToDebugLog(const char* /*file*/, int /*line*/, const char* function, int /*err*/,
                    const char* fmt, ...)
{
    if (!engine::log::IsDebug("Platform")) {
        return;
    }
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    engine::log::Info("[Audio] ALSA {}: {}", function ? function : "", text);
}

// SDL loads alsa-lib itself when it picks the ALSA driver; only then is there anything to quiet.
void QuietAlsa()
{
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr || std::string_view(driver) != "alsa") {
        return;
    }
    void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) {
        return;
    }
    if (auto set =
            reinterpret_cast<AlsaSetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))) {
        set(&AlsaToDebugLog);
    }
    // The handle only counted up SDL's own; the library stays loaded.
    dlclose(library);
}

} // namespace

bool StartAudioSubsystem(std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    QuietAlsa();
    return true;
}

} // namespace platform
