// The time-and-pitch stage: the input buffer beside the engine, and the
// stretch engine over Rubber Band as the song's real-time pull drives it.
#include "engine/TimePitch.h"
#include "platform/stretch/ElastiqueMCIf.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A stereo source of a tone, 441 Hz unless told (left), and its negation
// (right).
struct ToneSource
{
    std::vector<float> left, right;
    long long position = 0;
    double hz = 441.0;

    float* const* take(int frames)
    {
        left.resize(static_cast<std::size_t>(frames));
        right.resize(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i)
        {
            const auto v = static_cast<float>(
                0.5 * std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(position++) / 44100.0));
            left[static_cast<std::size_t>(i)] = v;
            right[static_cast<std::size_t>(i)] = -v;
        }
        planes[0] = left.data();
        planes[1] = right.data();
        return planes;
    }
    float* planes[2] {};
};
// The level of a sustained tone after the stretcher, block by block: the
// peak of each 64-frame block of the left channel (at 330 Hz and above a
// block always holds a crest of the tone), from half a second on, when the
// stretcher has settled. The steady level is the median block; a dip is a
// run of blocks below half of it.
struct Envelope
{
    double levelDb = 0.0;   // the steady level against the tone's 0.5
    double deepestDb = 0.0; // the lowest block against the steady level
    int dipsBelowHalf = 0;
};

Envelope envelopeOf(const std::vector<float>& out)
{
    constexpr int kBlock = 64;
    std::vector<float> peaks;
    for (std::size_t at = 22050; at + kBlock <= out.size(); at += kBlock)
    {
        float peak = 0.0f;
        for (std::size_t i = at; i < at + kBlock; ++i)
            peak = std::max(peak, std::fabs(out[i]));
        peaks.push_back(peak);
    }
    std::vector<float> sorted = peaks;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const float level = std::max(1.0e-9f, sorted[sorted.size() / 2]);
    Envelope e;
    e.levelDb = 20.0 * std::log10(level / 0.5);
    e.deepestDb = 20.0 * std::log10(std::max(1.0e-9f, *std::min_element(peaks.begin(), peaks.end())) / level);
    bool below = false;
    for (const float peak : peaks)
    {
        const bool now = peak < 0.5f * level;
        e.dipsBelowHalf += now && !below ? 1 : 0;
        below = now;
    }
    return e;
}

// seconds of a tone through the engine in 256-frame blocks, as the song's
// pull asks for them; the pitch in cents may change at each whole second.
std::vector<float> stretchTone(double hz, float tempo, const std::vector<float>& centsEachSecond)
{
    Engine engine;
    ToneSource source;
    source.hz = hz;
    constexpr int kFrames = 256;
    std::vector<float> l(kFrames), r(kFrames), out;
    float* planes[2] = { l.data(), r.data() };
    for (const float cents : centsEachSecond)
    {
        float pitch = std::pow(2.0f, cents / 1200.0f);
        engine->SetStretchPitchQFactor(1.0f / tempo, pitch, false);
        for (int done = 0; done < 44100; done += kFrames)
        {
            const int m = engine->GetFramesNeeded(kFrames);
            engine->ProcessData(const_cast<float**>(source.take(m)), m, planes);
            out.insert(out.end(), l.begin(), l.end());
        }
    }
    EXPECT_EQ(engine->GetShortfallFrames(), 0);
    return out;
}
} // namespace

// A sustained tone keeps its level through every tempo and pitch: no 64-frame
// block more than 3 dB under the steady level and no dip below half of it.
// (The faster engine notched a 440 Hz tone at tempo 125 % to -22 dB 3.7 times
// a second.)
TEST(Stretcher, ASustainedToneKeepsItsLevelAtEveryTempoAndPitch)
{
    struct Case
    {
        double hz;
        float tempo, cents;
    };
    std::vector<Case> cases;
    for (const float tempo : { 0.5f, 0.75f, 1.0f, 1.25f, 1.5f })
        for (const float cents : { -500.0f, 0.0f, 500.0f })
            cases.push_back({ 440.0, tempo, cents });
    for (const float tempo : { 0.75f, 1.25f, 1.5f })
        cases.push_back({ 880.0, tempo, 0.0f });
    for (const Case c : cases)
    {
        const Envelope e = envelopeOf(stretchTone(c.hz, c.tempo, { c.cents, c.cents, c.cents }));
        SCOPED_TRACE(testing::Message() << c.hz << " Hz, tempo " << c.tempo << ", " << c.cents << " cents");
        EXPECT_GT(e.deepestDb, -3.0);
        EXPECT_EQ(e.dipsBelowHalf, 0);
        EXPECT_NEAR(e.levelDb, 0.0, 1.5);
    }
}

// Moving the pitch while the song is stretched glides without a level dip
// either: up from 0 cents, back, down, and between two shifts.
TEST(Stretcher, APitchChangeWhileStretchingHasNoLevelDip)
{
    for (const float tempo : { 0.8f, 1.25f })
    {
        const Envelope e =
            envelopeOf(stretchTone(440.0, tempo, { 0.0f, 100.0f, 0.0f, -100.0f, -300.0f, 200.0f, 100.0f }));
        SCOPED_TRACE(tempo);
        EXPECT_GT(e.deepestDb, -3.0);
        EXPECT_EQ(e.dipsBelowHalf, 0);
    }
}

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
