/*
 * Chooses the voice and hands it to the engine. CreateSpeech walks down a chain, each step taken
 * only while no backend exists: the daemon, espeak-ng, then the log. The choice sets where the
 * chain is entered, not where it ends, so asking for espeak-ng still gives the log when it cannot
 * open.
 */
#include "platform/speech/Speech.h"

#include "engine/Log.h"
#include "platform/speech/EspeakSpeech.h"
#include "platform/speech/SpeechDispatcherSpeech.h"

#include <cstdlib>
#include <string>

namespace platform {

SpeechChoice SpeechChoiceFromEnvironment()
{
    const char* value = std::getenv("HM_SPEECH");
    // A null from getenv must not reach std::string. Matching is exact, so "Log" falls through to
    // Auto.
    const std::string choice = value ? value : "";
    if (choice == "speechd" || choice == "speech-dispatcher") {
        return SpeechChoice::SpeechDispatcher;
    }
    if (choice == "espeak" || choice == "espeak-ng") {
        return SpeechChoice::Espeak;
    }
    if (choice == "log") {
        return SpeechChoice::Log;
    }
    return SpeechChoice::Auto;
}

std::unique_ptr<SpeechBackend>
CreateSpeech(SpeechChoice choice, std::chrono::milliseconds daemonTimeout, AudioMixer* sound)
{
    std::unique_ptr<SpeechBackend> backend;
    if (choice == SpeechChoice::Auto || choice == SpeechChoice::SpeechDispatcher) {
        const char* spawn = std::getenv("HM_SPEECHD_AUTOSPAWN");
        backend =
            SpeechDispatcherSpeech::Connect(daemonTimeout, spawn && std::string(spawn) == "1");
    }
    if (!backend && choice != SpeechChoice::Log && sound != nullptr) {
        backend = EspeakSpeech::Open(*sound);
    }
    if (!backend) {
        backend = std::make_unique<LogSpeech>();
    }
    engine::log::Debug("Accessibility", "[Accessibility] Speaking through {}", backend->Name());
    return backend;
}

// The services take ownership, so the raw pointer is read before the move; Backend() is valid only
// while this voice stays installed.
InstalledSpeech::InstalledSpeech(std::unique_ptr<SpeechBackend> backend) : m_Backend(backend.get())
{
    engine::Services::SetSpeech(std::move(backend));
}

InstalledSpeech::~InstalledSpeech()
{
    engine::Services::SetSpeech(nullptr);
}

} // namespace platform
