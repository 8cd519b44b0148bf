// The nineteen models: identity, defaults, tone-stack tables and control mapping.
#include "dsp/framework/ModuleCommands.h"
#include "tests/dsp/amps/AmpModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using Amp = CKSFXAmpVst;

struct Identity
{
    const char* name;
    // Four characters and the terminating zero.
    char id[5];
};
// Looked up by iKind, so the order must follow the kinds: entry 3 is "KT24TB" with "AK2T". A new
// model needs its entry at the same position here as in kAmpModelRows.
const Identity kIdentities[kNumAmpModels] = {
    { "KT12", "AKT1" }, { "KT12TB", "AK1T" }, { "KT24", "AKT2" }, { "KT24TB", "AK2T" },
    { "UK BLUES", "AUKB" }, { "UK 68P", "AUK6" }, { "UK 80S", "AUK8" }, { "UK 90S", "AUK9" },
    { "UK MODERN", "AUKM" }, { "RECTO", "ARCT" }, { "US HIGAIN", "AUSH" }, { "BOUTIQUE OD", "ABOD" },
    { "BOUTIQUE CL", "ABCL" }, { "BLACK 2X12", "AB22" }, { "TWEED 1X12", "AT12" }, { "TWEED 4X10", "AT41" },
    { "JVM", "AJHM" }, { "VH4", "AVB4" }, { "ECSTASY", "AECS" },
};

class AmpModel : public ::testing::TestWithParam<SAmpModelRow>
{
};

// Googletest accepts only letters, digits and underscores in these names and wants them unique. An
// effect name such as "UK 68P" contains a space, so the table's separate test name is used.
std::string rowName(const ::testing::TestParamInfo<SAmpModelRow>& info)
{
    return info.param.szTestName;
}
} // namespace

TEST_P(AmpModel, ReportsItsIdentityAndCounts)
{
    const SAmpModelRow& row = GetParam();
    auto amp = row.create(nullptr);
    const Identity& expected = kIdentities[row.iKind];
    char text[64] = {};
    EXPECT_TRUE(amp->getEffectName(text));
    EXPECT_STREQ(text, expected.name);
    EXPECT_TRUE(amp->getProductString(text));
    EXPECT_STREQ(text, expected.name);
    EXPECT_EQ(amp->getAeffect()->uniqueID, vstFourCharId(expected.id));
    // This identifier is shared by all the models, unlike the uniqueID above, which differs per
    // model.
    EXPECT_EQ(amp->GetUniqueId(), vstFourCharId("TAMP"));
    EXPECT_EQ(amp->getVendorVersion(), 16777216);
    EXPECT_EQ(amp->getAeffect()->numInputs, 1);
    EXPECT_EQ(amp->getAeffect()->numOutputs, 1);
    int count = 0;
    amp->vendorSpecific(ModuleCommands::kOpGetNumParameters, 0, &count, 0.0f);
    EXPECT_EQ(count, 7);
    amp->vendorSpecific(ModuleCommands::kOpGetNumParameters, 1, &count, 0.0f);
    EXPECT_EQ(count, 40);
}

// Every default lies within its row, the user rows default to 50, and construction
// leaves every parameter at its default.
TEST_P(AmpModel, DefaultsAreInRangeAndApplied)
{
    auto amp = GetParam().create(nullptr);
    for (int i = 0; i < Amp::kNumParams; ++i)
    {
        // Descriptor field 7 is the default; 5 and 6 are the row's minimum and maximum.
        const float def = ModuleCommands::DescriptorValue(*amp, i, 7);
        EXPECT_GE(def, ModuleCommands::DescriptorValue(*amp, i, 5)) << "row " << i;
        EXPECT_LE(def, ModuleCommands::DescriptorValue(*amp, i, 6)) << "row " << i;
        EXPECT_EQ(ModuleCommands::GetGuiValue(*amp, i), def) << "row " << i;
        if (i < Amp::kNumUserParams)
        {
            EXPECT_EQ(def, 50.0f);
        }
    }
    // "KT" models cut with their presence shelf; all others boost by 7 to 17 dB.
    const float presGain = ModuleCommands::DescriptorValue(*amp, Amp::kPresGain, 7);
    // Kinds 0 to 3 are the "KT" rows. The gain is in tenths of a decibel, so -400 is a 40 dB cut.
    if (GetParam().iKind <= 3)
        EXPECT_EQ(presGain, -400.0f);
    else
        EXPECT_TRUE(presGain >= 70.0f && presGain <= 170.0f) << presGain;
    EXPECT_EQ(ModuleCommands::DescriptorValue(*amp, Amp::kZrOutputLevel, 6), GetParam().iKind == 3 ? 138.0f : 150.0f);
}

