/*
 * Checks cabinet simulators at three levels: what the twelve models report and hold after
 * construction, how the shared engine treats impulses, parameters, tiny values and resets, and
 * whether its results stay the same to the last bit. The helpers at the top talk to a module
 * through its opcodes and audio call, and a table of expected values feeds the parameterised
 * tests. Probe subclasses swap in simple taps and delays, so expected samples can be worked out by
 * hand. The bit tests share a class-wide switch for the wide form, which they set before making an
 * instance and turn back on at the end.
 */
#include "dsp/framework/ModuleCommands.h"
#include "dsp/cabinets/CabinetModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// Runs a mono block through a module, in place of a separate output.
std::vector<float> run(AudioEffectX& effect, std::vector<float> input)
{
    // The input comes in by value because processReplacing can write to it: values too small to
    // keep are zeroed in the caller's buffer. Filter and delay state stays in the effect, so two
    // calls in a row act as one longer take.
    std::vector<float> output(input.size());
    float* in[] = { input.data() };
    float* out[] = { output.data() };
    effect.processReplacing(in, out, static_cast<VstInt32>(input.size()));
    return output;
}

std::vector<float> impulse(float amplitude, std::size_t length)
{
    // The length must be at least 1, since the first sample is written whatever the size.
    std::vector<float> x(length, 0.0f);
    x[0] = amplitude;
    return x;
}

float guiValue(AudioEffectX& effect, int index)
{
    // The answer comes back through the pointer, so a request the module ignores shows up as
    // -12345 instead of a plausible 0.
    float value = -12345.0f;
    effect.vendorSpecific(ModuleCommands::kOpGetParameterFromGui, index, &value, 0.0f);
    return value;
}

void setGui(AudioEffectX& effect, int index, float value)
{
    effect.vendorSpecific(ModuleCommands::kOpSetParameterFromGui, index, &value, 0.0f);
}

std::string parameterString(AudioEffectX& effect, int index)
{
    // The buffer starts with a word so that an empty answer, as expected for row 13, can be told
    // from no answer.
    char text[64] = "unchanged";
    effect.vendorSpecific(ModuleCommands::kOpGetParameterString, index, text, 0.0f);
    return text;
}

std::string display(AudioEffectX& effect, int index)
{
    // This text carries no unit: the high pass of the KX100H reads 248 here and 248Hz through the
    // opcode.
    char text[64] = "unchanged";
    effect.getParameterDisplay(index, text);
    return text;
}

// Gain of a section record (b0, b1, b2, reserved, a1, a2) at f, with the feedback weights added.
double sectionGain(const float* r, double f)
{
    // z1 is a delay of one sample at 44100 Hz. The recursion adds its feedback weights, so they
    // enter the denominator with a minus sign. At f = 0, z1 is 1 and the gain becomes |(b0 + b1 +
    // b2) / (1 - a1 - a2)|. Record word 3 is skipped as reserved.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * f / 44100.0);
    const std::complex<double> num = double(r[0]) + double(r[1]) * z1 + double(r[2]) * z1 * z1;
    const std::complex<double> den = 1.0 - double(r[4]) * z1 - double(r[5]) * z1 * z1;
    return std::abs(num / den);
}

struct ModelRow
{
    int kind;
    const char* name;
    // Exactly four characters and a terminator, because the identity test views this pointer as an
    // array of five chars.
    const char* id;
    int tap1Delay;
    // Counted from tap 1, not from the input: the probe with delays 40 and 30 expects its second
    // reflection at 40 + 30 + 1.
    int tap2Delay;
    float tap1Gain;
    float tap2Gain;
    // The probes use 1/16, which comes out as unity: an impulse of 0.5 through a response tap of
    // 0.5 is expected as 0.25.
    float inputGain;
    // In parameter order: the high pass frequency, then four bands of frequency, gain and Q. That
    // order is why i % 3 == 1 picks out the band frequencies.
    float defaults[CKSFXCabVst::kNumParams];
};

