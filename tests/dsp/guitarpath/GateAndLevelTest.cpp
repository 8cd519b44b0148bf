/*
 * Measures the gains of a noise gate and a program level with constant signals and compares them,
 * and their texts, with known figures. The gate gets the signal on its first plane and the
 * detector on its second, so dividing the output by the constant input gives its gain sample by
 * sample. A gate keeps its state from one run to the next, so the order of runs within a test
 * matters unless Clear comes between them.
 */
#include "dsp/framework/ModuleCommands.h"
#include "dsp/guitarpath/KSFXNoiseReductionVst.h"
#include "dsp/guitarpath/KSFXProgramLevelVst.h"
#include "tests/dsp/guitarpath/GuitarPathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace GuitarPathTest;

namespace
{
// The gate's gain per sample for a constant signal of 0.5 and the given detector samples.
std::vector<float> gateGains(CKSFXNoiseReductionVst& gate, const std::vector<float>& detector)
{
    // The detector's length sets the number of frames. Dividing by 0.5 is exact in binary, which
    // lets the tests compare gains for equality.
    Planes in { std::vector<float>(detector.size(), 0.5f), detector };
    std::vector<float> out = run(gate, in, 1)[0];
    for (float& y : out)
        y /= 0.5f;
    return out;
}
} // namespace

TEST(NoiseReduction, SensOffPassesTheSignalWhateverTheDetector)
{
    CKSFXNoiseReductionVst gate(nullptr);
    SetGuiValue(gate, 0, 0.0f);
    std::vector<float> detector(2048, 0.0f);
    // A single peak in a silent detector: neither the silence nor the jump may move the gain.
    detector[100] = 0.9f;
    for (float g : gateGains(gate, detector))
        EXPECT_NEAR(g, 1.0f, 3.05e-5f); // 0.003 %
}

TEST(NoiseReduction, FullSensOpensOnPickingAndClosesToExactSilence)
{
    CKSFXNoiseReductionVst gate(nullptr);
    SetGuiValue(gate, 0, 50.0f);
    // Closed and floorless: silence of the detector mutes.
    EXPECT_EQ(gateGains(gate, std::vector<float>(16, 0.0f)), std::vector<float>(16, 0.0f));

    // 0.0625 or more opens at once.
    EXPECT_EQ(gateGains(gate, { 0.0625f })[0], 1.0f);

    // Between 0.0098 and 0.0625 the target is full but the gate glides there.
    ModuleCommands::Clear(gate);
    // The case before left the gate fully open, so without the Clear there would be no glide to
    // see.
    const std::vector<float> glide = gateGains(gate, std::vector<float>(8, 0.03f));
    EXPECT_GT(glide[0], 0.3f);
    EXPECT_LT(glide[0], 1.0f);
    EXPECT_GT(glide[1], glide[0]);

    // A silent detector lets it fall, ever more slowly, far below hearing (the glide weight itself fades,
    // so a remainder far below −100 dB can stay).
    const std::vector<float> release = gateGains(gate, std::vector<float>(44100 * 4, 0.0f));
    // Starts from the gate the glide has opened. After 100 samples it must still let something
    // through, so it does not cut off; after 176400 samples it must be under 1e-5, which is −100
    // dB.
    EXPECT_GT(release[100], 0.0f);
    EXPECT_LT(release.back(), 1e-5f);
}

TEST(NoiseReduction, DetectorIsTakenByMagnitudeUpToFullScale)
{
    // The first pair shows that 5.0 counts as 1.0, the second that the sign is ignored. Fresh
    // gates for both sides keep earlier envelopes out of the exact comparison.
    const std::vector<float> references[] = { { 1.0f, 0.0f, 0.0f }, { 0.5f, 0.2f, 0.0f } };
    const std::vector<float> variants[] = { { 5.0f, 0.0f, 0.0f }, { -0.5f, -0.2f, 0.0f } };
    for (int k = 0; k < 2; ++k)
    {
        CKSFXNoiseReductionVst a(nullptr);
        CKSFXNoiseReductionVst b(nullptr);
        EXPECT_EQ(gateGains(a, references[k]), gateGains(b, variants[k]));
    }
}

