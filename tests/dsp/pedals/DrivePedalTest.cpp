/*
 * Runs one set of checks over all the drive pedal models and a second set on single models. Each
 * table row holds a factory and the expected identity, constants, drive curve and defaults, so the
 * parameterised tests build their own instance and compare it with its row. Knob values pass
 * through SetGuiValue into targets and coefficients in the DSP record, which DriveRam() exposes as
 * a live reference; audio goes through the in-place process helper. The first three parameters are
 * the player's knobs and the other fifteen the voicing, a split that decides what a reset keeps.
 */
#include "dsp/framework/ModuleCommands.h"
#include "dsp/pedals/KSFXPdlDriveModels.h"
#include "tests/dsp/pedals/PedalTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace pedaltest;
using Drive = CKSFXPdlDriveVst;

namespace
{
// One expected model. A new model needs a complete row in kModels, and all the parameterised tests
// then cover it.
struct DriveModelRow
{
    const char* name;
    // A factory rather than an instance, so no test sees state left by another, and some can build
    // several instances of the same model.
    std::function<std::unique_ptr<Drive>()> make;
    const char* effectName;
    const char* productString;
    const char* uniqueId;
    std::int32_t gainExponent;
    // The two gains are stored as raw bit patterns, so the comparison is exact to the last bit.
    std::uint32_t outputGainBits;
    std::uint32_t cleanMixBits;
    float minimumDrive;
    // True when the drive target follows the square of the knob's fraction, false when it follows
    // the fraction itself.
    bool squaredCurve;
    float defaults[Drive::kNumParams];
};

// Gives the concrete model back as a pointer to the common base, so that all rows share one
// factory type.
template <class Model>
std::function<std::unique_ptr<Drive>()> make()
{
    return [] { return std::make_unique<Model>(silentHost); };
}

// The models as tabled: identity, image constants, DRIVE curve and the defaults of rows 0 to 17.
const DriveModelRow kModels[] = {
    { "TrebleBoost", make<CKSFXPdlDriveTrebleBoostVst>(), "TREBLE BOOST", "TREBLE BOOST", "PDTB", 0, 0x3EC9B000, 0, 0.1f, true,
      { 60, 60, 50, 3000, 15000, 0, 3, 302, 60, 3, 1306, 30, 12, 9925, 0, 3, 10000, -200 } },
    { "TubeOd", make<CKSFXPdlDriveTubeOdVst>(), "TUBE OD", "TUBE OD", "PDTO", 2, 0x3DAAB001, 0x3E400001, 0.2f, true,
      { 21, 79, 71, 470, 1680, 80, 7, 1000, 0, 3, 3706, 0, 9, 6621, 0, 3, 3111, -190 } },
    { "SuperOd", make<CKSFXPdlDriveSuperOdVst>(), "SUPER OD", "SUPER OD", "PDSO", 2, 0x3DAAB001, 0x3E0BA001, 0.073f, false,
      { 8, 91, 73, 320, 1300, 100, 5, 750, 0, 7, 1300, 0, 5, 5242, 5, 9, 4195, -170 } },
    { "OrangeDist", make<CKSFXPdlDriveOrangeDistVst>(), "ORANGE DIST", "ORANGE DIST", "PDOD", 5, 0x3D000000, 0, 0.1f, true,
      { 45, 69, 66, 170, 10259, 30, 6, 100, 40, 8, 8679, 110, 7, 2167, 30, 10, 7568, -240 } },
    { "OctaFuzz", make<CKSFXPdlDriveOctaFuzzVst>(), " OCTAFUZZ", "OCTAFUZZ", "PDOF", 5, 0x3C800001, 0, 0.1f, true,
      { 54, 65, 74, 290, 0, 0, 0, 200, 110, 7, 4968, 110, 10, 15000, 150, 3, 8893, -150 } },
    { "Boutique", make<CKSFXPdlDriveBoutiqueVst>(), "BOUTIQUE", "BOUTIQUE", "PDBT", 1, 0x3E2AA801, 0, 0.09f, true,
      { 35, 38, 69, 430, 750, 150, 7, 100, 70, 10, 9295, -170, 18, 3652, 100, 3, 10000, -300 } },
    { "FatDist", make<CKSFXPdlDriveFatDistVst>(), "FAT DIST", "FAT DIST", "PDFD", 5, 0x3DD93002, 0, 0.01f, true,
      { 43, 42, 72, 240, 15000, -110, 6, 130, -20, 10, 8002, 0, 34, 15000, -80, 25, 13110, -360 } },
    { "Fuzz", make<CKSFXPdlDriveFuzzVst>(), "FUZZ", "FUZZ", "PDFZ", 4, 0x3D40A002, 0, 0.1f, true,
      { 40, 69, 72, 10, 2885, -240, 24, 110, -80, 19, 190, 40, 12, 6515, 50, 3, 3232, -120 } },
};

// Expected descriptor of one parameter. Steps count both ends in units of 1, so steps = maximum -
// minimum + 1: HpfFc from 10 to 4000 has 3991.
struct DescriptorRow
{
    const char* name;
    const char* label;
    int kind;
    int steps;
    float minimum;
    float maximum;
};

const DescriptorRow kRows[Drive::kNumParams] = {
    { "DRIVE", "", 0, 91, 0, 90 },           { "LEVEL", "", 0, 101, 0, 100 },
    { "TONE", "", 0, 91, 0, 90 },            { "HpfFc", "Hz", 8, 3991, 10, 4000 },
    { "PreEqFc", "Hz", 8, 14901, 100, 15000 }, { "PreEqGain", "dB", 13, 661, -480, 180 },
    { "PreEqQ", "", 0, 98, 3, 100 },         { "PstEq1Fc", "Hz", 8, 14901, 100, 15000 },
    { "PstEq1Gain", "dB", 13, 361, -180, 180 }, { "PstEq1Q", "", 0, 98, 3, 100 },
    { "PstEq2Fc", "Hz", 8, 14901, 100, 15000 }, { "PstEq2Gain", "dB", 13, 361, -180, 180 },
    { "PstEq2Q", "", 0, 98, 3, 100 },        { "PstEq3Fc", "Hz", 8, 14901, 100, 15000 },
    { "PstEq3Gain", "dB", 13, 361, -180, 180 }, { "PstEq3Q", "", 0, 98, 3, 100 },
    { "ToneFc", "Hz", 8, 15901, 100, 16000 }, { "ToneGain", "dB", 13, 881, -640, 240 },
};
// Stands in for rows 4 to 6 of the octave fuzz, which has no adjustable pre-EQ.
const DescriptorRow kNoneRow = { "None", "", 0, 11, 0, 10 };

class DriveModels : public ::testing::TestWithParam<DriveModelRow>
{
};

// Views the record as a plain run of 32-bit words, so a test can scan it by position and also
// reach words without a field name.
const float* wordsOf(const Drive::SDriveRam& ram)
{
    return reinterpret_cast<const float*>(&ram);
}
} // namespace

