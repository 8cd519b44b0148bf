// The phaser pedals: the speed tables, the texts, TYPE and its hidden LFO low-pass,
// DEPTH 0 settling, the U-VIBE MIX law and the LFO periods at both ends of SPEED.

#include "dsp/pedals/KSFXPdlPhaserVst.h"
#include "tests/dsp/pedals/PedalTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

using namespace pedaltest;
using BlkOrg = CKSFXPdlPhaserBlkOrgPhaseVst;
using UVibe = CKSFXPdlPhaserUVibeVst;

// Stretch ends and entries inside each stretch, as the nearest floats of their decimals.
TEST(Phaser, SpeedTablesAreBuiltStretchByStretch)
{
    // SpeedTable() can be read on a new pedal: no parameter is set and no audio is run first.
    BlkOrg blk(silentHost);
    UVibe vibe(silentHost);
    struct Row
    {
        int index;
        float hz;
    };
    // The step widens from stretch to stretch: 0.005 Hz up to entry 10, then 0.01 to 25, 0.02 to
    // 40, 0.04 to 50, 0.05 to 60, 0.1 to 75, 0.2 to 90 and 0.4 to 100. Entry 33 is therefore 0.3 +
    // 8 × 0.02 = 0.46. The comparison is exact, so a table built by adding up rounded steps could
    // miss a row.
    const Row rows[] = {
        { 0, 0.1f },   { 3, 0.115f }, { 10, 0.15f }, { 17, 0.22f }, { 25, 0.3f }, { 33, 0.46f }, { 40, 0.6f },
        { 47, 0.88f }, { 50, 1.0f },  { 59, 1.45f }, { 60, 1.5f },  { 72, 2.7f }, { 75, 3.0f },  { 83, 4.6f },
        { 90, 6.0f },  { 97, 8.8f },  { 100, 10.0f },
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(blk.SpeedTable()[row.index], row.hz) << "entry " << row.index;
        // The U-VIBE table matches the upper half of the other one, shifted by 50: its entry 0 is
        // 1 Hz and its entry 50 is 10 Hz.
        if (row.index >= 50)
        {
            EXPECT_EQ(vibe.SpeedTable()[row.index - 50], row.hz) << "U-VIBE entry " << row.index - 50;
        }
    }
    // Strictly rising, so a stretch boundary entered twice would fail here even where no row above
    // samples it.
    for (int i = 1; i < 101; ++i)
        EXPECT_GT(blk.SpeedTable()[i], blk.SpeedTable()[i - 1]);
}

TEST(Phaser, IdentityAndTexts)
{
    BlkOrg blk(silentHost);
    UVibe vibe(silentHost);
    EXPECT_EQ(effectName(blk), "BLK ORG PHASE");
    EXPECT_EQ(productString(vibe), "U-VIBE");
    EXPECT_EQ(blk.getAeffect()->uniqueID, vstFourCharId("PBOP"));
    EXPECT_EQ(vibe.getAeffect()->uniqueID, vstFourCharId("PPUV"));
    // Selector 1 gives one more than selector 0 on both pedals.
    EXPECT_EQ(NumParameters(blk, 0), 5);
    EXPECT_EQ(NumParameters(blk, 1), 6);
    EXPECT_EQ(NumParameters(vibe, 0), 3);
    EXPECT_EQ(NumParameters(vibe, 1), 4);

    struct Row
    {
        CKSFXVst* module;
        int index;
        float value;
        const char* text;
    };
    // Each kind of value has its own text rule: MANUAL reads 1 + value / 10, so 40 gives 5.0,
    // while RESONANCE and MIX read value / 10, and the LFO low-pass counts hundredths of a hertz.
    // A TYPE outside the list and an index past the parameters both give an empty text.
    const Row rows[] = {
        { &blk, BlkOrg::kSpeed, 0, "0.100Hz" },   { &blk, BlkOrg::kSpeed, 10, "0.15Hz" },
        { &blk, BlkOrg::kSpeed, 60, "1.5Hz" },    { &blk, BlkOrg::kManual, 40, "5.0" },
        { &blk, BlkOrg::kType, 1, "ORG1" },       { &blk, BlkOrg::kType, 7, "" },
        { &blk, BlkOrg::kResonance, 26, "2.6" },  { &blk, BlkOrg::kLfoLpfFc, 428, "4.280000Hz" },
        { &vibe, UVibe::kSpeed, 22, "2.7Hz" },    { &vibe, UVibe::kSpeed, 9, "1.45Hz" },
        { &vibe, UVibe::kMix, 50, "5.0" },        { &vibe, 6, 1, "" },
    };
    for (const Row& row : rows)
        EXPECT_EQ(ValueString(*row.module, row.index, row.value), row.text) << row.index << " " << row.value;
    EXPECT_EQ(ParameterString(vibe, UVibe::kSpeed), "2.7Hz");
    char display[32] = {};
    // The display call leaves out the unit that the value text carries.
    blk.GetParameterDisplay(BlkOrg::kLfoLpfFc, display);
    EXPECT_STREQ(display, "4.280000");
}

