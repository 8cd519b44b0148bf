// The wah pedals: two inputs and one output, the envelope on the clean input only,
// the low-EQ construction quirk, the heel and toe resonances, the clipper's fold-back.

#include "dsp/pedals/KSFXPdlWahVst.h"
#include "tests/dsp/pedals/PedalTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace pedaltest;
using AutoWah = CKSFXPdlWahAutoWahVst;
using NorbWah = CKSFXPdlWahNorbWahVst;

namespace
{
// The chain signal and the clean guitar through the module in 1024-frame blocks; returns the output.
std::vector<float> run(CKSFXVst& wah, std::vector<float> chain, std::vector<float> clean)
{
    std::vector<float> out(chain.size());
    for (std::size_t start = 0; start < chain.size(); start += 1024)
    {
        const int frames = static_cast<int>(std::min<std::size_t>(1024, chain.size() - start));
        float* in[2] = { chain.data() + start, clean.data() + start };
        float* o = out.data() + start;
        wah.ProcessReplacing(in, &o, frames);
    }
    return out;
}

// The frequency of the loudest response to quiet sines stepped in twelfth-octave steps
// over [low, high] Hz, with the low EQ flat (0 dB) so that only the band-pass speaks.
double peakFrequency(CKSFXPdlWahVst& wah, double low, double high)
{
    SetGuiValue(wah, CKSFXPdlWahVst::kLowEqGain, 0);
    run(wah, std::vector<float>(44100), std::vector<float>(44100)); // the position glide settles
    double best = 0.0;
    double bestAmplitude = -1.0;
    for (double f = low; f <= high; f *= std::pow(2.0, 1.0 / 24.0))
    {
        wah.ClearDspRam();
        const std::vector<float> out = run(wah, sine(f, 0.001, 8192), std::vector<float>(8192));
        const double amplitude = amplitudeAt(out, f, 4096, 8192);
        if (amplitude > bestAmplitude)
        {
            bestAmplitude = amplitude;
            best = f;
        }
    }
    return best;
}
} // namespace

TEST(Wah, IdentityAndChannels)
{
    AutoWah autoWah(silentHost);
    NorbWah norb(silentHost);
    EXPECT_EQ(effectName(autoWah), "AUTO WAH");
    EXPECT_EQ(productString(norb), "NORB WAH");
    EXPECT_EQ(autoWah.getAeffect()->uniqueID, vstFourCharId("PWAW"));
    EXPECT_EQ(norb.getAeffect()->uniqueID, vstFourCharId("PWNW"));
    for (CKSFXVst* wah : { static_cast<CKSFXVst*>(&autoWah), static_cast<CKSFXVst*>(&norb) })
    {
        EXPECT_EQ(wah->getAeffect()->numInputs, 2);
        EXPECT_EQ(wah->getAeffect()->numOutputs, 1);
        EXPECT_EQ(NumParameters(*wah, 0), 4);
        EXPECT_EQ(NumParameters(*wah, 1), 8);
        EXPECT_EQ(ParameterString(*wah, 8), "");
        EXPECT_EQ(ValueString(*wah, 8, 1), "");
    }
    std::vector<float> chain(16, 0.1f);
    std::vector<float> clean(16, 0.1f);
    chain[3] = 1e-10f;
    clean[4] = -1e-10f;
    float* in[2] = { chain.data(), clean.data() };
    float out[16];
    float* o = out;
    norb.ProcessReplacing(in, &o, 16);
    EXPECT_EQ(chain[3], 0.0f);
    EXPECT_EQ(clean[4], 0.0f);
}

// The defaults of 5 to 7 overwrite what TYPE set, and TYPE runs once more.
TEST(Wah, AutoWahLowEqConstructionQuirk)
{
    AutoWah wah(silentHost);
    EXPECT_EQ(GetGuiValue(wah, 3), 1.0f);
    EXPECT_EQ(GetGuiValue(wah, CKSFXPdlWahVst::kLowEqGain), 50.0f);
    EXPECT_EQ(ParameterString(wah, CKSFXPdlWahVst::kLowEqGain), "5.000000dB");
    char display[32] = {};
    wah.GetParameterDisplay(CKSFXPdlWahVst::kLowEqGain, display);
    EXPECT_STREQ(display, "5.0");
    EXPECT_EQ(ParameterString(wah, 3), "QT22");

    SetGuiValue(wah, 3, 0);
    EXPECT_EQ(GetGuiValue(wah, CKSFXPdlWahVst::kLowEqGain), 30.0f);
    EXPECT_EQ(ParameterString(wah, 3), "QT21");
    SetGuiValue(wah, CKSFXPdlWahVst::kLowEqGain, 70);
    EXPECT_EQ(GetGuiValue(wah, CKSFXPdlWahVst::kLowEqGain), 70.0f);
    SetGuiValue(wah, 3, 5); // no such TYPE: the voicing stays
    EXPECT_EQ(GetGuiValue(wah, CKSFXPdlWahVst::kLowEqGain), 70.0f);
    EXPECT_EQ(wah.WahRam()->fOutputLevel, 0.2348327934741974f);
}

