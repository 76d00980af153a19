/*
 * Logs each text instead of speaking it; with nothing playing, `interrupt` has no effect.
 */
#include "platform/speech/SpeechBackend.h"

#include "engine/Log.h"

namespace platform {

void LogSpeech::Say(std::string_view text, bool interrupt)
{
    (void)interrupt;
    engine::log::Info("[Accessibility] Say: {}", text);
}

} // namespace platform
