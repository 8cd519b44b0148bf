#include "dsp/framework/SpeedTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using KSFX::kSpeedTable;

TEST(SpeedTable, StretchEndsAreTheirDecimalsAndTheTableRises)
{
    struct Entry
    {
        int index;
        float hz;
    };
    const Entry kEnds[] = { { 0, 0.1f }, { 10, 0.15f }, { 20, 0.25f }, { 25, 0.3f }, { 33, 0.46f }, { 40, 0.6f },
                            { 50, 1.0f }, { 60, 1.5f }, { 75, 3.0f }, { 90, 6.0f }, { 99, 9.6f }, { 100, 10.0f } };
    for (const Entry& e : kEnds)
        EXPECT_EQ(kSpeedTable[e.index], e.hz) << "index " << e.index;
    for (int i = 1; i < KSFX::kSpeedTableSize; ++i)
        EXPECT_LT(kSpeedTable[i - 1], kSpeedTable[i]) << "index " << i;
}

TEST(SpeedTable, RateGivesTheGreatestIndexNotAboveIt)
{
    struct Case
    {
        float hz;
        int index;
    };
    const Case kCases[] = {
        { 0.05f, 0 },   { 0.1f, 0 },    { 0.104f, 0 },  { 0.62f, 40 }, { 1.0f, 50 },
        { 9.99f, 99 },  { 10.0f, 100 }, { 441.0f, 100 },
        { std::numeric_limits<float>::infinity(), 100 }, { std::numeric_limits<float>::quiet_NaN(), 0 },
        { -3.0f, 0 },
    };
    for (const Case& c : kCases)
        EXPECT_EQ(KSFX::SpeedIndexForRate(kSpeedTable, c.hz), c.index) << c.hz << " Hz";
}

TEST(SpeedTable, TappedIntervalScaledByTheFactor)
{
    struct Case
    {
        int samples;
        int factor;
        int index;
    };
    const Case kCases[] = {
        { 44100, 6, 50 },     // 1 Hz
        { 44100, 0, 90 },     // 1/6: 6 Hz
        { 44100, 11, 20 },    // 4: 0.25 Hz
        { 100, 6, 100 },      // 441 Hz
        { 441001, 6, 0 },     // below 0.1 Hz
        { 0, 6, 100 },        // no interval at all
        { 44100, 12, 100 },   // no factor: multiplier 0
        { 44100, -1, 100 },
    };
    for (const Case& c : kCases)
        EXPECT_EQ(KSFX::SpeedIndexFromTap(kSpeedTable, c.samples, c.factor, 44100.0f), c.index)
            << c.samples << " samples, factor " << c.factor;
}
} // namespace
