/*
 * Checks a pickup simulation built from a comb, which mixes in a delayed sample, and four
 * equaliser stages. TYPE and TONE together set the comb, while TYPE also overwrites the equaliser
 * parameters; the tests read both back from the module RAM and the parameter values. Impulses then
 * show the comb in the sound, and extreme inputs and values show the limits. Parameters are set
 * before the run, with TYPE ahead of anything it would overwrite.
 */
#include "dsp/framework/ModuleCommands.h"
#include "dsp/guitarpath/KSFXPickupVst.h"
#include "tests/dsp/guitarpath/GuitarPathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using namespace GuitarPathTest;

namespace
{
// One combination and the comb it must give, with the delay in samples. TYPE 0 and 1 have fixed
// delays of 3 and 6 and a direct mix opposite to the comb mix. TYPE 2 and 3 take 1 + TONE / 2 in
// whole numbers, so TONE 7 gives 4 and TONE 100 gives 51. Near its lower end TONE runs straight to
// zero: TONE 1 weighs a third of TONE 3, about 0.0111 against 0.0333.
struct TypeToneRow
{
    int type;
    int tone;
    int combDelay;
    float combMix;
    float directMix;
};

// The comb settings each TYPE and TONE give.
const TypeToneRow kTypeTone[] = {
    { 0, 0, 3, 0.0f, -0.0f },
    { 0, 100, 3, 1.0f, -1.0f },
    { 0, 50, 3, 16383.0f / 32767.0f, -16383.0f / 32767.0f },
    { 0, 3, 3, 1092.0f / 32767.0f, -1092.0f / 32767.0f },
    { 1, 1, 6, 0.1f / 0.3f * 1092.0f / 32767.0f, -0.1f / 0.3f * 1092.0f / 32767.0f },
    { 1, 97, 6, 31674.0f / 32767.0f, -31674.0f / 32767.0f },
    { 2, 0, 1, 0.25f, 0.0f },
    { 2, 100, 51, 0.25f, 0.0f },
    { 3, 7, 4, -0.25f, 0.0f },
};

void PrintTo(const TypeToneRow& row, std::ostream* os)
{
    *os << "TYPE " << row.type << ", TONE " << row.tone;
}

// GoogleTest accepts letters, digits and underscores in these names and needs them unique, so a
// type and tone pair may appear once in the table.
std::string typeToneName(const ::testing::TestParamInfo<TypeToneRow>& row)
{
    return "Type" + std::to_string(row.param.type) + "Tone" + std::to_string(row.param.tone);
}

class PickupTypeTone : public ::testing::TestWithParam<TypeToneRow>
{
};

// The row's four equaliser stages (Fc, gain, Q) as TYPE sets them.
const float kVoicing[4][12] = {
    { 100, 0, 0.3f, 500, -4, 1.0f, 1003, 2.9f, 1.5f, 4277, 5, 1.7f },
    { 100, 0, 0.3f, 500, 4, 1.0f, 2809, 1, 2.0f, 6986, -28, 3.2f },
    { 100, 0, 0.3f, 100, 0, 0.3f, 100, 0, 0.3f, 100, 0, 0.3f },
    { 100, 0, 0.3f, 100, 0, 0.3f, 100, 0, 0.3f, 100, 0, 0.3f },
};
} // namespace

TEST_P(PickupTypeTone, SetsTheCombAndTheHiddenEqualiser)
{
    const TypeToneRow& row = GetParam();
    CKSFXPickupVst pickup(nullptr);
    SetGuiValue(pickup, CKSFXPickupVst::kEq2Gain, 10.0f); // lost by the TYPE below
    SetGuiValue(pickup, CKSFXPickupVst::kType, static_cast<float>(row.type));
    SetGuiValue(pickup, CKSFXPickupVst::kTone, static_cast<float>(row.tone));
    const auto& ram = pickup.ModuleRam();
    EXPECT_EQ(ram.iCombDelay, row.combDelay);
    EXPECT_NEAR(ram.fCombMix, row.combMix, 1e-6f);
    EXPECT_NEAR(ram.fDirectMix, row.directMix, 1e-6f);
    // Relies on the twelve equaliser parameters following kEq1Fc in the order Fc, gain, Q for each
    // stage: i = 7 is the gain of the third stage.
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(GetGuiValue(pickup, CKSFXPickupVst::kEq1Fc + i), kVoicing[row.type][i], 2e-3f) << "row " << i + 2;
    // These types set all gains to 0 dB, so the stages must be neutral, with a first coefficient
    // of exactly 1 and a fourth of exactly 0.
    if (row.type >= 2)
        for (int s = 0; s < CKSFXPickupVst::kNumStages; ++s)
        {
            EXPECT_EQ(ram.aEqCoef[s][0], 1.0f);
            EXPECT_EQ(ram.aEqCoef[s][3], 0.0f);
        }
}

INSTANTIATE_TEST_SUITE_P(Pickup, PickupTypeTone, ::testing::ValuesIn(kTypeTone), typeToneName);

TEST(Pickup, ToneEndsAreExact)
{
    EXPECT_EQ(CKSFXPickupVst::ToneWeight(0), 0.0f);
    EXPECT_EQ(CKSFXPickupVst::ToneWeight(100), 1.0f);
    // Starts below zero so that the weight 0 at TONE 0 passes the strict comparison. No two steps
    // may share a weight.
    float previous = -1.0f;
    for (int tone = 0; tone <= 100; ++tone)
    {
        EXPECT_GT(CKSFXPickupVst::ToneWeight(tone), previous);
        previous = CKSFXPickupVst::ToneWeight(tone);
    }
}

