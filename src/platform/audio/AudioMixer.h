#pragma once
// Sound playback through SDL2_mixer: named effects loaded once and played on free channels,
// and one music track. Without an audio device the game runs silent.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform {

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
};

} // namespace platform
