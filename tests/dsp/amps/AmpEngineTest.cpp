// The engine's parameter mapping, texts and power-stage design, seen through one model.
#include "dsp/framework/ModuleCommands.h"
#include "tests/dsp/amps/AmpModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
using Amp = CKSFXAmpVst;

// Asks the module for a parameter's current value as text. The buffer starts as "unchanged", so a
// handler that writes nothing cannot pass for one that returns an empty string.
std::string parameterString(AudioEffectX& effect, int index)
{
    char text[64] = "unchanged";
    effect.vendorSpecific(ModuleCommands::kOpGetParameterString, index, text, 0.0f);
    return text;
}

class AmpEngine : public ::testing::Test
{
protected:
    CKSFXAmpKt24Vst amp { nullptr };
    // Refers into amp's own memory, so it must stay declared after amp: members are initialised in
    // declaration order. Reads through it see later parameter changes at once.
    SAmpRam& ram = *amp.ModuleRam();
};
} // namespace

TEST_F(AmpEngine, UserParametersBecomeTheirTargets)
{
    struct Case
    {
        int index;
        float value;
        float SAmpRam::*field;
        float expected;
    };
    // ZrGain and Output at 50 give 0.25, the square of 0.5, while Gain follows another curve:
    // 0.375 at half, with 0 and 1 at its ends. Trim counts tenths of a decibel, so -50 is -5 dB
    // and 10^(-5/20) = 0.5623413.
    const Case cases[] = {
        { Amp::kGain, 50, &SAmpRam::fGainTarget, 0.375f },
        { Amp::kGain, 100, &SAmpRam::fGainTarget, 1.0f },
        { Amp::kGain, 0, &SAmpRam::fGainTarget, 0.0f },
        { Amp::kZrGain, 50, &SAmpRam::fZrGainTarget, 0.25f },
        { Amp::kOutput, 50, &SAmpRam::fOutputGain, 0.25f },
        { Amp::kTrim, -50, &SAmpRam::fTrimGain, 0.5623413f },
        { Amp::kBriteCap, 70, &SAmpRam::fBriteCap, 0.7f },
    };
    for (const Case& c : cases)
    {
        ModuleCommands::SetGuiValue(amp, c.index, c.value);
        EXPECT_FLOAT_EQ(ram.*(c.field), c.expected) << "parameter " << c.index << " = " << c.value;
        EXPECT_EQ(ModuleCommands::GetGuiValue(amp, c.index), c.value);
    }
}

TEST_F(AmpEngine, PeakingBandWithZeroGainIsTheIdentityWhateverItsFrequencyAndQ)
{
    struct Band
    {
        int fc;
        float* record;
    };
    const Band bands[] = { { Amp::kPreEq1Fc, ram.afPreEq1 }, { Amp::kPreEq2Fc, ram.afPreEq2 },
                           { Amp::kPstLowEqFc, ram.afPstLowEq }, { Amp::kPstEq1Fc, ram.afPstEq1 },
                           { Amp::kPstEq2Fc, ram.afPstEq2 }, { Amp::kPstEq3Fc, ram.afPstEq3 } };
    for (const Band& band : bands)
    {
        ModuleCommands::SetGuiValue(amp, band.fc + 1, 60); // a boost first, so that the identity is a real change
        EXPECT_NE(band.record[0], 1.0f);
        // The test relies on the index order frequency, gain, Q. Frequency and Q move while the
        // boost is still on, and the gain goes to 0 last.
        ModuleCommands::SetGuiValue(amp, band.fc, 12345);
        ModuleCommands::SetGuiValue(amp, band.fc + 2, 3);
        ModuleCommands::SetGuiValue(amp, band.fc + 1, 0);
        const float* r = band.record;
        // A 0 dB peak could also be a numerator and denominator that cancel. The test asks for
        // more: a b0 of exactly 1 and zeros elsewhere, the feedback words r[4] and r[5] included,
        // so that samples pass unaltered.
        EXPECT_EQ(r[0], 1.0f);
        EXPECT_EQ(r[1], 0.0f);
        EXPECT_EQ(r[2], 0.0f);
        EXPECT_EQ(r[4], 0.0f);
        EXPECT_EQ(r[5], 0.0f);
    }
}

