/*
 * Checks the gated reverb, in which the input passes a pre-delay and diffusers into a line read at
 * eight taps. TIME places the taps and SHAPE sets their gains, and both are read straight from the
 * RAM after a parameter is set. The audio tests then time an impulse, compare the dry path sample
 * by sample and look for a tail. Clear empties the lines and keeps the settings, while Initialize
 * also restarts the glides and puts INPUT back to full.
 */
#include "dsp/framework/ModuleCommands.h"
#include "dsp/reverb/RvbGateVst.h"
#include "tests/dsp/reverb/ReverbTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace reverbtest;
using G = CKSFXRvbGateVst;

namespace
{
// Copies the taps into an array that compares by value, so that one check covers all eight.
std::array<int, 8> tapPositions(const SGateRam& ram)
{
    std::array<int, 8> taps {};
    std::copy(ram.aiTapPosition, ram.aiTapPosition + 8, taps.begin());
    return taps;
}
} // namespace

TEST(GatedReverb, DefaultsAndTexts)
{
    CKSFXRvbGateVst gate(nullptr);
    EXPECT_EQ(effectName(gate), "GATE");
    EXPECT_EQ(gate.getAeffect()->uniqueID, 0x52474154);
    EXPECT_EQ(gate.GetUniqueId(), 0);
    EXPECT_EQ(NumParameters(gate, 0), 6);
    EXPECT_EQ(NumParameters(gate, 1), 7);
    const float defaults[] = { 13, 31, 26, 0, 0, 28, 100 };
    for (int i = 0; i < G::kNumParams; ++i)
        EXPECT_EQ(GetGuiValue(gate, i), defaults[i]) << i;
    const SGateRam& ram = gate.GateRam();
    // MIX 28 gives dry = 1 − 0.28² = 0.9216 and wet = 1 − 0.72² = 0.4816.
    EXPECT_FLOAT_EQ(ram.fDryGain, 0.9216f);
    EXPECT_FLOAT_EQ(ram.fWetGain, 0.4816f);
    EXPECT_EQ(ram.fInputTarget, 1.0f);
    EXPECT_EQ(std::vector<int>(ram.aiAllPassLength, ram.aiAllPassLength + 4), (std::vector<int> { 497, 1230, 745, 993 }));

    // TIME counts steps of 5 ms: 13 gives 65 ms and 100 gives 500 ms.
    EXPECT_EQ(ParameterString(gate, G::kTime), "65ms");
    EXPECT_EQ(ParameterString(gate, G::kShape), "1");
    EXPECT_EQ(ParameterString(gate, G::kMix), "2.8");
    EXPECT_EQ(ParameterString(gate, G::kPreDelay), "0ms");
    EXPECT_EQ(ValueString(gate, G::kTime, 100.0f), "500ms");
    EXPECT_EQ(ValueString(gate, G::kShape, 1.0f), "2");
    EXPECT_EQ(ValueString(gate, G::kInput, 100.0f), "10.0");
    EXPECT_EQ(ValueString(gate, 7, 1.0f), "");
    EXPECT_EQ(name(gate, G::kShape), "SHAPE");
    EXPECT_EQ(name(gate, 7), "");
}

TEST(GatedReverb, TapPositionsFollowTheTime)
{
    CKSFXRvbGateVst gate(nullptr);
    const SGateRam& ram = gate.GateRam();
    // The taps crowd together towards the end: tap k fits ln(k + 2) / ln 9 of the time, with the
    // fraction dropped. 65 ms is 2866.5 samples, so tap 0 lies at 0.3155 × 2866.5 = 904, tap 1 at
    // half the time and tap 7 at the full 2866.
    EXPECT_EQ(tapPositions(ram), (std::array<int, 8> { 904, 1433, 1808, 2099, 2337, 2538, 2712, 2866 }));
    SetGuiValue(gate, G::kTime, 100.0f);
    EXPECT_EQ(ram.aiTapPosition[7], 22050);
    EXPECT_EQ(ram.aiTapPosition[1], 11025);
    // A damaged value stays within the row: the taps stay within the line.
    SetGuiValue(gate, G::kTime, 1.0e9f);
    // The stored value is limited too, not just the positions derived from it.
    EXPECT_EQ(GetGuiValue(gate, G::kTime), 100.0f);
    EXPECT_EQ(ram.aiTapPosition[7], 22050);

    SetGuiValue(gate, G::kPreDelay, 100.0f);
    EXPECT_EQ(ram.iPreDelayLength, 4410);
}

TEST(GatedReverb, ShapeGainRuns)
{
    CKSFXRvbGateVst gate(nullptr);
    const SGateRam& ram = gate.GateRam();
    for (float gain : ram.afTapGain)
        EXPECT_FLOAT_EQ(gain, 0.12589253f); // flat, −18 dB
    // The second shape rises by 4 dB per tap, and 7 × 4 = 28 dB leads from −38 to −10, so the last
    // tap is the loudest.
    SetGuiValue(gate, G::kShape, 1.0f);
    EXPECT_NEAR(20.0f * std::log10(ram.afTapGain[0]), -38.0f, 1e-4f);
    EXPECT_NEAR(20.0f * std::log10(ram.afTapGain[7]), -10.0f, 1e-4f);
    for (int k = 1; k < 8; ++k)
        EXPECT_NEAR(20.0f * std::log10(ram.afTapGain[k] / ram.afTapGain[k - 1]), 4.0f, 1e-4f) << k;
    SetGuiValue(gate, G::kShape, 0.0f);
    EXPECT_FLOAT_EQ(ram.afTapGain[7], 0.12589253f);
}