// InitializeDspRam brings every parameter back, the user ones included, and marks the module.
TEST_P(AmpModel, InitializeDspRamRestoresTheDefaults)
{
    auto amp = GetParam().create(nullptr);
    // A copy, not a reference: it has to keep the state after construction while the block itself
    // changes below.
    const SAmpRam fresh = *amp->ModuleRam();
    // Moves the parameters to their minimums, and the noise then fills the filter memories, so the
    // restore has both settings and signal state to undo.
    for (int i = 0; i < Amp::kNumParams; ++i)
        ModuleCommands::SetGuiValue(*amp, i, ModuleCommands::DescriptorValue(*amp, i, 5));
    std::vector<float> noise(256);
    // A repeatable sequence from -1.0 to 0.99: for i = 1, 7919 % 200 = 119, which gives 0.19.
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<float>((i * 7919) % 200) / 100.0f - 1.0f;
    float* planes[1] = { noise.data() };
    amp->processReplacing(planes, planes, 256);

    // Neither construction nor processing sets the mark; Initialize does.
    EXPECT_FALSE(amp->IsDspRamInitialized());
    ModuleCommands::Initialize(*amp);
    EXPECT_TRUE(amp->IsDspRamInitialized());
    for (int i = 0; i < Amp::kNumParams; ++i)
        EXPECT_EQ(ModuleCommands::GetGuiValue(*amp, i), ModuleCommands::DescriptorValue(*amp, i, 7)) << "row " << i;
    EXPECT_EQ(std::memcmp(&fresh, amp->ModuleRam(), sizeof fresh), 0) << "the amplifier block as after construction";
}

INSTANTIATE_TEST_SUITE_P(Amps, AmpModel, ::testing::ValuesIn(kAmpModelRows), rowName);

namespace
{
// One tabulated BASS position with its band-pass. Three coefficients are enough, because b1 is 0
// and b2 is -b0.
struct Node
{
    int position;
    float b0, a1, a2;
};

void expectNodes(const CKSFXAmpModelVst& amp, const std::vector<Node>& expected)
{
    // ASSERT leaves this helper on a size mismatch, before the loop can read past the model's
    // table. It does not end the calling test, which goes on to its next check.
    ASSERT_EQ(amp.NumBassNodes(), static_cast<int>(expected.size()));
    for (std::size_t k = 0; k < expected.size(); ++k)
    {
        const auto& node = amp.BassNodes()[k];
        const Node& e = expected[k];
        EXPECT_EQ(node.iPosition, e.position);
        // The tolerance on b0 scales with its size, since b0 runs from about 0.0006 to 0.02 in the
        // tables. The 1e-12 term keeps a margin for the node whose b0 is 0.
        EXPECT_NEAR(node.mCoeffs.b0, e.b0, 5e-6f * std::fabs(e.b0) + 1e-12f) << "node " << e.position;
        EXPECT_NEAR(node.mCoeffs.a1, e.a1, 2e-6f) << "node " << e.position;
        EXPECT_NEAR(node.mCoeffs.a2, e.a2, 2e-6f) << "node " << e.position;
    }
}

void expectBassSection(const SAmpRam& ram, float b0, float a1, float a2)
{
    EXPECT_NEAR(ram.afToneBass[0], b0, 2e-6f * std::fabs(b0) + 1e-12f);
    EXPECT_EQ(ram.afToneBass[1], 0.0f);
    EXPECT_EQ(ram.afToneBass[2], -ram.afToneBass[0]);
    EXPECT_NEAR(ram.afToneBass[4], a1, 2e-6f);
    EXPECT_NEAR(ram.afToneBass[5], a2, 2e-6f);
}
} // namespace

