// The talk modulator: the models' channel routing, the vowel tables, the control
// path (DEPTH 0 holding MANUAL, the peak's decay toward the bottom or the top) and
// the texts.

#include "dsp/framework/ModuleCommands.h"
#include "dsp/modulation/KSFXModTalkModVst.h"
#include "tests/dsp/conformance/ModuleConformance.h"
#include "tests/dsp/modulation/ModulationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

using namespace modtest;

namespace
{
// Binds a module type at compile time: the captureless lambda builds a new Module on the host
// callback it is given and hands ownership to the caller.
template <typename Module>
ModuleFactory factoryOf()
{
    return [](audioMasterCallback host) { return std::make_unique<Module>(host); };
}

// Left, right and control planes, and the two outputs.
struct Planes
{
    // The five planes have one common length, which run() takes from left alone; a plane resized
    // on its own would be read or written past its end.
    std::vector<float> left, right, control, outLeft, outRight;

    // Sized construction sets every sample to 0, so a plane that a test does not fill is silence.
    explicit Planes(std::size_t frames)
        : left(frames), right(frames), control(frames), outLeft(frames), outRight(frames)
    {
    }
};

// A linear congruential generator whose state wraps modulo 2^32, so one seed gives the same noise
// on every run. The state is scaled in double, because a float cannot hold all 32 bits. Seed 1
// steps to 1015568748, which maps to 0.4729 - 1 = -0.5271; with gain 0.9 the first sample is about
// -0.474.
void fillNoise(std::vector<float>& plane, std::uint32_t seed, float gain)
{
    for (float& x : plane)
    {
        seed = seed * 1664525u + 1013904223u;
        x = gain * static_cast<float>(static_cast<double>(seed) / 2147483648.0 - 1.0);
    }
}

void run(AudioEffectX& effect, Planes& p)
{
    // Feeds the effect in blocks of at most 1024 frames and leaves its state alone between them.
    // 44100 frames make 43 full blocks and a last one of 68.
    for (std::size_t start = 0; start < p.left.size(); start += 1024)
    {
        const int frames = static_cast<int>(std::min<std::size_t>(1024, p.left.size() - start));
        // The third input is the control signal that moves the filters; only the first two carry
        // audio.
        float* in[3] = { p.left.data() + start, p.right.data() + start, p.control.data() + start };
        float* out[2] = { p.outLeft.data() + start, p.outRight.data() + start };
        effect.processReplacing(in, out, frames);
    }
}
} // namespace

TEST(TalkMod, TalkModKeepsLeftEqualToRight)
{
    CKSFXModTalkModTalkVst talk(nullptr);
    Planes p(44100);
    // The two sides get different seeds and gains, so equal outputs can only come from both
    // carrying one common signal.
    fillNoise(p.left, 1, 0.9f);
    fillNoise(p.right, 2, 0.3f);
    fillNoise(p.control, 3, 1.0f);
    run(talk, p);
    bool heard = false;
    for (std::size_t i = 0; i < p.outLeft.size(); ++i)
    {
        ASSERT_EQ(p.outLeft[i], p.outRight[i]) << "sample " << i;
        // Without this check, two silent outputs would pass the equality test as well.
        heard = heard || p.outLeft[i] != 0.0f;
    }
    EXPECT_TRUE(heard);
}

TEST(TalkMod, FiltronKeepsItsChannelsApart)
{
    for (int side = 0; side < 2; ++side)
    {
        CKSFXModTalkModFiltronVst filtron(nullptr);
        Planes p(22050);
        // Only one input is filled and the other stays at 0, so the opposite output must be
        // exactly 0: even a tiny leak between the channels fails.
        fillNoise(side == 0 ? p.left : p.right, 5, 0.8f);
        fillNoise(p.control, 6, 1.0f);
        run(filtron, p);
        const std::vector<float>& fed = side == 0 ? p.outLeft : p.outRight;
        const std::vector<float>& other = side == 0 ? p.outRight : p.outLeft;
        double energy = 0.0;
        for (std::size_t i = 0; i < fed.size(); ++i)
        {
            ASSERT_EQ(other[i], 0.0f) << "side " << side << " sample " << i;
            energy += fed[i] * fed[i];
        }
        // A sum of squares above 1 over 22050 samples means an RMS of roughly 0.007 or more, so
        // the fed side really passes sound.
        EXPECT_GT(energy, 1.0) << "side " << side;
    }
}