// The kind tells the models apart, not the id: kinds 3, 4 and 7 share CB21, and kinds 6 and 8
// share CNK2. The gains are compared for equality, so their digits must round to the very same
// float as the model's.
const ModelRow kModels[] = {
    { 0, "CAB TWEED 1X8", "CT18", 31, 1, 0.24243167f, 0.0f, 0.009765626f, { 60, 90, 5.1f, 1.1f, 190, 1.5f, 0.5f, 3219, 1, 0.3f, 12000, 0, 0.6f } },
    { 1, "CAB TWEED 1X12", "CT12", 35, 0, 0.18212892f, 0.0f, 0.02212322f, { 120, 73, 9, 2.1f, 12000, -6.6f, 0.3f, 1000, 0, 0.1f, 1000, 0, 0.1f } },
    { 2, "CAB TWEED 4X10", "CT41", 42, 0, 0.16665651f, 0.0f, 0.023193361f, { 130, 110, 6, 0.6f, 12000, -6.6f, 0.3f, 1000, 0, 0.1f, 1000, 0, 0.1f } },
    { 3, "CAB BLACK 2X10", "CB21", 0, 0, 0.0f, 0.0f, 0.02212322f, { 200, 100, 8, 2, 2223, -11.6f, 8, 1861, 5, 2.8f, 12000, -6.6f, 0.3f } },
    { 4, "CAB BLACK 2X12", "CB21", 32, 0, -0.30300906f, 0.0f, 0.031250004f, { 100, 100, 6, 1.2f, 12000, -13, 0.3f, 1000, 0, 0.1f, 1000, 0, 0.1f } },
    { 5, "CAB NORB KT12", "CNK1", 31, 0, -0.2575684f, 0.0f, 0.01809931f, { 80, 94, 8, 1.4f, 12000, -6.6f, 0.3f, 1000, 0, 0.1f, 1000, 0, 0.1f } },
    { 6, "CAB NORB KT24", "CNK2", 48, 0, 0.15151979f, 0.0f, 0.022727968f, { 60, 180, 4, 1.2f, 12000, -6.6f, 0.3f, 1000, 0, 0.1f, 1000, 0, 0.1f } },
    { 7, "CAB KX100H", "CB21", 32, 25, 0.15151979f, -0.16665651f, 0.013458254f, { 248, 154, 9, 1.8f, 322, 3.6f, 0.8f, 2947, -2.2f, 3, 1046, -5, 2 } },
    { 8, "CAB NORB KC410", "CNK2", 32, 25, -0.33331302f, 0.045440678f, 0.022845747f, { 90, 140, 12, 2.5f, 2313, 2.5f, 1.6f, 1136, -5.1f, 3, 12000, -9, 0.4f } },
    { 9, "CAB UK H30 4X12", "CUH3", 48, 21, -0.21212772f, 0.19696048f, 0.02212322f, { 100, 80, 4, 2, 600, -13.8f, 8.4f, 1408, -7.9f, 5, 12000, -7, 0.4f } },
    { 10, "CAB UK T75 4X12", "CUT7", 27, 0, 0.2727051f, 0.0f, 0.019531252f, { 90, 120, 6, 2, 1432, -5.1f, 2.7f, 925, 5.1f, 2.9f, 11580, -8, 0.4f } },
    { 11, "CAB US V30 4X12", "CUV3", 47, 12, -0.19696048f, 0.13635255f, 0.022333862f, { 110, 100, 9, 1.8f, 2766, -7.4f, 2, 684, -7.4f, 1.8f, 12000, -3, 0.4f } },
};

// Makes a failing test show the model's name where the test library would otherwise dump the bytes
// of the row.
void PrintTo(const ModelRow& row, std::ostream* os)
{
    *os << row.name;
}

class CabinetModel : public ::testing::TestWithParam<ModelRow>
{
};

// Builds one model per table row and compares its names, id, channel counts, initial engine state
// and parameters. Defaults are read twice, once as the descriptor states them and once as the
// value in force, because the two can differ.
TEST_P(CabinetModel, HasItsIdentityImageAndDefaults)
{
    const ModelRow& row = GetParam();
    auto cab = CreateCabVst(row.kind, nullptr);
    // Stops the test here on a null result, as the following lines dereference the module.
    ASSERT_NE(cab, nullptr);
    char name[64] = {};
    EXPECT_TRUE(cab->getEffectName(name));
    EXPECT_STREQ(name, row.name);
    char product[64] = {};
    EXPECT_TRUE(cab->getProductString(product));
    EXPECT_STREQ(product, row.name);
    EXPECT_EQ(cab->getAeffect()->uniqueID, vstFourCharId(*reinterpret_cast<const char(*)[5]>(row.id)));
    EXPECT_EQ(cab->getAeffect()->numInputs, 1);
    EXPECT_EQ(cab->getAeffect()->numOutputs, 1);
    EXPECT_EQ(cab->getVendorVersion(), 16777216);

    const SCabRam& ram = cab->CabRam();
    EXPECT_EQ(ram.iTap1Delay, row.tap1Delay);
    EXPECT_EQ(ram.iTap2Delay, row.tap2Delay);
    EXPECT_EQ(ram.fTap1Gain, row.tap1Gain);
    EXPECT_EQ(ram.fTap2Gain, row.tap2Gain);
    EXPECT_EQ(ram.fInputGain, row.inputGain);
    // 1023 is ten one-bits, so a masked index stays within 0 to 1023 and 1023 + 1 wraps to 0.
    EXPECT_EQ(ram.iDelayMask, 1023);
    // The state must point at the delay line of this very instance, not at a line named by the
    // constant image it started from.
    EXPECT_EQ(ram.pfDelay, cab->DelayLine());

    for (int i = 0; i < CKSFXCabVst::kNumParams; ++i)
    {
        // The descriptor field is chosen by the float argument, here 7 for the default, and the
        // answer is written through the pointer.
        float field7 = 0.0f;
        cab->vendorSpecific(ModuleCommands::kOpGetParameterDescription, i, &field7, 7.0f);
        EXPECT_EQ(field7, row.defaults[i]) << "default of row " << i;
        // A frequency default below its row (90, 73, 94 and 80 Hz low bands) is raised to the row's 100 Hz by
        // the quantisation, like any frequency; gains and Qs are kept as they are.
        const bool frequency = i % 3 == 1;
        // For kind 0, row 1 has a default of 90 and reads back as 100. Row 0 is in Hz too, but 0 %
        // 3 is 0, so its default of 60 is expected unchanged.
        const float applied = frequency ? std::max(row.defaults[i], 100.0f) : row.defaults[i];
        EXPECT_NEAR(guiValue(*cab, i), applied, 1e-3f) << "value of row " << i;
    }
}