// Positions between nodes are interpolated linearly, coefficient by coefficient. For BASS 50 the
// weight is (50 - 44) / 8 = 0.75, so b0 = 0.0195331 + 0.75 * (0.0199125 - 0.0195331) = 0.01981765.
TEST(AmpToneStack, Kt24BassTable)
{
    CKSFXAmpKt24Vst amp(nullptr);
    expectNodes(amp, {
                         { 0, 0, 0, 0 },
                         { 2, 5.84371e-4f, 0.03300931f, 0.9341233f },
                         { 4, 2.157991e-3f, 0.1825853f, 0.7892444f },
                         { 6, 4.301646e-3f, 0.3848305f, 0.5905337f },
                         { 8, 6.593877e-3f, 0.6009389f, 0.3779141f },
                         { 12, 0.01064563f, 0.9828548f, 2.019521e-3f },
                         { 16, 0.01356232f, 1.257761f, -0.2685886f },
                         { 20, 0.01553196f, 1.443402f, -0.4513337f },
                         { 28, 0.01778041f, 1.655319f, -0.6599496f },
                         { 36, 0.01890675f, 1.761475f, -0.7644535f },
                         { 44, 0.0195331f, 1.820508f, -0.8225676f },
                         { 52, 0.0199125f, 1.856267f, -0.85777f },
                         { 68, 0.02032575f, 1.895215f, -0.8961119f },
                         { 84, 0.02053259f, 1.914709f, -0.9153031f },
                         { 100, 0.02065021f, 1.925795f, -0.9262168f },
                     });
    // BASS 50 lies three quarters of the way from node 44 to node 52.
    expectBassSection(*amp.ModuleRam(), 0.01981765f, 1.847327f, -0.8489694f);
    // BASS 0: no band-pass; the stack passes its middle and treble paths only.
    ModuleCommands::SetGuiValue(amp, Amp::kBass, 0);
    for (int k : { 0, 1, 2, 4, 5 })
        EXPECT_EQ(amp.ModuleRam()->afToneBass[k], 0.0f);
    // BASS 100 ends the last segment.
    ModuleCommands::SetGuiValue(amp, Amp::kBass, 100);
    expectBassSection(*amp.ModuleRam(), 0.02065021f, 1.925795f, -0.9262168f);
}

TEST(AmpToneStack, Uk68PBassTableKeepsABandPassAtZero)
{
    CKSFXAmpUk68PVst amp(nullptr);
    expectNodes(amp, {
                         { 0, 0.01313235f, 1.891228f, -0.892446f },
                         { 16, 0.01339811f, 1.92992f, -0.9305337f },
                         { 24, 0.01350148f, 1.944969f, -0.9453484f },
                         { 32, 0.01355965f, 1.953439f, -0.9536853f },
                         { 48, 0.01361385f, 1.96133f, -0.9614532f },
                         { 64, 0.01363622f, 1.964586f, -0.9646591f },
                         { 80, 0.0136473f, 1.966198f, -0.966246f },
                         { 100, 0.01365464f, 1.967268f, -0.9672988f },
                     });
    // Position 0 is a node itself, so its coefficients are expected without blending. They are not
    // zero here, so the band-pass stays in the sum.
    ModuleCommands::SetGuiValue(amp, Amp::kBass, 0);
    expectBassSection(*amp.ModuleRam(), 0.01313235f, 1.891228f, -0.892446f);
}

