// The duo phase, the multi-tap chorus and the pitch shifter.

#include "dsp/framework/ModuleCommands.h"
#include "dsp/modulation/KSFXModDuoPhaseVst.h"
#include "dsp/modulation/KSFXModMultiTapChorusVst.h"
#include "dsp/modulation/KSFXModPitchShifterVst.h"
#include "tests/dsp/modulation/ModulationTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace modtest;

namespace
{
// Index of the first sample that is not exactly zero, or -1 for a silent plane. There is no
// threshold, so even a tiny residue counts; callers have to clear the module first.
int firstNonZero(const std::vector<float>& plane)
{
    for (std::size_t i = 0; i < plane.size(); ++i)
        if (plane[i] != 0.0f)
            return static_cast<int>(i);
    return -1;
}

// An impulse on the left alone tells the two routings apart: the serial modes send it to both
// outputs after two samples, the parallel ones keep it on its own side after one.
TEST(DuoPhase, SerialLagsTwoSamplesOnBothSidesParallelOnePerSide)
{
    struct Case
    {
        float mode;
        bool serial;
    };
    // Modes 0 and 1 are serial, 2 to 4 parallel.
    const Case kCases[] = { { 0, true }, { 1, true }, { 2, false }, { 3, false }, { 4, false } };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mode);
        CKSFXModDuoPhaseVst effect(nullptr);
        SetGuiValue(effect, CKSFXModDuoPhaseVst::kMode, c.mode);
        // The mode change has to settle before the clear; in the other order, the settling run
        // would come between the clear and the measured block.
        settle(effect, 4096);
        Clear(effect);
        Stereo input(256);
        input.left[0] = 0.5f;
        // Without the flush this sample would reach the right output as a nonzero value, and the
        // parallel case would not find that side silent.
        input.right[1] = 1.0e-12f; // below 2^−31: flushed, in the input buffer too
        float* in[2] = { input.left.data(), input.right.data() };
        Stereo out(256);
        float* outPlanes[2] = { out.left.data(), out.right.data() };
        // Called directly because process() takes its input by value; the flushed sample would
        // then be visible only in its copy.
        effect.processReplacing(in, outPlanes, 256);
        EXPECT_EQ(input.right[1], 0.0f);
        if (c.serial)
        {
            EXPECT_EQ(firstNonZero(out.left), 2);
            // The whole blocks are compared bit for bit, not just their first sounding sample.
            EXPECT_EQ(out.left, out.right);
        }
        else
        {
            EXPECT_EQ(firstNonZero(out.left), 1);
            // No leak from the left input, and nothing left of the flushed sample on the right.
            EXPECT_EQ(firstNonZero(out.right), -1);
        }
    }
}

// With DEPTH 0 both LFO words come to rest near 1, so each coefficient stays at centre minus swing
// instead of sweeping. Both LFOs are checked, as each has its own smoothing.
TEST(DuoPhase, DepthZeroHoldsTheAllPassCoefficient)
{
    CKSFXModDuoPhaseVst effect(nullptr);
    SetGuiValue(effect, CKSFXModDuoPhaseVst::kDepth, 0.0f);
    settle(effect);
    const auto* ram = effect.ModuleRam();
    // The LFO smoothing rests within its dead band (about 2^−24 / (1 − c)) of 1.
    EXPECT_NEAR(ram->fApCentre - ram->fApSwing * ram->fLfo1Lpf, 0.4921876f, 1.0e-4f);
    EXPECT_NEAR(ram->fApCentre - ram->fApSwing * ram->fLfo2Lpf, 0.4921876f, 1.0e-4f);
}

