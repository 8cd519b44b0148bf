/*
 * Pins down the metal distortion's parameter table, knob laws, filter coefficients, sound and
 * reset behaviour. The usual path is to set raw values with SetGuiValue, run audio in place where
 * it matters, then compare the samples or the words that MetalRam() exposes. MetalRam() refers to
 * live state, so a reference to it follows later calls, and a copy is needed to keep an old state.
 * Each test builds its own modules, so nothing carries over between tests. Steady levels are
 * measured from sample 22050, half a second in, after smoothed controls have settled.
 */
#include "dsp/framework/ModuleCommands.h"
#include "dsp/pedals/KSFXPdlMetalDistVst.h"
#include "tests/dsp/pedals/PedalTestSupport.h"

#include <gtest/gtest.h>

using namespace pedaltest;

using Metal = CKSFXPdlMetalDistVst;

TEST(MetalDist, IdentityDescriptorsAndTexts)
{
    Metal module(silentHost);
    EXPECT_EQ(effectName(module), "METAL DIST");
    EXPECT_EQ(productString(module), "METAL DIST");
    EXPECT_EQ(module.getAeffect()->uniqueID, vstFourCharId("PMDT"));
    EXPECT_EQ(module.GetUniqueId(), 48);
    EXPECT_EQ(module.GetVendorVersion(), 0x01000000);
    // Selector 0 counts the five knobs and selector 1 the whole table of 23 rows, so valid indices
    // run from 0 to 22. An unknown selector hands back the caller's fallback, here −7.
    EXPECT_EQ(NumParameters(module, 0), 5);
    EXPECT_EQ(NumParameters(module, 1), 23);
    EXPECT_EQ(NumParameters(module, 2, -7), -7);
    EXPECT_EQ(DescriptorText(module, 22, 1), "TrebHpfFc");
    EXPECT_EQ(DescriptorText(module, 10, 2), "dB");
    EXPECT_EQ(DescriptorValue(module, 10, 5), -180.0f);
    EXPECT_EQ(DescriptorInt(module, 6, 3), 20001);
    // Field 8 changes from 1 to 0 between rows 4 and 5, exactly where the five knobs end and the
    // voicing rows begin.
    EXPECT_EQ(DescriptorInt(module, 4, 8), 1);
    EXPECT_EQ(DescriptorInt(module, 5, 8), 0);
    EXPECT_EQ(GetGuiValue(module, 12), 4894.0f);
    EXPECT_EQ(GetGuiValue(module, 23, -12345.0f), -12345.0f);

    struct Text
    {
        int index;
        float value;
        const char* text;
    };
    // DRIVE reads as 1 + value / 10, so 90 shows 10.0 and 0 shows 1.0, while LEVEL is plain
    // tenths, 57 giving 5.7. Frequencies drop their fraction instead of rounding: 2727.9 gives
    // 2727Hz. Index 23 is one past the last row and must give an empty text.
    static const Text kTexts[] = {
        { Metal::kDrive, 90, "10.0" },        { Metal::kDrive, 0, "1.0" },        { Metal::kLevel, 57, "5.7" },
        { Metal::kHpfFc, 132, "132Hz" },      { Metal::kPstEq1Gain, -180, "-18.0dB" },
        { Metal::kPstEq3Gain, 25, "2.5dB" },  { Metal::kBpfQ, 15, "1.5" },        { Metal::kTrebHpfFc, 2727.9f, "2727Hz" },
        { 23, 1, "" },
    };
    for (const Text& t : kTexts)
        EXPECT_EQ(ValueString(module, t.index, t.value), t.text) << t.index;
    EXPECT_EQ(ParameterString(module, Metal::kHpfFc), "132Hz");
    char display[40] = {};
    module.GetParameterDisplay(Metal::kHpfFc, display);
    EXPECT_STREQ(display, "132") << "the display has no label";
}