TEST(Wah, EnvelopeFollowsTheCleanInputOnly)
{
    AutoWah wah(silentHost);
    const std::vector<float> loud = noise(44100);
    run(wah, loud, std::vector<float>(44100));
    EXPECT_EQ(wah.WahRam()->fEnvelope, 0.0f) << "a loud chain signal with a silent clean input leaves it at rest";
    EXPECT_EQ(wah.WahRam()->fEnvelopeSmooth, 0.0f);
    run(wah, std::vector<float>(44100), loud);
    EXPECT_GT(wah.WahRam()->fEnvelopeSmooth, 0.1f) << "the clean input opens it";
}

// Resting positions and the band-pass peak they give (a twelfth of an octave is 6 %).
TEST(Wah, HeelAndToeResonances)
{
    struct Row
    {
        const char* name;
        std::unique_ptr<CKSFXPdlWahVst> wah;
        int index; // a parameter and its value ...
        float value;
        int position; // ... with MANUAL (NORB WAH) or POLARITY (AUTO WAH, SENS 0)
        double hz;
    };
    Row rows[] = {
        { "CLOSE 0", std::make_unique<NorbWah>(silentHost), NorbWah::kClose, 0, 0, 300 },
        { "CLOSE 90", std::make_unique<NorbWah>(silentHost), NorbWah::kClose, 90, 0, 500 },
        { "OPEN 0", std::make_unique<NorbWah>(silentHost), NorbWah::kOpen, 0, 90, 1030 },
        { "OPEN 90", std::make_unique<NorbWah>(silentHost), NorbWah::kOpen, 90, 90, 3010 },
        { "AUTO UP", std::make_unique<AutoWah>(silentHost), AutoWah::kSens, 0, 0, 394 },
        { "AUTO DOWN", std::make_unique<AutoWah>(silentHost), AutoWah::kSens, 0, 1, 2164 },
    };
    for (Row& row : rows)
    {
        SetGuiValue(*row.wah, row.index, row.value);
        const bool norb = dynamic_cast<NorbWah*>(row.wah.get()) != nullptr;
        SetGuiValue(*row.wah, norb ? static_cast<int>(NorbWah::kManual) : static_cast<int>(AutoWah::kPolarity),
                   static_cast<float>(row.position));
        const double peak = peakFrequency(*row.wah, 150.0, 5000.0);
        EXPECT_NEAR(peak / row.hz, 1.0, 0.07) << row.name << ": peak at " << peak << " Hz";
    }
}

// The curve 2g − g|g| folds back beyond |g| = 1: g = 1.5 gives 0.75, 2 gives 0, and
// beyond 1 + √2 the limit gives −1. g is set through the output level with a DC
// input at the toe, where the EQ is faded out.
TEST(Wah, ClipperFoldsBackWithinUnity)
{
    auto dcOutput = [](float level) {
        NorbWah wah(silentHost);
        SetGuiValue(wah, NorbWah::kManual, 90);
        run(wah, std::vector<float>(44100), std::vector<float>(44100));
        KSFX::StoreWord(wah.WahRam()->fOutputLevel, level);
        return run(wah, std::vector<float>(8192, 0.5f), std::vector<float>(8192)).back();
    };
    const float tiny = 1e-4f;
    const double m = dcOutput(tiny) / (2.0 * 16.0 * tiny); // the resonator's DC level
    struct Row
    {
        double g;
        float out;
    };
    const Row rows[] = { { 0.5, 0.75f }, { 1.0, 1.0f }, { 1.5, 0.75f }, { 2.0, 0.0f }, { 3.0, -1.0f }, { 8.0, -1.0f } };
    for (const Row& row : rows)
        EXPECT_NEAR(dcOutput(static_cast<float>(row.g / (16.0 * m))), row.out, 2e-3f) << "g " << row.g;
}
