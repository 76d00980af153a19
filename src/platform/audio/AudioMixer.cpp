/*
 * Opens one sound device and plays three kinds of sound on it. Effects sit in a map by name and
 * take whichever mixer channel is free, music has a single slot, and the voice bypasses both: a
 * post-mix hook adds it on the device's thread. SDL_mixer's state is global to the process, so the
 * methods steer that state while the object owns the loaded sounds. Open sets everything up in
 * order and the destructor takes it down.
 */
#include "platform/audio/AudioMixer.h"

#include "engine/Log.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/VoiceStream.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

constexpr int kChannels = 16;

} // namespace

// Defined here because the header only forward-declares the SDL_mixer types.
void AudioMixer::ChunkDeleter::operator()(Mix_Chunk* chunk) const
{
    Mix_FreeChunk(chunk);
}

void AudioMixer::MusicDeleter::operator()(Mix_Music* music) const
{
    Mix_FreeMusic(music);
}

std::unique_ptr<AudioMixer> AudioMixer::Open()
{
    std::string error;
    if (!StartAudioSubsystem(error)) {
        engine::log::Warning("[Audio] No audio, the game plays silent: {}", error);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::log::Warning("[Audio] No sound device, the game plays silent: {}", Mix_GetError());
        // Balances Mix_Init and the subsystem start above, since no mixer object exists yet whose
        // destructor would do it.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    // std::make_unique cannot reach the private constructor.
    std::unique_ptr<AudioMixer> mixer(new AudioMixer());
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may have opened with other values than those requested. The voice must be
    // converted to the real ones, because its bytes are mixed in without further conversion.
    Mix_QuerySpec(&rate, &format, &channels);
    mixer->m_Voice = std::make_unique<VoiceStream>(format, channels, rate);
    Mix_SetPostMix(&VoiceStream::PostMix, mixer->m_Voice.get());
    return mixer;
}

AudioMixer::~AudioMixer()
{
    // The device's thread stops reaching the voice before it goes.
    Mix_SetPostMix(nullptr, nullptr);
    // Playback stops before the sounds it reads from are freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Chunks and music must go while the device is still open.
    m_Effects.clear();
    m_Music.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioMixer::LoadEffects(const std::filesystem::path& folder)
{
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".wav" || extension == ".ogg")) {
            files.push_back(entry.path());
        }
    }
    if (error) {
        engine::log::Warning("[Audio] Cannot read the sounds folder {}: {}", folder.string(),
                             error.message());
        return 0;
    }
    // Directory order is unspecified; sorting makes clashes predictable. With coin.ogg and
    // coin.wav, both named "coin", the .wav loads last and stays, yet both count as loaded.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const auto& file : files) {
        loaded += LoadEffect(file.stem().string(), file) ? 1 : 0;
    }
    return loaded;
}

bool AudioMixer::LoadEffect(const std::string& name, const std::filesystem::path& file)
{
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) {
        engine::log::Warning("[Audio] Cannot load {}: {}", file.string(), Mix_GetError());
        return false;
    }
    // Loading a name again frees its former chunk; a failed load has returned above and leaves the
    // former one in place.
    m_Effects[name].reset(chunk);
    return true;
}

bool AudioMixer::HasEffect(std::string_view name) const
{
    return m_Effects.find(name) != m_Effects.end();
}

bool AudioMixer::PlayEffect(std::string_view name, float volume)
{
    const auto it = m_Effects.find(name);
    if (it == m_Effects.end()) {
        engine::log::Warning("[Audio] No sound named {}", name);
        return false;
    }
    // -1 asks for any free channel and 0 means no repeats. A negative result means that none was
    // free.
    const int channel = Mix_PlayChannel(-1, it->second.get(), 0);
    if (channel < 0) {
        return false;
    }
    // A channel keeps the volume of its previous effect, so it is set on every play. 0.5 becomes
    // 64 of SDL_mixer's 128.
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME)));
    return true;
}

void AudioMixer::StopEffects()
{
    Mix_HaltChannel(-1);
}

int AudioMixer::PlayingEffects() const
{
    return Mix_Playing(-1);
}

bool AudioMixer::PlayMusic(const std::filesystem::path& file)
{
    // The old track is stopped and released before the new one is known to load, so a failure
    // leaves no music.
    Mix_HaltMusic();
    m_Music.reset(Mix_LoadMUS(file.string().c_str()));
    if (!m_Music) {
        engine::log::Warning("[Audio] Cannot load music {}: {}", file.string(), Mix_GetError());
        return false;
    }
    return Mix_PlayMusic(m_Music.get(), -1) == 0;
}

void AudioMixer::PauseMusic(bool paused)
{
    if (paused) {
        Mix_PauseMusic();
    } else {
        Mix_ResumeMusic();
    }
}

void AudioMixer::StopMusic()
{
    Mix_HaltMusic();
}

bool AudioMixer::IsMusicPlaying() const
{
    // SDL_mixer still reports paused music as playing, hence the second test.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

bool AudioMixer::QueueVoice(std::span<const std::int16_t> samples, int rate)
{
    // Open fills m_Voice before handing the mixer out, and nothing else can construct one, so
    // there is no null check.
    return m_Voice->Queue(samples, rate);
}

void AudioMixer::ClearVoice()
{
    m_Voice->Clear();
}

bool AudioMixer::IsVoicePlaying() const
{
    return m_Voice->IsPlaying();
}

std::size_t AudioMixer::VoiceBytesMixed() const
{
    return m_Voice->BytesMixed();
}

} // namespace platform
