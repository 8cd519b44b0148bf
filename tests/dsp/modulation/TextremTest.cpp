// The textrem: its texts, the LEVEL and DEPTH laws, SPREAD in opposition and the
// depth square after a clear.

#include "dsp/modulation/KSFXModTextremVst.h"
#include "tests/dsp/modulation/ModulationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace modtest;

TEST(Textrem, SpeedTableAndTexts)
{
    CKSFXModTextremVst textrem(nullptr);
    EXPECT_EQ(textrem.SpeedTable()[0], 1.0f);
    EXPECT_EQ(textrem.SpeedTable()[30], 4.0f);
    EXPECT_EQ(textrem.SpeedTable()[46], 8.4f);
    EXPECT_EQ(textrem.SpeedTable()[50], 10.0f);
    EXPECT_EQ(ParameterString(textrem, CKSFXModTextremVst::kSpeed), "8.4Hz");
    EXPECT_EQ(ParameterString(textrem, CKSFXModTextremVst::kLfoLpfFc), "4.80Hz");

    struct Row
    {
        int index;
        float value;
        const char* text;
    };
    const Row rows[] = {
        { CKSFXModTextremVst::kSpeed, 9, "1.45Hz" }, { CKSFXModTextremVst::kSpeed, 10, "1.5Hz" },
        { CKSFXModTextremVst::kSpeed, -5, "1.00Hz" }, { CKSFXModTextremVst::kDepth, 42, "4.2" },
        { CKSFXModTextremVst::kSpread, 100, "10.0" }, { CKSFXModTextremVst::kLevel, 0, "1.0" },
        { CKSFXModTextremVst::kFactor, 11, "4" },
    };
    for (const Row& row : rows)
        EXPECT_EQ(ValueString(textrem, row.index, row.value), row.text) << row.index << " " << row.value;
}

// DEPTH 0, settled: the output is the input times 2 × the LEVEL factor, limited.
TEST(Textrem, LevelLawAtDepthZero)
{
    struct Row
    {
        int level;
        float in;
        float out;
    };
    const Row rows[] = { { 0, 0.5f, 0.5f }, { 90, 0.5f, 0.5f * 1.4158326f }, { 90, 0.9f, 1.0f }, { 45, -0.5f, -0.5f * 1.2079163f } };
    for (const Row& row : rows)
    {
        CKSFXModTextremVst textrem(nullptr);
        SetGuiValue(textrem, CKSFXModTextremVst::kDepth, 0);
        SetGuiValue(textrem, CKSFXModTextremVst::kLevel, static_cast<float>(row.level));
        settle(textrem);
        const Stereo out = process(textrem, Stereo(4410, row.in));
        for (std::size_t i = 0; i < out.left.size(); ++i)
        {
            // The glide toward 1 − depth settles within a few float steps of it.
            ASSERT_NEAR(out.left[i], row.out, 5e-5f) << "LEVEL " << row.level << " sample " << i;
            ASSERT_EQ(out.right[i], out.left[i]);
        }
    }
}

// DEPTH 100: the gain follows the smoothed pulse cubed from 0 to 1; SPREAD 100 puts
// the right channel half a cycle away, at its minimum when the left is at its maximum.
TEST(Textrem, DepthAndSpreadInOpposition)
{
    CKSFXModTextremVst textrem(nullptr);
    SetGuiValue(textrem, CKSFXModTextremVst::kDepth, 100);
    SetGuiValue(textrem, CKSFXModTextremVst::kSpread, 100);
    SetGuiValue(textrem, CKSFXModTextremVst::kLevel, 0);
    SetGuiValue(textrem, CKSFXModTextremVst::kSpeed, 0); // 1 Hz
    settle(textrem);
    const Stereo out = process(textrem, Stereo(2 * 44100, 0.5f));
    std::size_t loudest = 0;
    float low = 1.0f;
    for (std::size_t i = 0; i < out.left.size(); ++i)
    {
        if (out.left[i] > out.left[loudest])
            loudest = i;
        low = std::fmin(low, out.left[i]);
    }
    EXPECT_NEAR(out.left[loudest], 0.5f, 1e-3f) << "full gain";
    EXPECT_LT(low, 0.01f) << "silenced at the bottom";
    EXPECT_LT(out.right[loudest], 0.01f) << "the right channel at its minimum";

    SetGuiValue(textrem, CKSFXModTextremVst::kSpread, 0);
    settle(textrem);
    const Stereo together = process(textrem, Stereo(44100, 0.5f));
    for (std::size_t i = 0; i < together.left.size(); ++i)
        ASSERT_EQ(together.left[i], together.right[i]) << "SPREAD 0 runs both in phase";
}

// The depth square is the previous sample's, and a clear sets it to 0: the first
// sample after ClearDspRam gets the full tremolo gain even at DEPTH 0.
TEST(Textrem, FirstSampleAfterClearUsesFullTremolo)
{
    CKSFXModTextremVst textrem(nullptr);
    SetGuiValue(textrem, CKSFXModTextremVst::kDepth, 0);
    SetGuiValue(textrem, CKSFXModTextremVst::kLevel, 0);
    settle(textrem);
    Clear(textrem);
    const Stereo out = process(textrem, Stereo(2, 0.5f));
    EXPECT_LT(out.left[0], 0.05f) << "the smoothed pulse starts from 0";
    EXPECT_NEAR(out.left[1], 0.5f, 5e-5f);
}