// Holds each model's 20 response taps to common limits: the peak is exactly 1, and the first tap,
// the lowest tap, the tail and the sum stay in narrow ranges. A wrong scale, a shifted table or a
// flipped sign would break at least one of them for most responses.
TEST_P(CabinetModel, ResponseTapsKeepTheirBounds)
{
    const ModelRow& row = GetParam();
    auto cab = CreateCabVst(row.kind, nullptr);
    const float* h = cab->FirTaps();
    const float* top = std::max_element(h, h + CKSFXCabVst::kNumFirTaps);
    EXPECT_EQ(*top, 1.0f);
    // These three models peak one sample later than the others, at tap 3 instead of tap 2.
    const bool lateCone = row.kind == 0 || row.kind == 7 || row.kind == 9;
    EXPECT_EQ(top - h, lateCone ? 3 : 2);
    EXPECT_GE(h[0], 0.1142f);
    EXPECT_LE(h[0], 0.34065f);
    const float lowest = *std::min_element(h, h + CKSFXCabVst::kNumFirTaps);
    EXPECT_GE(lowest, -0.77865f);
    EXPECT_LE(lowest, -0.32165f);
    // Covers the last three taps, 17 to 19, where the response must have died down to about a
    // fifth of its peak.
    for (int k = 17; k < CKSFXCabVst::kNumFirTaps; ++k)
    {
        EXPECT_GE(h[k], -0.184f);
        EXPECT_LE(h[k], 0.202f);
    }
    // The start value 0.0 makes the additions run in double. The sum of the taps is the response's
    // gain for a constant input.
    const double sum = std::accumulate(h, h + CKSFXCabVst::kNumFirTaps, 0.0);
    EXPECT_GE(sum, 1.6765);
    EXPECT_LE(sum, 3.8465);
}

std::string kindName(const ::testing::TestParamInfo<ModelRow>& row)
{
    // The test library allows only letters, digits and underscores in these names, so the number
    // is used instead of the model name with its spaces.
    return "Kind" + std::to_string(row.param.kind);
}

INSTANTIATE_TEST_SUITE_P(Cabinets, CabinetModel, ::testing::ValuesIn(kModels), kindName);

