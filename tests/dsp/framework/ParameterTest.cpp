#include "dsp/framework/Parameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct QuantizeCase
{
    float x;
    int steps;
    int min;
    int expected;
};

TEST(CParameter, QuantizeToIntGivesTheTableValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    static const QuantizeCase kCases[] = {
        { 0.0f, 101, 0, 0 },        { 1.0f, 101, 0, 100 },     { 0.5f, 101, 0, 50 },
        { 1.0f, 2000, 1, 2000 },    { -0.5f, 101, 0, 0 },      { 1.5f, 101, 0, 100 },
        { -120.0f, 241, -120, -120 }, { 2.0f, 241, -120, 120 },
        // What a damaged program file may carry ends at the range's ends.
        { 1.0e30f, 101, 0, 100 },   { -1.0e30f, 101, 0, 0 },   { inf, 12, 0, 11 },
        { -inf, 12, 0, 0 },         { nan, 12, 3, 3 },
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CParameter::QuantizeToInt(c.x, c.steps, c.min), c.expected)
            << "x " << c.x << ", steps " << c.steps << ", min " << c.min;
}

TEST(CParameter, QuantizeTruncatesWithoutBias)
{
    static const QuantizeCase kCases[] = {
        { 1.0f, 12, 0, 11 }, { 0.999f, 12, 0, 11 }, { 0.5f, 12, 3, 9 },
        { 0.0f, 12, 0, 0 },  { -3.0f, 12, 0, 0 },   { 1.0e30f, 12, 0, 11 },
        { std::numeric_limits<float>::quiet_NaN(), 12, 0, 0 },
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CParameter::Quantize(c.x, c.steps, c.min), c.expected) << "x " << c.x;
}

TEST(CParameter, RegulateFromIntClampsAndDividesByTheLastStep)
{
    EXPECT_EQ(CParameter::RegulateFromInt(100, 101, 0), 1.0f);
    EXPECT_EQ(CParameter::RegulateFromInt(150, 101, 0), 1.0f);
    EXPECT_EQ(CParameter::RegulateFromInt(-3, 101, 0), 0.0f);
    EXPECT_EQ(CParameter::RegulateFromInt(50, 101, 0), 0.5f);
    EXPECT_EQ(CParameter::RegulateFromInt(1, 2000, 1), 0.0f);
    // No integer overflow in v − min, and a one-step row has no position to divide by.
    EXPECT_EQ(CParameter::RegulateFromInt(std::numeric_limits<int>::min(), 101, 1), 0.0f);
    EXPECT_EQ(CParameter::RegulateFromInt(std::numeric_limits<int>::max(), 101, -1), 1.0f);
    EXPECT_EQ(CParameter::RegulateFromInt(0, 1, 0), 0.0f);
}

TEST(CParameter, RegulateAndConvertAreLinearAndUnclamped)
{
    EXPECT_EQ(CParameter::Regulate(150.0f, 100.0f, 200.0f), 0.5f);
    EXPECT_EQ(CParameter::Convert(0.25f, 100.0f, 200.0f), 125.0f);
    EXPECT_EQ(CParameter::Regulate(300.0f, 100.0f, 200.0f), 2.0f);
    EXPECT_EQ(CParameter::Convert(-1.0f, 100.0f, 200.0f), 0.0f);
}

// QuantizeToInt inverts RegulateFromInt for every position up to 4000 steps; beyond,
// single-precision rounding of steps · x lands a few values near the top one step off
// (with 10000 steps 9993, 9994, 9997 and 9998 come back one higher: the product rounds
// up to the next integer and the bias of 1/20000 is below half a float step there).
TEST(CParameter, QuantizeToIntInvertsRegulateFromInt)
{
    for (int steps : { 2, 12, 101, 241, 2000, 3999, 4000 })
        for (int min : { 0, 1, -120 })
            for (int k = 0; k < steps; ++k)
                ASSERT_EQ(CParameter::QuantizeToInt(CParameter::RegulateFromInt(min + k, steps, min), steps, min), min + k)
                    << "steps " << steps << ", min " << min << ", k " << k;

    for (int k = 9990; k < 10000; ++k)
    {
        const bool off = k == 9993 || k == 9994 || k == 9997 || k == 9998;
        EXPECT_EQ(CParameter::QuantizeToInt(CParameter::RegulateFromInt(k, 10000, 0), 10000, 0), off ? k + 1 : k)
            << "k " << k;
    }
}
} // namespace