TEST_P(DriveModels, IdentityAndCounts)
{
    const DriveModelRow& row = GetParam();
    auto module = row.make();
    // Effect name and product string have their own columns because they can differ: the octave
    // fuzz has a leading space in the first only.
    EXPECT_EQ(effectName(*module), row.effectName);
    EXPECT_EQ(productString(*module), row.productString);
    // vstFourCharId takes a reference to an array of five characters, but the row only keeps a
    // pointer. The cast restores the array type and holds only as long as each uniqueId is a
    // literal of exactly four letters plus its terminator.
    EXPECT_EQ(module->getAeffect()->uniqueID, vstFourCharId(reinterpret_cast<const char(&)[5]>(*row.uniqueId)));
    EXPECT_EQ(module->GetUniqueId(), 0x6568706C);
    EXPECT_EQ(module->getAeffect()->numInputs, 1);
    EXPECT_EQ(module->getAeffect()->numOutputs, 1);
    EXPECT_EQ(NumParameters(*module, 0), 3);
    // Kind 0 counts the three knobs and kind 1 all eighteen parameters.
    EXPECT_EQ(NumParameters(*module, 1), 18);
    EXPECT_EQ(NumParameters(*module, 2, -7), -7) << "unknown kinds leave the output untouched";
}

TEST_P(DriveModels, DescriptorsFieldByField)
{
    const DriveModelRow& row = GetParam();
    auto module = row.make();
    const bool octaFuzz = std::string(row.name) == "OctaFuzz";
    for (int i = 0; i < Drive::kNumParams; ++i)
    {
        SCOPED_TRACE(i);
        // Only the octave fuzz swaps rows, and only 4 to 6; its fixed filter takes the place of
        // the pre-EQ there.
        const DescriptorRow& expected = octaFuzz && i >= 4 && i <= 6 ? kNoneRow : kRows[i];
        EXPECT_EQ(DescriptorInt(*module, i, 0), expected.kind);
        EXPECT_EQ(DescriptorText(*module, i, 1), expected.name);
        EXPECT_EQ(DescriptorText(*module, i, 2), expected.label);
        EXPECT_EQ(DescriptorInt(*module, i, 3), expected.steps);
        EXPECT_EQ(DescriptorValue(*module, i, 4), 1.0f);
        EXPECT_EQ(DescriptorValue(*module, i, 5), expected.minimum);
        EXPECT_EQ(DescriptorValue(*module, i, 6), expected.maximum);
        EXPECT_EQ(DescriptorValue(*module, i, 7), row.defaults[i]);
        // Field 8 is 1 for the three knobs and 0 for the voicing rows.
        EXPECT_EQ(DescriptorInt(*module, i, 8), i < 3 ? 1 : 0);
        EXPECT_EQ(DescriptorInt(*module, i, 9), 0);
        EXPECT_EQ(DescriptorInt(*module, i, 10), 0);
        EXPECT_EQ(GetGuiValue(*module, i), row.defaults[i]) << "a new instance holds its defaults";
    }
    EXPECT_EQ(DescriptorValue(*module, 0, 11), 0.0f) << "an unknown field leaves the output untouched";
    // Index 18 is the first one past the end, so the value handed in comes back untouched.
    EXPECT_EQ(GetGuiValue(*module, 18, -12345.0f), -12345.0f);
}

