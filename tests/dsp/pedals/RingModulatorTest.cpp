/*
 * Checks the ring modulator by its texts, its output and the state it exposes. Where a test needs
 * a steady pedal, settle sets all four knobs and runs silence, and the signal to be measured then
 * goes through the same instance, in place. Sign changes give the carrier's frequency, and the
 * amplitude at a single frequency gives sidebands and filter level. The last test depends on its
 * order: noise to fill the state, then Clear, then Initialize, each compared with a copy taken
 * beforehand.
 */
#include "dsp/framework/ModuleCommands.h"
#include "dsp/pedals/KSFXPdlRingModulatorVst.h"
#include "tests/dsp/pedals/PedalTestSupport.h"

#include <gtest/gtest.h>

using namespace pedaltest;

using Ring = CKSFXPdlRingModulatorVst;

namespace
{
// A pedal with the given knobs, after one second of silence so that every glide has settled.
void settle(Ring& module, float direct, float effect, float filter, float manual)
{
    // All four knobs are written, so no default reaches the measurement.
    SetGuiValue(module, Ring::kDirect, direct);
    SetGuiValue(module, Ring::kEffect, effect);
    SetGuiValue(module, Ring::kFilter, filter);
    SetGuiValue(module, Ring::kManual, manual);
    std::vector<float> silence(44100, 0.0f);
    process(module, silence);
}

// Counts sign changes after sample begin, two for each period of a tone. Zero counts as positive,
// so a step from 0 to a positive value adds nothing.
int zeroCrossings(const std::vector<float>& x, std::size_t begin)
{
    int count = 0;
    for (std::size_t i = begin + 1; i < x.size(); ++i)
        count += (x[i - 1] < 0.0f) != (x[i] < 0.0f);
    return count;
}
} // namespace

TEST(RingModulator, IdentityDescriptorsAndTexts)
{
    Ring module(silentHost);
    EXPECT_EQ(effectName(module), "RING MODULATOR");
    EXPECT_EQ(productString(module), "RING MODULATOR");
    EXPECT_EQ(module.getAeffect()->uniqueID, vstFourCharId("PRGM"));
    EXPECT_EQ(module.GetUniqueId(), 0);
    EXPECT_EQ(NumParameters(module, 0), 4);
    EXPECT_EQ(NumParameters(module, 1), 4);
    EXPECT_EQ(DescriptorText(module, 3, 1), "MANUAL");
    // Field 3 is the number of positions: FILTER runs from 0 to 90, shown as 1.0 to 10.0, so its
    // default 43 reads 5.3.
    EXPECT_EQ(DescriptorInt(module, 2, 3), 91);
    EXPECT_EQ(DescriptorInt(module, 2, 8), 1);
    EXPECT_EQ(ParameterString(module, Ring::kFilter), "5.3");
    EXPECT_EQ(ParameterString(module, Ring::kManual), "5.5");
    EXPECT_EQ(ParameterString(module, Ring::kDirect), "5.0");
    EXPECT_EQ(ValueString(module, Ring::kFilter, 90.0f), "10.0");
    EXPECT_EQ(ValueString(module, Ring::kEffect, 0.0f), "0.0");
    EXPECT_EQ(ParameterString(module, 4), "");
    // Both targets are the square of the knob's share of its range: 43 / 90 squared is about
    // 0.228, and 0.55 squared is 0.3025.
    EXPECT_FLOAT_EQ(module.RingRam().fFilterTarget, (43.0f / 90.0f) * (43.0f / 90.0f));
    EXPECT_FLOAT_EQ(module.RingRam().fManualTarget, 0.55f * 0.55f);
    EXPECT_FLOAT_EQ(module.RingRam().fEffectTarget, 0.706268728f);
}

// A steady input shows the carrier alone: none at MANUAL 0, about 4 kHz at MANUAL 100
// (scale × fs / 2 = 3999.8 Hz).
TEST(RingModulator, CarrierFrequencyFollowsManual)
{
    Ring off(silentHost);
    settle(off, 0, 100, 90, 0);
    std::vector<float> x(44100, 0.5f);
    process(off, x);
    EXPECT_EQ(zeroCrossings(x, 0), 0);
    EXPECT_NEAR(x.back(), x[x.size() - 2], 1e-6) << "a constant once the filter has settled";

    Ring full(silentHost);
    settle(full, 0, 100, 90, 100);
    x.assign(44100, 0.5f);
    process(full, x);
    // The buffer lasts exactly one second, so half the crossings is the frequency in hertz.
    EXPECT_NEAR(zeroCrossings(x, 0) / 2.0, 3999.8, 3.0);
}