// Settled and cleared, with DEPTH 0 every tap rests at TIME's base delay: each output is its
// input plus 1.5 × MIX² × the mono sum base + 1 samples earlier.
TEST(MultiTapChorus, DepthZeroPutsAllTapsAtTheBaseDelay)
{
    // delay is the sample at which the echo is heard, one more than the base delay: TIME 100 has a
    // base of 6615 samples, 0.15 s at 44100 Hz, and sounds at 6616.
    struct Case
    {
        float time;
        int delay;
    };
    const Case kCases[] = { { 0.0f, 1 }, { 25.0f, 414 }, { 100.0f, 6616 } };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.time);
        CKSFXModMultiTapChorusVst effect(nullptr);
        SetGuiValue(effect, CKSFXModMultiTapChorusVst::kDepth, 0.0f);
        SetGuiValue(effect, CKSFXModMultiTapChorusVst::kTime, c.time);
        SetGuiValue(effect, CKSFXModMultiTapChorusVst::kMix, 100.0f);
        // DEPTH, TIME and MIX have to reach their targets first; a tap still gliding would smear
        // the single echo over several samples.
        settle(effect);
        Clear(effect);
        // 8192 samples reach past the longest echo at 6616, so the silence behind it is checked
        // too.
        const Stereo out = process(effect, impulse(8192, 0.5f));
        EXPECT_EQ(out.left[0], 0.5f);
        for (std::size_t i = 1; i < out.left.size(); ++i)
        {
            // 1.5 × 1² × 0.5 = 0.75: the mono sum of two equal sides of 0.5 is again 0.5. All taps
            // land on one sample, so their levels add up there.
            const float expected = static_cast<int>(i) == c.delay ? 0.75f : 0.0f;
            ASSERT_NEAR(out.left[i], expected, 1.0e-5f) << "sample " << i;
            ASSERT_EQ(out.right[i], out.left[i]);
        }
    }
}

// MIX 0 has to return the input bit for bit, which also shows that the smoothed mix reaches
// exactly 0. Full mix has to pass full scale without being limited.
TEST(MultiTapChorus, MixZeroPassesTheInputAndFullMixExceedsFullScale)
{
    Stereo input(8192);
    for (std::size_t i = 0; i < input.left.size(); ++i)
    {
        // 50 samples up and 50 down, so a delayed copy often has the sign of the input and adds to
        // it.
        input.left[i] = (i / 50) % 2 == 0 ? 1.0f : -1.0f; // a slow full-scale square
        input.right[i] = input.left[i];
    }
    CKSFXModMultiTapChorusVst dry(nullptr);
    SetGuiValue(dry, CKSFXModMultiTapChorusVst::kMix, 0.0f);
    settle(dry);
    const Stereo passed = process(dry, input);
    EXPECT_EQ(passed.left, input.left);
    EXPECT_EQ(passed.right, input.right);

    CKSFXModMultiTapChorusVst full(nullptr);
    SetGuiValue(full, CKSFXModMultiTapChorusVst::kMix, 100.0f);
    settle(full);
    const Stereo loud = process(full, input);
    // The comparator orders by magnitude, but the element found keeps its sign, hence the outer
    // fabs.
    const float peak = std::fabs(*std::max_element(loud.left.begin(), loud.left.end(),
                                                   [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
    // The bound is the dry 1.0 plus 1.5 × 1² × 1.0 from the taps, 2.5 in all. A peak above 2 rules
    // out a clip at full scale.
    EXPECT_GT(peak, 2.0f);
    EXPECT_LE(peak, 2.5f);
}

// The module's live state, not a copy: writes through it change the running effect, and the
// reference is valid only as long as the effect lives.
CKSFXModPitchShifterVst::SModuleRam& ramOf(CKSFXModPitchShifterVst& effect)
{
    return *effect.ModuleRam();
}

// At unison the sweep stands still: after a clear the wet signal is the mono sum W·fs
// samples late at weight 1 (TRACKING 40: W = 0.08 × 0.3333 s, 1175.88 samples). The 40 ms
// smoothing rests a few parts in a million from its target, which would let the sweep creep;
// the smoothed words are set to their targets, as a settled smoothing would leave them.
TEST(PitchShifter, UnisonDelaysTheMonoSumByAThirdOfTheWindow)
{
    CKSFXModPitchShifterVst effect(nullptr);
    SetGuiValue(effect, CKSFXModPitchShifterVst::kPitch, 24.0f);
    SetGuiValue(effect, CKSFXModPitchShifterVst::kDirect, 0.0f);
    SetGuiValue(effect, CKSFXModPitchShifterVst::kEffect, 100.0f);
    auto& ram = ramOf(effect);
    // Both words hold a quarter of their ratio, so unison is 0.25 × 0.25 = 0.0625.
    EXPECT_EQ(ram.fPitchTarget * ram.fFineTarget, 0.0625f);
    ram.fPitchSmooth = ram.fPitchTarget;
    ram.fFineSmooth = ram.fFineTarget;
    ram.fDirectSmooth = ram.fDirectTarget;
    ram.fEffectSmooth = ram.fEffectTarget;
    Clear(effect);
    const Stereo out = process(effect, impulse(2048, 0.5f));
    for (std::size_t i = 0; i < out.left.size(); ++i)
    {
        // 0.08 × 0.3333 × 44100 = 1175.88 falls between two samples. Linear interpolation splits
        // the impulse by distance: 0.12 of it at 1175 and 0.88 at 1176.
        const float expected = i == 1175 ? 0.5f * 0.12f : (i == 1176 ? 0.5f * 0.88f : 0.0f);
        ASSERT_NEAR(out.left[i], expected, 2.0e-3f) << "sample " << i;
    }
    // The phase is still near 0 after 2048 samples, so the delay did not drift during the
    // measurement.
    EXPECT_NEAR(static_cast<double>(ram.iPhase) / 2147483648.0, 0.0, 1.0e-3);
}

// The delay changes by 1 - ratio per sample. PITCH 36 is an octave up, ratio 2, so -1; PITCH 12 is
// an octave down, ratio 0.5, so +0.5; PITCH 0 is two octaves down, ratio 0.25, so +0.75.
TEST(PitchShifter, ReadPointsMoveByOneMinusTheRatioPerSample)
{
    struct Case
    {
        float pitch;
        double change; // samples of delay per sample
    };
    const Case kCases[] = { { 36.0f, -1.0 }, { 12.0f, 0.5 }, { 48.0f, -3.0 }, { 0.0f, 0.75 } };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.pitch);
        CKSFXModPitchShifterVst effect(nullptr);
        SetGuiValue(effect, CKSFXModPitchShifterVst::kPitch, c.pitch);
        settle(effect);
        const std::int32_t before = ramOf(effect).iPhase;
        process(effect, Stereo(1));
        // Subtracted as unsigned so that a phase that wraps during this one sample still gives the
        // small signed step; a signed subtraction could overflow, which is undefined.
        const std::int32_t step =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(ramOf(effect).iPhase) - static_cast<std::uint32_t>(before));
        // 2^31 phase units span one window, so the step as a fraction of 2^31, times the window in
        // samples, is the change in delay.
        const double window = static_cast<double>(ramOf(effect).fWindow) * 0.3333 * 44100.0;
        EXPECT_NEAR(static_cast<double>(step) / 2147483648.0 * window, c.change, 1.0e-3);
    }
}