// TYPE names the bottom vowel then the top vowel; a TYPE outside the list keeps the last vowels.
TEST(TalkMod, TypeLoadsTheVowelTable)
{
    using Talk = CKSFXModTalkModTalkVst;
    struct Row
    {
        int type;
        int bottom;
        int top;
        const char* text;
    };
    const Row rows[] = { { 0, 0, 1, "A-E" }, { 3, 0, 4, "A-U" }, { 4, 1, 2, "E-I" }, { 7, 2, 3, "I-O" }, { 9, 3, 4, "O-U" } };
    Talk talk(nullptr);
    for (const Row& row : rows)
    {
        SetGuiValue(talk, Talk::kModelParam, static_cast<float>(row.type));
        EXPECT_EQ(ParameterString(talk, Talk::kModelParam), row.text);
        for (int n = 0; n < 3; ++n)
        {
            EXPECT_EQ(talk.ModuleRam()->afFreqAtBottom[n], Talk::sm_afVowelFreq[row.bottom][n]) << row.text;
            EXPECT_EQ(talk.ModuleRam()->afFreqAtTop[n], Talk::sm_afVowelFreq[row.top][n]) << row.text;
        }
    }
    EXPECT_EQ(talk.ModuleRam()->afFreqAtBottom[0], 0.07144166f) << "O";
    // The checks below rely on the loop having ended on TYPE 9. TYPE 12 has no text, and the O and
    // U frequencies of that last row must still be in place.
    SetGuiValue(talk, Talk::kModelParam, 12);
    EXPECT_EQ(ParameterString(talk, Talk::kModelParam), "");
    EXPECT_EQ(talk.ModuleRam()->afFreqAtBottom[1], 0.17056276f) << "still O";
    EXPECT_EQ(talk.ModuleRam()->afFreqAtTop[2], 0.34848025f) << "still U";
}

// DEPTH 0: the filters sit at the MANUAL position whatever the control does —
// (MANUAL/90)⁴ of the way up for FILTRON, (MANUAL/90)² for TALK MOD.
TEST(TalkMod, DepthZeroHoldsManual)
{
    struct Row
    {
        const char* name;
        // The unique_ptr makes a row movable but not copyable, so the loop below has to take its
        // rows by reference.
        std::unique_ptr<CKSFXModTalkModVst> module;
        float exponent;
    };
    Row rows[] = {
        { "FILTRON", std::make_unique<CKSFXModTalkModFiltronVst>(nullptr), 4.0f },
        { "TALK MOD", std::make_unique<CKSFXModTalkModTalkVst>(nullptr), 2.0f },
    };
    for (Row& row : rows)
    {
        CKSFXModTalkModVst& m = *row.module;
        SetGuiValue(m, CKSFXModTalkModVst::kDepth, 0);
        SetGuiValue(m, CKSFXModTalkModVst::kManual, 60);
        // At MANUAL 60 the position is (2/3)^4 = 0.198 for FILTRON and (2/3)^2 = 0.444 for TALK
        // MOD.
        const float k = std::pow(60.0f / 90.0f, row.exponent);
        // Silent, full-scale and again silent control, one second each on the same instance: the
        // filters must hold still while the control plays and after it stops.
        for (int pass = 0; pass < 3; ++pass)
        {
            Planes p(44100);
            fillNoise(p.left, 10, 0.5f);
            fillNoise(p.control, 11, pass == 1 ? 1.0f : 0.0f);
            run(m, p);
            for (int n = 0; n < 3; ++n)
            {
                // Linear interpolation in the record's own frequency units between the two ends,
                // with k = 0 at the bottom and k = 1 at the top.
                const float expected = m.ModuleRam()->afFreqAtBottom[n] * (1.0f - k) + m.ModuleRam()->afFreqAtTop[n] * k;
                EXPECT_NEAR(m.ModuleRam()->afBandFreq[n], expected, 1e-5f) << row.name << " filter " << n + 2;
            }
        }
    }
}

