// The bi chorus and the chorus and flanger engine.

#include "dsp/framework/ModuleCommands.h"
#include "dsp/modulation/KSFXModBiChorusVst.h"
#include "dsp/modulation/KSFXModChorusVst.h"
#include "tests/dsp/modulation/ModulationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

using namespace modtest;

namespace
{
// Full-scale noise, different on the two sides.
Stereo noise(std::size_t frames)
{
    Stereo s(frames);
    std::uint32_t seed = 0x1234567u;
    for (std::size_t i = 0; i < frames; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        s.left[i] = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        seed = seed * 1664525u + 1013904223u;
        s.right[i] = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    return s;
}

Stereo biChorus(int mode, float speed2, const Stereo& input)
{
    CKSFXModBiChorusVst effect(nullptr);
    SetGuiValue(effect, CKSFXModBiChorusVst::kMode, static_cast<float>(mode));
    SetGuiValue(effect, CKSFXModBiChorusVst::kSpeed2, speed2);
    SetGuiValue(effect, CKSFXModBiChorusVst::kMix, 100.0f);
    return process(effect, input);
}

TEST(BiChorus, SerialCarriesVoiceTwoOnBothSidesAndParallelOneVoicePerSide)
{
    Stereo mono = noise(8192);
    mono.right = mono.left;

    // In series both outputs carry voice 2 over their own dry input.
    const Stereo serial = biChorus(0, 38.0f, mono);
    EXPECT_EQ(serial.left, serial.right);

    // PARA2: both voices on LFO 1, in phase; SPEED2 changes nothing.
    const Stereo para2 = biChorus(2, 38.0f, mono);
    EXPECT_EQ(para2.left, para2.right);
    EXPECT_EQ(biChorus(2, 90.0f, mono).left, para2.left);

    // PARA1 runs LFO 2 at SPEED2, PARA3 half a cycle from LFO 1: the sides differ.
    const Stereo para1 = biChorus(1, 90.0f, mono);
    const Stereo para3 = biChorus(3, 38.0f, mono);
    EXPECT_NE(para1.left, para1.right);
    EXPECT_NE(para3.left, para3.right);
    EXPECT_EQ(biChorus(3, 90.0f, mono).right, para3.right);
}

TEST(BiChorus, ModeOutsideTheListKeepsTheModeInForce)
{
    CKSFXModBiChorusVst effect(nullptr);
    SetGuiValue(effect, CKSFXModBiChorusVst::kMode, 0.0f);
    SetGuiValue(effect, CKSFXModBiChorusVst::kMode, 4.0f);
    const auto* ram = effect.ModuleRam();
    EXPECT_EQ(ram->iParallel, 0);
    EXPECT_EQ(ram->fDelayBase, 0.00025f);
    EXPECT_EQ(ram->fDelayWidth, 0.01175f);
    EXPECT_EQ(ram->iLfo2PhaseOffset, -1);
    EXPECT_EQ(GetGuiValue(effect, CKSFXModBiChorusVst::kMode), 4.0f);
}

TEST(BiChorus, StartAndEndMeasureATapLikeTwoFootSwitchPresses)
{
    CKSFXModBiChorusVst effect(nullptr);
    effect.setSampleRate(44100.0f);
    SetGuiValue(effect, CKSFXModBiChorusVst::kStart, 1.0f);
    EXPECT_EQ(DspValue(effect, 0), 1.0f);
    process(effect, Stereo(22050));
    SetGuiValue(effect, CKSFXModBiChorusVst::kEnd, 1.0f);
    EXPECT_EQ(GetGuiValue(effect, CKSFXModBiChorusVst::kSpeed1), 65.0f); // 0.5 s: 2 Hz
    EXPECT_EQ(GetGuiValue(effect, CKSFXModBiChorusVst::kStart), 1.0f);
    EXPECT_EQ(GetGuiValue(effect, CKSFXModBiChorusVst::kEnd), 1.0f);
    EXPECT_EQ(DspValue(effect, 0), 0.0f);
}

// The delayed mono sum first reaches the outputs q + 2 samples after an impulse
// (q the whole delay): the loop writes it one sample late and the read is heard on the next.
struct DelayCase
{
    const char* row;
    std::function<std::unique_ptr<CKSFXModChorusVst>()> make;
    std::vector<std::pair<int, float>> settings;
    int firstWetSample;
};

TEST(ChorusEngine, RestPositionsGiveTheModelsDelayRanges)
{
    using Flanger = CKSFXModChorusClassicFlangerVst;
    using Classic = CKSFXModChorusClassicVst;
    using Delay = CKSFXModChorusDelayVst;
    const DelayCase kCases[] = {
        // 0.5 ms = 22.05 samples at MANUAL 90, 16 ms = 705.6 at MANUAL 0.
        { "flanger MANUAL 90", [] { return std::make_unique<Flanger>(nullptr); }, { { 1, 0.f }, { 3, 90.f }, { 5, 100.f }, { 2, 0.f } }, 24 },
        { "flanger MANUAL 0", [] { return std::make_unique<Flanger>(nullptr); }, { { 1, 0.f }, { 3, 0.f }, { 5, 100.f }, { 2, 0.f } }, 707 },
        // 1.6 ms = 70.56 samples.
        { "classic MANUAL 90", [] { return std::make_unique<Classic>(nullptr); }, { { 1, 0.f }, { 2, 90.f }, { 3, 2.f } }, 72 },
        // 0.5 ms at TIME 0, 1.4 s = 61,740 samples at TIME 90.
        { "mod delay TIME 0", [] { return std::make_unique<Delay>(nullptr); }, { { 1, 0.f }, { 3, 0.f }, { 5, 100.f }, { 2, 0.f } }, 24 },
        { "mod delay TIME 90", [] { return std::make_unique<Delay>(nullptr); }, { { 1, 0.f }, { 3, 90.f }, { 5, 100.f }, { 2, 0.f } }, 61741 },
    };
    for (const DelayCase& c : kCases)
    {
        SCOPED_TRACE(c.row);
        auto effect = c.make();
        for (const auto& [index, value] : c.settings)
            SetGuiValue(*effect, index, value);
        // A fast LFO smoothing corner, so that the rest position is reached at once.
        int count = 0;
        effect->vendorSpecific(ModuleCommands::kOpGetNumParameters, 1, &count, 0.0f);
        SetGuiValue(*effect, count - 1, 2000.0f);
        // Silence leaves the line empty; a clear would also restart the smoothed LFO from 0.
        settle(*effect, 22050);

        const Stereo out = process(*effect, impulse(static_cast<std::size_t>(c.firstWetSample) + 64, 0.5f));
        int first = -1;
        for (std::size_t i = 1; i < out.left.size() && first < 0; ++i)
            if (std::fabs(out.right[i]) > 1.0e-4f)
                first = static_cast<int>(i);
        EXPECT_NEAR(first, c.firstWetSample, 1);
    }
}

// Left = aL·in + bL·wet, right = aR·in + bR·wet, wet being the delayed mono sum.
struct OutputWayCase
{
    const char* row;
    std::function<std::unique_ptr<CKSFXModChorusVst>()> make;
    int modeIndex;
    float mode;
    float aL, aR, bL, bR;
};

TEST(ChorusEngine, OutputWaysOfClassicChorusAndModDelay)
{
    using Classic = CKSFXModChorusClassicVst;
    using Delay = CKSFXModChorusDelayVst;
    const float m3 = 0.707945645f;
    const OutputWayCase kCases[] = {
        { "classic MODE 1", [] { return std::make_unique<Classic>(nullptr); }, 3, 0.f, m3, m3, m3, m3 },
        { "classic MODE 2: dry left, delayed right", [] { return std::make_unique<Classic>(nullptr); }, 3, 1.f, 1.f, 0.f, 0.f, 1.f },
        { "classic MODE 3: vibrato", [] { return std::make_unique<Classic>(nullptr); }, 3, 2.f, 0.f, 0.f, 1.f, 1.f },
        { "mod delay MODE 1", [] { return std::make_unique<Delay>(nullptr); }, 4, 0.f, 1.f, 1.f, 1.f, 1.f },
        { "mod delay MODE 2: dry left, echo right", [] { return std::make_unique<Delay>(nullptr); }, 4, 1.f, 1.f, 0.f, 0.f, 1.f },
        { "mod delay MODE 3: echo inverted right", [] { return std::make_unique<Delay>(nullptr); }, 4, 2.f, 1.f, 1.f, 1.f, -1.f },
    };
    for (const OutputWayCase& c : kCases)
    {
        SCOPED_TRACE(c.row);
        auto effect = c.make();
        SetGuiValue(*effect, c.modeIndex, c.mode);
        if (c.modeIndex == 4)
        {
            SetGuiValue(*effect, 3, 0.0f);   // TIME: a short echo
            SetGuiValue(*effect, 5, 100.0f); // MIX
        }
        settle(*effect);
        Clear(*effect);
        const Stereo out = process(*effect, impulse(4096, 0.5f));
        EXPECT_FLOAT_EQ(out.left[0], c.aL * 0.5f);
        EXPECT_FLOAT_EQ(out.right[0], c.aR * 0.5f);
        float heard = 0.0f;
        for (std::size_t i = 1; i < out.left.size(); ++i)
        {
            const float wet = out.right[i] / c.bR;
            // The smoothed wet level rests within its smoothing's dead band of the target.
            EXPECT_NEAR(out.left[i], c.bL * wet, 1.0e-4f * std::fabs(wet)) << "sample " << i;
            heard += std::fabs(wet);
        }
        EXPECT_GT(heard, 0.01f);
    }
}

TEST(ChorusEngine, FlangerTriggerRestartsTheLfoAtOffset)
{
    CKSFXModChorusClassicFlangerVst effect(nullptr);
    enum { kOffset = 4, kTrigger = 6 };
    struct Case
    {
        float offset;
        std::int32_t phase;
    };
    // OFFSET 100 is a whole half cycle, 2^31, which wraps to the same triangle top.
    const Case kCases[] = { { 0.0f, 0 }, { 50.0f, 0x40000000 }, { 100.0f, INT32_MIN } };
    for (const Case& c : kCases)
    {
        process(effect, Stereo(1000));
        SetGuiValue(effect, kOffset, c.offset);
        SetGuiValue(effect, kTrigger, 1.0f);
        process(effect, Stereo(1));
        EXPECT_EQ(effect.ModuleRam()->iPhase, c.phase) << "OFFSET " << c.offset;
        EXPECT_EQ(effect.ModuleRam()->iLfoTrigger, 0);
    }
    EXPECT_EQ(GetGuiValue(effect, kTrigger), 1.0f);
    EXPECT_EQ(effect.getParameter(kTrigger), 0.0f);
}

TEST(ChorusEngine, LfoSmoothingCornerZeroFreezesTheLfo)
{
    CKSFXModChorusStereoVst effect(nullptr);
    process(effect, Stereo(5000));
    SetGuiValue(effect, 5, 0.0f);
    const float frozen = effect.ModuleRam()->fLfoLpf;
    process(effect, Stereo(20000));
    EXPECT_EQ(effect.ModuleRam()->fLfoLpfCoef, 1.0f);
    EXPECT_EQ(effect.ModuleRam()->fLfoLpf, frozen);
}

TEST(ChorusEngine, ClearSilencesTheWetPathAtOnce)
{
    CKSFXModChorusDelayVst effect(nullptr);
    process(effect, noise(20000));
    Clear(effect);
    Stereo input(2048);
    input.left.assign(2048, 0.25f);
    input.right.assign(2048, 0.25f);
    const Stereo out = process(effect, input);
    // With TIME 47 the echo is far away: the first samples are the dry input alone.
    for (std::size_t i = 0; i < out.left.size(); ++i)
        ASSERT_EQ(out.left[i], 0.25f) << i;
}
} // namespace
