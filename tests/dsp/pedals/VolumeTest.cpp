/*
 * Checks the volume pedal, which multiplies the signal by a gain that glides from a smoothed value
 * towards a target set by the knob. The tests read both values from the pedal's RAM and compare
 * them with the processed buffer. Since process overwrites its buffer, the input is filled again
 * before each further run.
 */
#include "dsp/framework/ModuleCommands.h"
#include "dsp/pedals/KSFXPdlVolumeVst.h"
#include "tests/dsp/pedals/PedalTestSupport.h"

#include <gtest/gtest.h>

using namespace pedaltest;

TEST(Volume, IdentityDescriptorAndTexts)
{
    CKSFXPdlVolumeVst module(silentHost);
    EXPECT_EQ(effectName(module), "VOLUME");
    EXPECT_EQ(productString(module), "VOLUME");
    EXPECT_EQ(module.getAeffect()->uniqueID, vstFourCharId("PVOL"));
    EXPECT_EQ(module.GetUniqueId(), 0);
    EXPECT_EQ(module.GetVendorVersion(), 0x01000000);
    EXPECT_EQ(NumParameters(module, 0), 1);
    EXPECT_EQ(NumParameters(module, 1), 1);
    // The last argument is what the output holds beforehand; an unknown selector leaves it alone,
    // as does an unknown index in GetGuiValue below.
    EXPECT_EQ(NumParameters(module, 2, -7), -7);
    EXPECT_EQ(DescriptorText(module, 0, 1), "VOLUME");
    EXPECT_EQ(DescriptorText(module, 0, 2), "");
    EXPECT_EQ(DescriptorInt(module, 0, 3), 101);
    EXPECT_EQ(DescriptorValue(module, 0, 7), 100.0f);
    EXPECT_EQ(DescriptorInt(module, 0, 8), 1);
    EXPECT_EQ(DescriptorValue(module, 0, 11), 0.0f) << "unknown field leaves the output";
    EXPECT_EQ(GetGuiValue(module, 0), 100.0f);
    EXPECT_EQ(GetGuiValue(module, 1, -12345.0f), -12345.0f);
    EXPECT_EQ(ParameterString(module, 0), "10.0");
    // The fraction is dropped before formatting: 37.9 counts as 37 and reads 3.7, where rounding
    // would give 3.8.
    EXPECT_EQ(ValueString(module, 0, 37.9f), "3.7");
    EXPECT_EQ(ParameterString(module, 1), "");
    // Filled beforehand, so the check shows that an unknown index writes an empty name.
    char name[40] = "unchanged";
    module.GetParameterName(1, name);
    EXPECT_STREQ(name, "");
    module.setParameter(0, 0.5f);
    EXPECT_EQ(GetGuiValue(module, 0), 50.0f);
    EXPECT_EQ(module.getParameter(0), 0.5f);
}

// Target 1 and smoothed 0 at construction: the pedal fades in with the 40 ms glide.
TEST(Volume, FreshInstanceGlidesUpOver40Milliseconds)
{
    CKSFXPdlVolumeVst module(silentHost);
    const float c = module.CalculateTimeConstantCoeff(40.0f);
    std::vector<float> x(1764 + 1, 1.0f);
    process(module, x);
    // The glide steps before the sample is multiplied, so the first output is already 1 − c, about
    // 0.0039, and x[1763] has had 1764 steps, which is 40 ms.
    EXPECT_EQ(x[0], KSFX::Guard(1.0f - c));
    EXPECT_NEAR(x[0], 1.0f - c, 1e-9);
    EXPECT_NEAR(x[1763], 1.0f - 0.001f, 1e-4) << "−60 dB of the step left after 1764 samples";
}

TEST(Volume, SquareLawAndSilence)
{
    struct Case
    {
        float volume;
        float gain;
    };
    // The gain is (volume / 100) squared, so 10 gives 0.01. Values outside 0 to 100 are held at
    // the nearer end: 250 acts as 100 and −3 as 0.
    for (const Case& c : { Case { 50, 0.25f }, Case { 100, 1.0f }, Case { 10, 0.01f }, Case { 250, 1.0f }, Case { -3, 0.0f } })
    {
        SCOPED_TRACE(c.volume);
        CKSFXPdlVolumeVst module(silentHost);
        SetGuiValue(module, 0, c.volume);
        EXPECT_FLOAT_EQ(module.VolumeRam().fVolumeTarget, c.gain);
        std::vector<float> x(44100, -0.5f);
        process(module, x);
        EXPECT_NEAR(x.back() / -0.5f, c.gain, 2e-5);
    }

    CKSFXPdlVolumeVst module(silentHost);
    SetGuiValue(module, 0, 0.0f);
    std::vector<float> x = noise(8192);
    process(module, x);
    // Exactly 0, because the smoothed gain starts at 0 and the target is 0 too. After the pedal
    // has been open, the glide down only comes close to it.
    EXPECT_EQ(peak(x), 0.0) << "VOLUME 0 on a fresh pedal";

    SetGuiValue(module, 0, 100.0f);
    x = noise(8192);
    process(module, x);
    SetGuiValue(module, 0, 0.0f);
    x = noise(8192);
    process(module, x);
    // The guarded glide comes to rest where a step moves it by less than half a unit of
    // the guard's last place: about 2^−23, −138 dB.
    EXPECT_LT(peak(x, 6000), 2e-7) << "the glide down ends below −130 dB";
}

TEST(Volume, ClearKeepsTheGainAndInitializeGlidesUpAgain)
{
    CKSFXPdlVolumeVst module(silentHost);
    SetGuiValue(module, 0, 50.0f);
    std::vector<float> x(44100, 1.0f);
    process(module, x);
    const float settled = module.VolumeRam().fVolumeSmooth;
    // Clear must not touch the smoothed gain, or the sound would fade in again.
    ModuleCommands::Clear(module);
    EXPECT_EQ(module.VolumeRam().fVolumeSmooth, settled);
    ModuleCommands::Initialize(module);
    EXPECT_EQ(module.VolumeRam().fVolumeSmooth, 0.0f);
    EXPECT_EQ(module.VolumeRam().fVolumeTarget, 0.25f);
    EXPECT_TRUE(module.IsDspRamInitialized());
    x.assign(1, 1.0f);
    process(module, x);
    // One step from 0 towards 0.25, about 0.00098.
    EXPECT_NEAR(x[0], 0.25f * (1.0f - module.CalculateTimeConstantCoeff(40.0f)), 1e-8);
}
