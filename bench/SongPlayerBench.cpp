#include "bench/BenchSupport.h"

#include "dsp/isolation/GuitarCanceler.h"
#include "engine/TUSongFill.h"
#include "engine/TUSongPull.h"
#include "platform/stretch/ElastiqueMCIf.h"

#include <cmath>
#include <vector>

// The song's two halves: the callback's pull through the stretcher at a
// changed tempo and pitch, and the thread's fill through the canceler.
namespace
{
constexpr int kLatency = 8192;
constexpr int kRing = 34816;

// An endless tone, decoded from memory, so that only the fill's own cost and
// the canceler's are measured.
class ToneSource : public CTUSongSource
{
public:
    int Decode(float** planes, int frames) override
    {
        for (int i = 0; i < frames; ++i)
        {
            const float v = 0.4f * std::sin(0.0627f * static_cast<float>(m_position + i));
            planes[0][i] = v;
            planes[1][i] = -v;
        }
        m_position += frames;
        return frames;
    }
    double GetCurTimeSecond() override { return static_cast<double>(m_position) / 44100.0; }
    void SetCurTimeSecond(double seconds) override { m_position = static_cast<long long>(seconds * 44100.0); }

private:
    long long m_position = 0;
};

void BM_SongPull(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    const bool changed = state.range(1) != 0; // tempo 1.5 and pitch 1.25, else both 1
    CGRVRingBuffer<float> dry(2, kRing), processed(2, kRing);
    CElastiqueMCIf* stretcher = nullptr;
    CElastiqueMCIf::CreateInstance(stretcher, 512, 2, 44100.0f, 0);
    CTUSongPull pull(dry, processed, *stretcher, kLatency);
    TUSongTransport transport;
    transport.playingStatus = 2;
    transport.tempoEnabled = transport.pitchEnabled = changed;
    transport.tempoRatio = 1.5f;
    transport.stretchFactor = 1.0f / 1.5f;
    transport.pitchRatio = 1.25f;
    transport.repeatMode = 2;
    transport.length = transport.b = 1.0e6;

    std::vector<float> tone(8192);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.4f * std::sin(0.0627f * static_cast<float>(i));
    const float* source[2] = { tone.data(), tone.data() };
    std::vector<float> left(static_cast<size_t>(frames)), right(left.size());
    float* planes[2] = { left.data(), right.data() };

    for (auto _ : state)
    {
        // keeps the rings as the thread would, a block at a time
        while (processed.GetFill() < kRing - 8192)
        {
            dry.Write(source, 8192);
            processed.Write(source, 8192);
        }
        pull.Process(transport, false, planes, frames);
        benchmark::ClobberMemory();
    }
    tumbra::bench::reportRealTimeFactor(state, frames);
    CElastiqueMCIf::DestroyInstance(stretcher);
}
BENCHMARK(BM_SongPull)
    ->ArgNames({ "frames", "changed" })
    ->ArgsProduct({ { 256, 1024 }, { 0, 1 } })
    ->Unit(benchmark::kMicrosecond);

void BM_SongFillOneSecond(benchmark::State& state)
{
    CGRVRingBuffer<float> dry(2, kRing), processed(2, kRing);
    juce::CriticalSection lock;
    CTUSongFill fill(dry, processed, kLatency, lock);
    CGuitarCanceler canceler(nullptr);
    ToneSource song;
    TUSongFillRange range;
    range.length = 1.0e6;
    fill.Clear(&canceler);

    for (auto _ : state)
    {
        for (int done = 0; done < 44100; done += CTUSongFill::kBlockFrames)
        {
            dry.Skip(CTUSongFill::kBlockFrames);
            processed.Skip(CTUSongFill::kBlockFrames);
            fill.Fill(song, &canceler, range, 1);
        }
        benchmark::ClobberMemory();
    }
    tumbra::bench::reportRealTimeFactor(state, 5 * CTUSongFill::kBlockFrames);
}
BENCHMARK(BM_SongFillOneSecond)->Unit(benchmark::kMillisecond);
} // namespace
