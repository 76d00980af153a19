/*
 * Passes effect requests to the mixer and starts, pauses or resumes the music. The constructor
 * registers the player and hooks ApplyMusic into GameAudio, so the music switch and a newly set
 * track both end in that one method. The mixer may be null, in which case nothing sounds.
 */
#include "ui/SoundPlayer.h"

#include "engine/Log.h"
#include "options/GameAudio.h"

#include <utility>

namespace ui {
namespace {

SoundPlayer*& RegisteredPlayer()
{
    static SoundPlayer* instance = nullptr;
    return instance;
}

} // namespace

SoundPlayer::SoundPlayer(std::unique_ptr<platform::AudioMixer> mixer,
                         const std::filesystem::path& sounds)
    : m_Mixer(std::move(mixer))
{
    if (RegisteredPlayer()) {
        engine::log::Warning("[Audio] A second SoundPlayer replaces the first");
    }
    RegisteredPlayer() = this;
    if (m_Mixer) {
        m_Mixer->LoadEffects(sounds);
    }
    ::GameAudio::SetMusicSourceHook([this](bool enabled) { ApplyMusic(enabled); });
}

SoundPlayer::~SoundPlayer()
{
    // A player that a newer one has replaced must leave the newer one's registration and hook
    // alone.
    if (RegisteredPlayer() == this) {
        RegisteredPlayer() = nullptr;
        ::GameAudio::SetMusicSourceHook({});
    }
}

SoundPlayer* SoundPlayer::Instance()
{
    return RegisteredPlayer();
}

std::filesystem::path SoundPlayer::DefaultSoundsFolder()
{
    return std::filesystem::path(HM_ASSETS_DIR) / "sounds";
}

bool SoundPlayer::PlayEffect(std::string_view name, float volume)
{
    if (!::GameAudio::m_SFXEnabled) {
        return false;
    }
    ++m_EffectsPlayed;
    return m_Mixer && m_Mixer->PlayEffect(name, volume);
}

void SoundPlayer::SetMusicTrack(std::filesystem::path track)
{
    m_AudioSource = std::move(track);
    // Makes ApplyMusic start the new track instead of merely resuming the old one.
    m_MusicStarted = false;
    ApplyMusic(::GameAudio::m_MusicEnabled);
}

bool SoundPlayer::IsMusicPlaying() const
{
    return m_Mixer && m_Mixer->IsMusicPlaying();
}

void SoundPlayer::ApplyMusic(bool enabled)
{
    if (!m_Mixer || m_AudioSource.empty()) {
        return;
    }
    if (!enabled) {
        m_Mixer->PauseMusic(true);
    } else if (!m_MusicStarted) {
        // If the start fails the flag stays false, so the next enabling call tries again rather
        // than resuming.
        m_MusicStarted = m_Mixer->PlayMusic(m_AudioSource);
    } else {
        m_Mixer->PauseMusic(false);
    }
}

} // namespace ui