// The image words as tabled: zero everywhere except the doubling count, the trim, the
// clean blend, the family's taps (and the octave fuzz's fixed low-pass).
TEST_P(DriveModels, FreshRecordHoldsTheImageConstants)
{
    // Both 16-tap filters are symmetric, so eight words describe each one: tap k and tap 15 - k
    // must hold the same bits.
    static const std::uint32_t kInterp[8] = { 0x3C4A0A02, 0x3D1E80A1, 0x3DB2BAA1, 0x3E229AF1,
                                              0x3E7CE1CA, 0x3EAD074D, 0x3ED3BC46, 0x3EE9C2CE };
    static const std::uint32_t kDecim[8] = { 0x3B4A0A02, 0x3C1E8081, 0x3CB2BA81, 0x3D229AE1,
                                             0x3D7CE1C2, 0x3DAD0741, 0x3DD3BC42, 0x3DE9C2C2 };
    const DriveModelRow& row = GetParam();
    auto module = row.make();
    const Drive::SDriveRam& ram = module->DriveRam();
    EXPECT_EQ(ram.iGainExponent, row.gainExponent);
    EXPECT_EQ(bits(ram.fOutputGain), row.outputGainBits);
    EXPECT_EQ(bits(ram.fCleanMix), row.cleanMixBits);
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_EQ(bits(ram.afInterpTaps[k]), kInterp[k]);
        EXPECT_EQ(bits(ram.afInterpTaps[15 - k]), kInterp[k]);
        EXPECT_EQ(bits(ram.afDecimTaps[k]), kDecim[k]);
        EXPECT_EQ(bits(ram.afDecimTaps[15 - k]), kDecim[k]);
    }
    // This model's pre-EQ coefficients are constants already present in a new record, since no
    // parameter sets them.
    if (std::string(row.name) == "OctaFuzz")
    {
        EXPECT_EQ(bits(ram.mPreEq.b0), 0x3A8D2001u);
        EXPECT_EQ(bits(ram.mPreEq.b1), 0x3B0D2801u);
        EXPECT_EQ(bits(ram.mPreEq.b2), 0x3A8D2001u);
        EXPECT_EQ(bits(ram.mPreEq.a1), 0x3FF88516u);
        EXPECT_EQ(bits(ram.mPreEq.a2), 0xBF73000Au);
    }
    // Histories and smoothed values start at 0; the spare words stay 0.
    const float* words = wordsOf(ram);
    // offsetof gives bytes, and dividing by 4 gives the word index. The scan runs from the
    // smoothed tone mix through word 141, so it depends on the field order: a nonzero constant
    // placed behind that field would fail here.
    for (int w = static_cast<int>(offsetof(Drive::SDriveRam, fToneMixSmooth) / 4); w < 142; ++w)
        EXPECT_EQ(words[w], 0.0f) << "word " << w;
    EXPECT_EQ(ram.fHpfX1, 0.0f);
    EXPECT_EQ(ram.fShelfT1, 0.0f);
}