// The filtered input enters the pre-delay the frame after it is computed, passes both
// diffusers into the tap line a frame later, is read at the first tap and summed, and
// the decorrelators take the previous sum: the first wet frame is 5 + pre-delay + tap 0.
TEST(GatedReverb, ImpulseArrivesAtTheFirstTapAfterThePreDelay)
{
    const std::pair<float, long> cases[] = { { 0.0f, 5 + 904 }, { 20.0f, 5 + 882 + 904 } };
    for (const auto& [ms, first] : cases)
    {
        CKSFXRvbGateVst gate(nullptr);
        SetGuiValue(gate, G::kPreDelay, ms);
        // The glides start from 0, so they must settle before the impulse. Clear then empties the
        // lines without undoing that.
        settle(gate);
        ModuleCommands::Clear(gate);
        Stereo impulse(4096);
        impulse.inL[0] = 0.5f;
        impulse.run(gate);
        EXPECT_FLOAT_EQ(impulse.outL[0], 0.5f * 0.9216f);
        // The search starts at frame 1 because frame 0 holds the dry impulse. With 20 ms, or 882
        // samples, the first wet frame is 1791.
        EXPECT_EQ(firstNonZero(impulse, 1), first) << ms << " ms";
        // Only the left input was fed, yet the reverb must reach the right output in the same
        // frame.
        EXPECT_NE(impulse.outR[static_cast<std::size_t>(first)], 0.0f);
    }
}

TEST(GatedReverb, MixZeroPassesTheLimitedDryInputAndClearDspRamSilencesTheTail)
{
    CKSFXRvbGateVst gate(nullptr);
    SetGuiValue(gate, G::kMix, 100.0f);
    Stereo build(8192);
    build.inL = noise(8192, 31);
    build.run(gate);
    Stereo tail(1024);
    tail.run(gate);
    // Proves that there is a tail to silence; without it the check after Clear could pass on an
    // empty reverb.
    ASSERT_NE(firstNonZero(tail), -1);
    ModuleCommands::Clear(gate);
    Stereo silence(8192);
    silence.run(gate);
    EXPECT_EQ(firstNonZero(silence), -1);

    SetGuiValue(gate, G::kMix, 0.0f);
    EXPECT_EQ(gate.GateRam().fDryGain, 1.0f);
    EXPECT_EQ(gate.GateRam().fWetGain, 0.0f);
    Stereo loud(4096);
    // Peaks of 1.5 drive the left channel into the limiter, while the right one stays within full
    // scale and must come out bit for bit.
    loud.inL = noise(4096, 32, 1.5f);
    loud.inR = noise(4096, 33);
    loud.run(gate);
    for (std::size_t i = 0; i < loud.inL.size(); ++i)
    {
        ASSERT_EQ(loud.outL[i], KSFX::Limit(loud.inL[i])) << i;
        ASSERT_EQ(loud.outR[i], loud.inR[i]) << i;
    }
}

TEST(GatedReverb, InitializeDspRamRestoresInputAndKeepsTheSettings)
{
    CKSFXRvbGateVst gate(nullptr);
    SetGuiValue(gate, G::kInput, 10.0f);
    SetGuiValue(gate, G::kMix, 70.0f);
    SetGuiValue(gate, G::kLoDamp, 90.0f);
    SetGuiValue(gate, G::kHiDamp, 5.0f);
    SetGuiValue(gate, G::kShape, 1.0f);
    SetGuiValue(gate, G::kTime, 40.0f);
    Stereo build(4096);
    build.inL = noise(4096, 34);
    build.run(gate);
    // A copy of the whole state, to be compared after Initialize has rewritten the original.
    const SGateRam before = gate.GateRam();

    ModuleCommands::Initialize(gate);
    const SGateRam& ram = gate.GateRam();
    EXPECT_TRUE(gate.IsDspRamInitialized());
    EXPECT_EQ(GetGuiValue(gate, G::kInput), 100.0f);
    EXPECT_EQ(ram.fInputTarget, 1.0f);
    // Back at 0 while the target is 1, so the input fades in again.
    EXPECT_EQ(ram.fInputSmooth, 0.0f);
    EXPECT_EQ(ram.fLoDampSmooth, 0.0f);
    EXPECT_EQ(ram.uWriteCounter, 0u);
    EXPECT_EQ(GetGuiValue(gate, G::kMix), 70.0f);
    EXPECT_EQ(ram.fWetGain, before.fWetGain);
    EXPECT_EQ(ram.fLoDampTarget, before.fLoDampTarget);
    EXPECT_EQ(ram.fHiDampTarget, before.fHiDampTarget);
    EXPECT_EQ(ram.afTapGain[7], before.afTapGain[7]);
    EXPECT_EQ(ram.aiTapPosition[3], before.aiTapPosition[3]);
    EXPECT_EQ(ram.aiAllPassLength[1], 1230);
    // Exactly 10922 / 32768, a third cut to 15 binary places, so it can be compared for equality.
    EXPECT_EQ(ram.afAllPassGain[2], 0.33331298828125f);
}
