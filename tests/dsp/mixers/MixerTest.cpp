#include "dsp/framework/ModuleCommands.h"
#include "dsp/mixers/MixerVst.h"
#include "dsp/mixers/ParameterEx.h"


#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kVolume = 0;
constexpr int kPan = 1;
constexpr int kMute = 2;
constexpr int kRec = 3;

int param(int strip, int kind)
{
    return strip * 4 + kind;
}

std::string display(CMixerVstBase& mixer, int index)
{
    char text[64] = {};
    mixer.getParameterDisplay(index, text);
    return text;
}

std::string command(CMixerVstBase& mixer, int opcode, int index)
{
    char text[64] = {};
    mixer.vendorSpecific(opcode, index, text, 0.0f);
    return text;
}

// Runs a mixer on constant inputs, one value per input strip on both sides, long
// enough for every glide to settle; returns the last frame of the four outputs.
struct MixerRun
{
    float out[4];
};

MixerRun runConstant(CMixerVstBase& mixer, const std::vector<float>& strips, int frames = 44100)
{
    const int planes = static_cast<int>(strips.size()) * 2;
    std::vector<std::vector<float>> in(static_cast<std::size_t>(planes), std::vector<float>(1024));
    std::vector<std::vector<float>> out(4, std::vector<float>(1024));
    std::vector<float*> inPtr, outPtr;
    for (int p = 0; p < planes; ++p)
    {
        std::fill(in[static_cast<std::size_t>(p)].begin(), in[static_cast<std::size_t>(p)].end(),
                  strips[static_cast<std::size_t>(p / 2)]);
        inPtr.push_back(in[static_cast<std::size_t>(p)].data());
    }
    for (auto& plane : out)
        outPtr.push_back(plane.data());
    int last = 0;
    for (int done = 0; done < frames; done += 1024)
    {
        last = std::min(1024, frames - done);
        mixer.processReplacing(inPtr.data(), outPtr.data(), last);
    }
    MixerRun run {};
    for (int ch = 0; ch < 4; ++ch)
        run.out[ch] = out[static_cast<std::size_t>(ch)][static_cast<std::size_t>(last - 1)];
    return run;
}
} // namespace

TEST(Mixer, ReportsIdentityCountsAndNames)
{
    CMixer3chVst mix3(nullptr);
    CMixer5chVst mix5(nullptr);
    CMixerVstBase base(nullptr, 2);
    EXPECT_EQ(mix3.getAeffect()->uniqueID, vstFourCharId("MIX3"));
    EXPECT_EQ(mix5.getAeffect()->uniqueID, vstFourCharId("MIX5"));
    EXPECT_EQ(mix3.GetUniqueId(), vstFourCharId("MIX3"));
    EXPECT_EQ(base.GetUniqueId(), vstFourCharId("GMIX"));
    EXPECT_EQ(mix3.getAeffect()->numInputs, 6);
    EXPECT_EQ(mix5.getAeffect()->numInputs, 10);
    EXPECT_EQ(mix5.getAeffect()->numOutputs, 4);
    EXPECT_EQ(mix3.GetNumInputChannels(), 3);
    EXPECT_EQ(base.GetNumInputChannels(), 2);
    EXPECT_EQ(mix3.getVendorVersion(), 0x50000);

    for (int index : { 0, 1 })
    {
        int count = 0;
        mix3.vendorSpecific(ModuleCommands::kOpGetNumParameters, index, &count, 0.0f);
        EXPECT_EQ(count, 20);
        mix5.vendorSpecific(ModuleCommands::kOpGetNumParameters, index, &count, 0.0f);
        EXPECT_EQ(count, 28);
    }
    EXPECT_EQ(mix3.getAeffect()->numParams, 20);

    char text[64] = {};
    mix3.getParameterName(param(0, kVolume), text);
    EXPECT_STREQ(text, "CH1 VOLUME");
    mix3.getParameterName(param(3, kPan), text);
    EXPECT_STREQ(text, "MASTER PAN");
    mix3.getParameterName(param(4, kRec), text);
    EXPECT_STREQ(text, "OUT3/4 REC");
    mix5.getParameterName(param(4, kMute), text);
    EXPECT_STREQ(text, "CH5 MUTE");
    mix3.getProgramName(text);
    EXPECT_STREQ(text, "unused");
}