TEST(CabinetModels, UnknownKindsMakeNothingAndTheTapRangesAreReachedByTheModels)
{
    // Valid kinds run from 0 to kNumCabModels - 1, so these two calls probe the first value
    // outside each end.
    EXPECT_EQ(CreateCabVst(-1, nullptr), nullptr);
    EXPECT_EQ(CreateCabVst(kNumCabModels, nullptr), nullptr);

    // The starting values lie far outside the tap ranges on the wrong side, so the first model
    // replaces every one of them.
    double h0Min = 9, h0Max = -9, lowMin = 9, lowMax = -9, sumMin = 99, sumMax = -99;
    for (int kind = 0; kind < kNumCabModels; ++kind)
    {
        const float* h = CreateCabVst(kind, nullptr)->FirTaps();
        const double low = *std::min_element(h, h + 20);
        const double sum = std::accumulate(h, h + 20, 0.0);
        h0Min = std::min(h0Min, double(h[0]));
        h0Max = std::max(h0Max, double(h[0]));
        lowMin = std::min(lowMin, low);
        lowMax = std::max(lowMax, low);
        sumMin = std::min(sumMin, sum);
        sumMax = std::max(sumMax, sum);
    }
    // The per-model test only shows that the limits are wide enough. This shows they are also
    // tight: some model comes within 5e-5 of each limit on the first and the lowest tap, and
    // within 5e-4 for the sums.
    EXPECT_NEAR(h0Min, 0.1142, 5e-5);
    EXPECT_NEAR(h0Max, 0.3406, 5e-5);
    EXPECT_NEAR(lowMin, -0.7786, 5e-5);
    EXPECT_NEAR(lowMax, -0.3217, 5e-5);
    EXPECT_NEAR(sumMin, 1.677, 5e-4);
    EXPECT_NEAR(sumMax, 3.846, 5e-4);

    // The two measured responses, in full.
    const float kt24[] = { 0.2417063f, 0.733511f, 1.0f, 0.8287426f, 0.4215116f, -0.04997393f, -0.4862044f,
                           -0.7422351f, -0.6934983f, -0.3634484f, 0.07045131f, 0.3603866f, 0.3683585f, 0.202055f,
                           0.06538147f, 0.01035062f, 0.01796413f, 0.07453302f, 0.0807465f, 0.013326578f };
    // Compares bytes, so even a difference in the last bit of one tap fails.
    EXPECT_EQ(std::memcmp(CreateCabVst(6, nullptr)->FirTaps(), kt24, sizeof kt24), 0);
    EXPECT_EQ(CreateCabVst(0, nullptr)->FirTaps()[19], -0.003476925f);
}

// A model of our own whose response is three taps, so the delay line can be read off the output.
const CKSFXCabVst::ParamTable kProbeParams =
    CKSFXCabVst::MakeParamTable({ 10, 1000, 0, 1, 1000, 0, 1, 1000, 0, 1, 1000, 0, 1 });
// Goes with a 10 Hz high pass and bands at 0 dB, so apart from a small low-frequency tail the
// impulse reaches the taps unchanged. The unequal gains, one of them negative, make the two
// reflections easy to tell apart.
const SCabRam kProbeRam = CKSFXCabVst::MakeInitRam(40, 30, 0.5f, -0.25f, 1.0f / 16.0f);
// Taps 0, 1 and 19 cover both ends of the response, so reading it backwards or dropping the last
// tap would show.
const float kProbeTaps[20] = { 0.5f, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.25f };
const SCabModel kProbeModel = { "PROBE", vstFourCharId("PRBE"), &kProbeRam, kProbeParams.data(), kProbeTaps };

// A probe with a tap 1 delay of 0 and a response of a single 1, which leaves only the reflections
// to be seen.
class ZeroDelayProbe : public CKSFXCabVst
{
public:
    ZeroDelayProbe() : CKSFXCabVst(nullptr, sm_model) {}
    static const SCabRam sm_ram;
    static const SCabModel sm_model;
};
const SCabRam ZeroDelayProbe::sm_ram = CKSFXCabVst::MakeInitRam(0, 3, 0.5f, -0.25f, 1.0f / 16.0f);
const float kUnitTaps[20] = { 1.0f };
const SCabModel ZeroDelayProbe::sm_model = { "PROBE", vstFourCharId("PRBE"), &sm_ram, kProbeParams.data(), kUnitTaps };

class DelayedProbe : public CKSFXCabVst
{
public:
    DelayedProbe() : CKSFXCabVst(nullptr, kProbeModel) {}
};

// Expected output of an impulse, as (sample, value) pairs; every other sample is close to 0.
void expectImpulseResponse(const std::vector<float>& out, const std::vector<std::pair<int, float>>& expected)
{
    // Walks the whole output and not just the listed samples, so a stray echo fails as well.
    // Arrivals that fall on the same sample must be given as one summed pair, because a later pair
    // replaces an earlier one.
    for (int n = 0; n < static_cast<int>(out.size()); ++n)
    {
        float want = 0.0f;
        for (const auto& e : expected)
            if (e.first == n)
                want = e.second;
        EXPECT_NEAR(out[static_cast<std::size_t>(n)], want, 4e-3f) << "sample " << n;
    }
}

