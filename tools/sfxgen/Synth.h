#pragma once
// A tiny additive synthesiser for short interface sounds: notes with a soft attack, an
// exponential decay and a release that always ends at silence, mixed into one float buffer.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace sfxgen {

constexpr int kSampleRate = 44100;

enum class Wave {
    Sine,
    Bell,       // sine with two inharmonic partials that die away faster
    Triangle,   // first odd harmonics, softer than a real triangle
    SoftSquare, // odd harmonics falling with the square of their number: round, not buzzy
    Noise,      // low-passed white noise
};

struct Note {
    Wave wave = Wave::Sine;
    double start = 0.0;     // seconds
    double duration = 0.1;  // seconds, release included
    double frequency = 440; // Hz at the start
    double glideTo = 0.0;   // Hz at the end; 0 keeps the pitch
    double amplitude = 1.0;
    double attack = 0.004; // seconds of rise, never a step
    double decay = 0.1;    // time constant of the exponential fall, seconds
};

class Sound {
public:
    void Add(const Note& note);
    // A feedback echo: repeats after `delay` seconds at `gain`, as a small room would.
    void Echo(double delay, double gain, int repeats);
    // Scales to the given peak and fades the last few milliseconds to exact silence.
    void Finish(double peak);
    // 16-bit mono PCM at kSampleRate.
    std::vector<std::int16_t> Pcm() const;
    double Seconds() const { return static_cast<double>(m_Samples.size()) / kSampleRate; }

private:
    void Reserve(std::size_t samples);
    std::vector<double> m_Samples;
    std::uint32_t m_Noise = 0x9E3779B9u;
};

bool WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& pcm);

} // namespace sfxgen
