/*
 * Drives the loudness effect with no host (a null callback) and compares its sound and its texts
 * with fixed figures. Settings go in mostly through the command protocol in panel units, then
 * audio runs through processReplacing, and a measured gain is compared with a decibel sum turned
 * into a linear factor. The effect keeps filter state and settings between calls, so each test
 * builds its own instances and the order of calls within a test matters.
 */
#include "dsp/framework/ModuleCommands.h"
#include "dsp/fixedpath/LoudnessVst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Loudness = CKSFXLoudnessVst;

// The command takes a pointer, so the address of the local copy is passed. Values are in panel
// units (Mix 100, not 1.0), unlike setParameter.
void setGui(Loudness& loudness, int index, float value)
{
    loudness.vendorSpecific(ModuleCommands::kOpSetParameterFromGui, index, &value, 0.0f);
}

std::string parameterString(Loudness& loudness, int index)
{
    // The filler shows up in the result if the command writes nothing, so that can't pass for an
    // empty text.
    char text[64] = "junk";
    loudness.vendorSpecific(ModuleCommands::kOpGetParameterString, index, text, 0.0f);
    return text;
}

// The steady gain for a constant (DC) or alternating (Nyquist) input of 0.01.
float steadyGain(Loudness& loudness, bool nyquist)
{
    std::vector<float> left(4096), right(4096);
    float gain = 0.0f;
    // The first 19 passes let the filters settle; only the last sample of the twentieth, after
    // 81,920 samples, sets the result.
    for (int pass = 0; pass < 20; ++pass)
    {
        // Refilled on each pass because processing in place overwrites the input. The even block
        // length keeps the alternation unbroken across passes: a block ends on -0.01 and the next
        // starts on +0.01.
        for (std::size_t i = 0; i < left.size(); ++i)
            left[i] = right[i] = nyquist && (i % 2) ? -0.01f : 0.01f;
        float* planes[2] = { left.data(), right.data() };
        loudness.processReplacing(planes, planes, 4096);
        gain = std::fabs(left[4095]) / 0.01f;
    }
    return gain;
}
} // namespace

// Mix 0 passes noise through bit for bit, in place or not.
TEST(Loudness, MixZeroIsAnExactPassThrough)
{
    Loudness loudness(nullptr);
    setGui(loudness, Loudness::kLowEqMaxGain, 200.0f); // remembered, but changes no coefficient at Mix 0
    std::vector<float> left(1000), right(1000), outLeft(1000), outRight(1000);
    std::uint32_t seed = 1;
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly and map to -1 up to just below 1; the first step
        // gives 3967065 / 8388608 - 1, about -0.527.
        left[i] = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        right[i] = left[i] * 0.37f;
    }
    float* in[2] = { left.data(), right.data() };
    float* out[2] = { outLeft.data(), outRight.data() };
    loudness.processReplacing(in, out, 1000);
    // Comparing bytes is stricter than comparing floats, which would accept -0.0 for 0.0.
    EXPECT_EQ(0, std::memcmp(left.data(), outLeft.data(), left.size() * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(right.data(), outRight.data(), right.size() * sizeof(float)));
    std::vector<float> copy = left;
    float* inPlace[2] = { left.data(), right.data() };
    loudness.processReplacing(inPlace, inPlace, 1000);
    EXPECT_EQ(0, std::memcmp(copy.data(), left.data(), left.size() * sizeof(float)));

    // The remembered LowEqMaxGain (20 dB) acts once Mix rises.
    setGui(loudness, Loudness::kMix, 100.0f);
    // 20 dB of shelf less 0.9 dB of trim is 19.1 dB, a factor of about 9.02.
    EXPECT_NEAR(steadyGain(loudness, false), std::pow(10.0f, (20.0f - 0.9f) / 20.0f), 0.01f);
}

