#pragma once
// The audio switchboard the options drive: music and sound-effect switches. The real music source
// is installed by the presentation layer; headless it is absent.
#include <functional>

class GameAudio {
public:
    static inline bool m_MusicEnabled = true;
    static inline bool m_SFXEnabled = true;

    static void EnableMusic(bool bEnable);
    static void EnableSFX(bool bEnable);

    // Called with the new music state so the music source can start or stop.
    static void SetMusicSourceHook(std::function<void(bool)> hook);
    static void ResetStatics();
};