TEST(NoiseReduction, ClearReturnsToTheFloor)
{
    CKSFXNoiseReductionVst gate(nullptr); // SENS 25: floor 0.25
    // The gains are not looked at; the run opens the gate so that Clear has something to undo.
    gateGains(gate, std::vector<float>(64, 0.5f));
    ModuleCommands::Clear(gate);
    for (float g : gateGains(gate, std::vector<float>(256, 0.0f)))
        EXPECT_NEAR(g, 0.25f, 1e-5f);
    EXPECT_EQ(gate.ModuleRam().fEnvFast, 0.0f);

    ModuleCommands::Initialize(gate);
    EXPECT_NEAR(gate.ModuleRam().fFloor, 0.25f, 1e-5f) << "InitializeDspRam keeps the last SENS";
    EXPECT_EQ(gate.ModuleRam().fEnvFastDecay, 0.99932873f);
}

TEST(NoiseReduction, TextsAndDescriptor)
{
    CKSFXNoiseReductionVst gate(nullptr);
    EXPECT_EQ(ParameterString(gate, 0), "5.0");
    // The text is the value divided by five: 25 reads 5.0 and 50 reads 10.0, while 0 reads OFF.
    SetGuiValue(gate, 0, 50.0f);
    EXPECT_EQ(display(gate, 0), "10.0");
    SetGuiValue(gate, 0, 0.0f);
    EXPECT_EQ(ParameterString(gate, 0), "OFF");
    EXPECT_EQ(ParameterString(gate, 1), "");
    SetGuiValue(gate, 0, 1.0e9f);
    EXPECT_EQ(GetGuiValue(gate, 0), 50.0f) << "kept inside the row";
    EXPECT_EQ(NumParameters(gate, 0), 1);
    EXPECT_EQ(NumParameters(gate, 1), 1);
    // The filler shows what gets written: fields 8 and 10 each become 0, and the untouched third
    // byte shows that the last query wrote no more than one.
    unsigned char flags[3] = { 0xAB, 0xAB, 0xAB };
    gate.vendorSpecific(ModuleCommands::kOpGetParameterDescription, 0, &flags[0], 8.0f);
    gate.vendorSpecific(ModuleCommands::kOpGetParameterDescription, 0, &flags[1], 10.0f);
    EXPECT_EQ(flags[0], 0);
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(flags[2], 0xAB);
    EXPECT_EQ(gate.getAeffect()->uniqueID, vstFourCharId("NSRD"));
}

namespace
{
struct LevelRow
{
    float value;
    double gainDb; // −inf for silence
    const char* text;
};

// Up to 100 the level reaches 3 dB. Above it the figures fit an extra factor rising evenly from 1
// to 4: 150 gives 2.5, or 7.96 dB, making 10.96 dB; 200 gives 4, or 12.04 dB, making 15.04 dB.
const LevelRow kLevels[] = {
    { 0, -INFINITY, "0.0" },
    { 50, 0.50, "5.0" },
    { 100, 3.00, "10.0" },
    { 101, 3.26, "10.1" },
    { 150, 10.96, "15.0" },
    { 200, 15.04, "20.0" },
    { 5000, 15.04, "20.0" }, // a damaged program's value is kept at the top
};
} // namespace

TEST(ProgramLevel, GainsAndTextsFollowTheLevelLaw)
{
    for (const LevelRow& row : kLevels)
    {
        CKSFXProgramLevelVst level(nullptr);
        SetGuiValue(level, 0, row.value);
        Planes in { std::vector<float>(4, 0.1f), std::vector<float>(4, -0.1f) };
        const Planes out = run(level, in, 2);
        if (std::isinf(row.gainDb))
        {
            // Silence has no finite level in dB, so the sample itself is compared.
            EXPECT_EQ(out[0][3], 0.0f);
        }
        else
        {
            EXPECT_NEAR(20.0 * std::log10(out[0][3] / 0.1), row.gainDb, 0.01) << row.value;
            // The inputs are mirror images, so exact mirrored outputs prove the same gain on both
            // channels.
            EXPECT_EQ(out[1][3], -out[0][3]);
        }
        EXPECT_EQ(ParameterString(level, 0), row.text);
    }
    CKSFXProgramLevelVst level(nullptr);
    // The default of 50 is 0.5 dB, a factor of 1.0594.
    EXPECT_NEAR(level.ModuleRam().fLevelGain, 1.0594f, 1e-4f);
    SetGuiValue(level, 0, 200.0f);
    EXPECT_NEAR(level.ModuleRam().fLevelGain * level.ModuleRam().fBoostGain, 5.650f, 1e-3f);
    ModuleCommands::Initialize(level);
    // Initialising puts the level back to its default, unlike the gate, which keeps its SENS.
    EXPECT_EQ(GetGuiValue(level, 0), 50.0f);
    EXPECT_EQ(level.getAeffect()->uniqueID, vstFourCharId("PGLV"));
}
