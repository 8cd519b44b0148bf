/*
 * Runs the acoustic pedal through its parameter calls and its audio processing, then reads its DSP
 * record back to pin the results. Knob changes show up as targets and voicing values in the
 * record, while the sound itself is measured as the amplitude of a sine after it has passed
 * through. The process helper works in place, so a buffer holds the output after the call and a
 * second call feeds that output in again. AcousticRam() returns a reference to the live record:
 * tests that compare before and after take a copy first.
 */
#include "dsp/pedals/KSFXPdlAcousticLeVst.h"
#include "tests/dsp/pedals/PedalTestSupport.h"

#include <gtest/gtest.h>

using namespace pedaltest;
using Acoustic = CKSFXPdlAcousticLeVst;

TEST(AcousticLe, IdentityDescriptorsAndTexts)
{
    Acoustic module(silentHost);
    EXPECT_EQ(effectName(module), "ACOUSTIC LE");
    EXPECT_EQ(productString(module), "ACOUSTIC LE");
    EXPECT_EQ(module.getAeffect()->uniqueID, vstFourCharId("PACL"));
    EXPECT_EQ(module.GetVendorVersion(), 16777216);
    EXPECT_EQ(NumParameters(module, 0), 4);
    EXPECT_EQ(NumParameters(module, 1), 4);
    // The value passed in comes back unchanged, since 3 is not a known count kind.
    EXPECT_EQ(NumParameters(module, 3, -7), -7);
    static const char* const kNames[] = { "BODY", "BASS", "TREBLE", "TYPE" };
    static const int kSteps[] = { 101, 91, 91, 4 };
    static const float kDefaults[] = { 67, 50, 50, 2 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(DescriptorText(module, i, 1), kNames[i]);
        EXPECT_EQ(DescriptorInt(module, i, 3), kSteps[i]);
        EXPECT_EQ(DescriptorValue(module, i, 7), kDefaults[i]);
        EXPECT_EQ(DescriptorInt(module, i, 8), i < 3 ? 1 : 0);
        EXPECT_EQ(GetGuiValue(module, i), kDefaults[i]);
    }
    // BODY prints value / 10, so 67 gives 6.7; BASS prints value / 10 + 1, so 50 gives 6.0.
    EXPECT_EQ(ParameterString(module, 0), "6.7");
    EXPECT_EQ(ParameterString(module, 1), "6.0");
    // The fifth entry repeats RESO because the loop goes one past the last type, and the text
    // stays on the last name.
    static const char* const kTypes[] = { "M-S", "G-S", "T-L", "RESO", "RESO" };
    for (int type = 0; type <= 4; ++type)
    {
        SetGuiValue(module, 3, static_cast<float>(type));
        EXPECT_EQ(ParameterString(module, 3), kTypes[type]);
    }
    // The loop leaves TYPE at 4. The display counts from 1 and does not stop at the last type,
    // hence 5.
    char display[32] = {};
    module.GetParameterDisplay(3, display);
    EXPECT_STREQ(display, "5") << "the display is the number, read back as given";
    EXPECT_EQ(ValueString(module, 3, 1.0f), "2");
    EXPECT_EQ(ValueString(module, 4, 1.0f), "");
}

TEST(AcousticLe, TargetsAndTypeVoicing)
{
    Acoustic module(silentHost);
    // The target is the square of the knob's fraction: 0.67 * 0.67 = 0.4489.
    EXPECT_FLOAT_EQ(module.AcousticRam().fBodyTarget, 0.67f * 0.67f);
    EXPECT_EQ(module.AcousticRam().iTapDelay1, 193) << "the default voicing is T-L";
    SetGuiValue(module, 1, 0.0f);
    EXPECT_EQ(module.AcousticRam().fBassTarget, 0.03125f);
    SetGuiValue(module, 2, 0.0f);
    EXPECT_EQ(module.AcousticRam().fTrebleTarget, 0.0f);

    // The value is kept as given while the voicing is limited, so the readback is 9 although RESO
    // is loaded.
    SetGuiValue(module, 3, 9.0f);
    EXPECT_EQ(GetGuiValue(module, 3), 9.0f);
    // This reference sees later changes too: the checks after TYPE -3 read the newly loaded
    // voicing through it.
    const Acoustic::SAcousticRam& ram = module.AcousticRam();
    EXPECT_EQ(ram.iTapDelay1, 591) << "beyond the last type acts as RESO";
    EXPECT_EQ(ram.iTapDelay2, 246);
    EXPECT_EQ(ram.fTapGain2, 0.40997314f);
    EXPECT_EQ(ram.aBodyEqCoef[3].b2, 0.5734735f) << "RESO's fourth EQ is given directly";
    SetGuiValue(module, 3, -3.0f);
    EXPECT_EQ(ram.iTapDelay1, 138);
    EXPECT_EQ(ram.fTapLpfCoef2, -0.28002933f);

    // A normalised 1 lands on the last of the four types, which is 3, and reads back as 1.
    module.setParameter(3, 1.0f);
    EXPECT_EQ(GetGuiValue(module, 3), 3.0f);
    EXPECT_FLOAT_EQ(module.getParameter(3), 1.0f);
}

