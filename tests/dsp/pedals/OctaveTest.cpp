/*
 * Checks the octave pedal's parameter table, dry gain, divider chain and reset behaviour. The
 * dividers are observed by processing one sample at a time and comparing OctaveRam() before and
 * after, while the audible result is measured as the amplitude at the sub-octave frequencies.
 * OctaveRam() refers to live state, so earlier values have to be copied. The two resets differ: a
 * clear keeps the divider phase, whereas an initialise sets the dividers back to 1.
 */
#include "dsp/framework/ModuleCommands.h"
#include "dsp/pedals/KSFXPdlOctaveVst.h"
#include "tests/dsp/pedals/PedalTestSupport.h"

#include <gtest/gtest.h>

using namespace pedaltest;

using Octave = CKSFXPdlOctaveVst;

TEST(Octave, IdentityDescriptorsAndTexts)
{
    Octave module(silentHost);
    EXPECT_EQ(effectName(module), "OCTAVE");
    EXPECT_EQ(productString(module), "OCTAVE");
    EXPECT_EQ(module.getAeffect()->uniqueID, vstFourCharId("POCT"));
    EXPECT_EQ(module.GetUniqueId(), 0);
    EXPECT_EQ(NumParameters(module, 0), 3);
    EXPECT_EQ(NumParameters(module, 1), 4);
    EXPECT_EQ(DescriptorText(module, 1, 1), "1 OCTAVE");
    EXPECT_EQ(DescriptorText(module, 2, 1), "2 OCTAVE");
    EXPECT_EQ(DescriptorInt(module, 3, 0), 8);
    // The count includes both ends: values 0 to 30000 make 30001.
    EXPECT_EQ(DescriptorInt(module, 3, 3), 30001);
    EXPECT_EQ(DescriptorInt(module, 3, 8), 0);
    EXPECT_EQ(DescriptorText(module, 3, 2), "");
    EXPECT_EQ(ParameterString(module, Octave::kDirect), "5.0");
    // The low-pass value is in tenths, so the default 10000 reads as 1000.0.
    EXPECT_EQ(ParameterString(module, Octave::kLpf), "1000.0");
    EXPECT_EQ(ValueString(module, Octave::kOctave2, 17.0f), "1.7");
    EXPECT_EQ(ParameterString(module, 4), "");
    module.setParameter(Octave::kLpf, 1.0f);
    EXPECT_EQ(GetGuiValue(module, Octave::kLpf), 30000.0f);
}

// With both octaves at 0 the pedal is the dry path alone: 2 × 0.706268728 × (1 − (1 − n)²).
TEST(Octave, DirectGainWithTheOctavesOff)
{
    struct Case
    {
        float direct;
        double gain;
    };
    // At 50, n = 0.5 and the gain is 1.41253746 × (1 − 0.25) = 1.05940309. The 180 case must match
    // 100: unclamped, n = 1.8 would fold back to 1 − 0.64 = 0.36 of the full gain.
    for (const Case& c : { Case { 100, 1.41253746 }, Case { 50, 1.05940309 }, Case { 0, 0.0 }, Case { 180, 1.41253746 } })
    {
        SCOPED_TRACE(c.direct);
        Octave module(silentHost);
        SetGuiValue(module, Octave::kDirect, c.direct);
        SetGuiValue(module, Octave::kOctave1, 0.0f);
        SetGuiValue(module, Octave::kOctave2, 0.0f);
        const std::vector<float> dry = sine(110.0, 0.5, 44100);
        std::vector<float> x = dry;
        process(module, x);
        for (std::size_t i = 22050; i < x.size(); ++i)
            ASSERT_NEAR(x[i], c.gain * dry[i], 2e-5) << "sample " << i;
    }
}

// A steady 110 Hz sine: the flip-flop follows it, S1 divides it to 55 Hz and S2 to
// 27.5 Hz, and the output carries both sub-octave products.
TEST(Octave, SineMakesTheTwoSubOctaves)
{
    Octave module(silentHost);
    std::vector<float> x = sine(110.0, 0.5, 2 * 44100);
    int flipFlopRises = 0;
    int square1Flips = 0;
    int square2Flips = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        // Copied on purpose, since a reference would already show the state after the call below.
        // One-sample calls are needed to see every flip.
        const Octave::SOctaveRam before = module.OctaveRam();
        float* plane = &x[i];
        module.ProcessReplacing(&plane, &plane, 1);
        if (i < 44100)
            continue;
        const Octave::SOctaveRam& after = module.OctaveRam();
        // Only rises are counted here, one per period, so 110 Hz gives 110 in the one-second
        // window. The squares below count both directions, two per period: 55 Hz gives 110 flips
        // and 27.5 Hz gives 55. The tolerance of 1 allows for an edge falling at the window's
        // border.
        flipFlopRises += after.fFlipFlop > before.fFlipFlop;
        square1Flips += after.fSquare1 != before.fSquare1;
        square2Flips += after.fSquare2 != before.fSquare2;
    }
    EXPECT_NEAR(flipFlopRises, 110, 1);
    EXPECT_NEAR(square1Flips, 110, 1) << "a 55 Hz square";
    EXPECT_NEAR(square2Flips, 55, 1) << "a 27.5 Hz square";

    // Over two seconds every one of these frequencies has whole periods.
    Octave withOctaves(silentHost);
    // The control run: the same sine with both octaves at 0 must show almost nothing at 55 and
    // 27.5 Hz, which ties the energy in the wet run to the dividers.
    Octave dryOnly(silentHost);
    SetGuiValue(dryOnly, Octave::kOctave1, 0.0f);
    SetGuiValue(dryOnly, Octave::kOctave2, 0.0f);
    std::vector<float> wet = sine(110.0, 0.5, 3 * 44100);
    std::vector<float> dry = wet;
    process(withOctaves, wet);
    process(dryOnly, dry);
    for (double sub : { 55.0, 27.5 })
    {
        EXPECT_GT(amplitudeAt(wet, sub, 44100, 3 * 44100), 0.01) << sub << " Hz";
        EXPECT_LT(amplitudeAt(dry, sub, 44100, 3 * 44100), 1e-4) << sub << " Hz";
    }
}