// The normalised conversions start at each row's minimum.
TEST(MetalDist, NormalisedValuesHonourTheRowMinimum)
{
    Metal module(silentHost);
    module.setParameter(Metal::kHpfFc, 1.0f);
    EXPECT_EQ(GetGuiValue(module, Metal::kHpfFc), 4000.0f);
    EXPECT_EQ(module.getParameter(Metal::kHpfFc), 1.0f);
    module.setParameter(Metal::kHpfFc, 0.0f);
    EXPECT_EQ(GetGuiValue(module, Metal::kHpfFc), 10.0f);
    EXPECT_EQ(module.getParameter(Metal::kHpfFc), 0.0f);
    // A gain row runs from −180 to 180, so halfway is −180 + 0.5 × 360 = 0. Scaling the maximum
    // alone would give 90.
    module.setParameter(Metal::kPstEq1Gain, 0.5f);
    EXPECT_EQ(GetGuiValue(module, Metal::kPstEq1Gain), 0.0f);
    module.setParameter(Metal::kDrive, 1.0f);
    EXPECT_EQ(GetGuiValue(module, Metal::kDrive), 90.0f);
}

TEST(MetalDist, KnobLaws)
{
    struct Case
    {
        int index;
        float value;
        float target;
    };
    // With n as the knob's fraction of its range, clamped to 0..1, LEVEL is n³ and the tone knobs
    // are n². DRIVE is a floor of about 0.026 plus 0.974 × n²: 45 of 90 gives 0.026 + 0.974 × 0.25
    // ≈ 0.2695. The out-of-range rows prove the clamp: LEVEL −20 would otherwise cube to −0.008.
    static const Case kCases[] = {
        { Metal::kDrive, 0, 0.0259999074f },   { Metal::kDrive, 90, 1.0f },  { Metal::kDrive, 45, 0.0259999074f + 0.974000092f * 0.25f },
        { Metal::kDrive, 400, 1.0f },          { Metal::kLevel, 50, 0.125f }, { Metal::kLevel, 100, 1.0f },
        { Metal::kLevel, -20, 0.0f },          { Metal::kTreble, 50, 0.25f }, { Metal::kMiddle, 0, 0.0f },
        { Metal::kBass, 100, 1.0f },
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.index << " at " << c.value);
        Metal module(silentHost);
        SetGuiValue(module, c.index, c.value);
        const Metal::SMetalRam& ram = module.MetalRam();
        // The knob index selects the entry, so this order must match indices 0 to 4. The targets
        // are already in place without processing any audio.
        const float targets[] = { ram.fDriveTarget, ram.fLevelTarget, ram.fTrebleTarget, ram.fMiddleTarget, ram.fBassTarget };
        EXPECT_FLOAT_EQ(targets[c.index], c.target);
    }
}

// The designers' band-pass lands as b0, 0, −b0 in the pre band-pass and as c0, c2 = −c0 in
// the tone stack; the pre low-pass is first order; voicing values beyond their rows design
// as the nearer end.
TEST(MetalDist, VoicingFiltersAreWrittenFromClampedValues)
{
    Metal module(silentHost);
    const Metal::SMetalRam& ram = module.MetalRam();
    EXPECT_GT(ram.mPreBpf.b0, 0.0f);
    EXPECT_EQ(ram.mPreBpf.b1, 0.0f);
    EXPECT_EQ(ram.mPreBpf.b2, -ram.mPreBpf.b0);
    EXPECT_EQ(ram.mPreLpf.b1, 0.0f);
    EXPECT_EQ(ram.mPreLpf.b2, 0.0f);
    EXPECT_EQ(ram.mPreLpf.a2, 0.0f);
    // For a one-pole low-pass whose feedback term is added, the gain at DC is b0 / (1 − a1), so a
    // sum of 1 means the filter passes DC at unity.
    EXPECT_FLOAT_EQ(ram.mPreLpf.b0 + ram.mPreLpf.a1, 1.0f);
    EXPECT_EQ(ram.mMidBpf.c2, -ram.mMidBpf.c0);
    EXPECT_EQ(ram.mBassBpf.c2, -ram.mBassBpf.c0);
    EXPECT_EQ(ram.iGainExponent, 8);
    EXPECT_EQ(ram.afDecimTaps[15], 0.0030828719f);
    EXPECT_EQ(ram.afInterpTaps[8], 0.456564367f);

    // The reference is set exactly to the row limits that the out-of-range values should land on:
    // 4000 as the upper end of the high-pass frequency and 3 as the lower end of the Q. Equal
    // coefficients then show that the clamp happens in the design step, since the stored value
    // stays unclamped.
    Metal reference(silentHost);
    SetGuiValue(reference, Metal::kHpfFc, 4000.0f);
    SetGuiValue(reference, Metal::kMidBpfQ, 3.0f);
    SetGuiValue(module, Metal::kHpfFc, 1.0e6f);
    SetGuiValue(module, Metal::kMidBpfQ, -50.0f);
    EXPECT_EQ(GetGuiValue(module, Metal::kHpfFc), 1.0e6f) << "the value is recorded as given";
    EXPECT_EQ(ram.fHpfB0, reference.MetalRam().fHpfB0);
    EXPECT_EQ(ram.fHpfA1, reference.MetalRam().fHpfA1);
    EXPECT_EQ(ram.mMidBpf.a1, reference.MetalRam().mMidBpf.a1);
    EXPECT_EQ(ram.mMidBpf.a2, reference.MetalRam().mMidBpf.a2);
}