TEST(CabinetEngine, ResponseTapsAndReflectionsArriveWhereTheDelaysSay)
{
    // Response taps h0, h1, h19; tap 1 after 40 + 1 samples, tap 2 after 40 + 30 + 1.
    DelayedProbe delayed;
    // The impulse of 0.5 leaves the response as 0.25, 0.5 and 0.125 at samples 0, 1 and 19. Tap 1
    // repeats these 41 samples later times 0.5, as 0.125 at 41. Tap 2 repeats them 71 samples
    // later times -0.25, as -0.0625 at 71.
    expectImpulseResponse(run(delayed, impulse(0.5f, 128)),
                          { { 0, 0.25f }, { 1, 0.5f }, { 19, 0.125f }, { 41, 0.125f }, { 42, 0.25f }, { 60, 0.0625f },
                            { 71, -0.0625f }, { 72, -0.125f }, { 90, -0.03125f } });

    // A tap 1 delay of 0 carries the previous sample's response output.
    ZeroDelayProbe zero;
    // The direct 0.5 comes first, then 0.5 * 0.5 at 0 + 1, then 0.5 * -0.25 at 0 + 3 + 1.
    expectImpulseResponse(run(zero, impulse(0.5f, 16)), { { 0, 0.5f }, { 1, 0.25f }, { 4, -0.125f } });
}

// Walks one instance through texts, descriptor queries and range rules. The steps depend on their
// order: the values set in the middle are what the final Initialize has to undo.
TEST(CabinetEngine, ParameterRulesAndTexts)
{
    CKSFXCabKx100HVst cab(nullptr);
    EXPECT_EQ(parameterString(cab, 0), "248Hz");
    EXPECT_EQ(parameterString(cab, 2), "9.000000dB");
    EXPECT_EQ(parameterString(cab, 3), "1.800000");
    // Parameters run from 0 to 12, so 13 is the first index without a row and must give an empty
    // text.
    EXPECT_EQ(parameterString(cab, 13), "");
    EXPECT_EQ(display(cab, 0), "248");
    EXPECT_EQ(display(cab, 2), "9.000000");
    EXPECT_EQ(display(cab, 13), "");
    char name[64] = "x";
    cab.getParameterName(13, name);
    EXPECT_STREQ(name, "");
    cab.getParameterName(1, name);
    EXPECT_STREQ(name, "PstLowEqFc");

    int count = -7;
    cab.vendorSpecific(ModuleCommands::kOpGetNumParameters, 0, &count, 0.0f);
    EXPECT_EQ(count, 0);
    cab.vendorSpecific(ModuleCommands::kOpGetNumParameters, 1, &count, 0.0f);
    EXPECT_EQ(count, 13);
    // Reset to a value that is no count, so that the unanswered query for group 2 can be seen to
    // leave the variable alone.
    count = -7;
    cab.vendorSpecific(ModuleCommands::kOpGetNumParameters, 2, &count, 0.0f);
    EXPECT_EQ(count, -7);
    unsigned char flag = 0xAB;
    cab.vendorSpecific(ModuleCommands::kOpGetParameterDescription, 0, &flag, 8.0f);
    EXPECT_EQ(flag, 0xAB) << "the pedal flag is not answered";
    int steps = 0;
    cab.vendorSpecific(ModuleCommands::kOpGetParameterDescription, 2, &steps, 3.0f);
    EXPECT_EQ(steps, 370);

    // Frequencies are clamped by the quantisation, gains are not clamped at all.
    setGui(cab, CKSFXCabVst::kHpf, 5000.0f);
    EXPECT_EQ(guiValue(cab, CKSFXCabVst::kHpf), 2000.0f);
    EXPECT_EQ(display(cab, 0), "2000");
    setGui(cab, CKSFXCabVst::kLowEqGain, 30.0f);
    EXPECT_NEAR(guiValue(cab, CKSFXCabVst::kLowEqGain), 30.0f, 1e-4f);
    // 154 Hz is the low band's own frequency in this model, and there a peaking band reaches its
    // full gain. This shows that the section was redesigned for 30 dB, not just that the number
    // was stored.
    EXPECT_NEAR(20.0 * std::log10(sectionGain(cab.CabRam().afLowEq, 154.0)), 30.0, 0.05);
    // A gain far beyond any design leaves a flat band instead of words that are no numbers.
    setGui(cab, CKSFXCabVst::kEq1Gain, 2000.0f);
    // With b0 at 1 and feedback at 0 the band passes its input on, where a gain of 2000 dB would
    // overflow a float.
    EXPECT_EQ(cab.CabRam().afEq1[0], 1.0f);
    EXPECT_EQ(cab.CabRam().afEq1[4], 0.0f);

    // opcode 9 brings the model's defaults back.
    ModuleCommands::Initialize(cab);
    EXPECT_EQ(guiValue(cab, CKSFXCabVst::kHpf), 248.0f);
    EXPECT_NEAR(guiValue(cab, CKSFXCabVst::kLowEqGain), 9.0f, 1e-5f);
    EXPECT_TRUE(cab.IsDspRamInitialized());
}

