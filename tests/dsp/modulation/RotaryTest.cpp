// The rotary and the textrem: texts, parameter laws, the rotor ramp, the tap
// delays, and the tap limits of both tempo-driven modules.

#include "dsp/modulation/KSFXModRotaryVst.h"
#include "dsp/modulation/KSFXModTextremVst.h"
#include "tests/dsp/modulation/ModulationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace modtest;

// The defaults show through the table: SPEED1 reads entry 3 and SPEED2 entry 54. SPEED SW has two
// texts: its current value reads as a name, while the display call and a text for a given value
// return the bare number.
TEST(Rotary, SpeedTableAndTexts)
{
    CKSFXModRotaryVst rotary(nullptr);
    EXPECT_EQ(rotary.SpeedTable()[0], 0.8f);
    EXPECT_EQ(rotary.SpeedTable()[3], 0.92f);
    EXPECT_EQ(rotary.SpeedTable()[15], 1.5f);
    EXPECT_EQ(rotary.SpeedTable()[54], 9.6f);
    EXPECT_EQ(rotary.SpeedTable()[55], 10.0f);

    EXPECT_EQ(ParameterString(rotary, CKSFXModRotaryVst::kSpeed1), "0.92Hz");
    EXPECT_EQ(ParameterString(rotary, CKSFXModRotaryVst::kSpeed2), "9.6Hz");
    EXPECT_EQ(ParameterString(rotary, CKSFXModRotaryVst::kSpeedSw), "SPEED1");
    SetGuiValue(rotary, CKSFXModRotaryVst::kSpeedSw, 1);
    EXPECT_EQ(ParameterString(rotary, CKSFXModRotaryVst::kSpeedSw), "SPEED2");
    char display[32] = {};
    rotary.GetParameterDisplay(CKSFXModRotaryVst::kSpeedSw, display);
    EXPECT_STREQ(display, "1");

    struct Row
    {
        int index;
        float value;
        const char* text;
    };
    // 14 and 15 straddle the change from two decimals to one at 1.5 Hz. A speed index past the
    // table, such as 999, reads as the last entry, 55.
    const Row rows[] = {
        { CKSFXModRotaryVst::kSpeed1, 14, "1.45Hz" }, { CKSFXModRotaryVst::kSpeed1, 15, "1.5Hz" },
        { CKSFXModRotaryVst::kSpeed2, 0, "0.80Hz" },  { CKSFXModRotaryVst::kSpeed2, 999, "10.0Hz" },
        { CKSFXModRotaryVst::kDepth, 50, "5.0" },     { CKSFXModRotaryVst::kAccel, 90, "10.0" },
        { CKSFXModRotaryVst::kSpeedSw, 1, "1" },      { CKSFXModRotaryVst::kFactor, 6, "1" },
        { CKSFXModRotaryVst::kLfoLpfFc, 370, "3.70Hz" },
    };
    for (const Row& row : rows)
        EXPECT_EQ(ValueString(rotary, row.index, row.value), row.text) << row.index << " " << row.value;
}

// The distance of the coefficient from 1 sets the glide: about 3.13e-4 at ACCEL 0 and 3.13e-5 at
// ACCEL 90, so the highest setting is ten times slower.
TEST(Rotary, AccelGivesTheRampCoefficientsAtTheHostRate)
{
    CKSFXModRotaryVst rotary(nullptr);
    rotary.setSampleRate(44100.0f);
    SetGuiValue(rotary, CKSFXModRotaryVst::kAccel, 0);
    EXPECT_NEAR(rotary.ModuleRam()->fAccelTarget, 0.99968677f, 2e-8);
    SetGuiValue(rotary, CKSFXModRotaryVst::kAccel, 90);
    EXPECT_NEAR(rotary.ModuleRam()->fAccelTarget, 0.99996867f, 2e-8);
}

// SPEED SW 0 → 1: each stage glides after the one before it; a larger ACCEL is slower.
TEST(Rotary, SpeedSwitchRampsThroughThreeStages)
{
    // Settles on SPEED1, switches to SPEED2, copies the three stage speeds after a fixed time into
    // stages and returns the slow speed from before the switch. Stage 2 is the last of the chain.
    auto rampAfterSwitch = [](int accel, float* stages) {
        CKSFXModRotaryVst rotary(nullptr);
        SetGuiValue(rotary, CKSFXModRotaryVst::kAccel, static_cast<float>(accel));
        settle(rotary, 44100 * 40); // the slow rate reached
        SetGuiValue(rotary, CKSFXModRotaryVst::kSpeedSw, 1);
        const float slow = rotary.ModuleRam()->afRotorSpeed[2];
        settle(rotary, 1);
        // One sample after the switch the last stage may hardly have moved, as the change has to
        // pass two stages first.
        EXPECT_LT(rotary.ModuleRam()->afRotorSpeed[2] - slow, 1e-6f * slow) << "no jump";
        float previous = slow;
        // 20 blocks of 1024 are about 0.46 s: over six time constants per stage at ACCEL 0 but
        // well under one at ACCEL 90, so the two settings are far apart when compared.
        for (int block = 0; block < 20; ++block)
        {
            settle(rotary, 1024);
            const float now = rotary.ModuleRam()->afRotorSpeed[2];
            EXPECT_GE(now, previous) << "the rotor only speeds up";
            previous = now;
        }
        for (int s = 0; s < 3; ++s)
            stages[s] = rotary.ModuleRam()->afRotorSpeed[s];
        return slow;
    };
    float fast[3];
    float slow[3];
    const float start = rampAfterSwitch(0, fast);
    rampAfterSwitch(90, slow);
    // SPEED1's default of 0.92 Hz gives 0.92 × 512 / 44100 = 0.01068 per sample.
    EXPECT_NEAR(start, 0.92f * 512.0f / 44100.0f, 1e-5f);
    // Caught in mid-ramp, each stage still trails the one that feeds it.
    EXPECT_GT(fast[0], fast[1]);
    EXPECT_GT(fast[1], fast[2]);
    EXPECT_GT(fast[2], slow[2]) << "ACCEL 0 ramps faster than ACCEL 90";
    EXPECT_GT(slow[2], start);
}

