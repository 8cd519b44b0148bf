/*
 * Checks the input high-pass and the two treble shelves with steps, steady tones, noise and
 * silence. The shelves are measured at the two ends of the spectrum and then in series, where the
 * second must undo the first. These filters carry their memories from run to run, so each
 * measurement begins with a fresh instance. The remaining checks cover reported values, texts and
 * descriptors.
 */
#include "dsp/framework/ModuleCommands.h"
#include "dsp/guitarpath/KSFXHpfVst.h"
#include "dsp/guitarpath/KSFXShelvingHighEqVst.h"
#include "tests/dsp/guitarpath/GuitarPathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace GuitarPathTest;

TEST(InputHighPass, BlocksDcAndPassesSteps)
{
    CKSFXHpfVst hpf(nullptr);
    // Sample 44100 lies one second after the step at 44.1 kHz. With 0.99987 kept per sample, 0.5 ·
    // 0.99987^44100 is about 0.0016, the value expected below.
    const std::vector<float> out = runMono(hpf, std::vector<float>(44101, 0.5f));
    EXPECT_EQ(out[0], 0.5f) << "a step passes at once";
    EXPECT_NEAR(out[1] / out[0], 0.99987f, 1e-6f);
    EXPECT_NEAR(out[44100], 0.0016f, 0.0001f);
    EXPECT_EQ(CKSFXHpfVst(nullptr).getAeffect()->uniqueID, vstFourCharId("HPFT"));
}

TEST(InputHighPass, ItsParameterIsReportedButDoesNotChangeTheSound)
{
    CKSFXHpfVst hpf(nullptr);
    CKSFXHpfVst reference(nullptr);
    EXPECT_EQ(ParameterString(hpf, 0), "1.000000Hz");
    EXPECT_EQ(display(hpf, 0), "1.000000");
    // Far above the default of 1 Hz, so a filter that followed the parameter would differ clearly
    // from the reference.
    SetGuiValue(hpf, 0, 1000.0f);
    EXPECT_EQ(ParameterString(hpf, 0), "1000.000000Hz");
    EXPECT_EQ(GetGuiValue(hpf, 0), 1000.0f);
    EXPECT_EQ(GetGuiValue(hpf, 1), 1.0f);
    EXPECT_EQ(ParameterString(hpf, 1), "");

    std::vector<float> x(256);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = std::sin(0.3f * static_cast<float>(i)) * 0.7f;
    // Exact equality is possible because both instances start from the same state and get the same
    // samples.
    EXPECT_EQ(runMono(hpf, x), runMono(reference, x));

    EXPECT_EQ(NumParameters(hpf, 0), 0);
    EXPECT_EQ(NumParameters(hpf, 1), 1);
    int kind = -1;
    hpf.vendorSpecific(ModuleCommands::kOpGetParameterDescription, 0, &kind, 0.0f);
    EXPECT_EQ(kind, 8);
    // The filler survives the query, so field 8 writes nothing for this module; the noise gate
    // answers the same field with 0.
    unsigned char flag = 0xAB;
    hpf.vendorSpecific(ModuleCommands::kOpGetParameterDescription, 0, &flag, 8.0f);
    EXPECT_EQ(flag, 0xAB);
}

namespace
{
// Steady-state gain of a mono run of a signal, measured over its last samples.
float steadyGain(AudioEffectX& effect, float (*signal)(int), int numInputs)
{
    // Long enough for the filter to settle before the last two samples are measured.
    const int frames = 4096;
    Planes in(static_cast<std::size_t>(numInputs), std::vector<float>(frames));
    for (auto& plane : in)
        for (int i = 0; i < frames; ++i)
            plane[static_cast<std::size_t>(i)] = signal(i);
    const Planes out = run(effect, in, numInputs);
    float ratio = 0.0f;
    for (int ch = 0; ch < numInputs; ++ch)
    {
        ratio = std::fabs(out[static_cast<std::size_t>(ch)][frames - 1] / signal(frames - 1));
        // The sample before must give the same ratio, otherwise the filter has not settled and the
        // gain means nothing. The magnitudes are compared because the alternating signal changes
        // sign between the two.
        EXPECT_NEAR(std::fabs(out[static_cast<std::size_t>(ch)][frames - 2] / signal(frames - 2)), ratio, 1e-4f);
    }
    return ratio;
}

float dc(int)
{
    return 0.25f;
}

// Alternating signs are the highest frequency the sample rate can carry, where a high shelf
// reaches its full gain.
float nyquist(int i)
{
    return i % 2 == 0 ? 0.25f : -0.25f;
}
} // namespace

TEST(Emphasis, LiftsTheTrebleByTheShelfAndDeEmphasisLowersItByAsMuch)
{
    const float nyquistGain = std::pow(10.0f, 4.5f / 20.0f); // 1.679
    // Separate instances for the two signals, since the memory left by the constant one would
    // disturb the alternating one. De-emphasis must give 1/1.679, about 0.596, at the top and
    // leave the constant signal alone.
    CKSFXShelvingHighEqEmphasisMonoVst emphasisDc(nullptr);
    EXPECT_NEAR(steadyGain(emphasisDc, dc, 1), 1.0f, 1e-5f);
    CKSFXShelvingHighEqEmphasisMonoVst emphasis(nullptr);
    EXPECT_NEAR(steadyGain(emphasis, nyquist, 1), nyquistGain, 1e-4f);
    CKSFXShelvingHighEqDeEmphasisVst deEmphasisDc(nullptr);
    EXPECT_NEAR(steadyGain(deEmphasisDc, dc, 2), 1.0f, 1e-5f);
    CKSFXShelvingHighEqDeEmphasisVst deEmphasis(nullptr);
    EXPECT_NEAR(steadyGain(deEmphasis, nyquist, 2), 1.0f / nyquistGain, 1e-4f);
}

