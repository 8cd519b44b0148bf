// The time-and-pitch stage: the input buffer beside the engine, and the
// stretch engine over Rubber Band as the song's real-time pull drives it.
#include "engine/TimePitch.h"
#include "platform/stretch/ElastiqueMCIf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
struct Engine
{
    Engine() { EXPECT_EQ(CElastiqueMCIf::CreateInstance(raw, 512, 2, 44100.0f, 0), 0); }
    ~Engine() { CElastiqueMCIf::DestroyInstance(raw); }
    CElastiqueMCIf* operator->() const { return raw; }
    CElastiqueMCIf* raw = nullptr;
};

// A stereo source of a 441 Hz tone (left) and its negation (right).
struct ToneSource
{
    std::vector<float> left, right;
    long long position = 0;

    float* const* take(int frames)
    {
        left.resize(static_cast<std::size_t>(frames));
        right.resize(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i)
        {
            const float v = 0.5f * std::sin(2.0f * 3.14159265f * 441.0f * static_cast<float>(position++) / 44100.0f);
            left[static_cast<std::size_t>(i)] = v;
            right[static_cast<std::size_t>(i)] = -v;
        }
        planes[0] = left.data();
        planes[1] = right.data();
        return planes;
    }
    float* planes[2] {};
};
} // namespace

TEST(TimePitch, ChannelsAreClampedAndAClearedBufferHasItsRoom)
{
    EXPECT_EQ(CTimePitch(0).GetNumChannels(), 1);
    EXPECT_EQ(CTimePitch(5).GetNumChannels(), 2);

    CTimePitch buffer(2);
    EXPECT_EQ(buffer.GetBlankBufferSamples(), 253951);
    std::vector<float> a(10, 1.0f);
    float* both[2] = { a.data(), a.data() };
    EXPECT_EQ(buffer.SetData(both, 10), 10u);
    EXPECT_EQ(buffer.GetBlankBufferSamples(), 253941);
    buffer.ClearBuffer();
    EXPECT_EQ(buffer.GetBlankBufferSamples(), 253951);
    EXPECT_EQ(buffer.GetFramesWritten(), 0.0);
}

TEST(TimePitch, NullChannelGivesMinusOneAndLeavesTheIndex)
{
    CTimePitch buffer(2);
    std::vector<float> a(10, 1.0f);
    float* oneMissing[2] = { a.data(), nullptr };
    EXPECT_EQ(buffer.SetData(oneMissing, 10), static_cast<unsigned>(-1));
    EXPECT_EQ(buffer.GetWriteIndex(), 0);
    EXPECT_EQ(buffer.SetData(oneMissing, 0), 0u);
}

// The fall starts one sample before the hop, so the sum is one to within
// the slope of one sample.
TEST(TimePitch, WindowsOneHopApartSumToOne)
{
    CTimePitch buffer(1);
    EXPECT_EQ(buffer.GetWindow(0), 0.0);
    EXPECT_EQ(buffer.GetWindow(2000), 1.0);
    EXPECT_EQ(buffer.GetWindow(6000), 0.0);
    for (int i = 4096; i <= 4607; ++i)
        EXPECT_NEAR(buffer.GetWindow(i) + buffer.GetWindow(i - 4096), 1.0, 4e-3) << i;
}

TEST(Stretcher, RefusesAnythingButTwoChannelsAt44100)
{
    CElastiqueMCIf* instance = nullptr;
    EXPECT_EQ(CElastiqueMCIf::CreateInstance(instance, 512, 1, 44100.0f, 0), -1);
    EXPECT_EQ(instance, nullptr);
    EXPECT_EQ(CElastiqueMCIf::CreateInstance(instance, 512, 2, 48000.0f, 0), -1);
}

TEST(Stretcher, FactorsAreClampedAndTempoMapsToStretch)
{
    // The song's pull: stretch = clamp(1 / tempo), pitch = clamp(pitch ratio).
    struct Case
    {
        float tempo, pitchRatio, stretch, pitch;
    };
    Engine engine;
    for (const Case c : { Case { 0.4f, 1.0f, 2.0f, 1.0f }, Case { 4.0f, 1.0f, 0.5f, 1.0f },
                          Case { 1.0f, 3.0f, 1.0f, 2.0f }, Case { 1.0f, 0.1f, 1.0f, 0.5f } })
    {
        float pitch = c.pitchRatio;
        engine->SetStretchPitchQFactor(1.0f / c.tempo, pitch, false);
        EXPECT_EQ(engine->GetStretchFactor(), c.stretch);
        EXPECT_EQ(pitch, c.pitch);
    }
}

