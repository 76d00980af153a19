/*
 * Mixes notes into one buffer of doubles and writes the result as a mono WAV file. Add sums each
 * note onto what is already there, so notes may overlap. Echo repeats what has been added so far,
 * and Finish sets the level and fades the end, so the order is Add, Echo, Finish, then Pcm, whose
 * samples go to WriteWav.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace sfxgen {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;
constexpr double kRelease = 0.012; // seconds every note takes to reach silence at its end

// An S curve from 0 to 1, flat at both ends, so ramps start and stop without a corner: 0.25 gives
// 0.0625 * 2.5, about 0.156. The clamp holds it at 1 once an attack is over.
double Smooth(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// 1 below 6 kHz, falling to 0 at 12 kHz.
double Brightness(double frequency)
{
    return std::clamp((12000.0 - frequency) / 6000.0, 0.0, 1.0);
}

} // namespace

// Changes the size, not just the capacity, and never shrinks it: new samples are silence and old
// ones stay.
void Sound::Reserve(std::size_t samples)
{
    if (m_Samples.size() < samples) {
        m_Samples.resize(samples, 0.0);
    }
}

// Start and duration must not be negative; frequency, attack and decay must be above 0, since each
// is divided by.
void Sound::Add(const Note& note)
{
    const auto first = static_cast<std::size_t>(note.start * kSampleRate);
    const auto count = static_cast<std::size_t>(note.duration * kSampleRate);
    Reserve(first + count + 1);
    const double endFrequency = note.glideTo > 0.0 ? note.glideTo : note.frequency;
    double phase = 0.0;
    double lowPass = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double progress = static_cast<double>(i) / static_cast<double>(count);
        // Exponential glide sounds even to the ear.
        const double frequency = note.frequency * std::pow(endFrequency / note.frequency, progress);
        // Summing the phase step by step keeps the wave unbroken while the pitch glides. From 1500
        // to 900 Hz it is at about 1162 Hz halfway.
        phase += kTau * frequency / kSampleRate;
        double value = 0.0;
        switch (note.wave) {
        case Wave::Sine:
            value = std::sin(phase);
            break;
        // At 3135.96 Hz the first partial lies near 8655 Hz and keeps about 0.56 of its strength;
        // the second, near 16934 Hz, is silent.
        case Wave::Bell:
            // Partials fade out towards the top of hearing, so high bells stay sweet.
            value = std::sin(phase) +
                    0.35 * Brightness(frequency * 2.76) * std::exp(-t / (note.decay * 0.35)) *
                        std::sin(phase * 2.76) +
                    0.15 * Brightness(frequency * 5.40) * std::exp(-t / (note.decay * 0.2)) *
                        std::sin(phase * 5.40);
            break;
        case Wave::Triangle:
            value = std::sin(phase) - std::sin(3 * phase) / 9.0 + std::sin(5 * phase) / 25.0;
            break;
        case Wave::SoftSquare:
            value = std::sin(phase) + std::sin(3 * phase) / 9.0 + std::sin(5 * phase) / 25.0 +
                    std::sin(7 * phase) / 49.0;
            break;
        case Wave::Noise: {
            // A xorshift step. A state other than 0 never becomes 0, where it would stick, and it
            // carries on from note to note.
            m_Noise ^= m_Noise << 13;
            m_Noise ^= m_Noise >> 17;
            m_Noise ^= m_Noise << 5;
            const double white = static_cast<double>(m_Noise) / 4294967295.0 * 2.0 - 1.0;
            // The note's frequency is the filter's corner.
            const double k = 1.0 - std::exp(-kTau * frequency / kSampleRate);
            // A one-pole low-pass: the output moves by the share k towards each white value. A
            // corner of 3000 Hz gives k of about 0.35; a lower one gives a smaller k and a duller
            // noise.
            lowPass += k * (white - lowPass);
            value = lowPass * 2.0;
            break;
        }
        }
        const double left = note.duration - t;
        // The attack starts the note at 0 and the release brings it down at the end however slow
        // the decay is, so neither end is a step.
        const double envelope =
            Smooth(t / note.attack) * std::exp(-t / note.decay) * Smooth(left / kRelease);
        m_Samples[first + i] += note.amplitude * envelope * value;
    }
}

void Sound::Echo(double delay, double gain, int repeats)
{
    const auto offset = static_cast<std::size_t>(delay * kSampleRate);
    const std::size_t original = m_Samples.size();
    Reserve(original + offset * static_cast<std::size_t>(repeats));
    // Going upwards, each sample reads one that already holds its own echo, so a gain of 0.22
    // gives repeats of 0.22, 0.048 and 0.011. The count of repeats only sets how much room is
    // added for the tail.
    for (std::size_t i = offset; i < m_Samples.size(); ++i) {
        m_Samples[i] += gain * m_Samples[i - offset];
    }
}

void Sound::Finish(double peak)
{
    double loudest = 0.0;
    for (double s : m_Samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    // A silent buffer gets scale 0 instead of a division by zero.
    const double scale = loudest > 0.0 ? peak / loudest : 0.0;
    const auto fade = static_cast<std::size_t>(0.008 * kSampleRate);
    for (std::size_t i = 0; i < m_Samples.size(); ++i) {
        const std::size_t left = m_Samples.size() - 1 - i;
        const double tail = left < fade ? Smooth(static_cast<double>(left) / fade) : 1.0;
        m_Samples[i] *= scale * tail;
    }
    if (!m_Samples.empty()) {
        m_Samples.front() = 0.0;
        m_Samples.back() = 0.0;
    }
}

std::vector<std::int16_t> Sound::Pcm() const
{
    std::vector<std::int16_t> pcm;
    pcm.reserve(m_Samples.size());
    for (double s : m_Samples) {
        // 32767 on both sides keeps the range symmetric: 0.6 becomes 19660, and anything beyond 1
        // is clipped rather than wrapped.
        pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0)));
    }
    return pcm;
}

namespace {

void Put32(std::ofstream& out, std::uint32_t v)
{
    // Lowest byte first, as WAV wants, whatever the machine's own order: 44100 is written as 44 AC
    // 00 00 in hex.
    const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    out.write(bytes, 4);
}

void Put16(std::ofstream& out, std::uint16_t v)
{
    const char bytes[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

} // namespace

bool WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& pcm)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes, so 36 of them count
    // besides the samples.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, kSampleRate);
    // Bytes per second, then bytes per sample frame and bits per sample; all three must change
    // together with the channels or sample width.
    Put32(out, kSampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (std::int16_t s : pcm) {
        Put16(out, static_cast<std::uint16_t>(s));
    }
    return static_cast<bool>(out);
}

} // namespace sfxgen
