// The signal chain on every model: silence, bounds, the input flush, what each
// reset clears, and a plucked string through the default sound.
#include "dsp/framework/ModuleCommands.h"
#include "tests/support/AllocationCounter.h"
#include "tests/dsp/amps/AmpModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using Amp = CKSFXAmpVst;

// Full-scale uniform noise, the same every run.
std::vector<float> noise(std::size_t frames, std::uint32_t seed = 0x9E3779B9u)
{
    std::vector<float> out(frames);
    for (float& x : out)
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        x = static_cast<float>(static_cast<double>(seed) / 2147483647.5 - 1.0);
    }
    return out;
}

// One second of a plucked low A (110 Hz): a noise burst circulating through a damped averaging loop.
std::vector<float> pluckedString()
{
    const std::size_t period = 401;
    std::vector<float> loop = noise(period, 12345u);
    for (float& x : loop)
        x *= 0.5f;
    std::vector<float> out(44100);
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const std::size_t k = i % period;
        out[i] = loop[k];
        loop[k] = 0.498f * (loop[k] + loop[(k + 1) % period]);
    }
    return out;
}

// Processes a signal in place in blocks of 1024 frames.
void process(AudioEffectX& amp, std::vector<float>& signal)
{
    for (std::size_t start = 0; start < signal.size(); start += 1024)
    {
        float* planes[1] = { signal.data() + start };
        const int frames = static_cast<int>(std::min<std::size_t>(1024, signal.size() - start));
        amp.processReplacing(planes, planes, frames);
    }
}

bool allZero(const std::vector<float>& signal)
{
    for (float x : signal)
        if (x != 0.0f)
            return false;
    return true;
}

class AmpChain : public ::testing::TestWithParam<SAmpModelRow>
{
};

std::string rowName(const ::testing::TestParamInfo<SAmpModelRow>& info)
{
    return info.param.szTestName;
}
} // namespace

TEST_P(AmpChain, SilenceGivesExactSilenceOnANewModelAndAfterInitializeDspRam)
{
    auto amp = GetParam().create(nullptr);
    std::vector<float> silence(4096, 0.0f);
    process(*amp, silence);
    EXPECT_TRUE(allZero(silence)) << "new model";

    std::vector<float> loud = noise(8192);
    process(*amp, loud);
    ModuleCommands::Initialize(*amp);
    std::vector<float> after(4096, 0.0f);
    process(*amp, after);
    EXPECT_TRUE(allZero(after)) << "after InitializeDspRam";
}

TEST_P(AmpChain, PluckedStringAtDefaultsIsFiniteBoundedAndHeard)
{
    auto amp = GetParam().create(nullptr);
    std::vector<float> signal = pluckedString();
    process(*amp, signal);
    double energy = 0.0;
    for (float y : signal)
    {
        ASSERT_TRUE(std::isfinite(y));
        ASSERT_LE(std::fabs(y), 1.0f);
        energy += static_cast<double>(y) * y;
    }
    const double rms = std::sqrt(energy / static_cast<double>(signal.size()));
    EXPECT_GT(rms, 1e-3) << "the default sound is audible";
    EXPECT_LT(rms, 0.9) << "and not a square wave at full scale";
}

// ClearDspRam empties the preamp and tone memories and leaves the power stage and the
// smoothed gains alone, so silence afterwards decays from a small, bounded remainder.
TEST_P(AmpChain, ClearDspRamClearsThePreampAndTonePathOnly)
{
    auto amp = GetParam().create(nullptr);
    std::vector<float> loud = noise(4096);
    process(*amp, loud);
    const SAmpRam& ram = *amp->ModuleRam();
    const SAmpRam before = ram;
    ModuleCommands::Clear(*amp);

    EXPECT_EQ(ram.dBriteLp, 0.0);
    EXPECT_EQ(ram.adOsUpHist[0], 0.0);
    EXPECT_EQ(ram.afOsDownHist[0], 0.0f);
    EXPECT_EQ(ram.afPstEq3Out[0], 0.0f);
    EXPECT_EQ(ram.afZrShelfHist[1], 0.0f);
    EXPECT_EQ(ram.fPowerOut, before.fPowerOut);
    EXPECT_EQ(std::memcmp(ram.afPowerRing, before.afPowerRing, sizeof ram.afPowerRing), 0);
    EXPECT_EQ(std::memcmp(ram.afPowerDownHist, before.afPowerDownHist, sizeof ram.afPowerDownHist), 0);
    EXPECT_EQ(ram.fGainSmoothed, before.fGainSmoothed);
    EXPECT_EQ(std::memcmp(ram.afHpf, before.afHpf, sizeof ram.afHpf), 0);

    std::vector<float> silence(8192, 0.0f);
    process(*amp, silence);
    float tail = 0.0f;
    for (std::size_t i = silence.size() - 1024; i < silence.size(); ++i)
        tail = std::max(tail, std::fabs(silence[i]));
    EXPECT_LT(tail, 1e-3f);
}

