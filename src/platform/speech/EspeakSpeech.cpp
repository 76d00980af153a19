#include "platform/speech/EspeakSpeech.h"

#include "engine/Log.h"
#include "engine/NumberFormat.h"
#include "platform/audio/AudioDevice.h"

#include <atomic>
#include <espeak-ng/speak_lib.h>
#include <string>

namespace platform {
namespace {

// espeak-ng's state is global to the process; this guards against a second owner.
std::atomic<bool> g_VoiceOpen{false};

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
    if (g_VoiceOpen.exchange(true)) {
        engine::log::Warning("[Accessibility] espeak-ng is already in use");
        return nullptr;
    }
    const int rate = StartedEngineRate();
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
    const espeak_ERROR result = espeak_Synth(terminated.c_str(), terminated.size() + 1, 0,
                                             POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &samples);
    if (result != EE_OK) {
        engine::log::Warning("[Accessibility] espeak-ng could not speak \"{}\"", text);
        samples.clear();
    }
    return samples;
}

bool EspeakVoice::SetLanguage(std::string_view code)
{
    if (code.empty()) {
        return false;
    }
    const std::string name(code == "zh" ? "cmn" : code);
    if (espeak_SetVoiceByName(name.c_str()) == EE_OK) {
        return true;
    }
    espeak_VOICE wanted{};
    wanted.languages = name.c_str();
    return espeak_SetVoiceByProperties(&wanted) == EE_OK;
}

// --- played through SDL

std::unique_ptr<EspeakSpeech> EspeakSpeech::Open()
{
    auto voice = EspeakVoice::Open();
    if (!voice) {
        return nullptr;
    }
    std::string error;
    if (!StartAudioSubsystem(error)) {
        engine::log::Warning("[Accessibility] No audio for the voice: {}", error);
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = voice->SampleRate();
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    // No changes allowed: SDL converts to whatever the device plays.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        engine::log::Warning("[Accessibility] No audio device for the voice: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<EspeakSpeech>(new EspeakSpeech(std::move(voice), device));
}

EspeakSpeech::EspeakSpeech(std::unique_ptr<EspeakVoice> voice, SDL_AudioDeviceID device)
    : m_Voice(std::move(voice)), m_Device(device)
{
}

EspeakSpeech::~EspeakSpeech()
{
    SDL_CloseAudioDevice(m_Device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void EspeakSpeech::Say(std::string_view text, bool interrupt)
{
    if (interrupt) {
        Stop();
    }
    const std::vector<std::int16_t> samples = m_Voice->Synthesize(text);
    if (samples.empty()) {
        return;
    }
    const auto bytes = static_cast<Uint32>(samples.size() * sizeof(std::int16_t));
    if (SDL_QueueAudio(m_Device, samples.data(), bytes) != 0) {
        engine::log::Warning("[Accessibility] The voice could not play: {}", SDL_GetError());
    }
}

void EspeakSpeech::Stop()
{
    SDL_ClearQueuedAudio(m_Device);
}

bool EspeakSpeech::IsSpeaking() const
{
    return SDL_GetQueuedAudioSize(m_Device) > 0;
}

void EspeakSpeech::SetLanguage(std::string_view language)
{
    const std::string_view code = engine::LanguageCode(language);
    if (!code.empty() && !m_Voice->SetLanguage(code)) {
        engine::log::Warning("[Accessibility] espeak-ng has no voice for {}", language);
    }
}

} // namespace platform