TEST_P(DriveModels, DriveCurveEndsAndQuantisation)
{
    const DriveModelRow& row = GetParam();
    auto module = row.make();
    SetGuiValue(*module, 0, 0.0f);
    EXPECT_EQ(module->DriveRam().fDriveTarget, row.minimumDrive) << "DRIVE 0 still drives";
    SetGuiValue(*module, 0, 90.0f);
    EXPECT_EQ(module->DriveRam().fDriveTarget, 1.0f);
    SetGuiValue(*module, 0, 95.0f);
    EXPECT_EQ(module->DriveRam().fDriveTarget, 1.0f) << "above the maximum acts as the maximum";
    EXPECT_EQ(GetGuiValue(*module, 0), 95.0f) << "but reads back as given";
    EXPECT_EQ(module->GetParameter(0), 1.0f);

    // Truncation and limiting differ in what is stored: 45.9 is kept as 45, while 95 above was
    // kept as 95 and limited only for the target.
    SetGuiValue(*module, 0, 45.9f);
    EXPECT_EQ(GetGuiValue(*module, 0), 45.0f) << "fractions are truncated";
    const float x = 45.0f / 90.0f;
    const float f = row.squaredCurve ? x * x : x;
    // The curve is scaled to run from the minimum to 1. At half travel TUBE OD gives 0.25 * 0.8 +
    // 0.2 = 0.4, and SUPER OD, which is linear, 0.5 * 0.927 + 0.073 = 0.5365. The comparison is
    // exact, so a rearranged formula could fail through rounding alone.
    EXPECT_EQ(module->DriveRam().fDriveTarget, f * (1.0f - row.minimumDrive) + row.minimumDrive);
    EXPECT_EQ(module->NormalisedDrive(), x);
}

// Two instances (the two pedal slots) share only the read-only tables.
TEST_P(DriveModels, InstancesShareNoState)
{
    const DriveModelRow& row = GetParam();
    auto a = row.make();
    auto b = row.make();
    auto reference = row.make();
    // Only the first instance is changed and played; b already exists by then, so any shared
    // record would show the change.
    SetGuiValue(*a, 0, 0.0f);
    SetGuiValue(*a, 3, 100.0f);
    std::vector<float> loud = noise(4096);
    process(*a, loud);
    EXPECT_EQ(GetGuiValue(*b, 0), row.defaults[0]);
    EXPECT_EQ(GetGuiValue(*b, 3), row.defaults[3]);

    // Both get the same sine, and b must match the untouched reference sample for sample.
    std::vector<float> x = sine(440.0, 0.3, 4096);
    std::vector<float> y = x;
    process(*b, x);
    process(*reference, y);
    EXPECT_EQ(x, y);
}

// At maximum drive and level, with every voicing row pushed to its ends, full-scale
// square waves stay within [−1, 1].
TEST_P(DriveModels, FullScaleSquareAtMaximumDriveStaysBounded)
{
    const DriveModelRow& row = GetParam();
    // 5 and 6 are the descriptor fields for minimum and maximum, so the loop visits the low end
    // and then the high end of all parameters.
    for (int end = 5; end <= 6; ++end)
    {
        auto module = row.make();
        for (int i = 0; i < Drive::kNumParams; ++i)
            SetGuiValue(*module, i, DescriptorValue(*module, i, end));
        // These two come after the loop because at the low end it has just set DRIVE and LEVEL to
        // 0, which would make the bound trivial.
        SetGuiValue(*module, 0, 90.0f);
        SetGuiValue(*module, 1, 100.0f);
        std::vector<float> square(8192);
        for (std::size_t i = 0; i < square.size(); ++i)
            square[i] = (i / 50) % 2 == 0 ? 1.0f : -1.0f;
        process(*module, square);
        for (float v : square)
            ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f) << v;
    }
}

