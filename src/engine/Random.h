#pragma once
// The one shared random generator. Integer draws are uniform in [low, high), float draws uniform
// over [low, high] closed. Reversed bounds are swapped (Range(5, 2) draws from [2, 5)); an empty
// integer range returns low. A seed gives the same sequence on every platform.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    static int Range(int low, int high);
    static float Range(float low, float high);
    // A float in [0, 1].
    static float Value();

private:
    static std::mt19937_64& Generator();
};

} // namespace engine
