/*
 * Checks platform::RealFft against slow direct sums in long double, once for float and once for
 * double. The reference functions spell out the packed layout: n reals, with the constant term in
 * slot 0, the n/2 term in slot 1 and the cosine and sine sums in pairs after them. Small sizes are
 * compared with those sums; size 8192 is checked by a round trip and by matching the half spectrum
 * calls to the packed ones. The remaining tests cover sizes that must be refused and plans made on
 * several threads at once.
 */
#include "platform/fft/RealFft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{
constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Repeatable noise in [-1, 1): the unsigned multiply and add wrap modulo 2^32, and the state is
// then scaled by that same 2^32. From seed 0 the first state is 1013904223, which gives about
// -0.528.
std::vector<long double> testSignal(int n, std::uint32_t seed)
{
    std::vector<long double> x(static_cast<std::size_t>(n));
    for (auto& v : x)
    {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<long double>(seed) / 4294967296.0L * 2.0L - 1.0L;
    }
    return x;
}

// The packed spectrum by the direct sums.
std::vector<long double> directForward(const std::vector<long double>& x)
{
    const int n = static_cast<int>(x.size());
    std::vector<long double> packed(x.size());
    for (int k = 0; k <= n / 2; ++k)
    {
        long double re = 0, im = 0;
        for (int j = 0; j < n; ++j)
        {
            const long double a = 2 * kPi * j * k / n;
            re += x[static_cast<std::size_t>(j)] * std::cos(a);
            im += x[static_cast<std::size_t>(j)] * std::sin(a);
        }
        // The sine sums of the first and last k are zero, so each needs one slot only and n
        // numbers hold the whole spectrum. With n = 8, k = 1 to 3 fill slots 2 to 7.
        if (k == 0)
            packed[0] = re;
        else if (k == n / 2)
            packed[1] = re;
        else
        {
            packed[static_cast<std::size_t>(2 * k)] = re;
            packed[static_cast<std::size_t>(2 * k + 1)] = im;
        }
    }
    return packed;
}

// The unscaled packed inverse by its direct sums.
std::vector<long double> directInverse(const std::vector<long double>& p)
{
    const int n = static_cast<int>(p.size());
    std::vector<long double> x(p.size());
    for (int j = 0; j < n; ++j)
    {
        // The two lone terms count half and the pairs count in full, so forward followed by
        // inverse gives x times n/2. For n = 2 and x = {a, b}, p is {a + b, a - b} and sample 0 is
        // 2a / 2 = a.
        long double v = (p[0] + p[1] * (j % 2 == 0 ? 1 : -1)) / 2;
        for (int k = 1; k < n / 2; ++k)
        {
            const long double a = 2 * kPi * j * k / n;
            v += p[static_cast<std::size_t>(2 * k)] * std::cos(a) + p[static_cast<std::size_t>(2 * k + 1)] * std::sin(a);
        }
        x[static_cast<std::size_t>(j)] = v;
    }
    return x;
}

template <typename Real>
std::vector<Real> toReal(const std::vector<long double>& v)
{
    return std::vector<Real>(v.begin(), v.end());
}

template <typename Real>
class RealFftTest : public ::testing::Test
{
protected:
    // Relative to values of order one at these sizes.
    static constexpr double tolerance() { return sizeof(Real) == 4 ? 2e-5 : 1e-12; }
};

using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(RealFftTest, Precisions);

TYPED_TEST(RealFftTest, MatchesTheDirectTransformsInThePackedLayout)
{
    // Size 2 has no pairs, only the two lone terms. The error allowed grows with n: for float at
    // 64 it is 2e-5 * 64 = 0.00128.
    for (int n : { 2, 8, 16, 64 })
    {
        SCOPED_TRACE(n);
        platform::RealFft<TypeParam> fft(n);
        ASSERT_TRUE(fft.isValid());

        const auto x = testSignal(n, static_cast<std::uint32_t>(n));
        const auto expectedSpectrum = directForward(x);
        auto data = toReal<TypeParam>(x);
        fft.forward(data.data());
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(data[static_cast<std::size_t>(i)], expectedSpectrum[static_cast<std::size_t>(i)], this->tolerance() * n)
                << "packed index " << i;

        // Fresh noise instead of the forward result, so an error in the inverse cannot be
        // cancelled by a matching one in the forward pass. Any n numbers make a valid packed
        // spectrum.
        const auto spectrum = testSignal(n, 77u + static_cast<std::uint32_t>(n));
        const auto expectedSignal = directInverse(spectrum);
        data = toReal<TypeParam>(spectrum);
        fft.inverse(data.data());
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(data[static_cast<std::size_t>(i)], expectedSignal[static_cast<std::size_t>(i)], this->tolerance() * n)
                << "sample " << i;
    }
}