TEST(Mixer, DescriptorQueriesClampFieldAndIndex)
{
    CMixer3chVst mixer(nullptr);
    float value = 0.0f;
    mixer.vendorSpecific(ModuleCommands::kOpGetParameterDescription, param(0, kVolume), &value, 9.0f); // field 9 answers as field 7
    EXPECT_FLOAT_EQ(value, 0.795276f);
    mixer.vendorSpecific(ModuleCommands::kOpGetParameterDescription, param(1, kPan), &value, 6.0f);
    EXPECT_EQ(value, 127.0f);
    std::int32_t kind = 0;
    mixer.vendorSpecific(ModuleCommands::kOpGetParameterDescription, param(1, kPan), &kind, 0.0f);
    EXPECT_EQ(kind, 18);
    char text[64] = {};
    mixer.vendorSpecific(ModuleCommands::kOpGetParameterDescription, param(2, kMute), text, 1.0f);
    EXPECT_STREQ(text, "CH3 MUTE");
    mixer.vendorSpecific(ModuleCommands::kOpGetParameterDescription, param(0, kVolume), text, 2.0f);
    EXPECT_STREQ(text, "dB");

    // Index −3 acts on index 0, index 1000 on the last one (OUT3/4 REC).
    mixer.setParameter(-3, 0.0f);
    EXPECT_EQ(mixer.getParameter(0), 0.0f);
    EXPECT_EQ(display(mixer, 0), "-oo  ");
    mixer.setParameter(1000, 0.0f);
    EXPECT_EQ(mixer.Strip(4).fRec, 0.0f);
    EXPECT_EQ(mixer.getParameter(19), 0.0f);
    EXPECT_EQ(mixer.getParameter(param(3, kRec)), 1.0f);
}

// The volume law, its texts and the dB text rules.
TEST(Mixer, VolumeLawAndTexts)
{
    struct Case
    {
        float x;
        float gain;
        const char* text;
    };
    const Case cases[] = {
        { 1.0f, 1.995262f, "  6.0" },
        { 0.79527599f, 1.0f, "  0.0" },
        { 0.0f, CMixerVstBase::kSilentGain, "-oo  " },
        { 1.0e-10f, CMixerVstBase::kSilentGain, "-oo  " },
    };
    CMixer3chVst mixer(nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        mixer.setParameter(param(1, kVolume), c.x);
        EXPECT_FLOAT_EQ(mixer.Strip(1).fVolGain, c.gain);
        EXPECT_EQ(display(mixer, param(1, kVolume)), c.text);
    }
    EXPECT_EQ(mixer.getParameter(param(1, kVolume)), 0.0f);

    // Between table entries the gain interpolates, then rounds to a whole 0.1 dB.
    for (int k = 1; k < 1000; ++k)
    {
        mixer.setParameter(param(0, kVolume), static_cast<float>(k) / 1000.0f);
        const double steps = 200.0 * std::log10(static_cast<double>(mixer.Strip(0).fVolGain));
        ASSERT_NEAR(steps, std::round(steps), 2e-3) << "x = " << k / 1000.0;
    }
    // Monotonic fader: a higher position never gives a lower gain.
    float previous = 0.0f;
    for (int k = 1; k <= 100; ++k)
    {
        mixer.setParameter(param(0, kVolume), static_cast<float>(k) / 100.0f);
        EXPECT_GE(mixer.Strip(0).fVolGain, previous);
        previous = mixer.Strip(0).fVolGain;
    }

    struct Text
    {
        float db;
        const char* text;
    };
    const Text texts[] = {
        { 0.0f, "  0.0" }, { -6.02f, "- 6.0" }, { -12.34f, "-12.3" }, { 5.97f, "  6.0" },
        { -0.04f, "  0.0" }, { -0.96f, "- 1.0" }, { -99.94f, "-99.9" }, { -99.95f, "-oo" }, { -150.0f, "-oo" },
    };
    for (const Text& t : texts)
    {
        char text[16] = {};
        CParameterEx::float01toString(t.db, text);
        EXPECT_STREQ(text, t.text) << t.db;
    }
}

