/*
 * Tests the static random generator for repeatability, bounds and even spread. Seed sets the state
 * that the later Range and Value calls draw from, so each test seeds first and gets the same draws
 * on every run, which also keeps the statistical checks from failing by chance. The integer Range
 * leaves out its upper bound, while the float Range may return it.
 */
#include "engine/Random.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Random;

TEST(Random, SameSeedSameSequence)
{
    Random::Seed(42);
    std::vector<int> first;
    first.reserve(20);
    for (int i = 0; i < 20; ++i) {
        first.push_back(Random::Range(0, 1000));
    }
    // Seeding again rewinds the shared generator; the draws below must match the stored ones index
    // by index.
    Random::Seed(42);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Random::Range(0, 1000), first[i]);
    }
}

struct IntCase {
    int low, high, expectLow, expectHigh; // expected closed range of results
};

class RandomIntBounds : public testing::TestWithParam<IntCase> {};

TEST_P(RandomIntBounds, StaysInHalfOpenRange)
{
    const auto c = GetParam();
    Random::Seed(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 4000; ++i) {
        const int v = Random::Range(c.low, c.high);
        ASSERT_GE(v, c.expectLow);
        ASSERT_LE(v, c.expectHigh);
        sawLow |= v == c.expectLow;
        sawHigh |= v == c.expectHigh;
    }
    // The ends are required only for ranges of up to 100 values: 4000 draws miss a given one of
    // 100 with a chance of about 0.99^4000, or 4e-18. The difference is taken as long long because
    // INT32_MAX - 1 minus INT32_MIN overflows an int.
    if (static_cast<long long>(c.expectHigh) - c.expectLow < 100) {
        EXPECT_TRUE(sawLow);
        EXPECT_TRUE(sawHigh);
    }
}

// Equal bounds return that bound, although a half-open range from 5 to 5 would be empty. The last
// two rows sit at the edges of int, where computing the width carelessly would overflow.
INSTANTIATE_TEST_SUITE_P(Cases, RandomIntBounds,
                         testing::Values(IntCase{0, 100, 0, 99}, IntCase{0, 1, 0, 0},
                                         IntCase{5, 5, 5, 5}, IntCase{-3, 3, -3, 2},
                                         IntCase{5, 2, 2, 4}, // reversed: swapped, still half-open
                                         IntCase{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX - 1},
                                         IntCase{INT32_MAX - 1, INT32_MAX, INT32_MAX - 1,
                                                 INT32_MAX - 1}));

TEST(Random, IntegersAreUniform)
{
    // Chi-square over ten buckets with a fixed seed; 27.88 is the 0.1% point for 9 degrees.
    Random::Seed(12345);
    constexpr int kBuckets = 10, kDraws = 100000;
    std::vector<int> counts(kBuckets);
    for (int i = 0; i < kDraws; ++i) {
        ++counts[Random::Range(0, kBuckets)];
    }
    const double expected = double(kDraws) / kBuckets;
    double chi = 0;
    for (int c : counts) {
        // With 10000 expected per bucket, a count of 10100 adds 100 * 100 / 10000 = 1 to the sum.
        chi += (c - expected) * (c - expected) / expected;
    }
    EXPECT_LT(chi, 27.88);
}

TEST(Random, FloatsCoverClosedRangeUniformly)
{
    Random::Seed(99);
    constexpr int kBuckets = 10, kDraws = 100000;
    std::vector<int> counts(kBuckets);
    for (int i = 0; i < kDraws; ++i) {
        const float v = Random::Range(2.0f, 4.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 4.0f);
        // Maps 2 to 4 onto buckets 0 to 9: 3.1 gives about 5.5, so bucket 5. Exactly 4.0 is
        // allowed and would give 10, hence the min.
        ++counts[std::min(kBuckets - 1, int((v - 2.0f) / 2.0f * kBuckets))];
    }
    const double expected = double(kDraws) / kBuckets;
    double chi = 0;
    for (int c : counts) {
        chi += (c - expected) * (c - expected) / expected;
    }
    EXPECT_LT(chi, 27.88);
}

TEST(Random, FloatEdgeCases)
{
    Random::Seed(1);
    EXPECT_EQ(Random::Range(3.5f, 3.5f), 3.5f);
    for (int i = 0; i < 1000; ++i) {
        const float r = Random::Range(1.0f, -1.0f);
        ASSERT_GE(r, -1.0f);
        ASSERT_LE(r, 1.0f);
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // The width of 6e38 is beyond the largest float, about 3.4e38, so high minus low in single
        // precision would be infinite.
        const float wide = Random::Range(-3.0e38f, 3.0e38f);
        ASSERT_TRUE(std::isfinite(wide));
    }
    // If one bound is NaN the other one is returned, whichever side it is on.
    EXPECT_EQ(Random::Range(NAN, 2.0f), 2.0f);
    EXPECT_EQ(Random::Range(1.0f, NAN), 1.0f);
}

} // namespace