// A full-scale input at maximum drive and every tone knob up stays within ±1, and does
// reach full level; silence gives exactly 0.
TEST(MetalDist, MaximumDriveIsBoundedAndSilenceIsSilent)
{
    Metal module(silentHost);
    for (int knob : { Metal::kLevel, Metal::kTreble, Metal::kMiddle, Metal::kBass })
        SetGuiValue(module, knob, 100.0f);
    std::vector<float> x = sine(110.0, 1.0, 44100);
    const std::vector<float> n = noise(44100);
    // Even samples keep the sine and odd ones take noise, so neighbouring samples jump and the
    // filters and clipper get far harsher material than a smooth tone.
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = i % 2 == 0 ? x[i] : n[i];
    process(module, x);
    EXPECT_LE(peak(x), 1.0);
    EXPECT_GT(peak(x, 22050), 0.9);

    // Without this clear, the tails of the loud run would still ring through the filters and the
    // exact comparison with 0 would fail.
    module.ClearDspRam();
    std::vector<float> silence(8192, 0.0f);
    process(module, silence);
    EXPECT_EQ(peak(silence), 0.0);
}

// With BASS, MIDDLE and TREBLE at 50 the stack passes the post EQs' output; MIDDLE 0
// takes the middle band out and MIDDLE 100 adds it three times over (at its centre).
TEST(MetalDist, ToneStackAroundItsFlatMiddle)
{
    // Runs a fresh module one sample per call, so that the history word holding the third post
    // EQ's newest output can be read after every sample. A null eq3 skips the capture.
    auto run = [](float middle, std::vector<float>* eq3) {
        Metal module(silentHost);
        SetGuiValue(module, Metal::kDrive, 0.0f);
        SetGuiValue(module, Metal::kLevel, 100.0f);
        SetGuiValue(module, Metal::kTreble, 50.0f);
        SetGuiValue(module, Metal::kBass, 50.0f);
        SetGuiValue(module, Metal::kMiddle, middle);
        // Small enough for the clipper to stay in its near-linear region.
        std::vector<float> x = sine(985.0, 2e-4, 44100);
        for (float& sample : x)
        {
            float* plane = &sample;
            module.ProcessReplacing(&plane, &plane, 1);
            if (eq3 != nullptr)
                eq3->push_back(module.MetalRam().afPostHistory[6]);
        }
        return x;
    };
    std::vector<float> eq3;
    const std::vector<float> flat = run(50.0f, &eq3);
    const double flatLevel = amplitudeAt(flat, 985.0, 22050, 44100);
    ASSERT_GT(flatLevel, 1e-3);
    for (std::size_t i = 22050; i < flat.size(); ++i)
        ASSERT_NEAR(flat[i], eq3[i], 1e-4 * flatLevel) << "sample " << i;
    EXPECT_LT(amplitudeAt(run(0.0f, nullptr), 985.0, 22050, 44100), 0.05 * flatLevel);
    // The middle target is n², or 0.25 at 50 and 1 at 100. A band weight of 4n² − 1 fits all three
    // settings: −1 at 0 cancels the band, 0 at 50 leaves it alone, and 3 at 100 gives 1 + 3 = 4
    // times the flat level.
    EXPECT_NEAR(amplitudeAt(run(100.0f, nullptr), 985.0, 22050, 44100) / flatLevel, 4.0, 0.2);
}