TEST_F(AmpEngine, ZrOutputLevelReachesBeyondWhatTheNormalisedSetterCan)
{
    // The level counts in hundredths, so 137 is 1.37. The normalised range covers GUI values up to
    // 100, so the getter stops at 1.0, and writing that 1.0 back lowers the level to 1.00.
    ModuleCommands::SetGuiValue(amp, Amp::kZrOutputLevel, 137);
    EXPECT_FLOAT_EQ(amp.ZrOutputLevel(), 1.37f);
    EXPECT_EQ(amp.getParameter(Amp::kZrOutputLevel), 1.0f);
    amp.setParameter(Amp::kZrOutputLevel, 1.0f);
    EXPECT_EQ(ModuleCommands::GetGuiValue(amp, Amp::kZrOutputLevel), 100.0f);
    EXPECT_FLOAT_EQ(amp.ZrOutputLevel(), 1.0f);

    // Normalised 0 would be GUI value 0, which lies below this row's minimum, so 10 is stored.
    amp.setParameter(Amp::kHpf, 0.0f);
    EXPECT_EQ(ModuleCommands::GetGuiValue(amp, Amp::kHpf), 10.0f);
    amp.setParameter(Amp::kGain, 0.5f);
    EXPECT_EQ(ModuleCommands::GetGuiValue(amp, Amp::kGain), 50.0f);
    EXPECT_FLOAT_EQ(amp.getParameter(Amp::kGain), 0.5f);
}

TEST_F(AmpEngine, ValuesFromOutsideAreKeptWithinTheirRows)
{
    ModuleCommands::SetGuiValue(amp, Amp::kGainShift, 1.0e6f);
    EXPECT_EQ(ModuleCommands::GetGuiValue(amp, Amp::kGainShift), 9.0f);
    EXPECT_EQ(ram.iGainShift, 9);
    ModuleCommands::SetGuiValue(amp, Amp::kHpf, -5.0f);
    EXPECT_EQ(ModuleCommands::GetGuiValue(amp, Amp::kHpf), 10.0f);
    ModuleCommands::SetGuiValue(amp, Amp::kTonePosition, 7.0f);
    EXPECT_EQ(ram.iTonePosition, 1);
    ModuleCommands::SetGuiValue(amp, Amp::kTrim, 300.0f);
    EXPECT_EQ(ram.fTrimGain, 1.0f);
    // NaN compares false against both limits, so a clamp built on comparisons can let it through.
    // Gain has to keep its default of 50.
    ModuleCommands::SetGuiValue(amp, Amp::kGain, std::nanf(""));
    EXPECT_EQ(ModuleCommands::GetGuiValue(amp, Amp::kGain), 50.0f); // a NaN changes nothing
    ModuleCommands::SetGuiValue(amp, Amp::kNumParams, 5.0f);     // nor does an unknown index
    EXPECT_EQ(ModuleCommands::GetGuiValue(amp, Amp::kNumParams, -777.0f), -777.0f);
}