// Mix 100 with the default voicing: DC +7.7 dB, Nyquist +8.4 dB; Mix 50 gives three
// quarters of the dB; Mix beyond 100 acts as 100, negative as 0, and the value sent is kept.
TEST(Loudness, MixShapesTheShelves)
{
    struct Case
    {
        float mix;
        float dcDb;
        float nyquistDb;
    };
    // At Mix 50 the DC figure is 0.75 · 7.7 = 5.775 dB, a factor of about 1.94.
    const Case cases[] = {
        { 100.0f, 8.6f - 0.9f, 9.3f - 0.9f },
        { 150.0f, 8.6f - 0.9f, 9.3f - 0.9f },
        { 50.0f, 0.75f * (8.6f - 0.9f), 0.75f * (9.3f - 0.9f) },
        { -20.0f, 0.0f, 0.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mix);
        Loudness loudness(nullptr);
        setGui(loudness, Loudness::kMix, c.mix);
        EXPECT_NEAR(steadyGain(loudness, false), std::pow(10.0f, c.dcDb / 20.0f), 0.005f);
        // Same instance as the DC run, so the settling passes must also flush what that run left
        // in the filters.
        EXPECT_NEAR(steadyGain(loudness, true), std::pow(10.0f, c.nyquistDb / 20.0f), 0.005f);
        float stored = 0.0f;
        loudness.vendorSpecific(ModuleCommands::kOpGetParameterFromGui, Loudness::kMix, &stored, 0.0f);
        EXPECT_EQ(stored, c.mix);
    }
    // The Saturation switch changes the text only, not the sound.
    Loudness a(nullptr), b(nullptr);
    setGui(a, Loudness::kMix, 100.0f);
    setGui(b, Loudness::kMix, 100.0f);
    setGui(b, Loudness::kSaturation, 1.0f);
    // Exact equality is fair here because both instances start fresh and receive identical input.
    EXPECT_EQ(steadyGain(a, true), steadyGain(b, true));
    EXPECT_EQ(parameterString(b, Loudness::kSaturation), "ON");
}

TEST(Loudness, ParameterTextsAndConversions)
{
    Loudness loudness(nullptr);
    EXPECT_EQ(parameterString(loudness, Loudness::kMaxTrim), "-0.9dB");
    EXPECT_EQ(parameterString(loudness, Loudness::kLowEqFc), "304Hz");
    EXPECT_EQ(parameterString(loudness, Loudness::kLowEqMaxGain), "8.6dB");
    EXPECT_EQ(parameterString(loudness, Loudness::kHighEqMaxGain), "9.3dB");
    EXPECT_EQ(parameterString(loudness, Loudness::kSaturation), "OFF");
    EXPECT_EQ(parameterString(loudness, Loudness::kMix), "0.0");
    char text[64] = "junk";
    loudness.getParameterDisplay(Loudness::kMaxTrim, text);
    EXPECT_STREQ(text, "0.9");
    // Valid indices are 0 to 6; the buffer still holds "0.9", so the empty text must come from
    // this call.
    loudness.getParameterDisplay(7, text);
    EXPECT_STREQ(text, "");
    setGui(loudness, Loudness::kMix, 100.0f);
    loudness.getParameterDisplay(Loudness::kMix, text);
    EXPECT_STREQ(text, "10.0");

    float value = 0.0f;
    // The bottom of the normalized range is 1 in panel units, not 0, while getParameter still
    // reads back 0.
    loudness.setParameter(Loudness::kLowEqFc, 0.0f);
    loudness.vendorSpecific(ModuleCommands::kOpGetParameterFromGui, Loudness::kLowEqFc, &value, 0.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(loudness.getParameter(Loudness::kLowEqFc), 0.0f);
    loudness.setParameter(Loudness::kHighEqFc, 1.0f);
    loudness.vendorSpecific(ModuleCommands::kOpGetParameterFromGui, Loudness::kHighEqFc, &value, 0.0f);
    EXPECT_EQ(value, 16000.0f);

    int count = 0;
    loudness.vendorSpecific(ModuleCommands::kOpGetNumParameters, 0, &count, 0.0f);
    EXPECT_EQ(count, 1);
    loudness.vendorSpecific(ModuleCommands::kOpGetNumParameters, 1, &count, 0.0f);
    EXPECT_EQ(count, 7);
    loudness.getEffectName(text);
    EXPECT_STREQ(text, "LOUDNESS");
    EXPECT_EQ(loudness.getAeffect()->uniqueID, vstFourCharId("LOUD"));
}
