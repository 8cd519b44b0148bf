#include "dsp/framework/ModuleCommands.h"
#include "dsp/delay/KSFXDlyHoldDelayModels.h"
#include "dsp/delay/KSFXDlyMultiHeadVst.h"
#include "tests/dsp/delay/DelayTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tumbra::test::delay;

namespace
{
Signal burst(std::size_t frames)
{
    Signal signal(frames);
    std::uint32_t seed = 7;
    for (float& x : signal)
    {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return signal;
}

TEST(HoldDelay, TimeIsKeptAsSamplesUpToEightSeconds)
{
    CKSFXDlyHoldDelayHoldVst hold(nullptr);
    CKSFXDlyHoldDelayReverseVst reverse(nullptr);
    SetGuiValue(hold, 0, 8000.0f);
    EXPECT_EQ(static_cast<int>(hold.ModuleRam().fDelayLength), 352800);
    SetGuiValue(hold, 0, 1.0f);
    EXPECT_EQ(static_cast<int>(hold.ModuleRam().fDelayLength), 44);
    SetGuiValue(reverse, 0, 1.0f); // below the reverse model's 26 ms
    EXPECT_EQ(GetGuiValue(reverse, 0), 26.0f);
    SetGuiValue(hold, 2, 90.0f);
    EXPECT_EQ(hold.ModuleRam().fToneCoefTarget, 0.0f);
    SetGuiValue(hold, 2, 0.0f);
    EXPECT_NEAR(hold.ModuleRam().fToneCoefTarget, 0.93124032f, 1e-7f);
}

// A phrase played once with FEEDBACK 0 keeps repeating, unchanged, while HOLD is
// engaged, and fades once it is released.
TEST(HoldDelay, HoldLoopsThePhraseAtUnityAndReleaseGlidesBack)
{
    CKSFXDlyHoldDelayHoldVst module(nullptr);
    const std::size_t d = 4410;
    SetGuiValue(module, 0, 100.0f);
    SetGuiValue(module, 3, 100.0f);
    processSilence(module, 44100);
    process(module, burst(1000));
    SetGuiValue(module, CKSFXDlyHoldDelayHoldVst::kHoldIndex, 1.0f);
    processSilence(module, 3 * d);
    EXPECT_EQ(module.ModuleRam().fLoopGain, 1.0f);
    // A sample read back at the loop point is written again two samples later: the
    // loop is two samples longer than the delay (the write and the read).
    const Stereo held = processSilence(module, 2 * d + 4);
    EXPECT_FALSE(nonZero(held.left).empty());
    for (std::size_t i = 0; i <= d; ++i)
        ASSERT_EQ(held.left[i], held.left[i + d + 2]) << i;

    char text[32];
    module.vendorSpecific(ModuleCommands::kOpGetParameterString, CKSFXDlyHoldDelayHoldVst::kHoldIndex, text, 0.0f);
    EXPECT_STREQ(text, "ON");

    SetGuiValue(module, CKSFXDlyHoldDelayHoldVst::kHoldIndex, 0.0f);
    processSilence(module, 20);
    EXPECT_LT(module.ModuleRam().fLoopGain, 1.0f);
    EXPECT_GT(module.ModuleRam().fLoopGain, 0.5f);
    processSilence(module, d);
    EXPECT_LT(module.ModuleRam().fLoopGain, 1e-3f);
}

TEST(ReverseDelay, MixSharesDryAndWet)
{
    CKSFXDlyHoldDelayReverseVst module(nullptr);
    const struct
    {
        float mix;
        float dry;
        float wet;
    } cases[] = { { 0, 1.0f, 0.0f }, { 100, 0.0f, 1.0f }, { 50, 0.75f, 0.75f } };
    for (const auto& c : cases)
    {
        SetGuiValue(module, CKSFXDlyHoldDelayReverseVst::kMixIndex, c.mix);
        EXPECT_FLOAT_EQ(module.ModuleRam().fDryLevel, c.dry) << c.mix;
        EXPECT_FLOAT_EQ(module.ModuleRam().fWetLevel, c.wet) << c.mix;
    }
}

// A rising ramp comes back falling: each window reads from the newest sample
// backwards, and the crossfade closes it before the read meets the loop point.
TEST(ReverseDelay, WindowsPlayBackwardsWithACrossfade)
{
    CKSFXDlyHoldDelayReverseVst module(nullptr);
    SetGuiValue(module, 0, 100.0f);
    SetGuiValue(module, 1, 0.0f);
    SetGuiValue(module, 2, 90.0f);
    SetGuiValue(module, CKSFXDlyHoldDelayReverseVst::kMixIndex, 100.0f);
    const std::size_t frames = 8 * 4410;
    Signal ramp(frames);
    for (std::size_t i = 0; i < frames; ++i)
        ramp[i] = 0.5f * static_cast<float>(i) / static_cast<float>(frames);
    const Stereo out = process(module, ramp);
    int falling = 0;
    int rising = 0;
    float quietest = 1.0f;
    for (std::size_t i = 3 * 4410; i + 1 < frames; ++i)
    {
        falling += out.left[i + 1] < out.left[i];
        rising += out.left[i + 1] > out.left[i];
        quietest = std::fmin(quietest, out.left[i]);
    }
    // Rising only while the envelope opens again after each jump.
    EXPECT_GT(falling, 2 * rising);
    EXPECT_LT(quietest, 0.01f); // the fade at every window end
}

TEST(HoldDelay, InitializeRestoresInputToFull)
{
    CKSFXDlyHoldDelayHoldVst hold(nullptr);
    CKSFXDlyHoldDelayReverseVst reverse(nullptr);
    SetGuiValue(hold, 6, 10.0f);
    SetGuiValue(reverse, 5, 10.0f);
    ModuleCommands::Initialize(hold);
    ModuleCommands::Initialize(reverse);
    EXPECT_EQ(GetGuiValue(hold, 6), 100.0f);
    EXPECT_EQ(GetGuiValue(reverse, 5), 100.0f);
    EXPECT_EQ(hold.ModuleRam().fInputLevelTarget, 0.5f);
    EXPECT_EQ(reverse.ModuleRam().iHoldState, 1);
}

TEST(MultiHead, HeadsSitAtTheirFractionsOfTime)
{
    const struct
    {
        std::int32_t delay;
        std::uint32_t heads[3];
    } cases[] = { { 9040, { 2979, 5963, 9040 } }, { 44, { 14, 29, 44 } }, { -20, { 0, 0, 0 } } };
    for (const auto& c : cases)
    {
        std::uint32_t heads[3];
        CKSFXDlyMultiHeadVst::HeadDistances(c.delay, heads);
        EXPECT_EQ(heads[0], c.heads[0]) << c.delay;
        EXPECT_EQ(heads[1], c.heads[1]) << c.delay;
        EXPECT_EQ(heads[2], c.heads[2]) << c.delay;
    }
    CKSFXDlyMultiHeadVst module(nullptr);
    EXPECT_EQ(module.ModuleRam().iDelayLength, 9040);
    SetGuiValue(module, 2, 90.0f);
    EXPECT_EQ(module.ModuleRam().fToneCoefTarget, 1.0f);
    SetGuiValue(module, 2, 0.0f);
    EXPECT_EQ(module.ModuleRam().fToneCoefTarget, 0.0703125074505806f);
    SetGuiValue(module, 3, 7.0f);
    EXPECT_EQ(module.ModuleRam().afHeadGain[0] + module.ModuleRam().afHeadGain[1] + module.ModuleRam().afHeadGain[2],
              0.0f);
}

// MODE 2 (index 1) sounds heads 1 and 2 only: with FEEDBACK 0 its impulse response
// is that of MODE 5 until the last head would speak, and then it stays silent.
TEST(MultiHead, ModeTwoMutesTheLastHead)
{
    const std::size_t frames = 12000;
    Stereo responses[2];
    const float modes[2] = { 1.0f, 4.0f };
    for (int m = 0; m < 2; ++m)
    {
        CKSFXDlyMultiHeadVst module(nullptr);
        SetGuiValue(module, 1, 0.0f);
        SetGuiValue(module, 3, modes[m]);
        SetGuiValue(module, 4, 100.0f);
        processSilence(module, 44100);
        responses[m] = process(module, impulse(frames));
    }
    const Signal& two = responses[0].left;
    const Signal& five = responses[1].left;
    for (std::size_t i = 1; i < 2979 + 2; ++i)
        ASSERT_EQ(two[i], 0.0f) << i;
    EXPECT_NE(two[2979 + 2], 0.0f);
    for (std::size_t i = 0; i < 9040 + 2; ++i)
        ASSERT_EQ(two[i], five[i]) << i;
    float lastHeadOfTwo = 0.0f;
    float lastHeadOfFive = 0.0f;
    for (std::size_t i = 9040 + 2; i < 9040 + 100; ++i)
    {
        lastHeadOfTwo = std::fmax(lastHeadOfTwo, std::fabs(two[i]));
        lastHeadOfFive = std::fmax(lastHeadOfFive, std::fabs(five[i]));
    }
    EXPECT_LT(lastHeadOfTwo, 1e-3f); // only the dying tail of the first two heads
    EXPECT_GT(lastHeadOfFive, 0.1f);
}
} // namespace