// The right side is half the left, so swapped or summed sides would show in the direct path.
TEST(PitchShifter, DirectAndEffectLevels)
{
    Stereo input(4096);
    for (std::size_t i = 0; i < input.left.size(); ++i)
    {
        input.left[i] = std::sin(0.01f * static_cast<float>(i));
        input.right[i] = 0.5f * input.left[i];
    }
    CKSFXModPitchShifterVst silent(nullptr);
    SetGuiValue(silent, CKSFXModPitchShifterVst::kDirect, 0.0f);
    SetGuiValue(silent, CKSFXModPitchShifterVst::kEffect, 0.0f);
    settle(silent);
    const Stereo none = process(silent, input);
    // Exact zeros: after settling, both levels have to have reached 0 and not just come close to
    // it.
    EXPECT_EQ(none.left, std::vector<float>(4096, 0.0f));
    EXPECT_EQ(none.right, std::vector<float>(4096, 0.0f));

    CKSFXModPitchShifterVst direct(nullptr);
    SetGuiValue(direct, CKSFXModPitchShifterVst::kEffect, 0.0f);
    settle(direct);
    const Stereo passed = process(direct, input);
    // The smoothed level rests within 10^−5 of 1.
    for (std::size_t i = 0; i < input.left.size(); ++i)
    {
        // The tolerance scales with the sample, so where the input is 0, as at sample 0, the
        // output has to be exactly 0.
        ASSERT_NEAR(passed.left[i], input.left[i], 1.0e-5f * std::fabs(input.left[i])) << i;
        ASSERT_NEAR(passed.right[i], input.right[i], 1.0e-5f * std::fabs(input.right[i])) << i;
    }
}

