#pragma once
// The screen reader's voice on the game's one audio device: speech samples are converted to the
// device's format when queued and mixed over the music and effects by the device's own thread,
// so the voice needs no device of its own (which many drivers, the dummy one included, refuse).
#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace platform {

class VoiceStream {
public:
    // The device's format, rate and channel count, as the mixer opened it.
    VoiceStream(SDL_AudioFormat format, int channels, int rate);

    // 16-bit mono samples at `rate`, played after whatever is still waiting; false (logged) when
    // they cannot be converted.
    bool Queue(std::span<const std::int16_t> samples, int rate);
    void Clear();
    bool IsPlaying() const;
    // Bytes mixed into the device so far, in its format (tests see the voice arrive).
    std::size_t BytesMixed() const;

    // The mixer's post-mix hook: adds what is waiting into the device's buffer.
    static void SDLCALL PostMix(void* self, Uint8* stream, int length);

private:
    void MixInto(Uint8* stream, int length);

    SDL_AudioFormat m_Format;
    int m_Channels;
    int m_Rate;
    // Shared with the device's thread.
    mutable std::mutex m_Lock;
    std::vector<Uint8> m_Waiting;
    std::size_t m_Played = 0;
    std::size_t m_Mixed = 0;
};

} // namespace platform
