/*
 * Checks the three HD reverb models by setting parameters as a host would and reading back the
 * live SOverbRam, the displayed texts and the rendered audio. Targets and coefficients are read
 * straight after a parameter is set, with no audio run in between, whereas the audio checks first
 * process frames so that the levels can glide to their targets. The expected figures belong to a
 * rate of 44,100 Hz except where a test sets another.
 */
#include "dsp/framework/ModuleCommands.h"
#include "dsp/reverb/RvbOverbVst.h"
#include "tests/dsp/reverb/ReverbTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

using namespace reverbtest;
using P = CKSFXRvbOverbVst;

namespace
{
struct ModelRow
{
    const char* name;
    VstInt32 id;
    std::function<std::unique_ptr<CKSFXRvbOverbVst>()> factory;
    // GUI values in parameter index order.
    std::array<int, P::kNumParams> defaults;
};

const ModelRow kModels[] = {
    { "HD-ROOM", 0x524F524D, [] { return std::make_unique<CKSFXRvbOverbRoomVst>(nullptr); },
      { 77, 60, 66, 65, -35, 41, 100, 1, 54, 20, 16, 1, 250, 19, 18, 26, 68, 64, 19, 106, 1, 0 } },
    { "HD-CHAMBER", 0x524F434D, [] { return std::make_unique<CKSFXRvbOverbChamberVst>(nullptr); },
      { 79, 61, 82, 21, -21, 37, 100, 1, 258, 12, -69, 1, 176, 5, -72, 54, 54, 84, 70, 109, 1, 0 } },
    { "HD-HALL", 0x524F484C, [] { return std::make_unique<CKSFXRvbOverbHallVst>(nullptr); },
      { 44, 96, 77, 27, -33, 48, 100, 1, 258, 12, -67, 0, 176, 5, 0, 100, 100, 100, 100, 45, 1, 0 } },
};

// The shelf's gain at 0 Hz: (b0 + b1) / (1 − a1).
float shelfLowGain(const SOverbRam& ram)
{
    // At 0 Hz the delayed samples equal the current ones, so y = b0 x + b1 x + a1 y, which gives
    // this quotient. afBass[2] is a1 as an added feedback term and must not be 1.
    return (ram.afBass[0] + ram.afBass[1]) / (1.0f - ram.afBass[2]);
}
} // namespace

TEST(HighDensityReverb, ModelsNamesIdsAndDefaults)
{
    for (const ModelRow& row : kModels)
    {
        SCOPED_TRACE(row.name);
        auto model = row.factory();
        EXPECT_EQ(effectName(*model), row.name);
        EXPECT_EQ(model->getAeffect()->uniqueID, row.id);
        EXPECT_EQ(model->GetUniqueId(), 0);
        EXPECT_EQ(NumParameters(*model, 0), 6);
        EXPECT_EQ(NumParameters(*model, 1), 22);
        for (int i = 0; i < P::kNumParams; ++i)
            EXPECT_EQ(GetGuiValue(*model, i), static_cast<float>(row.defaults[static_cast<std::size_t>(i)])) << "parameter " << i;
        // Diffuser lengths follow the rate they are given.
        const SOverbRam& ram = model->OverbRam();
        EXPECT_EQ(std::vector<int>(ram.aiDiffuserLength, ram.aiDiffuserLength + 4), (std::vector<int> { 410, 561, 158, 210 }));
        model->setSampleRate(48000.0f);
        // Scaling the old integers would not give these lengths: 158 × 48000 / 44100 is 171.97,
        // yet 173 is expected. ram is a reference, so it shows the new values without being
        // fetched again.
        EXPECT_EQ(std::vector<int>(ram.aiDiffuserLength, ram.aiDiffuserLength + 4), (std::vector<int> { 447, 611, 173, 229 }));
    }
}