namespace
{
// Builds a new instance per call, so no state carries over between measurements. One second of
// sine is processed and only the second half measured, once the start-up has passed.
double bandLevel(float body, float bass, float treble, float type, double frequency)
{
    Acoustic module(silentHost);
    SetGuiValue(module, 0, body);
    SetGuiValue(module, 1, bass);
    SetGuiValue(module, 2, treble);
    SetGuiValue(module, 3, type);
    std::vector<float> x = sine(frequency, 0.1, 44100);
    process(module, x);
    return amplitudeAt(x, frequency, 22050, 44100);
}
} // namespace

TEST(AcousticLe, BandsAndBody)
{
    // BODY 0 is the band mix alone: the body voicing does not matter.
    EXPECT_DOUBLE_EQ(bandLevel(0, 50, 50, 0, 300.0), bandLevel(0, 50, 50, 3, 300.0));
    // The same two types as in the check above, now with BODY at its maximum: here the voicing
    // must change the level.
    EXPECT_NE(bandLevel(100, 50, 50, 0, 300.0), bandLevel(100, 50, 50, 3, 300.0));
    // BASS 0 still passes the low band at 1/32 of its full level; TREBLE 0 removes the high band.
    EXPECT_NEAR(bandLevel(0, 0, 0, 2, 60.0) / bandLevel(0, 90, 0, 2, 60.0), 0.03125, 0.002);
    // Below 1 % of the full level, which is at least 40 dB down.
    EXPECT_LT(bandLevel(0, 0, 0, 2, 8000.0), 0.01 * bandLevel(0, 0, 90, 2, 8000.0));
}

// With silence at the input the high band's gain climbs to 1, by at most 1/128 per sample.
TEST(AcousticLe, AutomaticGainRecoversInSilence)
{
    Acoustic module(silentHost);
    std::vector<float> loud = noise(8192);
    process(module, loud);
    float gain = module.AcousticRam().fTrebleAutoGain;
    // The loud noise must have pulled the gain down first; otherwise the climb below would have
    // nothing to show.
    ASSERT_LT(gain, 0.5f);
    float silence = 0.0f;
    float* plane = &silence;
    float out = 0.0f;
    float* outPlane = &out;
    // One frame per call makes the gain visible after each sample. From 0.5 the climb needs at
    // least 64 steps of 1/128; the loop gives up after 44100.
    for (int i = 0; i < 44100 && gain < 1.0f; ++i)
    {
        // The input is set to 0 again on each pass, so the test does not depend on what the call
        // leaves in the caller's buffer.
        silence = 0.0f;
        module.ProcessReplacing(&plane, &outPlane, 1);
        const float next = module.AcousticRam().fTrebleAutoGain;
        // 1/128 is 0.0078125; the limit is slightly larger to allow for rounding in the
        // subtraction.
        ASSERT_LE(next - gain, 0.0078126f);
        gain = next;
    }
    EXPECT_EQ(gain, 1.0f);
}

TEST(AcousticLe, InitializeAndClear)
{
    Acoustic module(silentHost);
    std::vector<float> quiet(4096, 0.0f);
    process(module, quiet);
    EXPECT_EQ(peak(quiet), 0.0) << "a fresh instance keeps silence silent";
    SetGuiValue(module, 0, 90.0f);
    SetGuiValue(module, 3, 3.0f);
    std::vector<float> x = noise(8192);
    process(module, x);
    // A copy, not a reference, because the record is about to change.
    const Acoustic::SAcousticRam before = module.AcousticRam();

    // ClearDspRam keeps the second tap's pending sample: it is delivered once more.
    module.ClearDspRam();
    const Acoustic::SAcousticRam& ram = module.AcousticRam();
    EXPECT_EQ(ram.fTapSample2, before.fTapSample2);
    EXPECT_EQ(ram.fTapSample1, 0.0f);
    EXPECT_EQ(ram.fEnvPeak, before.fEnvPeak);
    EXPECT_EQ(ram.iWritePos, 0u);
    EXPECT_EQ(ram.afBodyEqHistory[9], 0.0f);
    // Copies the delay line into a vector so that peak() can scan all of it for a leftover sample.
    EXPECT_EQ(peak(std::vector<float>(module.DelayLine(), module.DelayLine() + Acoustic::kDelayLength)), 0.0);

    // Fills the histories and the delay line again, so that InitializeDspRam has something to
    // erase.
    process(module, x);
    module.InitializeDspRam();
    EXPECT_EQ(ram.fTapSample2, 0.0f);
    EXPECT_EQ(ram.fEnvPeak, 0.0f);
    EXPECT_EQ(ram.fTrebleAutoGain, 0.0f);
    EXPECT_EQ(ram.fBodySmooth, 0.0f);
    // Targets survive while the smoothed values drop to 0, so the knobs glide up again from 0 to
    // where they were.
    EXPECT_EQ(ram.fBodyTarget, before.fBodyTarget);
    EXPECT_EQ(ram.iTapDelay1, 591) << "TYPE stays in effect";
    EXPECT_EQ(ram.aBodyEqCoef[0].b0, before.aBodyEqCoef[0].b0);
    // The record holds a pointer into the module's own delay line, and a reset that cleared it
    // would leave the processing without its buffer.
    EXPECT_EQ(ram.pfDelay, module.DelayLine());
    EXPECT_EQ(peak(std::vector<float>(module.DelayLine(), module.DelayLine() + Acoustic::kDelayLength)), 0.0);
    EXPECT_EQ(GetGuiValue(module, 3), 3.0f);

    std::vector<float> silence(4096, 0.0f);
    process(module, silence);
    EXPECT_EQ(peak(silence), 0.0);
}