TEST(Emphasis, FollowedByDeEmphasisGivesTheSignalBack)
{
    CKSFXShelvingHighEqEmphasisMonoVst emphasis(nullptr);
    CKSFXShelvingHighEqDeEmphasisVst deEmphasis(nullptr);
    // −20 dBFS uniform noise.
    std::vector<float> noise(8192);
    // The seed must not be 0: the shifts and XORs below would then yield 0 forever.
    std::uint32_t seed = 7;
    for (float& x : noise)
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        // Scales the 32-bit number to 0 … 1, then to −0.1 … 0.1.
        x = (static_cast<float>(seed) / 4294967296.0f * 2.0f - 1.0f) * 0.1f;
    }
    const std::vector<float> lifted = runMono(emphasis, noise);
    // The mono result feeds both channels, so besides restoring the noise the two outputs must
    // match bit for bit.
    Planes stereo { lifted, lifted };
    const Planes back = run(deEmphasis, stereo, 2);
    for (std::size_t i = 0; i < noise.size(); ++i)
    {
        // Allows for rounding in two filters. ASSERT stops at the first bad sample instead of
        // reporting up to 8192 of them.
        ASSERT_NEAR(back[0][i], noise[i], 1e-5f) << i;
        ASSERT_EQ(back[1][i], back[0][i]) << i;
    }
}

TEST(InputFilters, FreshInstancesTurnSilenceIntoSilence)
{
    CKSFXHpfVst hpf(nullptr);
    CKSFXShelvingHighEqEmphasisMonoVst emphasis(nullptr);
    CKSFXShelvingHighEqDeEmphasisVst deEmphasis(nullptr);
    // Compared exactly: a fresh filter has nothing in its memory that could leak into the output.
    const std::vector<float> silence(512, 0.0f);
    EXPECT_EQ(runMono(hpf, silence), silence);
    EXPECT_EQ(runMono(emphasis, silence), silence);
    Planes stereo { silence, silence };
    EXPECT_EQ(run(deEmphasis, stereo, 2), (Planes { silence, silence }));
}

TEST(Emphasis, IdentityTextsAndDescriptors)
{
    CKSFXShelvingHighEqEmphasisMonoVst emphasis(nullptr);
    CKSFXShelvingHighEqDeEmphasisVst deEmphasis(nullptr);
    EXPECT_EQ(emphasis.getAeffect()->uniqueID, vstFourCharId("SHEM"));
    EXPECT_EQ(deEmphasis.getAeffect()->uniqueID, vstFourCharId("SEDE"));
    EXPECT_EQ(deEmphasis.getAeffect()->numInputs, 2);
    char name[64] = {};
    deEmphasis.getEffectName(name);
    EXPECT_STREQ(name, "DE EMPHASIS");
    emphasis.getProductString(name);
    EXPECT_STREQ(name, "EMPHASIS MONO");

    EXPECT_EQ(display(emphasis, 0), "3581");
    EXPECT_EQ(display(emphasis, 1), "4.5");
    EXPECT_EQ(display(deEmphasis, 1), "-4.5");
    // There is no row 2. The helper fills its buffer with "unchanged", so an empty text proves
    // that the module cleared it.
    EXPECT_EQ(display(deEmphasis, 2), "");
    // The two text paths format differently: the display gives 3581, the parameter string six
    // decimals and the unit.
    EXPECT_EQ(ParameterString(emphasis, 0), "3581.000000Hz");
    EXPECT_EQ(ParameterString(deEmphasis, 1), "-4.500000dB");
    EXPECT_NEAR(GetGuiValue(deEmphasis, 1), -4.5f, 1e-5f);
    EXPECT_EQ(NumParameters(deEmphasis, 0), 0);
    EXPECT_EQ(NumParameters(deEmphasis, 1), 2);
    char rowName[32] = {};
    deEmphasis.vendorSpecific(ModuleCommands::kOpGetParameterDescription, 1, rowName, 1.0f);
    EXPECT_STREQ(rowName, "SHEQGain");
    int steps = 0;
    deEmphasis.vendorSpecific(ModuleCommands::kOpGetParameterDescription, 1, &steps, 3.0f);
    EXPECT_EQ(steps, 890);
    unsigned char flag = 0xAB;
    emphasis.vendorSpecific(ModuleCommands::kOpGetParameterDescription, 0, &flag, 8.0f);
    EXPECT_EQ(flag, 0xAB);

    // A corner far beyond the row is kept inside it.
    SetGuiValue(emphasis, 0, 1.0e9f);
    // 16000 is the top of the row, so the stored value itself is limited, not just its text.
    EXPECT_EQ(GetGuiValue(emphasis, 0), 16000.0f);
}
