#pragma once
// Picks the screen reader's voice: speech-dispatcher when its daemon answers, else espeak-ng
// through the game's sound device, else the log. HM_SPEECH=speechd|espeak|log forces one (tests,
// bug reports); HM_SPEECHD_AUTOSPAWN=1 lets the first connection attempt start the daemon.
#include "platform/speech/SpeechBackend.h"

#include <chrono>
#include <memory>
#include <string_view>

namespace platform {

class AudioMixer;

enum class SpeechChoice { Auto, SpeechDispatcher, Espeak, Log };

// From HM_SPEECH; Auto when unset or unknown.
SpeechChoice SpeechChoiceFromEnvironment();

// The first voice of the chain from `choice` on that works; never null (the log always does).
// espeak-ng speaks through `sound`, the game's one device, which must outlive the voice; without
// one (the game found no sound device) it is not tried.
std::unique_ptr<SpeechBackend>
CreateSpeech(SpeechChoice choice = SpeechChoice::Auto,
             std::chrono::milliseconds daemonTimeout = std::chrono::milliseconds(1500),
             AudioMixer* sound = nullptr);

// Installs a voice into engine::Services for its lifetime and puts the default back after;
// it must go before SDL quits.
class InstalledSpeech {
public:
    explicit InstalledSpeech(std::unique_ptr<SpeechBackend> backend);
    ~InstalledSpeech();
    InstalledSpeech(const InstalledSpeech&) = delete;
    InstalledSpeech& operator=(const InstalledSpeech&) = delete;

    SpeechBackend& Backend() { return *m_Backend; }

private:
    SpeechBackend* m_Backend;
};

} // namespace platform
