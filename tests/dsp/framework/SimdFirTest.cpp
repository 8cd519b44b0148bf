#include "dsp/framework/SimdFir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using FirForm = void (*)(const float*, int, const float*, float*, int);

std::vector<std::uint32_t> bitsOf(const std::vector<float>& v)
{
    std::vector<std::uint32_t> bits(v.size());
    std::memcpy(bits.data(), v.data(), v.size() * sizeof(float));
    return bits;
}

// Inputs that exercise rounding: wide exponents, signed zeros, denormals, and
// a NaN and an infinity that must travel through the same lanes.
std::vector<float> signal(int length, bool withSpecials)
{
    std::vector<float> v(static_cast<std::size_t>(length));
    std::uint32_t state = 0x2545f491u;
    for (auto& s : v)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        s = std::ldexp(static_cast<float>(static_cast<std::int32_t>(state)) / 2147483648.0f, static_cast<int>(state % 40) - 20);
    }
    if (withSpecials && length > 40)
    {
        v[3] = -0.0f;
        v[7] = std::numeric_limits<float>::denorm_min();
        v[25] = std::numeric_limits<float>::quiet_NaN();
        v[33] = std::numeric_limits<float>::infinity();
    }
    return v;
}

struct SFirCase
{
    int taps;
    int outputs; // odd counts leave a scalar remainder behind the vector lanes
    bool specials;
};

class SimdFirTest : public ::testing::TestWithParam<SFirCase>
{
};

// Every form gives the scalar sum's bits, output for output.
TEST_P(SimdFirTest, EveryFormGivesTheScalarBits)
{
    const SFirCase c = GetParam();
    const std::vector<float> taps = signal(c.taps, false);
    const std::vector<float> x = signal(c.taps - 1 + c.outputs, c.specials);
    const float* first = x.data() + (c.taps - 1);

    std::vector<float> expected(static_cast<std::size_t>(c.outputs));
    for (int j = 0; j < c.outputs; ++j)
    {
        float acc = taps[0] * first[j];
        for (int k = 1; k < c.taps; ++k)
            acc = acc + taps[static_cast<std::size_t>(k)] * first[j - k];
        expected[static_cast<std::size_t>(j)] = acc;
    }

    std::vector<std::pair<const char*, FirForm>> forms = { { "scalar", KSFX::FirBlockScalar },
                                                           { "sse2", KSFX::FirBlockSse2 },
                                                           { "dispatched", KSFX::FirBlock } };
    if (KSFX::HasAvx2())
        forms.emplace_back("avx2", KSFX::FirBlockAvx2);
    else
        std::printf("no AVX2 here: its form is not run\n");
    for (const auto& [name, form] : forms)
    {
        std::vector<float> y(static_cast<std::size_t>(c.outputs), 1.0f);
        form(taps.data(), c.taps, first, y.data(), c.outputs);
        EXPECT_EQ(bitsOf(y), bitsOf(expected)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SimdFirTest,
                         ::testing::Values(SFirCase { 20, 256, false }, SFirCase { 20, 256, true },
                                           SFirCase { 20, 37, true }, SFirCase { 20, 3, false },
                                           SFirCase { 1, 13, false }, SFirCase { 7, 0, false }));
} // namespace