TEST_P(DriveModels, InitializeDspRamRestoresVoicingAndKeepsKnobs)
{
    const DriveModelRow& row = GetParam();
    auto module = row.make();
    SetGuiValue(*module, 0, 77.0f);
    SetGuiValue(*module, 1, 88.0f);
    SetGuiValue(*module, 2, 11.0f);
    // One row near the start of the voicing and its last row are moved, so a reset that restores
    // only part of the range is caught.
    SetGuiValue(*module, 3, 100.0f);
    SetGuiValue(*module, 17, 0.0f);
    // Copied before any audio runs: the targets are set by the knobs alone, so they can be
    // compared after the reset.
    const Drive::SDriveRam before = module->DriveRam();
    std::vector<float> x = sine(300.0, 0.5, 8192);
    process(*module, x);

    ModuleCommands::Initialize(*module);
    const Drive::SDriveRam& ram = module->DriveRam();
    EXPECT_EQ(GetGuiValue(*module, 0), 77.0f);
    EXPECT_EQ(GetGuiValue(*module, 1), 88.0f);
    EXPECT_EQ(GetGuiValue(*module, 2), 11.0f);
    EXPECT_EQ(GetGuiValue(*module, 3), row.defaults[3]);
    EXPECT_EQ(GetGuiValue(*module, 17), row.defaults[17]);
    EXPECT_EQ(ram.fDriveTarget, before.fDriveTarget);
    EXPECT_EQ(ram.fLevelTarget, before.fLevelTarget);
    EXPECT_EQ(ram.fToneMixTarget, before.fToneMixTarget);
    // The smoothed values restart from 0 while the targets stay.
    EXPECT_EQ(ram.fDriveSmooth, 0.0f);
    EXPECT_EQ(ram.fLevelSmooth, 0.0f);
    EXPECT_EQ(ram.aafShaped[0][0], 0.0f);
    EXPECT_TRUE(module->IsDspRamInitialized());

    // The record matches a fresh instance given the same knobs.
    auto fresh = row.make();
    SetGuiValue(*fresh, 0, 77.0f);
    SetGuiValue(*fresh, 1, 88.0f);
    SetGuiValue(*fresh, 2, 11.0f);
    // A byte comparison covers the whole record, including coefficients and histories not checked
    // by name. The other instance has never processed audio, so any leftover from the sine shows
    // up here.
    EXPECT_EQ(std::memcmp(&ram, &fresh->DriveRam(), sizeof ram), 0);
}

namespace
{
// Test name suffixes may hold only letters, digits and underscores, so this uses the row's short
// name and not the effect name with its spaces.
std::string modelName(const ::testing::TestParamInfo<DriveModelRow>& row)
{
    return row.param.name;
}
} // namespace

// Creates each parameterised test above once per row of kModels.
INSTANTIATE_TEST_SUITE_P(Drive, DriveModels, ::testing::ValuesIn(kModels), modelName);

