/*
 * Runs CInvertControl over a table of enable and channel-count settings on two short planes, then
 * once unconfigured with no planes.
 */
#include "dsp/mixers/InvertControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
struct InvertCase
{
    const char* name;
    bool enable;
    std::uint32_t channels;
    bool firstInverted;
    bool secondInverted;
};

// The disabled row still asks for two channels, so only the enable flag can be what stops the
// inversion.
const InvertCase kInvertCases[] = {
    { "disabled", false, 2, false, false },
    { "no channels", true, 0, false, false },
    { "first channel only", true, 1, true, false },
    { "both channels", true, 2, true, true },
};
} // namespace

// The sign bit flips in place on the first count channels only, 0.0 becoming −0.0,
// and the frame count comes back in every case.
TEST(InvertControl, FlipsTheSignOfTheFirstChannels)
{
    for (const InvertCase& c : kInvertCases)
    {
        SCOPED_TRACE(c.name);
        float left[3] = { 0.5f, 0.0f, -1.0f };
        float right[3] = { 0.25f, -0.0f, 1.0f };
        float* planes[2] = { left, right };
        CInvertControl invert;
        invert.SetEnable(c.enable);
        invert.SetNumChannels(c.channels);
        EXPECT_EQ(invert.Process(planes, 3), 3u);

        const float l = c.firstInverted ? -1.0f : 1.0f;
        const float r = c.secondInverted ? -1.0f : 1.0f;
        EXPECT_EQ(left[0], 0.5f * l);
        // Checks the sign bit because 0.0 and -0.0 compare equal.
        EXPECT_EQ(std::signbit(left[1]), c.firstInverted);
        EXPECT_EQ(left[2], -1.0f * l);
        EXPECT_EQ(right[0], 0.25f * r);
        // This sample starts as -0.0, so its sign bit is set exactly when the channel was left
        // alone.
        EXPECT_EQ(std::signbit(right[1]), !c.secondInverted);
        EXPECT_EQ(right[2], 1.0f * r);
    }
    // Left at its defaults, it must return the frame count even with null planes.
    CInvertControl idle;
    EXPECT_EQ(idle.Process(nullptr, 7), 7u);
}
