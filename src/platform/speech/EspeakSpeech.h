#pragma once
// The bundled voice: espeak-ng synthesises each text into a buffer that the game's own sound
// device plays over the music and effects. Used when no speech daemon answers.
#include "platform/speech/SpeechBackend.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class AudioMixer;

// espeak-ng in synchronous mode. The library keeps one global state, so at most one exists;
// the engine itself starts with the first and stays up until the process ends.
class EspeakVoice {
public:
    // Null when espeak-ng has no voice data here, or another voice is open.
    static std::unique_ptr<EspeakVoice> Open();
    ~EspeakVoice();
    EspeakVoice(const EspeakVoice&) = delete;
    EspeakVoice& operator=(const EspeakVoice&) = delete;

    // 16-bit mono samples at SampleRate(); empty when synthesis failed.
    std::vector<std::int16_t> Synthesize(std::string_view text);
    int SampleRate() const { return m_SampleRate; }
    // An ISO 639-1 code; false (and the voice unchanged) when espeak-ng has no such voice.
    bool SetLanguage(std::string_view code);

private:
    explicit EspeakVoice(int sampleRate) : m_SampleRate(sampleRate) {}
    int m_SampleRate;
};

class EspeakSpeech final : public SpeechBackend {
public:
    // Speaks through `sound`, which must outlive it; null when espeak-ng has no voice.
    static std::unique_ptr<EspeakSpeech> Open(AudioMixer& sound);
    ~EspeakSpeech() override;
    EspeakSpeech(const EspeakSpeech&) = delete;
    EspeakSpeech& operator=(const EspeakSpeech&) = delete;

    void Say(std::string_view text, bool interrupt) override;
    void Stop() override;
    bool IsSpeaking() const override;
    void SetLanguage(std::string_view language) override;
    std::string_view Name() const override { return "espeak-ng"; }

private:
    EspeakSpeech(std::unique_ptr<EspeakVoice> voice, AudioMixer& sound);

    std::unique_ptr<EspeakVoice> m_Voice;
    AudioMixer& m_Sound;
};

} // namespace platform