// DEPTH 100: after a full-scale control the peak is 1 at once; in silence it decays
// and the filters fall back to the bottom for "UP" and to the top for "DOWN".
TEST(TalkMod, SilentControlReturnsToTheRestingEnd)
{
    for (int polarity = 0; polarity < 2; ++polarity)
    {
        CKSFXModTalkModFiltronVst filtron(nullptr);
        SetGuiValue(filtron, CKSFXModTalkModVst::kDepth, 100);
        SetGuiValue(filtron, CKSFXModTalkModVst::kSens, 100);
        SetGuiValue(filtron, CKSFXModTalkModVst::kPolarity, static_cast<float>(polarity));
        settle(filtron, 4410);
        Planes loud(64);
        fillNoise(loud.control, 21, 1.0f);
        // The noise hardly ever reaches full scale, so the first sample is forced to exactly 1.
        // The peak is read after all 64 frames and must still be exactly 1 then.
        loud.control[0] = 1.0f;
        run(filtron, loud);
        EXPECT_EQ(filtron.ModuleRam()->fPeak, 1.0f) << "a full-scale control sets the peak at once";

        // run() takes a non-const reference, which a temporary Planes cannot bind to;
        // dereferencing the unique_ptr gives an lvalue that lives until the call returns. The
        // planes hold ten seconds of silence.
        run(filtron, *std::make_unique<Planes>(10 * 44100));
        const auto* ram = filtron.ModuleRam();
        const float* end = polarity == 0 ? ram->afFreqAtBottom : ram->afFreqAtTop;
        EXPECT_NEAR(ram->afBandFreq[1], end[1], 1e-4f) << "POLARITY " << polarity;
    }
}

TEST(TalkMod, Texts)
{
    CKSFXModTalkModFiltronVst filtron(nullptr);
    CKSFXModTalkModTalkVst talk(nullptr);
    EXPECT_EQ(ParameterString(filtron, CKSFXModTalkModVst::kModelParam), "6.0");
    EXPECT_EQ(ParameterString(filtron, CKSFXModTalkModVst::kPolarity), "UP");
    EXPECT_EQ(ParameterString(talk, CKSFXModTalkModVst::kPolarity), "DOWN");
    EXPECT_EQ(ParameterString(talk, CKSFXModTalkModVst::kModelParam), "E-I");
    EXPECT_EQ(ParameterString(talk, CKSFXModTalkModVst::kAttack), "5.0");
    EXPECT_EQ(ParameterString(talk, CKSFXModTalkModVst::kHpfFc), "200Hz");
    // MANUAL and SENS print on different scales: 90 reads 10.0, which fits value / 10 + 1, while
    // SENS 50 reads 5.0, which is value / 10.
    EXPECT_EQ(ValueString(filtron, CKSFXModTalkModVst::kManual, 90), "10.0");
    EXPECT_EQ(ValueString(talk, CKSFXModTalkModVst::kSens, 50), "5.0");
    // With seven parameters in all, index 7 is the first one past the end and gives an empty text.
    EXPECT_EQ(ValueString(talk, 7, 1), "");
    int count = 0;
    // The second argument selects which count is written through the pointer: 0 gives 6 and 1
    // gives 7.
    talk.vendorSpecific(ModuleCommands::kOpGetNumParameters, 0, &count, 0.0f);
    EXPECT_EQ(count, 6);
    talk.vendorSpecific(ModuleCommands::kOpGetNumParameters, 1, &count, 0.0f);
    EXPECT_EQ(count, 7);
}
