#include "dsp/isolation/LibmExp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
std::uint64_t bitsOf(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Compares expOf with std::exp over the arguments, in place and not, at every
// offset of a group of four; returns how many differ.
long differences(const std::vector<double>& in)
{
    long count = 0;
    std::vector<double> out(in.size());
    isolation::expOf(in.data(), out.data(), in.size());
    std::vector<double> inPlace(in.begin() + 1, in.end());
    isolation::expOf(inPlace.data(), inPlace.data(), inPlace.size());
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        const std::uint64_t expected = bitsOf(std::exp(in[i]));
        if (bitsOf(out[i]) != expected)
        {
            if (count++ < 5)
                ADD_FAILURE() << "exp(" << std::hexfloat << in[i] << ") = " << out[i] << ", the library's " << std::exp(in[i]);
        }
        if (i > 0 && bitsOf(inPlace[i - 1]) != expected)
            ++count;
    }
    return count;
}
} // namespace

#if defined(__x86_64__)
TEST(LibmExp, TheFourAtOnceFormIsInUseWhereTheLibraryUsesItsFusedForm)
{
    __builtin_cpu_init();
    EXPECT_EQ(isolation::vectorExpInUse(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"));
}
#endif

// What the canceler gives it, −(x − d)²/w² down to −(26/0.01)², and the rest
// of the line, with the edges of the library's main road, of underflow and
// overflow, and the values it treats apart.
TEST(LibmExp, EveryResultIsTheLibrarysBitForBit)
{
    std::mt19937_64 random(20261228u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> in;
    for (int i = 0; i < 4000000; ++i)
    {
        const double magnitude = std::pow(10.0, 10.0 * unit(random) - 3.0); // 1e-3 … 1e7
        in.push_back(i % 5 == 0 ? magnitude * 1e-3 : -magnitude);
    }
    for (int i = 0; i < 1000000; ++i)
        in.push_back(-30.0 * unit(random));
    const double kSpecials[] = {
        0.0, -0.0, 0x1p-54, -0x1p-54, 0x1.fffffffffffffp-55, -0x1p-1074, 1e-300,
        511.99999999999994, -511.99999999999994, 512.0, -512.0, -708.39, -708.4, -745.13, -745.14, -1023.9, -1024.0,
        709.78, 709.79, 1e6, -1e300, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), -1.0, 1.0, -25.0,
    };
    for (const double special : kSpecials)
        for (int offset = 0; offset < 4; ++offset)
        {
            in.insert(in.end(), static_cast<std::size_t>(offset), -1.5);
            in.push_back(special);
        }
    EXPECT_EQ(differences(in), 0);
}
