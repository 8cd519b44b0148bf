#include "bench/BenchSupport.h"

#include "tests/dsp/amps/AmpModelTable.h"
#include "tests/dsp/amps/ReferenceAmp.h"

#include <cmath>
#include <vector>

// Every amplifier model at its defaults on one second of 44.1 kHz guitar-like audio,
// processed in place in 1024-frame blocks as the chain runs it; the reference form runs
// the chain as it was before the power stage's feedback loop shared its time with the
// other passes (the same bits), for a side-by-side figure in one run.
template <bool Reference>
static void ampModelOneSecond(benchmark::State& state)
{
    const SAmpModelRow& row = kAmpModelRows[state.range(0)];
    state.SetLabel(row.szTestName);
    auto amp = row.create(nullptr);
    constexpr int kFrames = 44100;
    constexpr int kBlock = 1024;
    std::vector<float> source(kFrames);
    for (int i = 0; i < kFrames; ++i)
    {
        const float t = static_cast<float>(i) / 44100.0f;
        source[static_cast<std::size_t>(i)] =
            0.4f * std::exp(-2.0f * t) * (std::sin(691.15f * t) + 0.5f * std::sin(1382.3f * t));
    }
    std::vector<float> buffer(kFrames);

    for (auto _ : state)
    {
        state.PauseTiming();
        buffer = source;
        state.ResumeTiming();
        for (int start = 0; start < kFrames; start += kBlock)
        {
            float* planes[1] = { buffer.data() + start };
            const int frames = std::min(kBlock, kFrames - start);
            if (Reference)
                ReferenceAmpProcess(*amp, planes[0], planes[0], frames);
            else
                amp->processReplacing(planes, planes, frames);
        }
        benchmark::ClobberMemory();
    }
    tumbra::bench::reportRealTimeFactor(state, kFrames);
}

static void BM_AmpModelOneSecond(benchmark::State& state)
{
    ampModelOneSecond<false>(state);
}
BENCHMARK(BM_AmpModelOneSecond)->DenseRange(0, kNumAmpModels - 1)->Unit(benchmark::kMillisecond);

static void BM_AmpReferenceOneSecond(benchmark::State& state)
{
    ampModelOneSecond<true>(state);
}
BENCHMARK(BM_AmpReferenceOneSecond)->DenseRange(0, kNumAmpModels - 1)->Unit(benchmark::kMillisecond);
