#pragma once
// The voice the player already set up for their desktop screen reader: texts go to the
// speech-dispatcher daemon when it answers.
#include "platform/speech/SpeechBackend.h"

#include <chrono>
#include <memory>
#include <string_view>

namespace platform {

class SpeechDispatcherSpeech final : public SpeechBackend {
public:
    // Null when no daemon answers within `timeout`. The daemon is started only with autospawn,
    // and then once: a failed start is not retried.
    static std::unique_ptr<SpeechDispatcherSpeech> Connect(std::chrono::milliseconds timeout,
                                                           bool autospawn = false);
    ~SpeechDispatcherSpeech() override;
    SpeechDispatcherSpeech(const SpeechDispatcherSpeech&) = delete;
    SpeechDispatcherSpeech& operator=(const SpeechDispatcherSpeech&) = delete;

    void Say(std::string_view text, bool interrupt) override;
    void Stop() override;
    // Until the daemon reports the last text ended or was cancelled, or a generous deadline
    // for the text's length passed (a daemon that went away never reports).
    bool IsSpeaking() const override;
    void SetLanguage(std::string_view language) override;
    std::string_view Name() const override { return "speech-dispatcher"; }

private:
    struct Connection; // the library's connection type cannot be declared ahead
    explicit SpeechDispatcherSpeech(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> m_Connection;
    std::chrono::steady_clock::time_point m_Deadline{};
};

} // namespace platform
