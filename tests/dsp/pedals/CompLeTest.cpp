/*
 * Checks the compressor pedal by setting its two knobs, SENS and LEVEL, processing known signals
 * and reading the detector state back from CompRam(). The detector works in periods of the input:
 * a counter runs until a period ends, and the gain reduction is what the loud-tone and reset tests
 * look at. The process helper overwrites its buffer with the output, so a signal needed again has
 * to be copied first.
 */
#include "dsp/pedals/KSFXPdlCompLeVst.h"
#include "tests/dsp/pedals/PedalTestSupport.h"

#include <gtest/gtest.h>

using namespace pedaltest;

TEST(CompLe, IdentityAndDescriptors)
{
    CKSFXPdlCompLeVst module(silentHost);
    EXPECT_EQ(effectName(module), "COMP LE");
    EXPECT_EQ(productString(module), "COMP LE");
    EXPECT_EQ(module.getAeffect()->uniqueID, vstFourCharId("PCML"));
    // This identifier is separate from the four-character one in the effect structure and is 0
    // here.
    EXPECT_EQ(module.GetUniqueId(), 0);
    EXPECT_EQ(module.GetVendorVersion(), 16777216);
    EXPECT_EQ(NumParameters(module, 0), 2);
    EXPECT_EQ(NumParameters(module, 1), 2);
    EXPECT_EQ(NumParameters(module, 2, -7), -7);
    EXPECT_EQ(DescriptorText(module, 0, 1), "SENS");
    EXPECT_EQ(DescriptorText(module, 1, 1), "LEVEL");
    EXPECT_EQ(DescriptorInt(module, 0, 3), 91);
    EXPECT_EQ(DescriptorInt(module, 1, 3), 101);
    EXPECT_EQ(DescriptorValue(module, 1, 6), 100.0f);
    EXPECT_EQ(DescriptorInt(module, 1, 8), 1);
    EXPECT_EQ(GetGuiValue(module, 0), 19.0f);
    EXPECT_EQ(GetGuiValue(module, 1), 54.0f);
    // SENS prints value / 10 + 1 and LEVEL value / 10, so 19 reads 2.9 and 54 reads 5.4.
    EXPECT_EQ(ParameterString(module, 0), "2.9");
    EXPECT_EQ(ParameterString(module, 1), "5.4");
    // The fraction is dropped before the text is made: 90 gives 10.0, while 90.9 would give 10.09
    // and round to 10.1.
    EXPECT_EQ(ValueString(module, 0, 90.9f), "10.0");
    EXPECT_EQ(ParameterString(module, 2), "");
}

TEST(CompLe, TargetsAndQuantisation)
{
    // A target of -1 marks the knob that the row does not touch. Real targets are never negative,
    // so the sign alone decides which check runs.
    struct Case
    {
        int index;
        float value;
        float sensTarget;
        float levelTarget;
    };
    // Values beyond either end of a knob act as that end: SENS 95 gives the same 0.25 as 90, and
    // LEVEL 150 the same 0.5 as 100.
    static const Case kCases[] = {
        { 0, 0, 0.008789063f, -1 }, { 0, 90, 0.25f, -1 }, { 0, 95, 0.25f, -1 }, { 0, -4, 0.008789063f, -1 },
        { 1, 0, -1, 0.0f },         { 1, 100, -1, 0.5f }, { 1, 150, -1, 0.5f },
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.value);
        CKSFXPdlCompLeVst module(silentHost);
        SetGuiValue(module, c.index, c.value);
        if (c.sensTarget >= 0)
        {
            EXPECT_FLOAT_EQ(module.CompRam().fSensTarget, c.sensTarget);
        }
        if (c.levelTarget >= 0)
        {
            EXPECT_FLOAT_EQ(module.CompRam().fLevelTarget, c.levelTarget);
        }
        EXPECT_EQ(GetGuiValue(module, c.index), c.value) << "the GUI value is recorded as given";
    }
    CKSFXPdlCompLeVst module(silentHost);
    SetGuiValue(module, 0, 95.0f);
    // SENS is still recorded as 95 here, yet the normalised value stays at 1.
    EXPECT_EQ(module.getParameter(0), 1.0f);
    module.setParameter(1, 0.5f);
    EXPECT_EQ(GetGuiValue(module, 1), 50.0f);
}