TEST(DriveEngine, SuperOdDefaultsAndTexts)
{
    CKSFXPdlDriveSuperOdVst module(silentHost);
    // DRIVE 8 prints 8 / 10 + 1 = 1.8, and its target is 8/90 * 0.927 + 0.073 = 0.1554.
    EXPECT_EQ(ParameterString(module, 0), "1.8");
    EXPECT_NEAR(module.DriveRam().fDriveTarget, 0.1554f, 1e-4f);
    EXPECT_EQ(module.DriveRam().fLevelTarget, 0.91f);
    // The tone mix falls with the square of the knob: TONE 73 gives 1 - 0.811^2 = 0.342, and TONE
    // 90 gives 0.
    EXPECT_NEAR(module.DriveRam().fToneMixTarget, 1.0f - (73.0f / 90.0f) * (73.0f / 90.0f), 1e-6f);

    struct TextCase
    {
        int index;
        float value;
        const char* text;
    };
    static const TextCase kTexts[] = {
        { 0, 90, "10.0" }, { 0, 0, "1.0" }, { 1, 91, "9.1" },   { 2, 73, "8.3" },   { 3, 320, "320Hz" },
        { 5, -25, "-2.5dB" }, { 6, 5, "0.5" }, { 16, 4195, "4195Hz" }, { 17, -170, "-17.0dB" }, { 18, 5, "" },
    };
    for (const TextCase& c : kTexts)
    {
        SCOPED_TRACE(c.index);
        // The offset of 0.7 points away from zero, so the fraction must be cut toward zero for
        // both signs: -25.7 has to read -2.5dB, where rounding down would give -2.6dB.
        EXPECT_EQ(ValueString(module, c.index, c.value + (c.value < 0 ? -0.7f : 0.7f)), c.text) << "the value is truncated";
        // Index 18 has no parameter to set, but its text is still checked and must be empty.
        if (c.index < 18)
            SetGuiValue(module, c.index, c.value);
        EXPECT_EQ(ParameterString(module, c.index), c.text);
    }
    // Starting from "x" shows that the calls for index 18 really write an empty string and do not
    // just leave the buffer alone.
    char display[32] = "x";
    module.GetParameterDisplay(17, display);
    EXPECT_STREQ(display, "-17.0") << "the display carries no label";
    module.GetParameterDisplay(18, display);
    EXPECT_STREQ(display, "");
    char name[40] = "x";
    module.GetParameterName(18, name);
    EXPECT_STREQ(name, "");
    module.GetParameterLabel(3, name);
    EXPECT_STREQ(name, "Hz");
}

TEST(DriveEngine, NormalisedSetAndGet)
{
    CKSFXPdlDriveTubeOdVst module(silentHost);
    module.setParameter(3, 1.0f);
    EXPECT_EQ(GetGuiValue(module, 3), 4000.0f);
    module.setParameter(3, 0.0f);
    EXPECT_EQ(GetGuiValue(module, 3), 10.0f);
    module.setParameter(17, 0.5f);
    // Half of the range from -640 to 240 is -640 + 0.5 * 880 = -200, and the way back is 440 /
    // 880.
    EXPECT_EQ(GetGuiValue(module, 17), -200.0f);
    EXPECT_FLOAT_EQ(module.getParameter(17), 440.0f / 880.0f);
    SetGuiValue(module, 0, 0.0f);
    EXPECT_EQ(module.DriveRam().fDriveTarget, 0.2f);
}

TEST(DriveEngine, InputGateFlushesTinySamplesInTheCallersBuffer)
{
    CKSFXPdlDriveTubeOdVst module(silentHost);
    // The values lie on both sides of the gate: 1e-10 is set to 0 and 1e-9 is kept, with either
    // sign. The input buffer itself is changed, so a caller cannot count on it staying as it was.
    std::vector<float> in = { 1e-10f, -1e-10f, 1e-9f, -1e-9f, 0.5f };
    std::vector<float> out(in.size());
    float* inPlane = in.data();
    float* outPlane = out.data();
    module.ProcessReplacing(&inPlane, &outPlane, static_cast<int>(in.size()));
    EXPECT_EQ(in[0], 0.0f);
    EXPECT_EQ(in[1], 0.0f);
    EXPECT_EQ(in[2], 1e-9f);
    EXPECT_EQ(in[3], -1e-9f);
    EXPECT_EQ(in[4], 0.5f);
    // The high-pass remembers its last input, here the fifth sample. As in[0] is now 0, a stray
    // step in the two calls below would overwrite that 0.5.
    EXPECT_EQ(module.DriveRam().fHpfX1, 0.5f);
    module.ProcessReplacing(&inPlane, &outPlane, 0);
    module.ProcessReplacing(&inPlane, &outPlane, -3);
    EXPECT_EQ(module.DriveRam().fHpfX1, 0.5f) << "no frames, no step";
}

