/*
 * Holds the lane forms of the clipper's interpolation, shaping and decimation to the bits of plain
 * scalar arithmetic. For each chunk length the test first works out the expected results in scalar
 * loops, then runs each row of the form table against them. The shaper gets inputs of its own, so
 * an interpolation error does not spread into its check. The decimator reads what the same form's
 * shaper has just written, behind a prepared history.
 */
#include "dsp/framework/ClipperLanes.h"
#include "dsp/framework/DspIdioms.h"
#include "dsp/framework/SimdFir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// One implementation per row. The rows share these signatures, so a single loop can run them all
// on the same data.
struct SForms
{
    const char* name;
    void (*interpolate)(const float*, const float*, const float*, float, float* const[4], int);
    void (*shape)(const float*, float*, int);
    void (*decimate)(const float*, float* const[4], float*, int);
    void (*interpolateDouble)(const float*, const double*, const float*, double, float* const[4], int);
};

// Comparing floats directly would accept −0 for +0 and reject a NaN that matches itself, so
// results are compared as bit patterns.
std::vector<std::uint32_t> bitsOf(const float* v, int n)
{
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(n));
    std::memcpy(bits.data(), v, bits.size() * sizeof(float));
    return bits;
}

// Values around the shaper's knee and limits, wide exponents, and the specials that a
// blend or a wider vector could treat apart from the scalar branch.
std::vector<float> signal(int length, std::uint32_t state)
{
    std::vector<float> v(static_cast<std::size_t>(length));
    for (auto& s : v)
    {
        // A zero state would stay zero through these shifts, so a seed must not be zero.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The quotient lies within ±1 and the exponent runs from −8 to 3, so magnitudes reach at
        // most 8.
        s = std::ldexp(static_cast<float>(static_cast<std::int32_t>(state)) / 2147483648.0f, static_cast<int>(state % 12) - 8);
    }
    const float specials[] = { -0.0f, 0.0f, 1.0f, -1.0f, 2.0f, -2.0f, std::nextafter(1.0f, 2.0f),
                               std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() };
    // The specials land at positions 2, 7, 12 and so on: four samples take only the first,
    // sixty-four take all eleven. The sixteen taps get just −0, 0 and 1, so they stay finite.
    for (std::size_t k = 0; k < std::size(specials) && 5 * k + 2 < v.size(); ++k)
        v[5 * k + 2] = specials[k];
    return v;
}

