/*
 * Checks the echo, which runs on the reverb's state and lists its parameters in an order of its
 * own. The tests set values by that order and read the targets and line lengths they lead to, then
 * check what Initialize keeps. A new instance has MIX at 0, so it must hand its input through
 * unchanged.
 */
#include "dsp/framework/ModuleCommands.h"
#include "dsp/reverb/EchoVst.h"
#include "tests/dsp/reverb/ReverbTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace reverbtest;

TEST(VocalEcho, NewInstancePassesBothInputsBitForBit)
{
    CKSFXEchoVst echo(nullptr);
    EXPECT_EQ(GetGuiValue(echo, CKSFXEchoVst::kMix), 0.0f);
    EXPECT_EQ(ParameterString(echo, CKSFXEchoVst::kMix), "0.0");
    // Quiet and loud samples alike, the quiet ones with every mantissa bit in use.
    Stereo voice(20000);
    voice.inL = noise(20000, 11);
    voice.inR = noise(20000, 12, 1.0e-3f);
    voice.inR[7] = 3.0e-9f;
    // Copies from before the run, so the comparison doesn't depend on what the run leaves in the
    // input buffers.
    std::vector<float> left = voice.inL, right = voice.inR;
    voice.run(echo);
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_EQ(voice.outL[i], left[i]) << i;
        ASSERT_EQ(voice.outR[i], right[i]) << i;
    }
    // Every module treats a sample below 2^−31 as 0.
    Stereo tiny(1, 4.0e-10f, -4.0e-10f);
    // 4.0e-10 lies just under 2^−31, about 4.66e-10, whereas the 3.0e-9 planted above had to come
    // through.
    tiny.run(echo);
    EXPECT_EQ(tiny.outL[0], 0.0f);
    EXPECT_EQ(tiny.outR[0], 0.0f);
}

TEST(VocalEcho, ParameterSetInItsOwnOrder)
{
    CKSFXEchoVst echo(nullptr);
    EXPECT_EQ(effectName(echo), "ECHO");
    EXPECT_EQ(echo.getAeffect()->uniqueID, 0x4543484F);
    EXPECT_EQ(echo.GetUniqueId(), 0x6568706C);
    EXPECT_EQ(NumParameters(echo, 0), 1);
    EXPECT_EQ(NumParameters(echo, 1), 6);
    const char* names[] = { "MIX", "TIME", "LO DAMP", "HI DAMP", "PRE DELAY", "INPUT" };
    const float defaults[] = { 0, 33, 17, 25, 30, 100 };
    for (int i = 0; i < CKSFXEchoVst::kNumParams; ++i)
    {
        EXPECT_EQ(name(echo, i), names[i]);
        EXPECT_EQ(GetGuiValue(echo, i), defaults[i]) << names[i];
        // Starts at a value that is neither 0 nor 1, so the 0 read back must have been written by
        // the call.
        std::uint8_t pedal = 9;
        echo.vendorSpecific(ModuleCommands::kOpGetParameterDescription, i, &pedal, 8.0f);
        EXPECT_EQ(pedal, 0) << names[i] << " is not for the expression pedal";
    }

    // A reference, so each later SetGuiValue shows in it at once, with no audio run.
    const SReverbRam& ram = echo.ReverbRam();
    EXPECT_EQ(ram.iPreDelayLength, 1323); // 30 ms
    // PLATE 1's line lengths and its TIME law.
    EXPECT_EQ(ram.aiTankDelayLength[0], 1738);
    EXPECT_EQ(ram.aiTankDelayLength[1], 1862);
    SetGuiValue(echo, CKSFXEchoVst::kTime, 0.0f);
    EXPECT_FLOAT_EQ(ram.fDecayTarget, 0.125f);
    SetGuiValue(echo, CKSFXEchoVst::kTime, 90.0f);
    EXPECT_FLOAT_EQ(ram.fDecayTarget, 0.75f);
    SetGuiValue(echo, CKSFXEchoVst::kPreDelay, 100.0f);
    // 100 ms × 44.1 samples per millisecond.
    EXPECT_EQ(ram.iPreDelayLength, 4410);
    SetGuiValue(echo, CKSFXEchoVst::kPreDelay, 0.0f);
    EXPECT_EQ(ram.iPreDelayLength, 0);
    SetGuiValue(echo, CKSFXEchoVst::kLoDamp, 0.0f);
    // The one-pole coefficient exp(−2π × 160 / 44100), about 0.97746.
    EXPECT_FLOAT_EQ(ram.fLowCutTarget, 0.97746176f); // 160 Hz
    SetGuiValue(echo, CKSFXEchoVst::kMix, 50.0f);
    // MIX acts as a square: 0.5 gives 0.25, and 60 in the next test gives 0.36.
    EXPECT_FLOAT_EQ(ram.fMixTarget, 0.25f);
    echo.setParameter(CKSFXEchoVst::kMix, 1.0f);
    EXPECT_EQ(GetGuiValue(echo, CKSFXEchoVst::kMix), 100.0f);

    // TIME reads 1 + value / 10, so 33 gives 4.3, while MIX and INPUT read value / 10.
    EXPECT_EQ(ValueString(echo, CKSFXEchoVst::kTime, 33.0f), "4.3");
    EXPECT_EQ(ValueString(echo, CKSFXEchoVst::kPreDelay, 30.0f), "30ms");
    EXPECT_EQ(ValueString(echo, CKSFXEchoVst::kMix, 100.0f), "10.0");
    EXPECT_EQ(ValueString(echo, CKSFXEchoVst::kInput, 100.0f), "10.0");
    EXPECT_EQ(ValueString(echo, 6, 1.0f), "");
}

TEST(VocalEcho, NamesAndInputSurviveInitializeDspRam)
{
    CKSFXEchoVst echo(nullptr);
    SetGuiValue(echo, CKSFXEchoVst::kInput, 20.0f);
    SetGuiValue(echo, CKSFXEchoVst::kMix, 60.0f);
    // Initialize treats the two settings differently: INPUT goes from 20 back to 100, its target
    // with it, but MIX stays at 60. The names, the step count and the texts must still be the
    // echo's own afterwards.
    ModuleCommands::Initialize(echo);
    EXPECT_EQ(name(echo, 0), "MIX");
    EXPECT_EQ(name(echo, 4), "PRE DELAY");
    int steps = 0;
    echo.vendorSpecific(ModuleCommands::kOpGetParameterDescription, CKSFXEchoVst::kTime, &steps, 3.0f);
    EXPECT_EQ(steps, 91);
    EXPECT_EQ(GetGuiValue(echo, CKSFXEchoVst::kInput), 100.0f);
    EXPECT_EQ(GetGuiValue(echo, CKSFXEchoVst::kMix), 60.0f);
    EXPECT_EQ(echo.ReverbRam().fInputTarget, 1.0f);
    EXPECT_FLOAT_EQ(echo.ReverbRam().fMixTarget, 0.36f);
    EXPECT_EQ(effectName(echo), "ECHO");
    EXPECT_EQ(ParameterString(echo, CKSFXEchoVst::kTime), "4.3");
}