TEST_F(AmpEngine, TextsFollowEachRowsFormatAndLabel)
{
    struct Case
    {
        int index;
        float value;
        const char* display;
        const char* withLabel;
    };
    // Values are stored in the row's own scale: -60 tenths reads "-6.0" and 17 hundredths reads
    // "0.17". Where a row has no unit, both texts are the same.
    const Case cases[] = {
        { Amp::kPstEq2Fc, 596, "596", "596Hz" },
        { Amp::kPreEq1Gain, -60, "-6.0", "-6.0dB" },
        { Amp::kZrInputLevel, 17, "0.17", "0.17" },
        { Amp::kGain, 50, "5.0", "5.0" },
        { Amp::kTonePosition, 1, "1", "1" },
        { Amp::kZrShelvingHEQFc, 1373, "1373", "1373" },
        { Amp::kPreEq1Q, 26, "2.6", "2.6" },
    };
    for (const Case& c : cases)
    {
        ModuleCommands::SetGuiValue(amp, c.index, c.value);
        char display[32] = {};
        amp.getParameterDisplay(c.index, display);
        EXPECT_STREQ(display, c.display);
        EXPECT_EQ(parameterString(amp, c.index), c.withLabel);
    }
    char text[32] = "unchanged";
    // The value to format comes in the last argument, not from the stored parameter. The fraction
    // is dropped first: -50.9 becomes -50 tenths, "-5.0", where rounding would give "-5.1".
    amp.vendorSpecific(ModuleCommands::kOpGetParameterValueString, Amp::kTrim, text, -50.9f);
    EXPECT_STREQ(text, "-5.0dB");
    amp.vendorSpecific(ModuleCommands::kOpGetParameterValueString, Amp::kHpf, text, 120.0f);
    EXPECT_STREQ(text, "120Hz");

    EXPECT_EQ(parameterString(amp, 40), "");
    char name[40] = "unchanged";
    amp.getParameterName(40, name);
    EXPECT_STREQ(name, "");
    amp.getParameterName(Amp::kZrShelvingHEQGain, name);
    EXPECT_STREQ(name, "ZrShelvingHEQGain");
    amp.getParameterLabel(Amp::kZrShelvingHEQFc, name);
    EXPECT_STREQ(name, "");
}

TEST_F(AmpEngine, CountsAndDescriptorFields)
{
    int count = -1;
    amp.vendorSpecific(ModuleCommands::kOpGetNumParameters, 0, &count, 0.0f);
    EXPECT_EQ(count, 7);
    amp.vendorSpecific(ModuleCommands::kOpGetNumParameters, 1, &count, 0.0f);
    EXPECT_EQ(count, 40);
    count = -1;
    amp.vendorSpecific(ModuleCommands::kOpGetNumParameters, 2, &count, 0.0f);
    EXPECT_EQ(count, -1);

    // Starts at 9, which is neither flag value, so a call that writes nothing fails on the first
    // row. The last argument of the call selects the descriptor field.
    std::uint8_t flag = 9;
    for (int i = 0; i < Amp::kNumParams; ++i)
    {
        amp.vendorSpecific(ModuleCommands::kOpGetParameterDescription, i, &flag, 8.0f);
        EXPECT_EQ(flag, i == Amp::kGain || i == Amp::kZrGain ? 1 : 0) << "exp-pedal flag of row " << i;
        amp.vendorSpecific(ModuleCommands::kOpGetParameterDescription, i, &flag, 10.0f);
        EXPECT_EQ(flag, 0) << "tap flag of row " << i;
    }
    std::int32_t steps = 0;
    amp.vendorSpecific(ModuleCommands::kOpGetParameterDescription, Amp::kZrOutputLevel, &steps, 3.0f);
    EXPECT_EQ(steps, 101);
    char name[32];
    amp.vendorSpecific(ModuleCommands::kOpGetParameterDescription, Amp::kPresFc, name, 1.0f);
    EXPECT_EQ(std::memcmp(name, "PresFc\0\0\0\0", 10), 0);
}

// The power stage designed for 44100 Hz, oversampled four times.
TEST_F(AmpEngine, GlowstageDesignAt44100)
{
    // These are the first four words of each table, voicing 0, in the order b0, a1 (also b1), b2,
    // -a2. A peaking section has b0 + b2 = 1 + a2: here 1.0007085 + 0.9978678 = 1.9985763, which
    // agrees with the last word.
    const float lowA[4] = { 1.0007085f, -1.9985701f, 0.9978678f, -0.9985763f };
    const float midA[4] = { 0.9884867f, -1.9508872f, 0.9624283f, -0.9509150f };
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(amp.ZrLowPeak()[k], lowA[k], 2e-7f) << k;
        EXPECT_NEAR(amp.ZrMidDip()[k], midA[k], 2e-7f) << k;
    }
    EXPECT_NEAR(amp.ZrNfbPole(), 0.9893713f, 1e-7f);
    EXPECT_NEAR(amp.ZrResPole(), 0.8987455f, 1e-7f);
}