// Periods end at a zero crossing from their 16th sample on and after 452 samples at the latest.
TEST(CompLe, PeriodsEndAtZeroCrossingsOrAtTheLongest)
{
    // Copies the input, since processing works in place, and returns the period counter of a new
    // instance. The counter goes down by one per sample and returns to 0 when a period ends.
    auto countAfter = [](const std::vector<float>& input) {
        CKSFXPdlCompLeVst module(silentHost);
        std::vector<float> x = input;
        process(module, x);
        return module.CompRam().iPeriodCount;
    };
    EXPECT_EQ(countAfter(std::vector<float>(451, 0.5f)), -451);
    EXPECT_EQ(countAfter(std::vector<float>(452, 0.5f)), 0) << "DC never crosses zero";
    // The sign flips at each sample, so a zero crossing is there all the time and only the minimum
    // length holds the period open: 15 samples leave -15, and the 16th ends it.
    std::vector<float> alternating(16);
    for (std::size_t i = 0; i < alternating.size(); ++i)
        alternating[i] = i % 2 == 0 ? 0.5f : -0.5f;
    EXPECT_EQ(countAfter(std::vector<float>(alternating.begin(), alternating.begin() + 15)), -15);
    EXPECT_EQ(countAfter(alternating), 0);
}

// A loud tone is brought down in steps toward the threshold: the output level changes
// far less than the input level, and the reduction never runs away.
TEST(CompLe, LoudTonesAreEvenedOut)
{
    // Measures the third second only, after the reduction has had two seconds to step into place.
    // The final reduction is handed back through the reference.
    auto levelFor = [](double amplitude, float& reduction) {
        CKSFXPdlCompLeVst module(silentHost);
        SetGuiValue(module, 0, 30.0f);
        std::vector<float> x = sine(220.0, amplitude, 3 * 44100);
        process(module, x);
        reduction = module.CompRam().fGainReduction;
        return amplitudeAt(x, 220.0, 2 * 44100, 3 * 44100);
    };
    float softReduction = 0.0f;
    float loudReduction = 0.0f;
    const double soft = levelFor(0.05, softReduction);
    const double loud = levelFor(0.8, loudReduction);
    EXPECT_GT(loudReduction, softReduction);
    EXPECT_GT(loudReduction, 0.5f);
    EXPECT_LE(loudReduction, 1.0f);
    // From 0.05 to 0.8 is a factor of 16, or 24 dB; the outputs may differ by less than 6 dB,
    // about a factor of 2.
    EXPECT_LT(20.0 * std::log10(loud / soft), 6.0) << "24 dB more input";
}

TEST(CompLe, LevelZeroSilences)
{
    CKSFXPdlCompLeVst module(silentHost);
    SetGuiValue(module, 1, 0.0f);
    std::vector<float> x = noise(4096);
    process(module, x);
    // The peak covers the first sample too, so the level may not start at the default of 54 and
    // glide down to 0.
    EXPECT_EQ(peak(x), 0.0);
}

TEST(CompLe, InitializeDspRamResetsTheDetectorAndKeepsTheKnobs)
{
    CKSFXPdlCompLeVst module(silentHost);
    SetGuiValue(module, 0, 80.0f);
    SetGuiValue(module, 1, 20.0f);
    std::vector<float> x = sine(220.0, 0.8, 44100);
    process(module, x);
    const CKSFXPdlCompLeVst::SCompRam before = module.CompRam();
    // The tone has to have caused some reduction; otherwise the zero expected after the reset
    // would prove nothing.
    ASSERT_GT(before.fGainReduction, 0.0f);
    module.InitializeDspRam();
    const CKSFXPdlCompLeVst::SCompRam& ram = module.CompRam();
    EXPECT_EQ(ram.fGainReduction, 0.0f);
    EXPECT_EQ(ram.fPeakHold, 0.0f);
    EXPECT_EQ(ram.iPeriodCount, 0);
    EXPECT_EQ(ram.fSensSmooth, 0.0f);
    EXPECT_EQ(ram.fLevelSmooth, 0.0f);
    EXPECT_EQ(ram.fSensTarget, before.fSensTarget);
    EXPECT_EQ(ram.fLevelTarget, before.fLevelTarget);
    // Unlike the other detector values, the threshold restarts from a fixed value above 0.
    EXPECT_EQ(ram.fThreshold, 0.0014648439f);
    EXPECT_TRUE(module.IsDspRamInitialized());

    // As many samples as in the first run, again with the smoothed level starting from 0, so it
    // ends at the value saved in before.
    process(module, x);
    module.ClearDspRam();
    EXPECT_EQ(module.CompRam().fGainReduction, 0.0f);
    EXPECT_EQ(module.CompRam().fPrevOutput, 0.0f);
    EXPECT_EQ(module.CompRam().fLevelSmooth, before.fLevelSmooth) << "ClearDspRam keeps the smoothed knobs";
}