TEST_P(AmpChain, ProcessReplacingAllocatesNothing)
{
    auto amp = GetParam().create(nullptr);
    std::vector<float> signal = noise(4096);
    const tumbra::test::AllocationCounter counter;
    process(*amp, signal);
    EXPECT_EQ(counter.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Amps, AmpChain, ::testing::ValuesIn(kAmpModelRows), rowName);

TEST(AmpChainDetail, InputFlushWritesTinySamplesBackAsZero)
{
    CKSFXAmpKt24Vst amp(nullptr);
    float in[4] = { 1e-10f, -1e-10f, 1e-9f, 0.25f };
    float out[4] = {};
    float* inputs[1] = { in };
    float* outputs[1] = { out };
    amp.processReplacing(inputs, outputs, 4);
    EXPECT_EQ(in[0], 0.0f);
    EXPECT_EQ(in[1], 0.0f);
    EXPECT_EQ(in[2], 1e-9f);
    EXPECT_EQ(in[3], 0.25f);
    amp.processReplacing(inputs, outputs, 0); // nothing to do
    amp.processReplacing(inputs, outputs, -3);
}

TEST(AmpChainDetail, SwitchedOffStagesKeepTheirMemories)
{
    // KT24 runs without negative feedback; JVM skips "PreHPF".
    CKSFXAmpKt24Vst kt24(nullptr);
    CKSFXAmpJvmVst jvm(nullptr);
    for (AudioEffectX* amp : { static_cast<AudioEffectX*>(&kt24), static_cast<AudioEffectX*>(&jvm) })
    {
        ModuleCommands::SetGuiValue(*amp, Amp::kGain, 100);
        ModuleCommands::SetGuiValue(*amp, Amp::kZrGain, 100);
        std::vector<float> loud = noise(4096);
        process(*amp, loud);
    }
    EXPECT_EQ(kt24.ModuleRam()->fNfbLp, 0.0f);
    EXPECT_EQ(kt24.ModuleRam()->fResIn, 0.0f);
    EXPECT_EQ(kt24.ModuleRam()->fResOut, 0.0f);
    EXPECT_NE(kt24.ModuleRam()->afPreHpfHist[0], 0.0f);
    EXPECT_EQ(jvm.ModuleRam()->afPreHpfHist[0], 0.0f);
    EXPECT_EQ(jvm.ModuleRam()->afPreHpfHist[1], 0.0f);
    EXPECT_NE(jvm.ModuleRam()->fNfbLp, 0.0f);
    EXPECT_NE(jvm.ModuleRam()->fResOut, 0.0f);
}

// With "GAIN" 0 the smoothed gain stops on the guard's grid instead of reaching 0.
TEST(AmpChainDetail, PreampGainAtZeroSettlesOnTheGuardGrid)
{
    CKSFXAmpKt24Vst amp(nullptr);
    std::vector<float> silence(44100, 0.0f);
    process(amp, silence);
    EXPECT_NEAR(amp.ModuleRam()->fGainSmoothed, 0.375f, 1e-4f); // the glide stalls a few steps short
    ModuleCommands::SetGuiValue(amp, Amp::kGain, 0);
    std::vector<float> more(2 * 44100, 0.0f);
    process(amp, more);
    EXPECT_EQ(amp.ModuleRam()->fGainSmoothed, std::ldexp(127.0f, -30));
}

// "TONE POSITION" moves the stack from before the preamp to after the power-stage drive.
TEST(AmpChainDetail, TonePositionMovesTheToneStack)
{
    CKSFXAmpKt24Vst amp(nullptr); // position 0
    ModuleCommands::SetGuiValue(amp, Amp::kZrGain, 0);
    std::vector<float> signal = noise(2048);
    process(amp, signal);
    EXPECT_NE(amp.ModuleRam()->afToneIn[0], 0.0f) << "before the preamp the stack sees the input";

    ModuleCommands::SetGuiValue(amp, Amp::kTonePosition, 1);
    ModuleCommands::Clear(amp);
    std::vector<float> again = noise(2048);
    process(amp, again);
    // After the drive gain zS, which glides to 0 with "ZR GAIN" 0, the stack sees nothing.
    EXPECT_EQ(amp.ModuleRam()->afToneIn[0], 0.0f);
}

