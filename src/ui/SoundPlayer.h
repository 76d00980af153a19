#pragma once
// The game's sound component: plays effects by name while the effects switch is on and is the
// music source that the music switch starts and pauses. The switches themselves are the
// switchboard's statics (options/GameAudio.h), switched by the options' player actions.
#include "platform/audio/AudioMixer.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace ui {

class SoundPlayer {
public:
    // Loads the effects from `sounds`; without a mixer (no audio device) it stays silent.
    explicit SoundPlayer(std::unique_ptr<platform::AudioMixer> mixer,
                         const std::filesystem::path& sounds = DefaultSoundsFolder());
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // The one registered at creation, null when none exists.
    static SoundPlayer* Instance();
    static std::filesystem::path DefaultSoundsFolder();

    // Effects: "tap", "coin", "sale", "error", "level_up", "chest", "boost". False while the
    // effects switch is off, and when the sound cannot play.
    bool PlayEffect(std::string_view name, float volume = 1.0f);
    // The music source's track; it plays, looping, while music is on.
    void SetMusicTrack(std::filesystem::path track);
    bool IsMusicPlaying() const;

    // Effects let through the switch (tests count them even without a device).
    int EffectsPlayed() const { return m_EffectsPlayed; }

private:
    void ApplyMusic(bool enabled);

    std::unique_ptr<platform::AudioMixer> m_Mixer;
    std::filesystem::path m_AudioSource;
    bool m_MusicStarted = false;
    int m_EffectsPlayed = 0;
};

} // namespace ui