// Reading the Q as a normalised value gives less than 0, because 0.1 lies below the 0.3 at which
// its row starts. The value must survive as it is, and the band must become an exact pass-through
// with b0 = 1 and the other weights 0.
TEST(CabinetEngine, AQBelowItsRowIsKeptAndItsFlatBandPassesTheSignal)
{
    CKSFXCabTweed1X12Vst cab(nullptr);
    EXPECT_LT(cab.getParameter(CKSFXCabVst::kEq2Q), 0.0f);
    EXPECT_NEAR(guiValue(cab, CKSFXCabVst::kEq2Q), 0.1f, 1e-6f);
    const float* eq2 = cab.CabRam().afEq2;
    EXPECT_EQ(eq2[0], 1.0f);
    EXPECT_EQ(eq2[1], 0.0f);
    EXPECT_EQ(eq2[2], 0.0f);
    EXPECT_EQ(eq2[4], 0.0f);
    EXPECT_EQ(eq2[5], 0.0f);
}

TEST(CabinetEngine, TinyInputsEnterAsZeroAndNoStateHoldsADenormal)
{
    CKSFXCabUsV304X12Vst cab(nullptr);
    // The cut lies between 1e-10 and 1e-9. The buffer is passed directly, not through run, because
    // the zeroing has to be observed in the caller's own samples.
    std::vector<float> in = { 1e-10f, -1e-10f, 1e-9f, 0.0f };
    float* inputs[] = { in.data() };
    std::vector<float> out(4);
    float* outputs[] = { out.data() };
    cab.processReplacing(inputs, outputs, 4);
    EXPECT_EQ(in[0], 0.0f);
    EXPECT_EQ(in[1], 0.0f);
    EXPECT_EQ(in[2], 1e-9f);

    // Quiet noise, then a long silence: every state word is 0 or well clear of the denormal range.
    std::vector<float> quiet(4096);
    std::uint32_t seed = 1;
    for (float& x : quiet)
    {
        seed = seed * 1664525u + 1013904223u;
        // The shift leaves 24 bits, which a float holds exactly. Dividing gives 0 up to but not
        // including 1, and the rest maps this to about ±5e-5.
        x = (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * 1e-4f;
    }
    run(cab, quiet);
    // One second of zeros lets the recursive filters decay through the range of very small values,
    // where a state without a cut would end up denormal.
    run(cab, std::vector<float>(44100, 0.0f));
    const SCabRam& ram = cab.CabRam();
    auto clean = [](float v) { return v == 0.0f || std::fabs(v) >= 9.3e-10f; };
    for (float v : ram.afFilterHist)
        EXPECT_TRUE(clean(v)) << v;
    EXPECT_TRUE(clean(ram.fFirOut));
    for (int i = 0; i < CKSFXCabVst::kDelayLength; ++i)
        EXPECT_TRUE(clean(cab.DelayLine()[i]));
}

TEST(CabinetEngine, ClearEmptiesTheFiltersAndDelayLineButLetsTheResponseHistoryRingOut)
{
    CKSFXCabUkH304X12Vst cab(nullptr);
    // Sets the baseline: without it, the ringing seen after the clear could not be put down to the
    // loud block.
    EXPECT_EQ(run(cab, std::vector<float>(256, 0.0f)), std::vector<float>(256, 0.0f)) << "a fresh instance is silent";

    std::vector<float> loud(512);
    for (std::size_t i = 0; i < loud.size(); ++i)
        loud[i] = std::sin(0.05f * static_cast<float>(i));
    run(cab, loud);
    ModuleCommands::Clear(cab);
    const SCabRam& ram = cab.CabRam();
    EXPECT_TRUE(std::all_of(std::begin(ram.afFilterHist), std::end(ram.afFilterHist), [](float v) { return v == 0.0f; }));
    EXPECT_EQ(ram.fHpfIn, 0.0f);
    EXPECT_EQ(ram.fFirOut, 0.0f);
    EXPECT_EQ(ram.iWritePos, 0);
    EXPECT_TRUE(std::all_of(cab.DelayLine(), cab.DelayLine() + CKSFXCabVst::kDelayLength, [](float v) { return v == 0.0f; }));
    EXPECT_EQ(guiValue(cab, CKSFXCabVst::kHpf), 100.0f) << "parameters stay";

    // The response filter's own input history is kept by a clear: it rings for 19 samples.
    const std::vector<float> after = run(cab, std::vector<float>(64, 0.0f));
    // Twenty taps reach back over 19 earlier inputs. The test only asks that at least one of the
    // 19 samples is not zero.
    EXPECT_NE(std::count(after.begin(), after.begin() + 19, 0.0f), 19);

    ModuleCommands::Initialize(cab);
    EXPECT_EQ(run(cab, std::vector<float>(256, 0.0f)), std::vector<float>(256, 0.0f)) << "InitializeDspRam empties it";
}

// Probes whose lines the models do not reach: the longest delay the line holds
// (1000 + 23), and a line addressed by a smaller mask.
const SCabRam kLongestRam = CKSFXCabVst::MakeInitRam(1000, 23, 0.5f, -0.4f, 1.0f / 16.0f);
// Building the image in a lambda lets one field be changed while the result stays const. The
// delays add up to 700, more than a mask of 511 can tell apart: 700 & 511 is 188.
const SCabRam kMaskedRam = [] {
    SCabRam ram = CKSFXCabVst::MakeInitRam(300, 400, 0.3f, 0.3f, 1.0f / 16.0f);
    ram.iDelayMask = 511;
    return ram;
}();
// The order matters: the digest test finds a probe at index -1 - kind, so -1 is the longest line
// and -2 the masked one.
const SCabModel kLineProbes[] = { { "LONGEST", vstFourCharId("PRBL"), &kLongestRam, kProbeParams.data(), kProbeTaps },
                                  { "MASKED", vstFourCharId("PRBM"), &kMaskedRam, kProbeParams.data(), kProbeTaps } };

class LineProbe : public CKSFXCabVst
{
public:
    explicit LineProbe(const SCabModel& model) : CKSFXCabVst(nullptr, model) {}
};

// Guitar-like tones with overs, a stretch of values too small to keep, and silence.
std::vector<float> takeWithEdges(std::size_t length)
{
    std::vector<float> x(length);
    std::uint32_t seed = 7;
    for (std::size_t i = 0; i < length; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const float noise = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        const float t = static_cast<float>(i) / 44100.0f;
        const float tone = 0.4f * std::sin(2.0f * 3.14159265f * 110.0f * t) + 0.1f * noise;
        // Stretches of 3000 samples repeat after 12000. A take of 20000 therefore has two normal,
        // two loud and two tiny stretches but one silent one, and it ends within a tiny stretch.
        const std::size_t part = i / 3000 % 4;
        x[i] = part == 0 ? tone : (part == 1 ? 4.0f * tone : (part == 2 ? 1e-9f * noise : 0.0f));
    }
    return x;
}

// The output, the flushed input and the state words after the take in blocks of the given sizes, in turn;
// before block n, beforeBlock(cab, n).
std::vector<std::uint32_t> runInBlocks(CKSFXCabVst& cab, const std::vector<int>& sizes,
                                       const std::function<void(CKSFXCabVst&, std::size_t)>& beforeBlock = {})
{
    std::vector<float> x = takeWithEdges(20000);
    std::vector<float> y(x.size());
    for (std::size_t done = 0, n = 0; done < x.size(); ++n)
    {
        // Block sizes are used in turn and repeat, and the last block is cut to what remains. A
        // size of 0 would not advance the loop.
        const std::size_t frames = std::min<std::size_t>(static_cast<std::size_t>(sizes[n % sizes.size()]), x.size() - done);
        float* in[] = { x.data() + done };
        float* out[] = { y.data() + done };
        if (beforeBlock)
            beforeBlock(cab, n);
        cab.processReplacing(in, out, static_cast<VstInt32>(frames));
        done += frames;
    }
    // Holds output, input, state and delay line one after the other as raw words, so comparing
    // them tells -0 from 0. The state is copied only up to pfDelay, as a pointer differs between
    // instances; the words from there on stay 0.
    std::vector<std::uint32_t> bits(2 * x.size() + sizeof(SCabRam) / 4 + CKSFXCabVst::kDelayLength);
    std::memcpy(bits.data(), y.data(), sizeof(float) * y.size());
    std::memcpy(bits.data() + y.size(), x.data(), sizeof(float) * x.size());
    std::memcpy(bits.data() + 2 * x.size(), &cab.CabRam(), offsetof(SCabRam, pfDelay));
    std::memcpy(bits.data() + 2 * x.size() + sizeof(SCabRam) / 4, cab.DelayLine(), sizeof(float) * CKSFXCabVst::kDelayLength);
    return bits;
}

// Takes the wide form in blocks of 1024 as the reference, then repeats the take with uneven blocks
// and with the narrow form. Sizes such as 1, 7 and 257 leave remainders in both four and eight
// lanes, so state carried between blocks and leftover samples are covered.
TEST(CabinetEngine, TheFourAndEightLaneFormsGiveTheSameBitsInBlocksOfAnySize)
{
    const std::vector<int> whole = { 1024 };
    const std::vector<int> awkward = { 1, 255, 256, 257, 7, 64, 1000, 3, 513, 8, 9 };
    const auto check = [&](const std::function<std::unique_ptr<CKSFXCabVst>()>& make, const std::string& name) {
        CKSFXCabVst::AllowWideForm(true);
        auto wide = make();
        const std::vector<std::uint32_t> expected = runInBlocks(*wide, whole);
        auto wideSplit = make();
        EXPECT_EQ(runInBlocks(*wideSplit, awkward), expected) << name << ", eight lanes, awkward blocks";
        CKSFXCabVst::AllowWideForm(false);
        auto narrow = make();
        EXPECT_EQ(runInBlocks(*narrow, whole), expected) << name << ", four lanes";
        auto narrowSplit = make();
        EXPECT_EQ(runInBlocks(*narrowSplit, awkward), expected) << name << ", four lanes, awkward blocks";
        // The switch belongs to the class, not the instance, so it is put back for the tests that
        // follow.
        CKSFXCabVst::AllowWideForm(true);
    };
    for (int kind = 0; kind < kNumCabModels; ++kind)
        check([kind] { return CreateCabVst(kind, nullptr); }, "kind " + std::to_string(kind));
    for (const SCabModel& probe : kLineProbes)
        check([&probe] { return std::make_unique<LineProbe>(probe); }, probe.pszName);
}

// The engine's bits over blocks of 1 to 1024 frames, with overs, tiny values,
// silence and a voicing row moved every third block, held to recorded digests
// so that any faster form must keep them.
TEST(CabinetEngine, KeepsItsBitsAcrossBlockSizesAndVoicingChanges)
{
    struct Row
    {
        int kind; // a model number, or −1 and −2 for the two line probes
        std::uint64_t digest;
    };
    const Row rows[] = {
        { 0, 0x65d7a9d230e2f66cull },  { 1, 0xf5d7ecf10bc73dc4ull },  { 2, 0x0e9cf693a9371cabull },
        { 3, 0xb1d4a54f91419c85ull },  { 4, 0x8b58309ee01691acull },  { 5, 0xd7c43d2597c3f5fcull },
        { 6, 0xedbef513f0176bdfull },  { 7, 0x1376e0d0df5b1ee1ull },  { 8, 0x5768eae5f927b116ull },
        { 9, 0x11391264e232b177ull },  { 10, 0x9fbd70b97094e4b0ull }, { 11, 0x7f37db82368087ddull },
        { -1, 0xc835e60f25c14c28ull }, { -2, 0x01b3bc7fe86ca615ull },
    };
    // These 16 sizes add up to 4047, so the take of 20000 runs in 78 blocks, the last one cut from
    // 600 to 398 frames.
    const std::vector<int> sizes = { 1, 1024, 255, 256, 257, 7, 64, 1000, 3, 513, 8, 9, 17, 600, 2, 31 };
    const auto moveARow = [](CKSFXCabVst& cab, std::size_t n) {
        // Blocks 2, 5, 8 and so on move a row, which makes 26 moves in the take: each of the 13
        // parameters is moved twice, with a different value the second time.
        if (n % 3 != 2)
            return;
        // Walks the rows and their ends: the first and last values of a gain reach ±18 dB, of a Q 0.3 and 10.
        const int index = static_cast<int>(n / 3 % CKSFXCabVst::kNumParams);
        const float values[] = { 0.0f, 1.0f, 0.37f, 0.81f, 0.5f };
        cab.setParameter(index, values[n / 3 % 5]);
    };
    for (const Row& row : rows)
        for (const bool wide : { true, false })
        {
            CKSFXCabVst::AllowWideForm(wide);
            std::unique_ptr<CKSFXCabVst> cab = row.kind >= 0 ? CreateCabVst(row.kind, nullptr)
                                                             : std::make_unique<LineProbe>(kLineProbes[-1 - row.kind]);
            const std::vector<std::uint32_t> bits = runInBlocks(*cab, sizes, moveARow);
            // This is the 64-bit FNV-1a hash. Bytes are taken from the low end of each word by
            // shifting, so the digest does not depend on the machine's byte order.
            std::uint64_t fnv = 14695981039346656037ull;
            for (const std::uint32_t word : bits)
                for (int shift = 0; shift < 32; shift += 8)
                    fnv = (fnv ^ ((word >> shift) & 0xffu)) * 1099511628211ull;
            // Both forms are held to the same digest, and a failure prints the digest it found in
            // hex, in the notation of the table.
            EXPECT_EQ(fnv, row.digest) << "kind " << row.kind << (wide ? ", eight lanes" : ", four lanes") << ": 0x"
                                       << std::hex << fnv;
        }
    CKSFXCabVst::AllowWideForm(true);
}

} // namespace

// Silence is not checked there: a clear keeps the response history, which rings for 19 samples (tested above).