// The spectral processors rely on inverse(forward(x)) · 2/n giving x back.
TYPED_TEST(RealFftTest, InverseOfForwardScaledByTwoOverNIsTheSignal)
{
    const int n = 8192;
    platform::RealFft<TypeParam> fft(n);
    const auto x = testSignal(n, 5u);
    auto data = toReal<TypeParam>(x);
    fft.forward(data.data());
    fft.inverse(data.data());
    double worst = 0;
    for (int i = 0; i < n; ++i)
        worst = std::fmax(worst, std::fabs(static_cast<double>(data[static_cast<std::size_t>(i)]) * 2.0 / n
                                           - static_cast<double>(x[static_cast<std::size_t>(i)])));
    EXPECT_LT(worst, sizeof(TypeParam) == 4 ? 1e-5 : 1e-13);
}

// The half spectrum is the packed layout's numbers, bit for bit: its imaginary
// parts negated, the n/2 term in a bin of its own, and its inverse the packed
// inverse before the halving.
TYPED_TEST(RealFftTest, TheHalfSpectrumGivesThePackedLayoutsBits)
{
    using Fft = platform::RealFft<TypeParam>;
    const int n = 8192, half = n / 2;
    Fft fft(n);
    const auto x = toReal<TypeParam>(testSignal(n, 9u));
    // n + 2 reals are n/2 + 1 complex bins, 4097 here: the first and last bins each have an
    // imaginary slot that the packed layout lacks.
    typename Fft::Buffer time = Fft::allocate(n), spectrum = Fft::allocate(n + 2);
    ASSERT_TRUE(time && spectrum);
    std::copy(x.begin(), x.end(), time.get());
    fft.forwardSpectrum(time.get(), spectrum.get());
    auto packed = x;
    fft.forward(packed.data());
    EXPECT_EQ(spectrum[0], packed[0]);
    EXPECT_EQ(spectrum[2 * half], packed[1]);
    for (int k = 1; k < half; ++k)
    {
        ASSERT_EQ(spectrum[2 * k], packed[2 * k]) << "bin " << k;
        ASSERT_EQ(-spectrum[2 * k + 1], packed[2 * k + 1]) << "bin " << k;
    }

    // Weighted bins, as a spectral processor leaves them, back to time.
    for (int k = 1; k < half; ++k)
    {
        // The weights run from 0.5 to 1.25 in eighths, which both precisions hold exactly; bin 9
        // gets 0.5 + 2/8 = 0.75.
        const TypeParam g = TypeParam(0.5) + TypeParam(k % 7) / TypeParam(8);
        packed[2 * k] *= g;
        packed[2 * k + 1] *= g;
        spectrum[2 * k] *= g;
        spectrum[2 * k + 1] *= g;
    }
    // The packed side has no imaginary part for these two bins, so they must be zero for both
    // inverses to start from the same spectrum.
    spectrum[1] = spectrum[2 * half + 1] = 0;
    fft.inverseSpectrum(spectrum.get(), time.get());
    fft.inverse(packed.data());
    for (int j = 0; j < n; ++j)
        ASSERT_EQ(time[j] * TypeParam(0.5), packed[j]) << "sample " << j;
}

TYPED_TEST(RealFftTest, SizesWithoutAPackedLayoutLeaveTheDataAlone)
{
    for (int n : { -4, 0, 1, 7 })
    {
        platform::RealFft<TypeParam> fft(n);
        EXPECT_FALSE(fft.isValid()) << n;
        // Longer than the largest refused size, 7, with a known value in each slot, so a stray
        // write shows.
        TypeParam data[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
        fft.forward(data);
        fft.inverse(data);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(data[i], TypeParam(i + 1));
    }
}

// Planning is not thread safe in FFTW itself: instances made and dropped on
// several threads at once must each still transform correctly.
TEST(RealFftPlanning, ConcurrentConstructionGivesWorkingPlans)
{
    constexpr int kThreads = 8;
    // One counter per thread, written by that thread alone, so no lock is needed.
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    const auto x = testSignal(256, 9u);
    const auto expected = directForward(x);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
            {
                platform::RealFft<double> fft(256);
                // Never transformed: it only adds planning at a size that changes each round, from
                // 128 to 166, while other threads plan too.
                platform::RealFft<float> other(128 + 2 * round);
                auto data = toReal<double>(x);
                fft.forward(data.data());
                for (std::size_t i = 0; i < data.size(); ++i)
                    if (std::fabs(data[i] - static_cast<double>(expected[i])) > 1e-9)
                        ++failures[static_cast<std::size_t>(t)];
            }
        });
    // The threads use this function's locals by reference, so they must end before it returns and
    // before the counters are read.
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(failures[static_cast<std::size_t>(t)], 0) << "thread " << t;
}
} // namespace