TEST(Phaser, TypeRewritesTheHiddenLfoLowPass)
{
    BlkOrg blk(silentHost);
    EXPECT_EQ(GetGuiValue(blk, BlkOrg::kLfoLpfFc), 428.0f);
    // TYPE writes another parameter as well as its own: the low-pass goes from 428 to 395, that is
    // 3.95 Hz, and back again with TYPE 1. The sign of iOutputMode changes along with it.
    SetGuiValue(blk, BlkOrg::kType, 2);
    EXPECT_EQ(GetGuiValue(blk, BlkOrg::kLfoLpfFc), 395.0f);
    EXPECT_EQ(ParameterString(blk, BlkOrg::kLfoLpfFc), "3.950000Hz");
    EXPECT_EQ(blk.PhaserRam()->iOutputMode, -1);
    EXPECT_EQ(blk.PhaserRam()->fSweepCentre, 0.914001584f);
    EXPECT_EQ(blk.PhaserRam()->fSweepWidth, 0.15228273f);
    SetGuiValue(blk, BlkOrg::kType, 1);
    EXPECT_EQ(GetGuiValue(blk, BlkOrg::kLfoLpfFc), 428.0f);
    EXPECT_EQ(blk.PhaserRam()->iOutputMode, 1);

    SetGuiValue(blk, BlkOrg::kType, 3); // outside the list: stored, nothing else changes
    EXPECT_EQ(GetGuiValue(blk, BlkOrg::kType), 3.0f);
    // Still the centre that TYPE 1 left; TYPE 2 had put it at 0.914001584.
    EXPECT_EQ(blk.PhaserRam()->fSweepCentre, 0.965728879f);
    EXPECT_EQ(GetGuiValue(blk, BlkOrg::kLfoLpfFc), 428.0f);
}

// DEPTH 0 stops the sweep: k settles at centre − width × manual².
TEST(Phaser, DepthZeroSettlesAtTheManualPosition)
{
    UVibe vibe(silentHost);
    BlkOrg blk(silentHost);
    SetGuiValue(vibe, UVibe::kDepth, 0);
    SetGuiValue(blk, BlkOrg::kDepth, 0);
    SetGuiValue(blk, BlkOrg::kManual, 45);
    // Three seconds leave the glides time to end. The buffer is processed in place, so the second
    // pedal is fed what the first one wrote; the checks read only the coefficient k, not the
    // sound.
    std::vector<float> silence(3 * 44100);
    process(vibe, silence);
    process(blk, silence);
    // The glides settle within a few float steps of their targets.
    EXPECT_NEAR(vibe.PhaserRam()->fAllPassK, 0.999969602f - 0.862243772f * 0.279999882f * 0.279999882f, 5e-5f);
    // MANUAL 45 of 90 is 0.5, squared 0.25, so k rests at 0.977783 − 0.364655 × 0.25 = 0.88662.
    EXPECT_NEAR(blk.PhaserRam()->fAllPassK, 0.977783322f - 0.364654571f * 0.25f, 5e-5f);
}

TEST(Phaser, UVibeMixLaw)
{
    struct Row
    {
        int mix;
        float dry;
        float wet;
    };
    // The rows fit dry = 1 − m² and wet = 1 − (1 − m)² with m = MIX / 100: at 50 both give 1 −
    // 0.25 = 0.75, so the middle is more than an even split.
    const Row rows[] = { { 0, 1.0f, 0.0f }, { 50, 0.75f, 0.75f }, { 100, 0.0f, 1.0f } };
    for (const Row& row : rows)
    {
        UVibe vibe(silentHost);
        SetGuiValue(vibe, UVibe::kMix, static_cast<float>(row.mix));
        EXPECT_EQ(vibe.PhaserRam()->fDryGain, row.dry) << "MIX " << row.mix;
        EXPECT_EQ(vibe.PhaserRam()->fWetGain, row.wet) << "MIX " << row.mix;
    }
    UVibe dryOnly(silentHost);
    SetGuiValue(dryOnly, UVibe::kMix, 0);
    std::vector<float> in = noise(8192);
    in[5] = 1e-12f;
    std::vector<float> out = in;
    process(dryOnly, out);
    EXPECT_EQ(out[5], 0.0f) << "a tiny input is processed as 0";
    // The expected buffer gets the same zero, since the comparison below is exact for every
    // sample. It can hold from the first sample on because the gains take their new values at
    // once, with no audio run in between.
    in[5] = 0.0f;
    EXPECT_EQ(out, in) << "MIX 0 passes the input unchanged";
}

// The phase advances by Hz × 2^32 / 44100 per sample: one sweep per 1 / Hz seconds.
TEST(Phaser, LfoPeriodsAtBothEndsOfSpeed)
{
    struct Row
    {
        std::unique_ptr<CKSFXPdlPhaserVst> module;
        int speed;
        double seconds;
    };
    // SPEED 0 on the U-VIBE is already 1 Hz, hence 1 second against the other pedal's 10.
    Row rows[] = {
        { std::make_unique<BlkOrg>(silentHost), 0, 10.0 },
        { std::make_unique<BlkOrg>(silentHost), 100, 0.1 },
        { std::make_unique<UVibe>(silentHost), 0, 1.0 },
        { std::make_unique<UVibe>(silentHost), 50, 0.1 },
    };
    for (Row& row : rows)
    {
        SetGuiValue(*row.module, 0, static_cast<float>(row.speed));
        std::vector<float> block(44100);
        process(*row.module, block); // the speed glide settles
        // Read as unsigned so that the difference below is taken modulo 2^32 and stays right if
        // the phase wraps once between the two readings. At 10 Hz it advances about 973,916 per
        // sample, or 0.23 of a turn in 1000 samples, so it can't wrap twice.
        const auto before = static_cast<std::uint32_t>(row.module->PhaserRam()->iPhase);
        std::vector<float> count(1000); // less than one period at 10 Hz
        process(*row.module, count);
        const auto after = static_cast<std::uint32_t>(row.module->PhaserRam()->iPhase);
        const double perSample = static_cast<double>(after - before) / 1000.0;
        EXPECT_NEAR(4294967296.0 / perSample / kRate, row.seconds, row.seconds * 1e-3) << "SPEED " << row.speed;
    }
}
