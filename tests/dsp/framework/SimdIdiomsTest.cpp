#include "dsp/framework/SimdIdioms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
std::uint32_t bitsOf(float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// The lane forms must give the scalar idioms' bits for every value a filter can
// produce, the ones where a compare-and-blend could differ from the branch above all:
// signed zeros, values the guard wipes out, the limits themselves, beyond them,
// denormals, infinities and NaN (which both forms must let through).
TEST(SimdIdioms, LanesGiveTheScalarBitsLaneByLane)
{
    const float cases[] = {
        0.0f, -0.0f, 1e-9f, -1e-9f, 0.004f, -0.004f, 0.01f, -0.01f, 0.3f, -0.7f,
        1.0f, -1.0f, std::nextafter(1.0f, 2.0f), std::nextafter(-1.0f, -2.0f), 3.5f, -1e6f,
        std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
    };
    for (const float v : cases)
    {
        // Each value in every lane, beside others, so a lane mix-up shows too.
        for (int lane = 0; lane < 4; ++lane)
        {
            float in[4] = { 0.25f, -0.5f, 2.0f, -0.0f };
            in[lane] = v;
            float guarded[4], limited[4], both[4];
            _mm_storeu_ps(guarded, KSFX::Lanes::Guard(_mm_loadu_ps(in)));
            _mm_storeu_ps(limited, KSFX::Lanes::Limit(_mm_loadu_ps(in)));
            _mm_storeu_ps(both, KSFX::Lanes::SatFlush(_mm_loadu_ps(in)));
            for (int i = 0; i < 4; ++i)
            {
                SCOPED_TRACE(testing::Message() << "value " << v << " in lane " << lane << ", lane " << i);
                EXPECT_EQ(bitsOf(guarded[i]), bitsOf(KSFX::Guard(in[i])));
                EXPECT_EQ(bitsOf(limited[i]), bitsOf(KSFX::Limit(in[i])));
                EXPECT_EQ(bitsOf(both[i]), bitsOf(KSFX::Limit(KSFX::Guard(in[i]))));
            }
        }
        // The double forms against the same steps in double.
        const double wide[2] = { static_cast<double>(v), -0.125 };
        double guardedWide[2], limitedWide[2];
        _mm_storeu_pd(guardedWide, KSFX::Lanes::Guard(_mm_loadu_pd(wide)));
        _mm_storeu_pd(limitedWide, KSFX::Lanes::Limit(_mm_loadu_pd(wide)));
        for (int i = 0; i < 2; ++i)
        {
            const double d = wide[i];
            constexpr double g = static_cast<double>(KSFX::kGuard);
            const double guardD = d < 0.0 ? (d - g) + g : (d + g) - g;
            const double limitD = d > 1.0 ? 1.0 : (d < -1.0 ? -1.0 : d);
            EXPECT_EQ(std::memcmp(&guardedWide[i], &guardD, sizeof d), 0) << d;
            EXPECT_EQ(std::memcmp(&limitedWide[i], &limitD, sizeof d), 0) << d;
        }
    }
}
} // namespace