// The init image's middle and treble high-passes: 44.1 kHz designs, the middle one scaled
// by the load and the middle pot's share.
TEST(AmpToneStack, PrecomputedMiddleAndTrebleSections)
{
    const double twoPi = 6.283185307179586;
    const SAmpRam& image = CKSFXAmpKt24Vst::sm_mInitRamFxAmpKt24;
    const double level = 1e6 / (1e6 + 5e5 * 0.25);
    // The pole is exp(-2 pi fc / fs) with fc = 1 / (2 pi R C). R C is 1.47 ms, so fc is about 108
    // Hz and the pole about 0.9847.
    const double pMid = std::exp(-twoPi * (1.0 / (twoPi * 1.47e-8 * 1e5)) / 44100.0);
    EXPECT_NEAR(image.afToneMid[4], pMid, 1e-6);
    // (p + 1) / 2 gives a one-pole high-pass unity gain at half the sample rate. The load factor 1
    // / 1.125 and the pot share 0.2 then scale it to about 0.176.
    EXPECT_NEAR(image.afToneMid[0], (pMid + 1) * 0.5 * level * 25000.0 / 125000.0, 1e-6);
    EXPECT_EQ(image.afToneMid[1], -image.afToneMid[0]);
    // 1 megohm in parallel with 500 kilohms, about 333 kilohms. With 250 pF the corner is near
    // 1910 Hz and the pole about 0.762.
    const double rTreble1 = 1e6 * 5e5 / 1.5e6;
    const double pTreble = std::exp(-twoPi * (1.0 / (twoPi * 2.5e-10 * rTreble1)) / 44100.0);
    EXPECT_NEAR(image.afToneTreble[4], pTreble, 1e-6);
    EXPECT_NEAR(image.afToneTreble[0], (pTreble + 1) * 0.5, 1e-6);
    EXPECT_EQ(image.iToneGainsInCoeffs, 0);
    EXPECT_EQ(image.iBypassPreHpf, 0);
    // With this flag at 0 the tone stack multiplies its middle and treble outputs by their gains;
    // at 1 it skips that, because the coefficients already carry them.
    EXPECT_EQ(CKSFXAmpVh4Vst::sm_mInitRamFxAmpVh4.iToneGainsInCoeffs, 1);
    EXPECT_EQ(CKSFXAmpVh4Vst::sm_mInitRamFxAmpVh4.iBypassPreHpf, 1);
    EXPECT_EQ(CKSFXAmpVh4Vst::sm_mInitRamFxAmpVh4.afToneMid[0], 0.0f);

    CKSFXAmpKt24Vst amp(nullptr);
    EXPECT_FLOAT_EQ(amp.Circuit()[Amp::kCmid], 1.47e-8f);
    EXPECT_FLOAT_EQ(amp.Circuit()[Amp::kRtreble1], static_cast<float>(rTreble1));
}

TEST(AmpToneStack, TrebleMiddleAndPresenceMapping)
{
    struct Case
    {
        int kind;
        int index;
        float value;
        float SAmpRam::*field;
        float expected;
    };
    // At 50 the two presence laws agree, since (1 - 0.5)² and 0.5² are both 0.25. The rows at 0
    // and 100 tell them apart: KT24 goes from 1 to 0, UK 80S from 0 to 1.
    const Case cases[] = {
        { 3, Amp::kMiddle, 50, &SAmpRam::fMiddleGain, 0.5f },   // KT24TB: middle linear
        { 3, Amp::kTreble, 50, &SAmpRam::fTrebleGain, 0.25f },  // ... treble squared
        { 2, Amp::kMiddle, 50, &SAmpRam::fMiddleGain, 0.25f },  // KT24
        { 6, Amp::kMiddle, 50, &SAmpRam::fMiddleGain, 0.5f },   // UK 80S
        { 6, Amp::kTreble, 30, &SAmpRam::fTrebleGain, 0.3f },
        { 2, Amp::kPresence, 0, &SAmpRam::fPresenceMix, 1.0f }, // KT24: (1 − p)²
        { 2, Amp::kPresence, 100, &SAmpRam::fPresenceMix, 0.0f },
        { 2, Amp::kPresence, 50, &SAmpRam::fPresenceMix, 0.25f },
        { 6, Amp::kPresence, 0, &SAmpRam::fPresenceMix, 0.0f }, // UK 80S: p²
        { 6, Amp::kPresence, 100, &SAmpRam::fPresenceMix, 1.0f },
        { 11, Amp::kPresence, 50, &SAmpRam::fPresenceMix, 0.25f },
    };
    for (const Case& c : cases)
    {
        // A new model per case, so no earlier setting can affect the field under test.
        auto amp = kAmpModelRows[c.kind].create(nullptr);
        ModuleCommands::SetGuiValue(*amp, c.index, c.value);
        EXPECT_FLOAT_EQ(amp->ModuleRam()->*(c.field), c.expected) << "kind " << c.kind << " parameter " << c.index;
    }
}

