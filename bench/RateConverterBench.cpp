#include "bench/BenchSupport.h"

#include "engine/FsConverters.h"

#include <cmath>
#include <vector>

// The rate converter on two channels of music-like input, 4,096 input frames a
// call, as the file player converts its decoded blocks: 48 kHz to 44.1 kHz
// (interpolation alone) and a one-bit-rate stream to 44.1 kHz (decimation by
// 16, then interpolation). rtf is seconds of input audio per CPU second.
namespace
{
constexpr int kBlock = 4096;

void BM_RateConverter(benchmark::State& state)
{
    const auto inputRate = static_cast<unsigned>(state.range(0));
    CRealTimeFsConverterPcmOutput converter(2);
    converter.SetSampleRates(inputRate, 44100);

    std::vector<float> source[2], work[2], out[2];
    for (int c = 0; c < 2; ++c)
    {
        source[c].resize(kBlock);
        for (int k = 0; k < kBlock; ++k)
            source[c][static_cast<std::size_t>(k)] =
                0.3f * std::sin(0.013f * static_cast<float>(k) * static_cast<float>(c + 1));
        out[c].resize(kBlock + 2);
    }
    float* in[2];
    float* outPlanes[2] = { out[0].data(), out[1].data() };
    for (auto _ : state)
    {
        // The two-stage plan decimates in place, so each call gets a fresh copy.
        for (int c = 0; c < 2; ++c)
        {
            work[c] = source[c];
            in[c] = work[c].data();
        }
        benchmark::DoNotOptimize(converter.Process(in, outPlanes, kBlock));
    }
    state.counters["rtf"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / inputRate,
                                               benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK(BM_RateConverter)->ArgName("input_rate")->Arg(48000)->Arg(2822400);
