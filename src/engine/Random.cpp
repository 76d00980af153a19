/*
 * Turns the raw 64-bit output of one process-wide generator into bounded integers and floats. Both
 * Range overloads draw through Below, so after Seed the results depend only on the seed and the
 * order of calls.
 */
#include "engine/Random.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

// Draws below `span` without modulo bias; written out so that a seed gives the same sequence on
// every standard library.
std::uint64_t Below(std::mt19937_64& gen, std::uint64_t span)
{
    // The largest multiple of span that fits: for span 10, the last 6 of the 2^64 values are
    // redrawn. span must not be 0.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                std::numeric_limits<std::uint64_t>::max() % span;
    std::uint64_t r = gen();
    while (r >= limit) {
        r = gen();
    }
    return r % span;
}

} // namespace

std::mt19937_64& Random::Generator()
{
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

void Random::Seed(std::uint64_t seed)
{
    Generator().seed(seed);
}

int Random::Range(int low, int high)
{
    if (low > high) {
        std::swap(low, high);
    }
    if (low == high) {
        return low;
    }
    // Widened first, as high - low can exceed an int: the full range gives 2^32 - 1.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
    return static_cast<int>(static_cast<std::int64_t>(low) +
                            static_cast<std::int64_t>(Below(Generator(), span)));
}

float Random::Range(float low, float high)
{
    if (std::isnan(low) || std::isnan(high)) {
        // One NaN bound yields the other bound, without a draw.
        return std::isnan(low) ? high : low;
    }
    if (low > high) {
        std::swap(low, high);
    }
    // 2^24 + 1 equally likely steps, both ends included.
    constexpr std::uint64_t kSteps = 1u << 24;
    const double t = static_cast<double>(Below(Generator(), kSteps + 1)) / kSteps;
    const double value = static_cast<double>(low) * (1.0 - t) + static_cast<double>(high) * t;
    const float result = static_cast<float>(value);
    return result < low ? low : (result > high ? high : result);
}

float Random::Value()
{
    return Range(0.0f, 1.0f);
}

} // namespace engine
