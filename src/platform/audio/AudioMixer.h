#pragma once
// Sound playback through SDL2_mixer: named effects loaded once and played on free channels,
// one music track, and the screen reader's voice, all on one device. Without an audio device the
// game runs silent.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform {

class VoiceStream;

class AudioMixer {
public:
    // Null (logged) when no audio device opens.
    static std::unique_ptr<AudioMixer> Open();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Loads every .wav and .ogg in the folder under its file name without extension ("coin");
    // returns how many loaded. Files that fail are logged and skipped.
    int LoadEffects(const std::filesystem::path& folder);
    bool LoadEffect(const std::string& name, const std::filesystem::path& file);
    bool HasEffect(std::string_view name) const;

    // False when the effect is unknown or every channel is busy. Volume 0..1.
    bool PlayEffect(std::string_view name, float volume = 1.0f);
    void StopEffects();
    int PlayingEffects() const;

    // Starts the track from its beginning, looping; false when it cannot be loaded.
    bool PlayMusic(const std::filesystem::path& file);
    // Pauses and resumes the track where it was.
    void PauseMusic(bool paused);
    void StopMusic();
    bool IsMusicPlaying() const;

    // The voice: 16-bit mono samples at `rate`, mixed over music and effects whatever the sound
    // switches say, after what is still waiting. False when they cannot be played.
    bool QueueVoice(std::span<const std::int16_t> samples, int rate);
    void ClearVoice();
    bool IsVoicePlaying() const;
    // Voice bytes mixed into the device so far.
    std::size_t VoiceBytesMixed() const;

private:
    AudioMixer() = default;

    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(Mix_Music* music) const;
    };

    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>, std::less<>> m_Effects;
    std::unique_ptr<Mix_Music, MusicDeleter> m_Music;
    std::unique_ptr<VoiceStream> m_Voice;
};

} // namespace platform