TEST(Stretcher, UnitFactorsPassAudioThroughUntouched)
{
    Engine engine;
    ToneSource source;
    float pitch = 1.0f;
    engine->SetStretchPitchQFactor(1.0f, pitch, false);
    EXPECT_FALSE(engine->IsStretching());
    std::vector<float> l(471), r(471);
    float* out[2] = { l.data(), r.data() };
    const int m = engine->GetFramesNeeded(471);
    EXPECT_EQ(m, 471);
    float* const* in = source.take(m);
    EXPECT_EQ(engine->ProcessData(const_cast<float**>(in), m, out), 471);
    EXPECT_EQ(l, source.left);
    EXPECT_EQ(engine->GetTimePos(), 471);
}

TEST(Stretcher, TheInputPositionCountsPastTwoToTheThirtyOneFrames)
{
    // Thirteen and a half hours of a song looped without a seek.
    Engine engine;
    float pitch = 1.0f;
    engine->SetStretchPitchQFactor(1.0f, pitch, false);
    constexpr int kBlock = 4096;
    std::vector<float> l(kBlock, 0.25f), r(kBlock, 0.25f), outL(kBlock), outR(kBlock);
    float* in[2] = { l.data(), r.data() };
    float* out[2] = { outL.data(), outR.data() };
    const long long target = (1LL << 31) + 10 * kBlock;
    for (long long fed = 0; fed < target; fed += kBlock)
        engine->ProcessData(in, engine->GetFramesNeeded(kBlock), out);
    EXPECT_EQ(engine->GetFramesFed(), target);
    EXPECT_EQ(engine->GetTimePos(), target);
    EXPECT_EQ(outL.back(), 0.25f);
}

// Over many blocks of uneven sizes every block is written in full with no
// frame missing after the start, and the input position follows the
// stretch within the engine's latency.
TEST(Stretcher, WritesExactlyTheFramesAskedAndTracksTheInputPosition)
{
    struct Case
    {
        float stretch, pitch;
    };
    const int sizes[] = { 256, 471, 1024, 4096, 17, 3000 };
    for (const Case c : { Case { 0.8f, 1.0f }, Case { 2.0f, 1.0f }, Case { 0.5f, 2.0f }, Case { 1.0f, 0.75f } })
    {
        Engine engine;
        ToneSource source;
        float pitch = c.pitch;
        engine->SetStretchPitchQFactor(c.stretch, pitch, false);
        engine->Reset();
        EXPECT_TRUE(engine->IsStretching());
        std::vector<float> l(4096, 7.0f), r(4096, 7.0f);
        float* out[2] = { l.data(), r.data() };
        long long output = 0;
        for (int block = 0; block < 120; ++block)
        {
            const int n = sizes[block % 6];
            const int m = engine->GetFramesNeeded(n);
            EXPECT_LE(m, 9216);
            std::fill(l.begin(), l.end(), 7.0f);
            EXPECT_EQ(engine->ProcessData(const_cast<float**>(source.take(m)), m, out), n);
            for (int i = 0; i < n; ++i)
                ASSERT_LE(std::fabs(l[static_cast<std::size_t>(i)]), 2.0f) << "stale sample at " << i;
            output += n;
            EXPECT_LE(engine->GetTimePos(), engine->GetFramesFed());
        }
        EXPECT_EQ(engine->GetShortfallFrames(), 0) << c.stretch << " " << c.pitch;
        const double expected = static_cast<double>(output) / c.stretch;
        EXPECT_NEAR(engine->GetTimePos(), expected, 1.0) << c.stretch;
        EXPECT_LT(engine->GetFramesFed() - engine->GetTimePos(), 12000) << "input left inside";
    }
}

TEST(Stretcher, BackToUnitFactorsPlaysOutWhatIsInsideWithoutAGap)
{
    Engine engine;
    ToneSource source;
    float pitch = 1.0f;
    engine->SetStretchPitchQFactor(1.25f, pitch, false);
    std::vector<float> l(1024), r(1024);
    float* out[2] = { l.data(), r.data() };
    for (int block = 0; block < 40; ++block)
    {
        const int m = engine->GetFramesNeeded(1024);
        engine->ProcessData(const_cast<float**>(source.take(m)), m, out);
    }
    pitch = 1.0f;
    engine->SetStretchPitchQFactor(1.0f, pitch, false);
    EXPECT_FALSE(engine->IsStretching());
    const long long fed = engine->GetFramesFed();
    for (int block = 0; block < 40; ++block)
    {
        const int m = engine->GetFramesNeeded(1024);
        engine->ProcessData(const_cast<float**>(source.take(m)), m, out);
        // The tone never drops out across the switch.
        float peak = 0.0f;
        for (float v : l)
            peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.3f) << block;
    }
    EXPECT_EQ(engine->GetShortfallFrames(), 0);
    EXPECT_GT(engine->GetFramesFed(), fed);
}