TEST(Mixer, PanLawSwitchesAndTexts)
{
    struct Case
    {
        float x;
        float left;
        float right;
        const char* text;
    };
    const Case cases[] = {
        { 0.5f, 1.0f, 1.0f, "CENTER" },
        { 0.0f, 1.0f, CMixerVstBase::kSilentGain, "LEFT" },
        { 1.0f, CMixerVstBase::kSilentGain, 1.0f, "RIGHT" },
        { 0.25f, 1.0f, 0.5f, "L31" },    // position 32
        { 0.75f, 0.48f, 1.0f, "R32" },   // position 95
        { 0.01f, 1.0f, 0.01f, "L62" },   // position 1
        { 2.0f, CMixerVstBase::kSilentGain, 1.0f, "RIGHT" }, // clamped to 1
    };
    CMixer5chVst mixer(nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        mixer.setParameter(param(2, kPan), c.x);
        EXPECT_FLOAT_EQ(mixer.Strip(2).fPanGainL, c.left);
        EXPECT_FLOAT_EQ(mixer.Strip(2).fPanGainR, c.right);
        EXPECT_EQ(display(mixer, param(2, kPan)), c.text);
    }
    // Through the command protocol the GUI value 0 to 127 becomes value / 127; the
    // parameter string ends with the PAN label, a line feed.
    float gui = 64.0f;
    mixer.vendorSpecific(ModuleCommands::kOpSetParameterFromGui, param(0, kPan), &gui, 0.0f);
    EXPECT_FLOAT_EQ(mixer.getParameter(param(0, kPan)), 64.0f / 127.0f);
    mixer.vendorSpecific(ModuleCommands::kOpGetParameterFromGui, param(0, kPan), &gui, 0.0f);
    EXPECT_FLOAT_EQ(gui, 64.0f);
    mixer.setParameter(param(0, kPan), 0.5f);
    EXPECT_EQ(command(mixer, 3, param(0, kPan)), "CENTER\n");
    EXPECT_EQ(command(mixer, 3, param(0, kVolume)), "  0.0dB");

    // MUTE and REC switch at 0.5; MUTE shows "ON" when muted.
    mixer.setParameter(param(1, kMute), 0.49f);
    EXPECT_EQ(mixer.Strip(1).fMute, 0.0f);
    EXPECT_EQ(display(mixer, param(1, kMute)), "ON");
    mixer.setParameter(param(1, kMute), 0.5f);
    EXPECT_EQ(mixer.Strip(1).fMute, 1.0f);
    EXPECT_EQ(display(mixer, param(1, kMute)), "OFF");
    mixer.setParameter(param(1, kRec), 0.3f);
    EXPECT_EQ(display(mixer, param(1, kRec)), "OFF");
    mixer.setParameter(param(1, kRec), 0.7f);
    EXPECT_EQ(display(mixer, param(1, kRec)), "ON");
}

