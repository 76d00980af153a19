/*
 * Holds the music and sound-effect switches; only a music change is also passed to the installed
 * hook, if there is one.
 */
#include "options/GameAudio.h"

#include <utility>

namespace {

std::function<void(bool)>& MusicSourceHook()
{
    static std::function<void(bool)> hook;
    return hook;
}

} // namespace

void GameAudio::EnableMusic(bool bEnable)
{
    m_MusicEnabled = bEnable;
    if (MusicSourceHook()) {
        MusicSourceHook()(bEnable);
    }
}

void GameAudio::EnableSFX(bool bEnable)
{
    m_SFXEnabled = bEnable;
}

void GameAudio::SetMusicSourceHook(std::function<void(bool)> hook)
{
    MusicSourceHook() = std::move(hook);
}

void GameAudio::ResetStatics()
{
    m_MusicEnabled = true;
    m_SFXEnabled = true;
    // Drops the music hook too; it must be installed again afterwards.
    MusicSourceHook() = {};
}