// With the LFO smoothing at 0 Hz the filtered triangle stays 0 and each tap sits at
// its deepest delay: DEPTH × 44100 samples, heard one sample later.
TEST(Rotary, DepthSetsTheDeepestTapDelay)
{
    // Each pair is a DEPTH and the first sample at which its tap may be heard; the check allows
    // two samples more.
    for (const auto& row : { std::pair<int, int> { 0, 43 }, std::pair<int, int> { 100, 258 } })
    {
        CKSFXModRotaryVst rotary(nullptr);
        SetGuiValue(rotary, CKSFXModRotaryVst::kLfoLpfFc, 0);
        SetGuiValue(rotary, CKSFXModRotaryVst::kDepth, static_cast<float>(row.first));
        settle(rotary);
        Stereo in = impulse(1024, 0.5f);
        const Stereo out = process(rotary, in);
        int first = -1;
        // Starts at 1 because sample 0 carries the direct sound. If no tap is heard, first stays
        // -1 and the lower bound fails.
        for (int i = 1; i < 1024 && first < 0; ++i)
            if (out.left[static_cast<std::size_t>(i)] != 0.0f)
                first = i;
        EXPECT_GE(first, row.second) << "DEPTH " << row.first;
        EXPECT_LE(first, row.second + 2) << "DEPTH " << row.first;
    }
}

// A DC line: the left output is 0.5 × (input + tap) at the bottom of the triangle and
// 0.5 × input + 1.5 × tap at its top.
TEST(Rotary, AmplitudeSweepsWithTheCubeOfTheTriangle)
{
    CKSFXModRotaryVst rotary(nullptr);
    SetGuiValue(rotary, CKSFXModRotaryVst::kSpeed1, 55); // 10 Hz
    SetGuiValue(rotary, CKSFXModRotaryVst::kAccel, 0);
    // With a constant input the tap is 0.5 whatever its delay, so only the amplitude sweep shows:
    // 0.5 × (0.5 + 0.5) = 0.5 at the bottom, 0.25 + 1.5 × 0.5 = 1.0 at the top.
    const Stereo out = process(rotary, Stereo(3 * 44100, 0.5f));
    float low = 10.0f;
    float high = -10.0f;
    // Skips two seconds while the rotor speeds up and the delay line fills; the last second holds
    // about ten sweeps at 10 Hz.
    for (std::size_t i = 2 * 44100; i < out.left.size(); ++i)
    {
        low = std::fmin(low, out.left[i]);
        high = std::fmax(high, out.left[i]);
    }
    EXPECT_NEAR(low, 0.5f, 1e-3f);
    EXPECT_NEAR(high, 1.0f, 1e-3f);
}

TEST(RotaryAndTextrem, TapLimits)
{
    // Owns its module, which makes a row move-only; the loop therefore takes rows by reference.
    // One instance serves all the steps of a row.
    struct Row
    {
        const char* name;
        std::unique_ptr<AudioEffectX> effect;
        int factorIndex;
        int timeout;
        int lastIndex;
        float rate; // a tapped rate with FACTOR "1" …
        int index;  // … and the index it gives
    };
    Row rows[] = {
        { "Rotary", std::make_unique<CKSFXModRotaryVst>(nullptr), CKSFXModRotaryVst::kFactor, 55125, 55, 2.05f, 20 },
        { "Textrem", std::make_unique<CKSFXModTextremVst>(nullptr), CKSFXModTextremVst::kFactor, 44100, 50, 4.1f, 30 },
    };
    for (Row& row : rows)
    {
        AudioEffectX& effect = *row.effect;
        Tap(effect, 0);
        // Silence serves as the clock: 44100 / 2.05 is 21,512 samples between the taps for the
        // rotary.
        settle(effect, static_cast<std::size_t>(44100.0f / row.rate));
        EXPECT_EQ(Tap(effect, 1), row.index) << row.name;
        EXPECT_EQ(GetGuiValue(effect, 0), static_cast<float>(row.index)) << row.name;

        Tap(effect, 0);
        // The time-out is inclusive: after exactly 55,125 samples (1.25 s) the rotary still waits,
        // and one more ends it. The textrem waits 44,100.
        settle(effect, static_cast<std::size_t>(row.timeout));
        EXPECT_EQ(DspValue(effect, 0), 1.0f) << row.name << ": still waiting at the time-out";
        settle(effect, 1);
        EXPECT_EQ(DspValue(effect, 0), 0.0f) << row.name << ": expired";
        EXPECT_EQ(Tap(effect, 1), -1) << row.name;

        SetGuiValue(effect, row.factorIndex, 0); // "1/6": 1000 samples are 264.6 Hz
        Tap(effect, 0);
        settle(effect, 1000);
        EXPECT_EQ(Tap(effect, 1), row.lastIndex) << row.name;
        SetGuiValue(effect, row.factorIndex, 11); // "4": 10000 samples are 1.1 Hz
        Tap(effect, 0);
        // 40000 samples are 1.1 Hz, which FACTOR "4" divides to about 0.28 Hz, so the index stops
        // at 0. The gap also has to stay under the shorter time-out of 44,100, or the tap would
        // return -1.
        settle(effect, 40000);
        EXPECT_EQ(Tap(effect, 1), 0) << row.name << ": below the table";
    }
}