TEST(MetalDist, LevelZeroSilencesAndTheLevelLawIsCubic)
{
    auto levelFor = [](float level) {
        Metal module(silentHost);
        SetGuiValue(module, Metal::kLevel, level);
        std::vector<float> x = sine(220.0, 0.001, 44100);
        process(module, x);
        return x;
    };
    EXPECT_EQ(peak(levelFor(0.0f)), 0.0);
    // A tiny input keeps every stage after the level linear.
    const double full = amplitudeAt(levelFor(100.0f), 220.0, 22050, 44100);
    const double half = amplitudeAt(levelFor(50.0f), 220.0, 22050, 44100);
    ASSERT_GT(full, 1e-3);
    EXPECT_NEAR(half / full, 0.125, 0.005);
}

// ClearDspRam empties the signal path and keeps coefficients and knobs; InitializeDspRam
// rebuilds the constants and the voicing from the defaults and keeps the knob targets.
TEST(MetalDist, ClearAndInitialize)
{
    Metal module(silentHost);
    SetGuiValue(module, Metal::kLevel, 80.0f);
    std::vector<float> x = noise(4096);
    process(module, x);
    // This must be a copy: a reference would change with the clear and compare the RAM with
    // itself. The assertion after it makes sure there is signal state to erase.
    const Metal::SMetalRam before = module.MetalRam();
    ASSERT_NE(before.aafShaped[0][0], 0.0f);

    ModuleCommands::Clear(module);
    const Metal::SMetalRam& ram = module.MetalRam();
    EXPECT_EQ(ram.fHpfX1, 0.0f);
    for (float word : ram.afPreHistory)
        EXPECT_EQ(word, 0.0f);
    for (float word : ram.afPostHistory)
        EXPECT_EQ(word, 0.0f);
    EXPECT_EQ(ram.aafShaped[0][0], 0.0f);
    EXPECT_EQ(ram.afBassHistory[2], 0.0f);
    EXPECT_EQ(ram.fLevelSmooth, before.fLevelSmooth);
    EXPECT_EQ(ram.mPreBpf.a1, before.mPreBpf.a1);

    SetGuiValue(module, Metal::kBpfFc, 300.0f);
    SetGuiValue(module, Metal::kPstEq2Gain, -40.0f);
    ModuleCommands::Initialize(module);
    EXPECT_TRUE(module.IsDspRamInitialized());
    EXPECT_EQ(GetGuiValue(module, Metal::kBpfFc), 952.0f);
    EXPECT_EQ(GetGuiValue(module, Metal::kPstEq2Gain), 100.0f);
    EXPECT_EQ(ram.mPreBpf.a1, before.mPreBpf.a1);
    EXPECT_EQ(ram.amPstEq[1].b0, before.amPstEq[1].b0);
    // The smoothed level restarts from 0 while its target stays at 0.8³ = 0.512, so the sound
    // fades back in to the old knob setting. A plain clear keeps the smoothed value, so it causes
    // no such fade.
    EXPECT_EQ(ram.fLevelSmooth, 0.0f);
    EXPECT_EQ(ram.fLevelTarget, before.fLevelTarget);
    EXPECT_EQ(GetGuiValue(module, Metal::kLevel), 80.0f);
    EXPECT_EQ(ram.fOutputGain, 0.166656509f);
}