// Right after InitializeDspRam the smoothed knobs restart from 0: the sound fades in
// over about 40 ms although the knobs did not move.
TEST(DriveEngine, OutputFadesInAfterInitializeDspRam)
{
    // Plays one second first so that the knobs have settled, then optionally resets. It returns
    // the peak of the first 44 samples, about 1 ms, and the peak from sample 4410 on, which is 100
    // ms.
    auto firstMillisecondAndLater = [](bool initialize) {
        CKSFXPdlDriveTubeOdVst module(silentHost);
        std::vector<float> warm = sine(500.0, 0.5, 44100);
        process(module, warm);
        if (initialize)
            module.InitializeDspRam();
        std::vector<float> x = sine(500.0, 0.5, 44100);
        process(module, x);
        const std::vector<float> first(x.begin(), x.begin() + 44);
        return std::make_pair(peak(first), peak(x, 4410));
    };
    const auto faded = firstMillisecondAndLater(true);
    const auto running = firstMillisecondAndLater(false);
    // The first millisecond must stay below a quarter of what an instance without the reset gives.
    EXPECT_LT(faded.first, 0.25 * running.first);
    EXPECT_NEAR(faded.second, running.second, 1e-3) << "settled again after 100 ms";
}

// TONE fades the treble-cutting shelf in and out: TONE 90 bypasses it, TONE 0 applies it whole.
TEST(DriveEngine, ToneFadesTheShelf)
{
    // The sine is very quiet and DRIVE is at 0, so the ratio of two runs mostly shows the filter
    // and little of the distortion. Only the second half is measured, after the knobs have glided
    // into place.
    auto trebleAt = [](float tone, double frequency) {
        CKSFXPdlDriveTubeOdVst module(silentHost);
        SetGuiValue(module, 0, 0.0f);
        SetGuiValue(module, 2, tone);
        std::vector<float> x = sine(frequency, 0.002, 44100);
        process(module, x);
        return amplitudeAt(x, frequency, 22050, 44100);
    };
    const double cut = 20.0 * std::log10(trebleAt(0.0f, 14000.0) / trebleAt(90.0f, 14000.0));
    EXPECT_LT(cut, -12.0); // the shelf is −19 dB
    // The upper and lower limits bracket the shelf: the cut has to be clearly there at 14 kHz but
    // may not exceed the shelf's depth by more than 0.5 dB.
    EXPECT_GT(cut, -19.5);
    // At 300 Hz, below the shelf, TONE may cost less than 3 dB.
    const double low = 20.0 * std::log10(trebleAt(0.0f, 300.0) / trebleAt(90.0f, 300.0));
    EXPECT_GT(low, -3.0);
}

TEST(DriveEngine, ClearDspRamZeroesHistoriesOnly)
{
    CKSFXPdlDriveOrangeDistVst module(silentHost);
    std::vector<float> x = noise(2048);
    process(module, x);
    // A copy taken after the noise, so it holds the smoothed values at the moment of the clear.
    const Drive::SDriveRam before = module.DriveRam();
    module.ClearDspRam();
    const Drive::SDriveRam& ram = module.DriveRam();
    EXPECT_EQ(ram.fHpfX1, 0.0f);
    EXPECT_EQ(ram.fHpfH1, 0.0f);
    EXPECT_EQ(ram.fPreEqQ2, 0.0f);
    EXPECT_EQ(ram.afInterpHistory[2], 0.0f);
    EXPECT_EQ(ram.aafShaped[3][3], 0.0f);
    EXPECT_EQ(ram.afPostHistory[7], 0.0f);
    EXPECT_EQ(ram.fShelfT1, 0.0f);
    // Smoothed knobs, targets, coefficients and taps stay, so playing goes on without the fade-in
    // that InitializeDspRam causes.
    EXPECT_EQ(ram.fDriveSmooth, before.fDriveSmooth);
    EXPECT_EQ(ram.fLevelTarget, before.fLevelTarget);
    EXPECT_EQ(ram.mPreEq.b0, before.mPreEq.b0);
    EXPECT_EQ(ram.afDecimTaps[5], before.afDecimTaps[5]);

    // Exact silence out of silence also covers the histories not checked by name: a leftover
    // sample in the signal path would be heard here.
    std::vector<float> silence(1024, 0.0f);
    process(module, silence);
    EXPECT_EQ(peak(silence), 0.0);
}
