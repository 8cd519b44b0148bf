#include "dsp/framework/ExpLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
std::uint64_t bitsOf(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Arguments at the edges of the main range and of the table's steps, where the results
// overflow or underflow, and the specials, which must all come out as the library's.
std::vector<double> edgeArguments()
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double ln2Step = std::log(2.0) / 128.0;
    std::vector<double> v = { 0.0, -0.0, std::numeric_limits<double>::denorm_min(), 0x1p-54, -0x1p-54,
                              std::nextafter(0x1p-54, 0.0), 0x1p-53, 1.0, -1.0, 0.5 * ln2Step, -0.5 * ln2Step,
                              ln2Step, 127.5 * ln2Step, 511.9, -511.9, std::nextafter(512.0, 0.0), 512.0, -512.0,
                              700.0, 709.78, 709.79, -708.4, -745.0, -745.2, -1000.0, kInf, -kInf,
                              std::numeric_limits<double>::quiet_NaN() };
    const std::size_t plain = v.size();
    for (std::size_t i = 0; i < plain; ++i)
        if (std::isfinite(v[i]) && v[i] != 0.0)
        {
            v.push_back(std::nextafter(v[i], kInf));
            v.push_back(std::nextafter(v[i], -kInf));
        }
    return v;
}

// The power stage's exponents of float inputs spread over every exponent and sign.
std::vector<double> tubeArguments()
{
    std::vector<double> v;
    for (std::uint64_t u = 0; u < (1ull << 32); u += 65521)
    {
        const std::uint32_t bits = static_cast<std::uint32_t>(u);
        float s = 0.0f;
        std::memcpy(&s, &bits, sizeof s);
        const double x = static_cast<double>(s);
        v.insert(v.end(), { -6.0 * x, 6.0 * x, -4.5 * (x + x * x), 5.0 * (x - x * x) });
    }
    return v;
}

void expectLibraryBits(void (*form)(double*, int), const std::vector<double>& arguments, int n, const char* what)
{
    std::vector<double> v = arguments;
    v.resize(static_cast<std::size_t>(n));
    std::vector<double> expected = v;
    for (double& e : expected)
        e = std::exp(e);
    form(v.data(), n);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(bitsOf(v[static_cast<std::size_t>(i)]), bitsOf(expected[static_cast<std::size_t>(i)]))
            << what << ": exp(" << arguments[static_cast<std::size_t>(i)] << ") at " << i << " of " << n;
}

TEST(ExpLanes, EveryLaneGivesTheLibrarysBits)
{
    // Where the processor has the units, glibc takes its fused form, so the lanes must be
    // chosen: a lane form that lost the library's bits would otherwise only turn itself off.
    std::vector<void (*)(double*, int)> forms = { KSFX::ExpBlock };
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
    {
        EXPECT_TRUE(KSFX::HasExpLanes());
        forms.push_back(KSFX::ExpBlockAvx2);
    }
    else
        std::printf("no AVX2 and FMA here: the lanes are not run\n");

    const std::vector<double> edges = edgeArguments();
    const std::vector<double> tube = tubeArguments();
    for (const auto form : forms)
    {
        // Each edge value in each lane, among ordinary neighbours, and lengths that leave
        // a remainder after the groups of four.
        for (std::size_t k = 0; k < edges.size(); ++k)
            for (int lane = 0; lane < 4; ++lane)
            {
                std::vector<double> group = { 0.25, -3.0, 40.0, -0.001, 1.5 };
                group[static_cast<std::size_t>(lane)] = edges[k];
                for (const int n : { 1, 4, 5 })
                    expectLibraryBits(form, group, n, "edge");
            }
        expectLibraryBits(form, tube, static_cast<int>(tube.size()), "tube");
    }
}
} // namespace