// MANUAL 0: the carrier is the constant 1, so a sine gains no new frequencies.
TEST(RingModulator, ManualZeroDoesNotModulate)
{
    // MANUAL 100 is the control: it proves that the sideband measured below does appear once the
    // carrier moves.
    for (float manual : { 0.0f, 100.0f })
    {
        SCOPED_TRACE(manual);
        Ring module(silentHost);
        settle(module, 50, 100, 90, manual);
        std::vector<float> x = sine(441.0, 0.5, 44100);
        process(module, x);
        // Multiplying by the carrier puts a 441 Hz sine at the sum and the difference, 4440.8 and
        // 3558.8 Hz; the sum is measured.
        const double upper = amplitudeAt(x, 3999.8 + 441.0, 0, 44100);
        if (manual == 0.0f)
        {
            EXPECT_LT(upper, 1e-3) << "no more than the 441 Hz tone's leakage";
            EXPECT_GT(amplitudeAt(x, 441.0, 0, 44100), 0.5);
        }
        else
        {
            EXPECT_GT(upper, 0.05);
        }
    }
}

// EFFECT 0: once the filter has decayed, the output is 2 × DIRECT gain × x.
TEST(RingModulator, EffectZeroPassesTheDryPath)
{
    Ring module(silentHost);
    SetGuiValue(module, Ring::kEffect, 0.0f);
    std::vector<float> x = sine(441.0, 0.8, 3 * 44100);
    const std::vector<float> dry = x;
    process(module, x);
    // DIRECT stays at its default 50, which gives 2 × 0.706268728 × 0.75, about 1.059. The
    // comparison starts after two seconds, when the glide and the filter have died away.
    const double gain = 2.0 * 0.706268728 * 0.75;
    for (std::size_t i = 2 * 44100; i < x.size(); ++i)
        ASSERT_NEAR(x[i], gain * dry[i], 2e-5) << "sample " << i;
}

// FILTER moves the low-pass from about 84 Hz to about 5 kHz.
TEST(RingModulator, FilterOpensWithTheKnob)
{
    // Each call builds its own pedal, so the closed reading carries nothing over from the open
    // one. MANUAL 0 keeps the tone at 2000 Hz, where it is measured.
    auto level = [](float filter) {
        Ring module(silentHost);
        settle(module, 0, 100, filter, 0);
        std::vector<float> x = sine(2000.0, 0.5, 44100);
        process(module, x);
        return amplitudeAt(x, 2000.0, 22050, 44100);
    };
    const double open = level(90.0f);
    const double closed = level(0.0f);
    EXPECT_GT(open, 0.5);
    // A slope of 12 dB per octave from 84 Hz leaves about 0.002 at 2000 Hz; 6 dB per octave would
    // leave about 0.04 and fail.
    EXPECT_LT(closed, 0.01 * open);
}

// ClearDspRam restarts the carrier at phase 0 and empties the filter; the knobs stay.
TEST(RingModulator, ClearRestartsTheCarrier)
{
    Ring module(silentHost);
    std::vector<float> x = noise(3000);
    process(module, x);
    // A copy, not a reference: the checks below need the values from before the two commands.
    const Ring::SRingRam before = module.RingRam();
    ASSERT_NE(before.iPhase, 0);
    ModuleCommands::Clear(module);
    EXPECT_EQ(module.RingRam().iPhase, 0);
    EXPECT_EQ(module.RingRam().fBp, 0.0f);
    EXPECT_EQ(module.RingRam().fLp, 0.0f);
    EXPECT_EQ(module.RingRam().fManualSmooth, before.fManualSmooth);
    EXPECT_EQ(module.RingRam().fFrequencyWord, before.fFrequencyWord);

    ModuleCommands::Initialize(module);
    // Unlike Clear, Initialize also takes the smoothed values back to their start, while the
    // targets set by the knobs remain.
    EXPECT_EQ(module.RingRam().fManualSmooth, 0.0f);
    EXPECT_EQ(module.RingRam().fFrequencyWord, 0.0f);
    EXPECT_EQ(module.RingRam().fFilterGain, 1.0f);
    EXPECT_EQ(module.RingRam().fManualTarget, before.fManualTarget);
    EXPECT_TRUE(module.IsDspRamInitialized());
}
