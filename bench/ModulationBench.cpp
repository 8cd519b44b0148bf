/*
 * Times the modulation effects through one template, instantiated for each of eight module
 * classes. Each instantiation builds its own module and test signal, then sends the same stereo
 * second through processReplacing round after round, into separate output buffers. The module is
 * not rebuilt or reset between rounds, so whatever state it holds carries over.
 */
#include "bench/BenchSupport.h"

#include "dsp/modulation/KSFXModBiChorusVst.h"
#include "dsp/modulation/KSFXModChorusVst.h"
#include "dsp/modulation/KSFXModDuoPhaseVst.h"
#include "dsp/modulation/KSFXModMultiTapChorusVst.h"
#include "dsp/modulation/KSFXModPitchShifterVst.h"

#include <memory>
#include <vector>

// One second of 44.1 kHz guitar-like audio through each modulation model in
// 1024-frame blocks at the model's defaults. The input stays the same every
// round: the unlimited models would otherwise feed their own growing output back.
template <typename Module>
static void BM_Modulation(benchmark::State& state)
{
    constexpr int kFrames = 44100;
    constexpr int kBlock = 1024;
    auto module = std::make_unique<Module>(nullptr);
    module->setSampleRate(44100.0f);
    std::vector<float> left(kFrames), right(kFrames), outLeft(kFrames), outRight(kFrames);
    for (int i = 0; i < kFrames; ++i)
    {
        // A sawtooth from -0.5 to about 0.49 that repeats every 101 frames, near 437 Hz; the right
        // channel is the same wave at half level.
        left[static_cast<std::size_t>(i)] = static_cast<float>(i % 101) / 101.0f - 0.5f;
        right[static_cast<std::size_t>(i)] = 0.5f * left[static_cast<std::size_t>(i)];
    }
    for (auto _ : state)
    {
        for (int start = 0; start < kFrames; start += kBlock)
        {
            // 44,100 is not a multiple of 1,024: after 43 full blocks the last call gets the
            // remaining 68 frames, which keeps the pointers inside the buffers.
            const int frames = kFrames - start < kBlock ? kFrames - start : kBlock;
            float* in[2] = { left.data() + start, right.data() + start };
            float* out[2] = { outLeft.data() + start, outRight.data() + start };
            module->processReplacing(in, out, frames);
        }
        benchmark::ClobberMemory();
    }
    tumbra::bench::reportRealTimeFactor(state, kFrames);
}
BENCHMARK_TEMPLATE(BM_Modulation, CKSFXModBiChorusVst);
BENCHMARK_TEMPLATE(BM_Modulation, CKSFXModChorusClassicFlangerVst);
BENCHMARK_TEMPLATE(BM_Modulation, CKSFXModChorusClassicVst);
BENCHMARK_TEMPLATE(BM_Modulation, CKSFXModChorusDelayVst);
BENCHMARK_TEMPLATE(BM_Modulation, CKSFXModChorusStereoVst);
BENCHMARK_TEMPLATE(BM_Modulation, CKSFXModDuoPhaseVst);
BENCHMARK_TEMPLATE(BM_Modulation, CKSFXModMultiTapChorusVst);
BENCHMARK_TEMPLATE(BM_Modulation, CKSFXModPitchShifterVst);
