/*
 * Holds speech as a byte buffer already in the device's format. Queue converts and appends on the
 * caller's side, while the device's thread comes in through PostMix and consumes from the front by
 * advancing m_Played. The lock guards the buffer and both counters, and m_Played never exceeds the
 * buffer's size.
 */
#include "platform/audio/VoiceStream.h"

#include "engine/Log.h"

#include <algorithm>
#include <cstring>

namespace platform {

VoiceStream::VoiceStream(SDL_AudioFormat format, int channels, int rate)
    : m_Format(format), m_Channels(channels), m_Rate(rate)
{
}

bool VoiceStream::Queue(std::span<const std::int16_t> samples, int rate)
{
    if (samples.empty()) {
        return true;
    }
    SDL_AudioCVT convert{};
    // A negative result means no conversion exists; zero means the formats already match and
    // `needed` stays 0.
    if (SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, 1, rate, m_Format, static_cast<Uint8>(m_Channels),
                          m_Rate) < 0) {
        engine::log::Warning("[Accessibility] The voice cannot be played on this sound device: {}",
                             SDL_GetError());
        return false;
    }
    convert.len = static_cast<int>(samples.size_bytes());
    // SDL converts in place, so the buffer needs room for the largest intermediate step: 100
    // samples are 200 bytes, and a len_mult of 2 makes that 400.
    std::vector<Uint8> converted(samples.size_bytes() *
                                 static_cast<std::size_t>(std::max(convert.len_mult, 1)));
    std::memcpy(converted.data(), samples.data(), samples.size_bytes());
    convert.buf = converted.data();
    if (convert.needed != 0 && SDL_ConvertAudio(&convert) != 0) {
        engine::log::Warning("[Accessibility] The voice could not be converted: {}",
                             SDL_GetError());
        return false;
    }
    // Cuts off the spare room, which would otherwise be played as sound.
    converted.resize(convert.needed != 0 ? static_cast<std::size_t>(convert.len_cvt)
                                         : samples.size_bytes());

    // Locked only after the conversion, so the device's thread does not wait for it.
    const std::lock_guard lock(m_Lock);
    // Played bytes are dropped only once all are played; until then m_Played just moves along.
    if (m_Played == m_Waiting.size()) {
        m_Waiting.clear();
        m_Played = 0;
    }
    m_Waiting.insert(m_Waiting.end(), converted.begin(), converted.end());
    return true;
}

void VoiceStream::Clear()
{
    const std::lock_guard lock(m_Lock);
    // m_Mixed stays, as it counts over the stream's whole life.
    m_Waiting.clear();
    m_Played = 0;
}

bool VoiceStream::IsPlaying() const
{
    const std::lock_guard lock(m_Lock);
    return m_Played < m_Waiting.size();
}

std::size_t VoiceStream::BytesMixed() const
{
    const std::lock_guard lock(m_Lock);
    return m_Mixed;
}

void SDLCALL VoiceStream::PostMix(void* self, Uint8* stream, int length)
{
    static_cast<VoiceStream*>(self)->MixInto(stream, length);
}

void VoiceStream::MixInto(Uint8* stream, int length)
{
    const std::lock_guard lock(m_Lock);
    const std::size_t left = m_Waiting.size() - m_Played;
    // With 300 bytes waiting, 100 played and a request for 1024, 200 are mixed and the rest of the
    // device's buffer is left alone.
    const std::size_t count = std::min(left, static_cast<std::size_t>(std::max(length, 0)));
    if (count == 0) {
        return;
    }
    SDL_MixAudioFormat(stream, m_Waiting.data() + m_Played, m_Format, static_cast<Uint32>(count),
                       SDL_MIX_MAXVOLUME);
    m_Played += count;
    m_Mixed += count;
}

} // namespace platform
