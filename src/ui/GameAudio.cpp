/*
 * Ties the game's sound switches to an audio mixer. The object registers itself and gives the
 * global ::GameAudio a hook that runs ApplyMusic, which starts, pauses or resumes the current
 * track. Effects instead check the global switch each time they are played. The setters store a
 * switch before applying it, and LoadSwitches applies the stored values.
 */
#include "ui/GameAudio.h"

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "options/GameAudio.h"

#include <utility>

namespace ui {
namespace {

constexpr const char* kMusicKey = "Option_MusicEnabled";
constexpr const char* kSFXKey = "Option_SFXEnabled";

GameAudio*& Registered()
{
    static GameAudio* instance = nullptr;
    return instance;
}

} // namespace

GameAudio::GameAudio(std::unique_ptr<platform::AudioMixer> mixer, std::filesystem::path sounds)
    : m_Mixer(std::move(mixer))
{
    if (Registered()) {
        engine::log::Warning("[Audio] A second GameAudio replaces the first");
    }
    Registered() = this;
    if (m_Mixer) {
        m_Mixer->LoadEffects(sounds);
    }
    ::GameAudio::SetMusicSourceHook([this](bool enabled) { ApplyMusic(enabled); });
}

GameAudio::~GameAudio()
{
    // An object that was replaced must leave its successor's registration and hook alone when it
    // is destroyed later.
    if (Registered() == this) {
        Registered() = nullptr;
        ::GameAudio::SetMusicSourceHook({});
    }
}

GameAudio* GameAudio::Instance()
{
    return Registered();
}

std::filesystem::path GameAudio::DefaultSoundsFolder()
{
    return std::filesystem::path(HM_ASSETS_DIR) / "sounds";
}

bool GameAudio::PlayEffect(std::string_view name, float volume)
{
    if (!::GameAudio::m_SFXEnabled) {
        return false;
    }
    // Counts requests made with effects on, even when there is no mixer or the mixer fails to play
    // the sound.
    ++m_EffectsPlayed;
    return m_Mixer && m_Mixer->PlayEffect(name, volume);
}

void GameAudio::SetMusicTrack(std::filesystem::path track)
{
    m_AudioSource = std::move(track);
    // Makes ApplyMusic call PlayMusic for the new track instead of resuming the old one.
    m_MusicStarted = false;
    ApplyMusic(::GameAudio::m_MusicEnabled);
}

bool GameAudio::IsMusicPlaying() const
{
    return m_Mixer && m_Mixer->IsMusicPlaying();
}

void GameAudio::ApplyMusic(bool enabled)
{
    if (!m_Mixer || m_AudioSource.empty()) {
        return;
    }
    if (!enabled) {
        m_Mixer->PauseMusic(true);
    } else if (!m_MusicStarted) {
        // Stays false when PlayMusic fails, so the next enabling tries again.
        m_MusicStarted = m_Mixer->PlayMusic(m_AudioSource);
    } else {
        m_Mixer->PauseMusic(false);
    }
}

void GameAudio::SetMusicEnabled(bool enabled)
{
    engine::PreferenceStore::Instance().SetInt(kMusicKey, enabled ? 1 : 0);
    ::GameAudio::EnableMusic(enabled);
}

void GameAudio::SetSFXEnabled(bool enabled)
{
    engine::PreferenceStore::Instance().SetInt(kSFXKey, enabled ? 1 : 0);
    ::GameAudio::EnableSFX(enabled);
}

void GameAudio::LoadSwitches()
{
    // A switch that was never stored counts as on.
    const engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    ::GameAudio::EnableMusic(store.GetInt(kMusicKey, 1) == 1);
    ::GameAudio::EnableSFX(store.GetInt(kSFXKey, 1) == 1);
}

} // namespace ui