TEST(Octave, LoudInputIsNotLimited)
{
    Octave module(silentHost);
    SetGuiValue(module, Octave::kDirect, 100.0f);
    std::vector<float> x = sine(110.0, 0.95, 44100);
    process(module, x);
    // The dry path alone reaches about 0.95 × 1.4125 = 1.34, so a peak above 1.2 shows that
    // nothing holds the output to ±1.
    EXPECT_GT(peak(x, 22050), 1.2);
}

// ClearDspRam empties the filters, holds and smoothed squares but keeps the divider
// phase; with silent input both peaks renew at once, and the negative one wins.
TEST(Octave, ClearKeepsTheDividerPhase)
{
    Octave module(silentHost);
    std::vector<float> x = sine(110.0, 0.5, 3000);
    process(module, x);
    const Octave::SOctaveRam before = module.OctaveRam();
    // Both squares start at 1, so at least one must have gone negative; otherwise a clear that
    // reset the phase could pass unnoticed.
    ASSERT_TRUE(before.fSquare1 < 0.0f || before.fSquare2 < 0.0f) << "the dividers have moved";
    ModuleCommands::Clear(module);
    const Octave::SOctaveRam& ram = module.OctaveRam();
    EXPECT_EQ(ram.fSquare1, before.fSquare1);
    EXPECT_EQ(ram.fSquare2, before.fSquare2);
    EXPECT_EQ(ram.fFlipFlop, before.fFlipFlop);
    EXPECT_EQ(ram.fDirectSmooth, before.fDirectSmooth);
    EXPECT_EQ(ram.fInputLp, 0.0f);
    EXPECT_EQ(ram.fOctaveBp, 0.0f);
    EXPECT_EQ(ram.fPositiveHold, 0.0f);
    EXPECT_EQ(ram.fSquare1Smooth, 0.0f);

    std::vector<float> silence(1, 0.0f);
    process(module, silence);
    // The holds and the input are both 0 here, so a flag of 1 on each side shows that a sample
    // equal to its hold counts as a new peak.
    EXPECT_EQ(ram.fPositiveFlag, 1.0f);
    EXPECT_EQ(ram.fNegativeFlag, 1.0f);
    EXPECT_EQ(ram.fFlipFlop, 0.0f);
}

TEST(Octave, InitializeRestoresTheDividerAndTheSquareFilter)
{
    Octave module(silentHost);
    const float defaultCoef = module.OctaveRam().fSquareLpfCoef;
    SetGuiValue(module, Octave::kLpf, 200.0f);
    SetGuiValue(module, Octave::kOctave1, 90.0f);
    // Guards the later comparison: if the knob had not changed the coefficient, finding the
    // default after the initialise would prove nothing.
    ASSERT_NE(module.OctaveRam().fSquareLpfCoef, defaultCoef);
    std::vector<float> x = sine(110.0, 0.5, 3000);
    process(module, x);
    // Saved by value before the reset. The low-pass setting returns to its default, but the octave
    // knob's target must survive, with only its smoothed value restarting from 0.
    const float octave1Target = module.OctaveRam().fOctave1Target;
    ModuleCommands::Initialize(module);
    const Octave::SOctaveRam& ram = module.OctaveRam();
    EXPECT_EQ(ram.fSquareLpfCoef, defaultCoef);
    EXPECT_EQ(GetGuiValue(module, Octave::kLpf), 10000.0f);
    EXPECT_EQ(ram.fFlipFlop, 1.0f);
    EXPECT_EQ(ram.fSquare1, 1.0f);
    EXPECT_EQ(ram.fSquare2, 1.0f);
    EXPECT_EQ(ram.fOctave1Smooth, 0.0f);
    EXPECT_EQ(ram.fOctave1Target, octave1Target);
    EXPECT_EQ(ram.fInputCoef, 0.174224868f);
    EXPECT_TRUE(module.IsDspRamInitialized());
}
