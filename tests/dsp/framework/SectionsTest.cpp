#include "dsp/framework/Sections.h"

#include <gtest/gtest.h>

namespace
{
struct SRecord
{
    float fCoef;
    float fX1;
    float afHistory[3];
    std::int32_t iPos;
};

constexpr auto kState = KSFX::FieldList(&SRecord::fX1, &SRecord::afHistory, &SRecord::iPos);
} // namespace

// A block works on a snapshot: only the listed fields travel, arrays whole, and a
// clear zeroes exactly those.
TEST(Sections, FieldListLoadsStoresAndZeroesOnlyItsFields)
{
    SRecord ram { 0.5f, 1.0f, { 2.0f, 3.0f, 4.0f }, 7 };
    SRecord block {};
    kState.Load(block, ram);
    EXPECT_EQ(block.fCoef, 0.0f);
    EXPECT_EQ(block.fX1, 1.0f);
    EXPECT_EQ(block.afHistory[2], 4.0f);
    EXPECT_EQ(block.iPos, 7);

    block.fCoef = 9.0f;
    block.afHistory[0] = -2.0f;
    block.iPos = 8;
    kState.Store(ram, block);
    EXPECT_EQ(ram.fCoef, 0.5f) << "a coefficient is not written back";
    EXPECT_EQ(ram.afHistory[0], -2.0f);
    EXPECT_EQ(ram.iPos, 8);

    kState.Zero(ram);
    EXPECT_EQ(ram.fCoef, 0.5f);
    EXPECT_EQ(ram.fX1, 0.0f);
    EXPECT_EQ(ram.afHistory[1], 0.0f);
    EXPECT_EQ(ram.iPos, 0);
}

// The biquad sums its terms in order, guards tiny results to 0, limits to [-1, 1] and
// moves its memories on.
TEST(Sections, LimitedBiquadGuardsLimitsAndShiftsItsState)
{
    const SEQCoefficients c { 0.5f, 0.25f, 0.125f, 0.5f, -0.25f };
    KSFX::SBiquadState s { 1.0f, 2.0f, 0.5f, 0.25f };
    const float expected = KSFX::Limit(KSFX::Guard(0.5f * 0.8f + 0.25f * 1.0f + 0.125f * 2.0f + 0.5f * 0.5f - 0.25f * 0.25f));
    EXPECT_EQ(KSFX::StepLimitedBiquad(0.8f, c, s), expected);
    EXPECT_EQ(s.x1, 0.8f);
    EXPECT_EQ(s.x2, 1.0f);
    EXPECT_EQ(s.y1, expected);
    EXPECT_EQ(s.y2, 0.5f);

    KSFX::SBiquadState loud { 4.0f, 4.0f, 4.0f, 4.0f };
    EXPECT_EQ(KSFX::StepLimitedBiquad(4.0f, c, loud), 1.0f);
}
