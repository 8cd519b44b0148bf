/*
 * Drives four delay models and checks where their echoes land, how loud they are and what
 * parameter updates write into the module's RAM. A typical test sets raw parameter values, lets a
 * second of silence pass so that smoothed values reach their targets, then plays an impulse or a
 * steady level and reads the output by sample index. The settling must come before the signal,
 * because echo positions and zeros are compared exactly. Times convert at 44.1 samples per
 * millisecond, and a pass through a delay line adds two samples.
 */
#include "dsp/framework/ModuleCommands.h"
#include "dsp/delay/KSFXDlyDelayModels.h"
#include "tests/dsp/delay/DelayTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

using namespace tumbra::test::delay;

namespace
{
using Factory = std::function<std::unique_ptr<CKSFXDlyDelayVst>()>;

// Returns a maker rather than an instance, so the static case table holds no modules and each test
// case builds a fresh one with empty history. The null argument stands in for the host callback.
template <typename Model>
Factory factory()
{
    return [] { return std::make_unique<Model>(nullptr); };
}

// A model set for clean echoes: FEEDBACK 0, TONE 90 (no filtering), DUCKING 0, MIX 100,
// then a second of silence so that every smoothed value has settled.
void setCleanEcho(CKSFXDlyDelayVst& module, int timeMs, int mixIndex)
{
    SetGuiValue(module, 0, static_cast<float>(timeMs));
    SetGuiValue(module, 1, 0.0f);
    SetGuiValue(module, 2, 90.0f);
    SetGuiValue(module, 3, 0.0f);
    // MIX is passed by index because a model with a parameter of its own at index 4 has MIX at 5;
    // the four settings above keep their places.
    SetGuiValue(module, mixIndex, 100.0f);
    processSilence(module, 44100);
}

TEST(DelayEngine, TimeBecomesDelayLengthAndClampsAtItsLimits)
{
    CKSFXDlyDelayStereoVst module(nullptr);
    // The length is ms × 44.1 with the fraction dropped: 756 gives 33339.6, stored as 33339. Times
    // are clamped first, so 9000 counts as 4000 ms, and −5 as 1 ms, which is 44.1 and becomes 44.
    const struct
    {
        float ms;
        std::int32_t samples;
    } cases[] = { { 756, 33339 }, { 504, 22226 }, { 1, 44 }, { 4000, 176400 },
                  { 9000, 176400 }, { -5, 44 }, { NAN, 33339 } };
    // One module runs through all the cases, so NaN arrives while TIME stands at its minimum;
    // 33339 must then come from the default and cannot be the previous value left in place.
    for (const auto& c : cases)
    {
        SetGuiValue(module, 0, c.ms);
        EXPECT_EQ(module.ModuleRam().iDelayLength, c.samples) << c.ms;
    }
    EXPECT_EQ(GetGuiValue(module, 0), 756.0f); // NaN fell back to the default
}

TEST(DelayEngine, ParameterUpdatesWriteTheirTargets)
{
    CKSFXDlyDelayStereoVst module(nullptr);
    const auto& ram = module.ModuleRam();
    // The coefficient falls as TONE rises, and at 90 it is exactly 0, the unfiltered setting that
    // setCleanEcho depends on.
    SetGuiValue(module, 2, 90.0f);
    EXPECT_EQ(ram.fToneCoefTarget, 0.0f);
    SetGuiValue(module, 2, 0.0f);
    EXPECT_NEAR(ram.fToneCoefTarget, 0.93124032f, 1e-7f);
    // FEEDBACK is squared: (50 / 100)² = 0.25. INPUT is squared and then halved: 0.5 × 0.5² =
    // 0.125, which puts the target for INPUT 100 at 0.5.
    SetGuiValue(module, 1, 50.0f);
    EXPECT_FLOAT_EQ(ram.fFeedbackTarget, 0.25f);
    SetGuiValue(module, 6, 50.0f);
    EXPECT_FLOAT_EQ(ram.fInputLevelTarget, 0.125f);
    SetGuiValue(module, 4, 100.0f);
    EXPECT_EQ(ram.fWetLevel, 1.0f);
}

TEST(DelayEngine, StereoImpulseGivesTheDryImpulseAndOneEcho)
{
    CKSFXDlyDelayStereoVst module(nullptr);
    setCleanEcho(module, 756, 4);
    const std::size_t d = 33339;
    // Three delay lengths leave room for a second repeat, which would land near 2d + 4 = 66682.
    // Its absence shows that FEEDBACK 0 returns nothing to the line.
    const Stereo out = process(module, impulse(3 * d), Signal(3 * d, 0.0f));
    ASSERT_EQ(nonZero(out.left), (std::vector<std::size_t> { 0, d + 2 }));
    EXPECT_EQ(out.left[0], 1.0f);
    // INPUT² at INPUT 100, within what the settled smoothing leaves of its target.
    EXPECT_NEAR(out.left[d + 2], 1.0f, 1e-4f);
    EXPECT_TRUE(nonZero(out.right).empty());
}

TEST(DelayEngine, InputLevelScalesTheEchoByItsSquare)
{
    CKSFXDlyDelayStereoVst module(nullptr);
    // INPUT goes in before setCleanEcho so that the silence there settles it too. At 10 ms the
    // delay is 441 samples, so the 0.5 impulse returns at 443 with height 0.5 × 0.5² = 0.125.
    SetGuiValue(module, 6, 50.0f);
    setCleanEcho(module, 10, 4);
    const Stereo out = process(module, impulse(2000, 0.5f));
    const auto hits = nonZero(out.left);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1], 441u + 2u);
    EXPECT_NEAR(out.left[hits[1]], 0.5f * 0.25f, 1e-5f);
}