TEST(HighDensityReverb, MixLawHasTwoBranches)
{
    CKSFXRvbOverbRoomVst room(nullptr);
    const SOverbRam& ram = room.OverbRam();
    struct Case
    {
        float mix, dry, wet;
    };
    // With m = (MIX / 100)², dry is 1 − m / 2 and wet 1.5 m up to m = 0.5; above it dry is 1.5 (1
    // − m) and wet (1 + m) / 2. MIX 50 gives m = 0.25, so 0.875 and 0.375. Both branches meet at
    // 0.75, so the levels do not jump between 70 and 71.
    const Case cases[] = {
        { 0, 1.0f, 0.0f }, { 50, 0.875f, 0.375f }, { 70, 0.755f, 0.735f }, // m = 0.49: lower branch
        { 71, (1.0f - 0.5041f) * 1.5f, (1.0f + 0.5041f) * 0.5f },          // m = 0.5041: upper branch
        { 100, 0.0f, 1.0f },
    };
    for (const Case& c : cases)
    {
        SetGuiValue(room, P::kMix, c.mix);
        EXPECT_FLOAT_EQ(ram.fDryTarget, c.dry) << "MIX " << c.mix;
        EXPECT_FLOAT_EQ(ram.fWetTarget, c.wet) << "MIX " << c.mix;
    }
}

TEST(HighDensityReverb, LengthsPreDelayAndLimits)
{
    CKSFXRvbOverbHallVst hall(nullptr);
    const SOverbRam& ram = hall.OverbRam();
    SetGuiValue(hall, P::kPreDelay, 1360.0f);
    EXPECT_EQ(ram.iPreDelayLength, 59976);
    SetGuiValue(hall, P::kPreDelay, 5000.0f); // beyond the row
    EXPECT_EQ(GetGuiValue(hall, P::kPreDelay), 1360.0f);
    SetGuiValue(hall, P::kPreDelay, 23.0f);
    EXPECT_EQ(ram.iPreDelayLength, 1014);

    // SIZE 100: the modulated centres about 996 and 1,345 samples; SIZE 5: the shortest tap is 8.
    EXPECT_NEAR(ram.afModulatedCentre[0], 995.91f, 0.01f);
    EXPECT_NEAR(ram.afModulatedCentre[1], 1345.03f, 0.01f);
    EXPECT_EQ(ram.aiDelay1Length[0], 6614);
    SetGuiValue(hall, P::kSize, 5.0f);
    EXPECT_EQ(*std::min_element(ram.aiRightTap, ram.aiRightTap + SOverbRam::kNumTaps), 8);
    SetGuiValue(hall, P::kSize, 0.0f);
    EXPECT_EQ(GetGuiValue(hall, P::kSize), 5.0f);

    // The shelf keeps the low-frequency loop gain at 0.99 at most.
    SetGuiValue(hall, P::kTime, 100.0f);
    EXPECT_FLOAT_EQ(ram.fDecayGain, 0.99f);
    // LO GAIN counts tenths of a dB: 60 is +6 dB, a factor of about 2 that would lift the loop
    // gain to 1.98 and make the tail grow, hence the limit.
    SetGuiValue(hall, P::kLoGain, 60.0f);
    EXPECT_NEAR(shelfLowGain(ram), 0.99f, 1e-6f);
    EXPECT_NEAR(ram.afBass[0], 0.99f, 1e-6f); // G limited to 1: b0 = g (1 + t) / (1 + t)
    // A cut applies in full: −12 dB is 10^(−12 / 20) = 0.2512, which leaves a low-frequency loop
    // gain of 0.2487.
    SetGuiValue(hall, P::kLoGain, -120.0f);
    EXPECT_NEAR(shelfLowGain(ram), 0.99f * 0.25118864f, 1e-5f);
    SetGuiValue(hall, P::kTime, 0.0f);
    EXPECT_FLOAT_EQ(ram.fDecayGain, 0.01f);
    EXPECT_FLOAT_EQ(ram.fDecayDiffusion2, 0.25f);

    // A band that is off passes its input unchanged; gains stay within ±18 dB.
    SetGuiValue(hall, P::kBand1, 0.0f);
    EXPECT_EQ(std::vector<float>(ram.afBand1, ram.afBand1 + 5), (std::vector<float> { 1, 0, 0, 0, 0 }));
    SetGuiValue(hall, P::kBand2, 1.0f);
    EXPECT_NE(ram.afBand2[3], 0.0f);
    SetGuiValue(hall, P::kBand2Gain, 1000.0f);
    EXPECT_EQ(ParameterString(hall, P::kBand2Gain), "18.0dB");

    SetGuiValue(hall, P::kRate, 230.0f);
    // The step corresponds to 2^32 per cycle: RATE 230 is 20 Hz, so a cycle lasts 2205 frames and
    // the step is about 1.95 million. The float arithmetic matters, since the truncated result
    // could differ in double.
    EXPECT_EQ(ram.iLfoIncrement, static_cast<int>((2.0f * 20.0f / 44100.0f) * 2147483648.0f));
    SetGuiValue(hall, P::kDepth, 100.0f);
    EXPECT_FLOAT_EQ(ram.fLfoDepth, 18.375f);
}