// In the run-time models each change of "TREBLE", "MIDDLE" or "BASS" redesigns all three sections.
TEST(AmpToneStack, RunTimeModelsRedesignTheWholeStack)
{
    CKSFXAmpJvmVst amp(nullptr);
    // A live view of the block: it shows each redesign as it happens, while the copies named
    // before stay fixed.
    const SAmpRam& ram = *amp.ModuleRam();
    const float gainsBefore[2] = { ram.fMiddleGain, ram.fTrebleGain };
    for (int index : { Amp::kTreble, Amp::kMiddle, Amp::kBass })
    {
        const SAmpRam before = ram;
        ModuleCommands::SetGuiValue(amp, index, 90);
        // Designs the stack again from the model's current parameters. The comparisons are exact
        // because the same inputs must give the same floats.
        SEQCoefficients bass {}, mid {}, treble {};
        amp.CalculateToneStackCoeffs(1, 44100.0f, &bass, &mid, &treble);
        EXPECT_EQ(ram.afToneBass[0], bass.b0);
        EXPECT_EQ(ram.afToneBass[4], bass.a1);
        EXPECT_EQ(ram.afToneMid[0], mid.b0);
        EXPECT_EQ(ram.afToneTreble[0], treble.b0);
        // The bitwise or is nonzero as soon as one of the three sections differs from its copy.
        EXPECT_NE(std::memcmp(before.afToneBass, ram.afToneBass, sizeof ram.afToneBass)
                      | std::memcmp(before.afToneMid, ram.afToneMid, sizeof ram.afToneMid)
                      | std::memcmp(before.afToneTreble, ram.afToneTreble, sizeof ram.afToneTreble),
                  0)
            << "parameter " << index;
    }
    // The pots act through the coefficients in this model, so the separate gain words must stay
    // where they were.
    EXPECT_EQ(ram.fMiddleGain, gainsBefore[0]);
    EXPECT_EQ(ram.fTrebleGain, gainsBefore[1]);

    // A new rate redesigns the run-time stack only.
    const SAmpRam before = ram;
    amp.setSampleRate(48000.0f);
    EXPECT_NE(ram.afToneBass[4], before.afToneBass[4]);
    // The power equaliser and the input high-pass keep their coefficients at 48 kHz, byte for
    // byte.
    EXPECT_EQ(std::memcmp(before.afPowerEq, ram.afPowerEq, sizeof ram.afPowerEq), 0);
    EXPECT_EQ(std::memcmp(before.afHpf, ram.afHpf, sizeof ram.afHpf), 0);

    CKSFXAmpKt24Vst kt24(nullptr);
    const SAmpRam kt24Before = *kt24.ModuleRam();
    kt24.setSampleRate(48000.0f);
    // In a model with a precomputed stack a rate change must leave the whole block untouched,
    // memories included.
    EXPECT_EQ(std::memcmp(&kt24Before, kt24.ModuleRam(), sizeof kt24Before), 0);
}