// MASTER carries every unmuted input, OUT3/4 only those whose REC is on; the sums
// are clamped to ±1.
TEST(Mixer, RoutesInputsToMasterAndRecordOutputs)
{
    CMixer3chVst mixer(nullptr);
    mixer.setParameter(param(1, kRec), 0.0f);  // strip 2 reaches MASTER only
    mixer.setParameter(param(2, kMute), 0.0f); // strip 3 reaches neither
    MixerRun run = runConstant(mixer, { 0.1f, 0.2f, 0.4f });
    EXPECT_NEAR(run.out[0], 0.3f, 1e-5f);
    EXPECT_NEAR(run.out[1], 0.3f, 1e-5f);
    EXPECT_NEAR(run.out[2], 0.1f, 1e-5f);
    EXPECT_NEAR(run.out[3], 0.1f, 1e-5f);

    // Hard left on strip 1: its right side is gone from both sums.
    mixer.setParameter(param(0, kPan), 0.0f);
    run = runConstant(mixer, { 0.1f, 0.2f, 0.4f });
    EXPECT_NEAR(run.out[0], 0.3f, 1e-5f);
    EXPECT_NEAR(run.out[1], 0.2f, 1e-5f);
    EXPECT_NEAR(run.out[3], 0.0f, 1e-5f);

    // All strips at +6 dB on full-scale input: the outputs stop at ±1.
    CMixer5chVst loud(nullptr);
    for (int s = 0; s < 7; ++s)
        loud.setParameter(param(s, kVolume), 1.0f);
    run = runConstant(loud, { 1.0f, 1.0f, 1.0f, -1.0f, 1.0f });
    for (float y : run.out)
        EXPECT_EQ(y, 1.0f);
    run = runConstant(loud, { -1.0f, -1.0f, -1.0f, -1.0f, -1.0f });
    for (float y : run.out)
        EXPECT_EQ(y, -1.0f);
}

// A peak holds until the host reads it; the block after a read starts it again.
TEST(Mixer, PeakMeterRestartsAfterARead)
{
    CMixer3chVst mixer(nullptr);
    runConstant(mixer, { 0.5f, 0.0f, 0.0f });
    runConstant(mixer, { 0.1f, 0.0f, 0.0f }, 1024);
    // The glides settle within a few parts in 10^5 of their targets.
    constexpr float kTolerance = 1e-4f;
    float peak = 0.0f;
    mixer.vendorSpecific(ModuleCommands::kOpGetDspValue, 0, &peak, 0.0f); // strip 0 left
    EXPECT_NEAR(peak, 0.5f, kTolerance);
    mixer.vendorSpecific(ModuleCommands::kOpGetDspValue, 6, &peak, 0.0f); // MASTER left
    EXPECT_NEAR(peak, 0.5f, kTolerance);
    mixer.vendorSpecific(ModuleCommands::kOpGetDspValue, 0, &peak, 0.0f); // read again before a block: unchanged
    EXPECT_NEAR(peak, 0.5f, kTolerance);

    runConstant(mixer, { 0.1f, 0.0f, 0.0f }, 1024);
    EXPECT_NEAR(mixer.GetPeakLevel(0, 0), 0.1f, kTolerance);
    EXPECT_NEAR(mixer.GetPeakLevel(3, 0), 0.1f, kTolerance);
    // The right sides were never read: they still hold the loud block.
    EXPECT_NEAR(mixer.GetPeakLevel(0, 1), 0.5f, kTolerance);
    EXPECT_NEAR(mixer.GetPeakLevel(3, 1), 0.5f, kTolerance);
}

// Setting the rate recomputes the glides: 2^−23 in 50 ms for volume, 2^−10 in 40 ms for pan.
TEST(Mixer, SmoothingCoefficientsFollowTheRate)
{
    CMixer3chVst mixer(nullptr);
    EXPECT_NEAR(mixer.Strip(0).fVolCoef, 0.99279f, 1e-5f);
    EXPECT_NEAR(mixer.Strip(0).fPanCoef, 0.99608f, 1e-5f);
    EXPECT_EQ(mixer.SetCoefficient(3, 44100.0f, 0.05f), 1.0f);
    mixer.setSampleRate(22050.0f);
    EXPECT_NEAR(std::pow(mixer.Strip(4).fVolCoef, 22050.0f * 0.05f), 1.0f / 8388608.0f, 1e-9f);
    EXPECT_NEAR(std::pow(mixer.Strip(4).fPanCoef, 22050.0f * 0.04f), 1.0f / 1024.0f, 1e-6f);
}

