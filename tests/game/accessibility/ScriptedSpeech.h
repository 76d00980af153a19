#pragma once
// A voice for the reader's tests: records what it was told and, when holding, keeps speaking
// each text until the test finishes it.
#include "engine/Services.h"

#include <string>
#include <vector>

namespace accessibility_test {

class ScriptedSpeech final : public engine::Speech {
public:
    void Say(std::string_view text, bool interrupt) override
    {
        said.emplace_back(text);
        interrupts.push_back(interrupt);
        speaking = holding;
    }
    void Stop() override
    {
        ++stops;
        speaking = false;
    }
    bool IsSpeaking() const override { return speaking; }
    void Finish() { speaking = false; }

    std::vector<std::string> said;
    std::vector<bool> interrupts;
    int stops = 0;
    bool speaking = false;
    bool holding = false;
};

} // namespace accessibility_test
