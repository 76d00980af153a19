/*
 * Turns text into samples with espeak-ng and plays them through the mixer. Synthesize lends its
 * local vector to the library, CollectSamples appends each chunk to it, and EspeakSpeech::Say
 * queues the finished buffer. Synthesis blocks the caller, so Stop and IsSpeaking concern only
 * playback in the mixer. The engine outlives the voice: closing one frees the slot for the next
 * without restarting espeak-ng.
 */
#include "platform/speech/EspeakSpeech.h"

#include "engine/Log.h"
#include "engine/NumberFormat.h"
#include "platform/audio/AudioMixer.h"

#include <atomic>
#include <espeak-ng/speak_lib.h>
#include <string>

namespace platform {
namespace {

// espeak-ng's state is global to the process; this guards against a second owner.
std::atomic<bool> g_VoiceOpen{false};

// espeak-ng calls this from within espeak_Synth, with a null wav at the end of the synthesis.
// Returning 0 asks it to go on; 1 would abort.
int CollectSamples(short* wav, int count, espeak_EVENT* events)
{
    if (!wav || count <= 0 || !events) {
        return 0;
    }
    auto* out = static_cast<std::vector<std::int16_t>*>(events->user_data);
    if (out) {
        out->insert(out->end(), wav, wav + count);
    }
    return 0;
}

} // namespace

// espeak-ng hangs when it is shut down after a second start, so it starts once per process and
// stays up until exit; the sample rate of that start, or 0 when it failed.
static int StartedEngineRate()
{
    // A static local runs its initialiser once, so a failure is kept as well: later calls get 0
    // again without a retry.
    static const int rate = [] {
        // DONT_EXIT: missing voice data must not end the game.
        const int r =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (r <= 0) {
            return 0;
        }
        espeak_SetSynthCallback(&CollectSamples);
        return r;
    }();
    return rate;
}

std::unique_ptr<EspeakVoice> EspeakVoice::Open()
{
    // exchange tests and claims the slot in one step, so two callers cannot both get it. The
    // failure path below must give it back, or no voice could open again.
    if (g_VoiceOpen.exchange(true)) {
        engine::log::Warning("[Accessibility] espeak-ng is already in use");
        return nullptr;
    }
    const int rate = StartedEngineRate();
    // The engine keeps the language a previous owner set, so English is chosen anew for each
    // voice.
    if (rate <= 0 || espeak_SetVoiceByName("en") != EE_OK) {
        g_VoiceOpen = false;
        engine::log::Warning("[Accessibility] espeak-ng has no voice data");
        return nullptr;
    }
    return std::unique_ptr<EspeakVoice>(new EspeakVoice(rate));
}

EspeakVoice::~EspeakVoice()
{
    g_VoiceOpen = false;
}

std::vector<std::int16_t> EspeakVoice::Synthesize(std::string_view text)
{
    std::vector<std::int16_t> samples;
    if (text.empty()) {
        return samples;
    }
    const std::string terminated(text);
    // In synchronous mode this returns after the last callback, so the local vector outlives its
    // use. The size includes the terminating zero.
    const espeak_ERROR result = espeak_Synth(terminated.c_str(), terminated.size() + 1, 0,
                                             POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &samples);
    if (result != EE_OK) {
        engine::log::Warning("[Accessibility] espeak-ng could not speak \"{}\"", text);
        // Drops a partial result, since callers take an empty vector for failure.
        samples.clear();
    }
    return samples;
}

bool EspeakVoice::SetLanguage(std::string_view code)
{
    if (code.empty()) {
        return false;
    }
    // espeak-ng lists Mandarin as "cmn".
    const std::string name(code == "zh" ? "cmn" : code);
    if (espeak_SetVoiceByName(name.c_str()) == EE_OK) {
        return true;
    }
    // No voice goes by that name, so espeak-ng is asked to pick one by language instead.
    espeak_VOICE wanted{};
    wanted.languages = name.c_str();
    return espeak_SetVoiceByProperties(&wanted) == EE_OK;
}

// --- played through the game's sound device

std::unique_ptr<EspeakSpeech> EspeakSpeech::Open(AudioMixer& sound)
{
    auto voice = EspeakVoice::Open();
    if (!voice) {
        return nullptr;
    }
    return std::unique_ptr<EspeakSpeech>(new EspeakSpeech(std::move(voice), sound));
}

EspeakSpeech::EspeakSpeech(std::unique_ptr<EspeakVoice> voice, AudioMixer& sound)
    : m_Voice(std::move(voice)), m_Sound(sound)
{
}

EspeakSpeech::~EspeakSpeech()
{
    // Silences what is still queued in the mixer, which must therefore still exist here.
    Stop();
}

void EspeakSpeech::Say(std::string_view text, bool interrupt)
{
    if (interrupt) {
        Stop();
    }
    // An empty text gives no samples, so with `interrupt` it only silences the voice.
    const std::vector<std::int16_t> samples = m_Voice->Synthesize(text);
    if (!samples.empty()) {
        m_Sound.QueueVoice(samples, m_Voice->SampleRate());
    }
}

void EspeakSpeech::Stop()
{
    m_Sound.ClearVoice();
}

bool EspeakSpeech::IsSpeaking() const
{
    return m_Sound.IsVoicePlaying();
}

void EspeakSpeech::SetLanguage(std::string_view language)
{
    const std::string_view code = engine::LanguageCode(language);
    if (!code.empty() && !m_Voice->SetLanguage(code)) {
        engine::log::Warning("[Accessibility] espeak-ng has no voice for {}", language);
    }
}

} // namespace platform
