// Writes the interface sound effects: hm-sfxgen [output folder], by default assets/sounds.
#include "Synth.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using sfxgen::Sound;
using sfxgen::Wave;

namespace {

// Equal-tempered pitches used below.
constexpr double C5 = 523.25, E5 = 659.25, G5 = 783.99, B5 = 987.77;
constexpr double C6 = 1046.50, E6 = 1318.51, G6 = 1567.98, A6 = 1760.00, C7 = 2093.00;
constexpr double D7 = 2349.32, E7 = 2637.02, G7 = 3135.96;

// A soft tick for every button press.
Sound Tap()
{
    Sound s;
    s.Add({Wave::Sine, 0.0, 0.06, 1500, 900, 1.0, 0.002, 0.016});
    s.Add({Wave::Noise, 0.0, 0.02, 3000, 0, 0.12, 0.001, 0.006});
    s.Finish(0.55);
    return s;
}

// Two bright notes, the second ringing on.
Sound Coin()
{
    Sound s;
    s.Add({Wave::Bell, 0.0, 0.10, B5, 0, 0.7, 0.003, 0.06});
    s.Add({Wave::Bell, 0.075, 0.45, E6, 0, 1.0, 0.003, 0.14});
    s.Finish(0.6);
    return s;
}

// A quick rising arpeggio over a soft low knock: money in the till.
Sound Sale()
{
    Sound s;
    s.Add({Wave::Sine, 0.0, 0.12, C5, C5 * 0.8, 0.45, 0.003, 0.04});
    const double notes[] = {C6, E6, G6, C7};
    for (int i = 0; i < 4; ++i) {
        s.Add({Wave::Bell, 0.05 + 0.055 * i, 0.42, notes[i], 0, 0.55 + 0.1 * i, 0.003, 0.12});
    }
    s.Echo(0.11, 0.22, 3);
    s.Finish(0.6);
    return s;
}

// Two low, round notes falling: gentle, never harsh.
Sound Error()
{
    Sound s;
    s.Add({Wave::SoftSquare, 0.0, 0.14, 233.08, 0, 0.8, 0.006, 0.12});
    s.Add({Wave::SoftSquare, 0.15, 0.26, 174.61, 0, 0.85, 0.006, 0.14});
    s.Finish(0.5);
    return s;
}

// A major arpeggio into a ringing chord.
Sound LevelUp()
{
    Sound s;
    const double climb[] = {C5, E5, G5};
    for (int i = 0; i < 3; ++i) {
        s.Add({Wave::Triangle, 0.09 * i, 0.22, climb[i], 0, 0.7, 0.004, 0.16});
    }
    for (double pitch : {C6, E6, G6}) {
        s.Add({Wave::Bell, 0.27, 0.8, pitch, 0, 0.45, 0.004, 0.35});
    }
    s.Add({Wave::Triangle, 0.27, 0.8, C5, 0, 0.35, 0.01, 0.4});
    s.Echo(0.13, 0.2, 3);
    s.Finish(0.6);
    return s;
}

// A wooden lid knock and a fall of sparkles.
Sound Chest()
{
    Sound s;
    s.Add({Wave::Sine, 0.0, 0.14, 170, 90, 1.0, 0.002, 0.045});
    s.Add({Wave::Noise, 0.0, 0.05, 900, 0, 0.25, 0.001, 0.015});
    const double sparkle[] = {G7, E7, D7, C7, A6, G6, E6, C6};
    for (int i = 0; i < 8; ++i) {
        s.Add({Wave::Bell, 0.09 + 0.065 * i, 0.3, sparkle[i], 0, 0.32, 0.002, 0.08});
    }
    s.Echo(0.09, 0.25, 4);
    s.Finish(0.6);
    return s;
}

// A rising whoosh that lands on a bright chime.
Sound Boost()
{
    Sound s;
    s.Add({Wave::Sine, 0.0, 0.36, 300, 1400, 0.5, 0.08, 1.0});
    s.Add({Wave::Noise, 0.0, 0.36, 1200, 5000, 0.28, 0.2, 1.0});
    s.Add({Wave::Bell, 0.33, 0.55, G6, 0, 0.8, 0.003, 0.2});
    s.Add({Wave::Bell, 0.33, 0.55, D7, 0, 0.4, 0.003, 0.16});
    s.Echo(0.12, 0.2, 3);
    s.Finish(0.6);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(HM_ASSETS_DIR) / "sounds";
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    const std::vector<std::pair<std::string, std::function<Sound()>>> effects = {
        {"tap", Tap},          {"coin", Coin},   {"sale", Sale},   {"error", Error},
        {"level_up", LevelUp}, {"chest", Chest}, {"boost", Boost},
    };
    int failures = 0;
    for (const auto& [name, make] : effects) {
        const Sound sound = make();
        const auto file = folder / (name + ".wav");
        if (sfxgen::WriteWav(file, sound.Pcm())) {
            std::printf("%s  %.2f s\n", file.string().c_str(), sound.Seconds());
        } else {
            std::fprintf(stderr, "could not write %s\n", file.string().c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