TEST(HighDensityReverb, TextsFromTheFrequencyAndRateLaws)
{
    CKSFXRvbOverbRoomVst room(nullptr);
    struct Case
    {
        int index;
        float value;
        const char* expected;
    };
    // Frequencies step by 20 Hz up to value 50 (1000 Hz), by 50 Hz up to 230 (10000 Hz) and by 100
    // Hz up to 330: 229 is 1000 + 179 × 50 = 9950. Rates start in steps of 0.02 Hz, reach 2 Hz at
    // 100 and climb faster beyond.
    const Case cases[] = {
        { P::kPreLpf, 77, "7.7" },          { P::kPreDelay, 60, "60msec" },     { P::kLoGain, -35, "-3.5dB" },
        { P::kBand1, 1, "ON" },             { P::kBand2, 0, "OFF" },            { P::kBand1Fc, 1, "20Hz" },
        { P::kBand1Fc, 49, "980Hz" },       { P::kBand1Fc, 54, "1200Hz" },      { P::kBand2Fc, 229, "9950Hz" },
        { P::kBand2Fc, 230, "10000Hz" },    { P::kBassCrossover, 329, "19900Hz" }, { P::kBassCrossover, 330, "20000Hz" },
        { P::kBand1Q, 5, "0.5" },           { P::kBand2Gain, -180, "-18.0dB" }, { P::kRate, 1, "0.02Hz" },
        { P::kRate, 99, "1.98Hz" },         { P::kRate, 100, "2.00Hz" },        { P::kRate, 160, "5.00Hz" },
        { P::kRate, 230, "20.00Hz" },       { P::kSize, 64, "64" },             { P::kDepth, 0, "0" },
        { 22, 5, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueString(room, c.index, c.value), c.expected) << "parameter " << c.index << " at " << c.value;
    // ValueString only formats the value it is given: after 329 and 330 above, the parameter still
    // shows its default, 1000 + 56 × 50.
    EXPECT_EQ(ParameterString(room, P::kBassCrossover), "3800Hz"); // default 106
    EXPECT_EQ(name(room, P::kBassCrossover), "BASS CROSSOVER");
    EXPECT_EQ(name(room, 22), "");
}

TEST(HighDensityReverb, ClearDspRamSilencesTheTailAndMixZeroLeavesTheDryInput)
{
    CKSFXRvbOverbChamberVst chamber(nullptr);
    SetGuiValue(chamber, P::kMix, 100.0f);
    SetGuiValue(chamber, P::kTime, 100.0f);
    Stereo build(44100);
    build.inL = noise(44100, 21);
    build.inR = noise(44100, 22);
    build.run(chamber);
    Stereo tail(8192);
    tail.run(chamber);
    // The output must still ring near the end of these input-free frames, or the silence after
    // Clear would prove nothing.
    ASSERT_NE(firstNonZero(tail, 8000), -1);
    ModuleCommands::Clear(chamber);
    Stereo silence(8192);
    silence.run(chamber);
    EXPECT_EQ(firstNonZero(silence), -1);

    // The dry level glides to 1 and settles within the guard's resolution of it.
    SetGuiValue(chamber, P::kMix, 0.0f);
    settle(chamber, 20000);
    Stereo loud(4096);
    // Peaks up to 1.5 on the left drive the limiter, while the right stays within ±1 and must come
    // through unaltered.
    loud.inL = noise(4096, 23, 1.5f);
    loud.inR = noise(4096, 24);
    loud.run(chamber);
    for (std::size_t i = 0; i < loud.inL.size(); ++i)
    {
        ASSERT_NEAR(loud.outL[i], KSFX::Limit(loud.inL[i]), 2e-5f) << i;
        ASSERT_NEAR(loud.outR[i], loud.inR[i], 2e-5f) << i;
        ASSERT_LE(std::fabs(loud.outL[i]), 1.0f);
    }
}