TEST_F(AmpEngine, PowerVoicingSwitchReloadsTheEqualiserAndRestartsItsMemories)
{
    // KT24 is class A: its equaliser is the class A pair.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(ram.afPowerEq[k], amp.ZrLowPeak()[k]);
    std::vector<float> buffer(512);
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = std::sin(0.05f * static_cast<float>(i)) * 0.8f;
    ModuleCommands::SetGuiValue(amp, Amp::kPowerNfb, 1);
    float* planes[1] = { buffer.data() };
    amp.processReplacing(planes, planes, 512);
    // The memories must have left zero before the switch, or the zero checks below would pass
    // without any restart. ASSERT stops the test here if they have not.
    ASSERT_NE(ram.afPowerEqState[0], 0.0f);
    ASSERT_NE(ram.fNfbLp, 0.0f);

    struct Case
    {
        int cls;
        int res;
        int voicing;
    };
    // Class 0 takes voicing 0 even with resonance on; class 1 takes voicing 1 without resonance
    // and 2 with it.
    for (const Case c : { Case { 1, 0, 1 }, Case { 1, 1, 2 }, Case { 0, 1, 0 } })
    {
        ModuleCommands::SetGuiValue(amp, Amp::kPowerRes, static_cast<float>(c.res));
        ModuleCommands::SetGuiValue(amp, Amp::kPowerCls, static_cast<float>(c.cls));
        for (int k = 0; k < 4; ++k)
        {
            // Voicing v starts at word 4v of both tables: voicing 2 reads words 8 to 11.
            EXPECT_EQ(ram.afPowerEq[k], amp.ZrLowPeak()[4 * c.voicing + k]);
            EXPECT_EQ(ram.afPowerEq[4 + k], amp.ZrMidDip()[4 * c.voicing + k]);
            EXPECT_EQ(ram.afPowerEqState[k], 0.0f);
        }
        EXPECT_EQ(ram.fNfbLp, 0.0f);
        EXPECT_EQ(ram.fResIn, 0.0f);
        EXPECT_EQ(ram.fResOut, 0.0f);
        // Runs audio again so that the next case has equaliser memories to clear.
        amp.processReplacing(planes, planes, 512);
    }
}

TEST_F(AmpEngine, RunTimeToneStackKeepsAFiniteBandPassWithBassAtZero)
{
    CKSFXAmpJvmVst jvm(nullptr);
    SEQCoefficients bass {}, mid {}, treble {};
    ModuleCommands::SetGuiValue(jvm, Amp::kBass, 0);
    // The structs start zeroed, so a section left unwritten would fail the b0 > 0 check. The Kt24
    // table, by contrast, has an all-zero band-pass at BASS 0.
    jvm.CalculateToneStackCoeffs(1, 44100.0f, &bass, &mid, &treble);
    EXPECT_TRUE(std::isfinite(bass.b0) && std::isfinite(bass.a1) && std::isfinite(bass.a2));
    EXPECT_GT(bass.b0, 0.0f);
    EXPECT_EQ(bass.b2, -bass.b0);
    EXPECT_LT(std::fabs(bass.a2), 1.0f); // a stable resonator
    // The three types agree with each other at full settings except in the middle path.
    ModuleCommands::SetGuiValue(jvm, Amp::kTreble, 100);
    ModuleCommands::SetGuiValue(jvm, Amp::kMiddle, 100);
    ModuleCommands::SetGuiValue(jvm, Amp::kBass, 100);
    SEQCoefficients b0 {}, m0 {}, t0 {};
    jvm.CalculateToneStackCoeffs(0, 44100.0f, &b0, &m0, &t0);
    jvm.CalculateToneStackCoeffs(1, 44100.0f, &bass, &mid, &treble);
    EXPECT_FLOAT_EQ(b0.b0, bass.b0);
    EXPECT_FLOAT_EQ(t0.b0, treble.b0);
    EXPECT_FLOAT_EQ(m0.b0, mid.b0);
}