TEST(Pickup, HalfToneAndPhaseOutAddOrSubtractTheDelayedSample)
{
    struct Case
    {
        int type;
        int tone;
        int delay;
        float sign;
    };
    // The delays follow 1 + TONE / 2: TONE 0 gives 1, 100 gives 51 and 40 gives 21.
    for (const Case c : { Case { 2, 0, 1, 1.0f }, Case { 2, 100, 51, 1.0f }, Case { 3, 40, 21, -1.0f } })
    {
        CKSFXPickupVst pickup(nullptr);
        SetGuiValue(pickup, CKSFXPickupVst::kType, static_cast<float>(c.type));
        SetGuiValue(pickup, CKSFXPickupVst::kTone, static_cast<float>(c.tone));
        std::vector<float> x(64, 0.0f);
        // A single small pulse, so the direct sound and its delayed copy appear as two separate
        // samples.
        x[0] = 0.01f;
        const std::vector<float> out = runMono(pickup, x);
        // Input scale 0.5, then u = y4 ± d, then 2u − u|u|.
        const float u = 0.005f;
        for (int n = 0; n < 64; ++n)
        {
            // With u = 0.005 the pulse comes out as 0.01 − 0.000025 = 0.009975, and again after
            // the delay with the sign of the type. The remaining samples must be zero.
            const float expected = n == 0 ? 2 * u - u * u : (n == c.delay ? c.sign * (2 * u - u * u) : 0.0f);
            EXPECT_NEAR(out[static_cast<std::size_t>(n)], expected, 1e-6f) << "type " << c.type << " sample " << n;
        }
    }
}

TEST(Pickup, FlushesTinyInputsAndLimitsLargeOnes)
{
    CKSFXPickupVst flushed(nullptr);
    CKSFXPickupVst zero(nullptr);
    // Kept as a named plane because the flush changes the input in place and the test reads it
    // back; runMono would change its own copy.
    Planes in { { 1e-10f, 0.3f, -1e-10f, 0.0f } };
    const std::vector<float> a = run(flushed, in, 1)[0];
    EXPECT_EQ(in[0][0], 0.0f);
    EXPECT_EQ(in[0][2], 0.0f);
    EXPECT_EQ(a, runMono(zero, { 0.0f, 0.3f, 0.0f, 0.0f }));

    CKSFXPickupVst loud(nullptr);
    for (float y : runMono(loud, std::vector<float>(256, 1.0e6f)))
        EXPECT_LE(std::fabs(y), 1.0f);

    // The same instance is used on purpose: after the loud run its delay line and filters are
    // full, and Clear must empty them for silence to come out as exact zeros.
    ModuleCommands::Clear(loud);
    EXPECT_EQ(runMono(loud, std::vector<float>(128, 0.0f)), std::vector<float>(128, 0.0f));
}

TEST(Pickup, TextsCountsAndTheOutOfRangeVoicing)
{
    CKSFXPickupVst pickup(nullptr);
    EXPECT_EQ(display(pickup, CKSFXPickupVst::kType), "Humbacker > Single");
    EXPECT_EQ(display(pickup, CKSFXPickupVst::kTone), "5.0");
    EXPECT_EQ(ParameterString(pickup, CKSFXPickupVst::kEq1Fc), "100.000000Hz");
    EXPECT_EQ(ParameterString(pickup, CKSFXPickupVst::kEq2Gain), "-4.000000dB");
    // Parameters run from 0 to 13, so 14 is the first index without a row.
    EXPECT_EQ(ParameterString(pickup, 14), "");
    EXPECT_EQ(NumParameters(pickup, 0), 2);
    EXPECT_EQ(NumParameters(pickup, 1), 14);
    // The −7 handed in comes back, so an unknown kind leaves the result alone.
    EXPECT_EQ(NumParameters(pickup, 2, -7), -7);
    EXPECT_EQ(pickup.getAeffect()->uniqueID, vstFourCharId("PICK"));

    SetGuiValue(pickup, CKSFXPickupVst::kType, 1.0f);
    EXPECT_EQ(display(pickup, CKSFXPickupVst::kType), "Single > Humbacker");
    // TYPE 1 sets −28 dB although the scale used here spans −18 … 18 dB, so the normalised value
    // is −10/36, about −0.28, outside 0 … 1. The voicing must not be clamped to that scale.
    EXPECT_FLOAT_EQ(pickup.getParameter(CKSFXPickupVst::kEq4Gain), (-28.0f + 18.0f) / 36.0f);
    EXPECT_EQ(display(pickup, CKSFXPickupVst::kEq4Gain), "-28.000000");

    // Values from a damaged program: TYPE and TONE are quantised into their rows, frequencies kept inside theirs.
    SetGuiValue(pickup, CKSFXPickupVst::kType, 99.0f);
    EXPECT_EQ(display(pickup, CKSFXPickupVst::kType), "Phase Out");
    SetGuiValue(pickup, CKSFXPickupVst::kTone, -5.0f);
    EXPECT_EQ(GetGuiValue(pickup, CKSFXPickupVst::kTone), 0.0f);
    SetGuiValue(pickup, CKSFXPickupVst::kEq3Fc, 1.0e7f);
    // 15000 Hz is the top of this row.
    EXPECT_EQ(GetGuiValue(pickup, CKSFXPickupVst::kEq3Fc), 15000.0f);

    // Initialising drops the values set above and brings back the texts of a new instance.
    ModuleCommands::Initialize(pickup);
    EXPECT_EQ(display(pickup, CKSFXPickupVst::kType), "Humbacker > Single");
    EXPECT_EQ(display(pickup, CKSFXPickupVst::kTone), "5.0");
}
