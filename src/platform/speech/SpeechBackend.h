#pragma once
// A voice for the screen reader that can also follow the game's language. The reader's queue
// hands it one text at a time.
#include "engine/Services.h"

#include <string>
#include <string_view>

namespace platform {

class SpeechBackend : public engine::Speech {
public:
    // A dictionary language name ("German", "Portoguese", ...); unknown names keep the voice.
    virtual void SetLanguage(std::string_view language) = 0;
    // "speech-dispatcher", "espeak-ng" or "log", for the log and the options page.
    virtual std::string_view Name() const = 0;
};

// Writes "[Accessibility] Say: <text>" for every text: the voice of last resort.
class LogSpeech final : public SpeechBackend {
public:
    void Say(std::string_view text, bool interrupt) override;
    void Stop() override {}
    bool IsSpeaking() const override { return false; }
    void SetLanguage(std::string_view) override {}
    std::string_view Name() const override { return "log"; }
};

} // namespace platform