// Where the echoes of a left impulse land in each output, for the tap layouts.
struct TapCase
{
    const char* name;
    Factory make;
    int timeMs;
    int ownIndex;   // the model's own parameter, or −1
    float ownValue;
    std::vector<std::size_t> left;
    std::vector<std::size_t> right;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the object's
// raw bytes.
void PrintTo(const TapCase& c, std::ostream* os)
{
    *os << c.name;
}

class DelayTaps : public ::testing::TestWithParam<TapCase>
{
};

TEST_P(DelayTaps, EchoesLandWhereTheTapsRead)
{
    const TapCase& c = GetParam();
    auto module = c.make();
    // ownIndex −1 marks a model without a parameter of its own, where MIX sits at 4; otherwise
    // that parameter takes 4 and MIX moves to 5.
    const int mixIndex = c.ownIndex < 0 ? 4 : 5;
    if (c.ownIndex >= 0)
        SetGuiValue(*module, c.ownIndex, c.ownValue);
    setCleanEcho(*module, c.timeMs, mixIndex);
    // 24000 frames reach past the latest expected echo at 22229, so a missing or additional tap
    // shows up in the index lists.
    const Stereo out = process(*module, impulse(24000));
    std::vector<std::size_t> left = nonZero(out.left);
    // The input is on the left alone, so index 0 of the left output holds the dry sound and has to
    // go before the lists are compared. The right list has no dry entry to remove.
    left.erase(left.begin()); // the dry impulse
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(nonZero(out.right), c.right);
}

// 504 ms is 22,226 samples; the second tap of the rhythm patterns 2 to 6 reads
// 5,556, 7,408, 11,113, 14,817 and 16,669 samples back. The mono feed halves a
// left-only input; the left output carries the rhythm sum one sample later.
INSTANTIATE_TEST_SUITE_P(
    Models, DelayTaps,
    ::testing::Values(
        TapCase { "Cross", factory<CKSFXDlyDelayCrossVst>(), 378, -1, 0, {}, { 8334 + 2 } },
        TapCase { "TwoTapHalf", factory<CKSFXDlyDelay2TapVst>(), 378, 4, 50, { 16671 }, { 8334 + 2 } },
        TapCase { "TwoTapWhole", factory<CKSFXDlyDelay2TapVst>(), 378, 4, 100, { 16671 }, { 16671 } },
        TapCase { "Rhythm1", factory<CKSFXDlyDelayRhythmVst>(), 504, 4, 0, { 22229 }, { 22228 } },
        TapCase { "Rhythm2", factory<CKSFXDlyDelayRhythmVst>(), 504, 4, 1, { 5559, 22229 }, { 5558, 22228 } },
        TapCase { "Rhythm3", factory<CKSFXDlyDelayRhythmVst>(), 504, 4, 2, { 7411, 22229 }, { 7410, 22228 } },
        TapCase { "Rhythm4", factory<CKSFXDlyDelayRhythmVst>(), 504, 4, 3, { 11116, 22229 }, { 11115, 22228 } },
        TapCase { "Rhythm5", factory<CKSFXDlyDelayRhythmVst>(), 504, 4, 4, { 14820, 22229 }, { 14819, 22228 } },
        TapCase { "Rhythm6", factory<CKSFXDlyDelayRhythmVst>(), 504, 4, 5, { 16672, 22229 }, { 16671, 22228 } },
        TapCase { "Rhythm9", factory<CKSFXDlyDelayRhythmVst>(), 504, 4, 8, { 11116 }, { 11115 } }),
    [](const ::testing::TestParamInfo<TapCase>& row) { return std::string(row.param.name); });

TEST(DelayEngine, RhythmOutsideTheListWritesNothing)
{
    CKSFXDlyDelayRhythmVst module(nullptr);
    const float ratio = module.ModuleRam().fTapRatio;
    // The values lie just above the list, below zero, and far outside the range of a 32-bit
    // integer. The ratio must keep the value it had in the fresh instance.
    for (float value : { 11.0f, -3.0f, 1.0e12f })
    {
        SetGuiValue(module, CKSFXDlyDelayRhythmVst::kRhythmIndex, value);
        EXPECT_EQ(module.ModuleRam().fTapRatio, ratio) << value;
    }
}

TEST(DelayEngine, CrossDelayRepeatsAlternateSides)
{
    CKSFXDlyDelayCrossVst module(nullptr);
    setCleanEcho(module, 100, 4);
    // This has to follow setCleanEcho, which sets FEEDBACK to 0, and it needs a silent second of
    // its own to settle.
    SetGuiValue(module, 1, 100.0f); // FEEDBACK 100: every repeat at full level
    processSilence(module, 44100);
    const std::size_t d = 4410;
    // With d = 4410 the echoes fall at 2207 right, 6619 left and 8826 right. The next left one
    // would come at 3d + 8 = 13238, just after the window's end at 13230.
    const Stereo out = process(module, impulse(3 * d));
    // Right after half the time, then left a full time later, then right half a time
    // later again: the right line is read at half the time. Each pass adds the two
    // samples of the write and the read.
    std::vector<std::size_t> left = nonZero(out.left);
    left.erase(left.begin());
    EXPECT_EQ(nonZero(out.right), (std::vector<std::size_t> { d / 2 + 2, 2 * d + 6 }));
    EXPECT_EQ(left, (std::vector<std::size_t> { d / 2 + d + 4 }));
}

// A steady level on the left input with FEEDBACK 0 gives a steady repeat; the
// side chain pulls it down only when DUCKING is up, and it comes back afterwards.
TEST(DelayEngine, DuckingFadesTheRepeatsWhileTheSideChainIsLoud)
{
    for (float ducking : { 0.0f, 100.0f })
    {
        CKSFXDlyDelayStereoVst module(nullptr);
        setCleanEcho(module, 50, 4);
        SetGuiValue(module, 3, ducking);
        const std::size_t second = 44100;
        const Signal level(second, 0.25f);
        // Fills the 50 ms line with the steady level, so the repeats are already at full strength
        // when the side chain starts.
        process(module, level);
        Signal loud(second);
        // The side chain is a square wave of ±0.8 that flips every 20 samples, a period of 40
        // samples or about 1.1 kHz.
        for (std::size_t i = 0; i < second; ++i)
            loud[i] = (i / 20) % 2 == 0 ? 0.8f : -0.8f;
        const Stereo ducked = process(module, level, {}, loud);
        const Stereo after = process(module, Signal(4 * second, 0.25f));
        // The dry path passes 0.25 unchanged, so subtracting it leaves the repeat, which is also
        // 0.25 when nothing ducks it.
        const float wetDuring = ducked.left.back() - 0.25f;
        const float wetAfter = after.left.back() - 0.25f;
        if (ducking == 0.0f)
            EXPECT_NEAR(wetDuring, 0.25f, 1e-5f);
        else
            EXPECT_LT(wetDuring, 0.01f);
        EXPECT_NEAR(wetAfter, 0.25f, 1e-3f) << ducking;
    }
}

TEST(DelayEngine, TwoTapAndRhythmAppendLabelsTheOthersDoNot)
{
    CKSFXDlyDelayStereoVst stereo(nullptr);
    CKSFXDlyDelay2TapVst twoTap(nullptr);
    CKSFXDlyDelayRhythmVst rhythm(nullptr);
    char text[64];
    // kOpGetParameterString formats the stored value and ignores the float here, while
    // kOpGetParameterValueString formats the float passed in. That is why 7 reads as "4/3" below
    // without being set.
    stereo.vendorSpecific(ModuleCommands::kOpGetParameterString, 0, text, 0.0f);
    EXPECT_STREQ(text, "756");
    twoTap.vendorSpecific(ModuleCommands::kOpGetParameterString, 0, text, 0.0f);
    EXPECT_STREQ(text, "756ms");
    twoTap.getParameterDisplay(0, text);
    EXPECT_STREQ(text, "756");
    rhythm.vendorSpecific(ModuleCommands::kOpGetParameterString, CKSFXDlyDelayRhythmVst::kRhythmIndex, text, 0.0f);
    EXPECT_STREQ(text, "6");
    stereo.vendorSpecific(ModuleCommands::kOpGetParameterValueString, 2, text, 0.0f);
    EXPECT_STREQ(text, "1.0");
    stereo.vendorSpecific(ModuleCommands::kOpGetParameterValueString, 5, text, 7.0f);
    EXPECT_STREQ(text, "4/3");
    // The buffer still holds "4/3", so an empty result proves that the call writes a terminator
    // even for a value outside the list.
    stereo.vendorSpecific(ModuleCommands::kOpGetParameterValueString, 5, text, 12.0f);
    EXPECT_STREQ(text, "");
    stereo.vendorSpecific(ModuleCommands::kOpGetParameterValueString, 1, text, 44.0f);
    EXPECT_STREQ(text, "4.4");
    stereo.getParameterName(9, text);
    EXPECT_STREQ(text, "");
}

TEST(DelayEngine, InitializeKeepsTimesButRestoresInputAndTheHiddenRows)
{
    CKSFXDlyDelay2TapVst module(nullptr);
    SetGuiValue(module, 0, 100.0f);
    SetGuiValue(module, 4, 20.0f);
    SetGuiValue(module, 7, 30.0f);  // INPUT
    SetGuiValue(module, 8, 900.0f); // Hpf
    ModuleCommands::Initialize(module);
    EXPECT_EQ(GetGuiValue(module, 7), 100.0f);
    EXPECT_EQ(GetGuiValue(module, 8), 200.0f);
    // INPUT 100 gives 0.5 × 1² again, whereas the user's 100 ms stays at 4410 samples and the
    // second tap's 20 stays at ratio 0.1.
    EXPECT_EQ(module.ModuleRam().fInputLevelTarget, 0.5f);
    EXPECT_EQ(module.ModuleRam().iDelayLength, 4410);
    EXPECT_FLOAT_EQ(module.ModuleRam().fTapRatio, 0.1f);
    EXPECT_EQ(module.ModuleRam().iTapMode, -1);
}

TEST(DelayEngine, TinyInputsAndSideChainAreFlushedInTheCallersBuffer)
{
    CKSFXDlyDelayStereoVst module(nullptr);
    float left[2] = { 1.0e-10f, 0.5f };
    float right[2] = { -3.0e-12f, 0.0f };
    float side[2] = { 2.0e-11f, 1.0e-9f };
    float outL[2];
    float outR[2];
    float* in[3] = { left, right, side };
    float* out[2] = { outL, outR };
    module.processReplacing(in, out, 2);
    EXPECT_EQ(left[0], 0.0f);
    // −0.0 compares equal to 0.0, so the sign bit is checked separately: a flushed negative sample
    // must become positive zero.
    EXPECT_EQ(std::signbit(right[0]), false);
    EXPECT_EQ(right[0], 0.0f);
    EXPECT_EQ(side[0], 0.0f);
    // 1e-9 survives while 1e-10 is cleared, which places the flush threshold between the two.
    EXPECT_EQ(side[1], 1.0e-9f);
    EXPECT_EQ(left[1], 0.5f);
}
} // namespace