// The forms must give the scalar steps' bits for every chunk length a clipper passes
// (a multiple of four up to its chunk), so also where the eight-lane form leaves four
// samples to the four-lane one.
TEST(ClipperLanes, EveryFormGivesTheScalarBits)
{
    // Shaped samples start this far into each phase buffer. The decimator looks up to three
    // samples back, so the history must hold at least three.
    constexpr int kAt = KSFX::kClipperHistory;
    std::vector<SForms> forms = {
        { "sse2", KSFX::InterpolateLanesSse2, KSFX::ShapeLanesSse2, KSFX::DecimateLanesSse2, KSFX::InterpolateLanesDoubleSse2 },
        { "dispatched", KSFX::InterpolateLanes, KSFX::ShapeLanes, KSFX::DecimateLanes, KSFX::InterpolateLanesDouble },
    };
    if (KSFX::HasAvx2())
        forms.push_back(
            { "avx2", KSFX::InterpolateLanesAvx2, KSFX::ShapeLanesAvx2, KSFX::DecimateLanesAvx2, KSFX::InterpolateLanesDoubleAvx2 });
    else
        std::printf("no AVX2 here: its form is not run\n");

    const std::vector<float> taps = signal(16, 0x9e3779b9u);
    constexpr float kScale = 64.0f;
    // For eight lanes, 12 splits into 8 + 4 and 60 into 56 + 4, while 8 and 64 leave no remainder.
    for (const int n : { 4, 8, 12, 60, 64 })
    {
        // The interpolation: history, then the chunk's inputs; each sample's gain.
        const std::vector<float> u = signal(3 + n, 0x7f4a7c15u);
        const std::vector<float> gain = signal(n, 0x6a09e667u);
        std::vector<float> expectedScaled[4];
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < n; ++i)
            {
                const float* x = u.data() + 3 + i;
                const auto tap = [&](int t) { return taps[static_cast<std::size_t>(t)]; };
                // Float addition is not associative, so the sums must be taken in exactly this
                // order for the lanes to match bit for bit.
                float sum = tap(p) * x[0] + tap(p + 4) * x[-1];
                sum = sum + tap(p + 8) * x[-2];
                sum = sum + tap(p + 12) * x[-3];
                const float e = gain[static_cast<std::size_t>(i)] * sum;
                expectedScaled[p].push_back(KSFX::Guard(KSFX::Limit(e * kScale)));
            }

        // The amplifier's form in double, on the same values widened.
        const std::vector<double> wide(u.begin(), u.end());
        constexpr double kWideScale = 0.5;
        std::vector<float> expectedWide[4];
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < n; ++i)
            {
                const double* x = wide.data() + 3 + i;
                const auto tap = [&](int t) { return static_cast<double>(taps[static_cast<std::size_t>(t)]); };
                const auto limit = [](double v) { return v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v); };
                constexpr double k = static_cast<double>(KSFX::kGuard);
                double sum = tap(p) * x[0] + tap(p + 4) * x[-1];
                sum = sum + tap(p + 8) * x[-2];
                // Unlike the float form, this one limits twice: the filter sum here, then the
                // product with gain and scale. A NaN fails both comparisons and passes through.
                sum = limit(sum + tap(p + 12) * x[-3]);
                const double v = limit(kWideScale * static_cast<double>(gain[static_cast<std::size_t>(i)]) * sum);
                // Adding and subtracting k rounds away what is too small to survive beside it.
                // This happens in double, before the narrowing to float.
                expectedWide[p].push_back(static_cast<float>(v < 0.0 ? (v - k) + k : (v + k) - k));
            }

        std::vector<float> scaled[4];
        std::vector<float> expected[4];
        for (int p = 0; p < 4; ++p)
        {
            scaled[p] = signal(n, 0x2545f491u + static_cast<std::uint32_t>(p));
            expected[p] = signal(kAt + n, 0x1234567u + static_cast<std::uint32_t>(p)); // history, then shaped
            for (int i = 0; i < n; ++i)
            {
                const float s = scaled[p][static_cast<std::size_t>(i)];
                // Worked values: 0.5 gives 1 − 0.25 = 0.75, 1 gives 1, 2 gives 0, and 3 gives 6 −
                // 9 = −3, which the limit turns into −1.
                expected[p][static_cast<std::size_t>(kAt + i)] = KSFX::Limit(2.0f * s - s * std::fabs(s));
            }
        }
        std::vector<float> expectedSum(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
        {
            float sum = 0.0f;
            // The phases run backwards in time: tap 5 takes phase 2 of the sample before i, and
            // tap 15 takes phase 0 three samples back.
            for (int t = 0; t < 16; ++t)
                sum = sum + taps[static_cast<std::size_t>(t)] * expected[3 - (t & 3)][static_cast<std::size_t>(kAt + i - (t >> 2))];
            expectedSum[static_cast<std::size_t>(i)] = sum;
        }

        for (const SForms& form : forms)
        {
            const char* name = form.name;
            std::vector<float> scaledOut[4];
            float* scaledPhases[4];
            for (int p = 0; p < 4; ++p)
            {
                scaledOut[p].assign(static_cast<std::size_t>(n), 7.0f);
                scaledPhases[p] = scaledOut[p].data();
            }
            form.interpolate(taps.data(), u.data() + 3, gain.data(), kScale, scaledPhases, n);
            for (int p = 0; p < 4; ++p)
                EXPECT_EQ(bitsOf(scaledPhases[p], n), bitsOf(expectedScaled[p].data(), n)) << name << " interpolation, n " << n;

            form.interpolateDouble(taps.data(), wide.data() + 3, gain.data(), kWideScale, scaledPhases, n);
            for (int p = 0; p < 4; ++p)
                EXPECT_EQ(bitsOf(scaledPhases[p], n), bitsOf(expectedWide[p].data(), n)) << name << " double interpolation, n " << n;

            std::vector<float> shaped[4];
            float* phases[4];
            for (int p = 0; p < 4; ++p)
            {
                shaped[p] = expected[p];
                // The history stays and the chunk is overwritten with 7, so a sample the form
                // fails to write shows up in the comparison.
                std::fill(shaped[p].begin() + kAt, shaped[p].end(), 7.0f);
                phases[p] = shaped[p].data() + kAt;
                form.shape(scaled[p].data(), phases[p], n);
                EXPECT_EQ(bitsOf(phases[p], n), bitsOf(expected[p].data() + kAt, n)) << name << " shaper, n " << n;
            }
            std::vector<float> sum(static_cast<std::size_t>(n), 7.0f);
            form.decimate(taps.data(), phases, sum.data(), n);
            EXPECT_EQ(bitsOf(sum.data(), n), bitsOf(expectedSum.data(), n)) << name << " decimator, n " << n;
        }
    }
}
} // namespace