TEST(PitchShifter, PedalPitchGlidesBetweenBoundsInsideThePitchTable)
{
    CKSFXModPitchShifterVst effect(nullptr);
    auto& ram = ramOf(effect);
    EXPECT_FLOAT_EQ(ram.fPitchTarget, std::pow(2.0f, 7.0f / 12.0f) * 0.25f) << "PITCH 31 after the defaults";

    // Before the pedal's range is given, PEDAL PITCH spans the whole PITCH range.
    SetGuiValue(effect, CKSFXModPitchShifterVst::kPedalPitch, 127.0f);
    // PITCH 48 is two octaves up, ratio 4, stored as a quarter: 1.0. The other end, PITCH 0, is
    // ratio 0.25, stored as 0.0625.
    EXPECT_EQ(ram.fPitchTarget, 1.0f);
    SetGuiValue(effect, CKSFXModPitchShifterVst::kPedalPitch, 0.0f);
    EXPECT_EQ(ram.fPitchTarget, 0.0625f);
    // PITCH and PEDAL PITCH write the same target, so the last one set wins.
    SetGuiValue(effect, CKSFXModPitchShifterVst::kPitch, 24.0f);
    EXPECT_EQ(ram.fPitchTarget, 0.25f);

    // The bounds are PITCH values: 12 is an octave down (0.5 × 0.25 = 0.125), 36 an octave up (2 ×
    // 0.25 = 0.5).
    std::int32_t bounds[2] = { 12, 36 };
    effect.vendorSpecific(ModuleCommands::kOpSetExpPedalMinMax, 0, bounds, 0.0f);
    SetGuiValue(effect, CKSFXModPitchShifterVst::kPedalPitch, 127.0f);
    EXPECT_EQ(ram.fPitchTarget, 0.5f);
    SetGuiValue(effect, CKSFXModPitchShifterVst::kPedalPitch, 0.0f);
    EXPECT_EQ(ram.fPitchTarget, 0.125f);

    // Bounds from outside stay inside the 49-entry table.
    std::int32_t wild[2] = { -5, 127 };
    effect.vendorSpecific(ModuleCommands::kOpSetExpPedalMinMax, 0, wild, 0.0f);
    // The pedal value is out of range too. Both it and the bounds have to be limited, to 0 to 127
    // and 0 to 48, or the table index would leave the table.
    SetGuiValue(effect, CKSFXModPitchShifterVst::kPedalPitch, 1000.0f);
    EXPECT_EQ(ram.fPitchTarget, 1.0f);
    SetGuiValue(effect, CKSFXModPitchShifterVst::kPedalPitch, -1000.0f);
    EXPECT_EQ(ram.fPitchTarget, 0.0625f);
}

TEST(PitchShifter, FineEndsAndWindow)
{
    CKSFXModPitchShifterVst effect(nullptr);
    auto& ram = ramOf(effect);
    // FINE spans 50 cents either way: 0.25 × 2^(-50/1200) = 0.24288 and 0.25 × 2^(50/1200) =
    // 0.25733.
    const std::pair<float, float> kFine[] = { { 0.0f, 0.24288288f }, { 50.0f, 0.25f }, { 100.0f, 0.25732544f } };
    for (const auto& [value, ratio] : kFine)
    {
        SetGuiValue(effect, CKSFXModPitchShifterVst::kFine, value);
        EXPECT_FLOAT_EQ(ram.fFineTarget, ratio) << value;
    }
    // The window is 0.002 s per TRACKING step, so 75 gives 0.15 s.
    SetGuiValue(effect, CKSFXModPitchShifterVst::kTracking, 75.0f);
    EXPECT_FLOAT_EQ(ram.fWindow, 0.15f);
    // The longest sweep, 3W at TRACKING 75, fits the ring.
    EXPECT_LT(3.0f * ram.fWindow * 0.3333f * 44100.0f, static_cast<float>(CKSFXModPitchShifterVst::kDelaySamples));
    SetGuiValue(effect, CKSFXModPitchShifterVst::kTracking, 1.0e6f);
    EXPECT_FLOAT_EQ(ram.fWindow, 0.15f);
}
} // namespace
