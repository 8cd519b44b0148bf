/*
 * Measures the CPU cost of the cabinet models and the guitar-path modules. Both benchmark
 * functions build their module before the timing starts and pass it to one shared loop, which
 * refills the planes, processes them in place and reports the real-time factor. The module keeps
 * its state from one iteration to the next.
 */
#include "bench/BenchSupport.h"

#include "dsp/cabinets/CabinetModels.h"
#include "dsp/guitarpath/KSFXHpfVst.h"
#include "dsp/guitarpath/KSFXNoiseReductionVst.h"
#include "dsp/guitarpath/KSFXPickupVst.h"
#include "dsp/guitarpath/KSFXProgramLevelVst.h"
#include "dsp/guitarpath/KSFXShelvingHighEqVst.h"

#include <functional>
#include <memory>
#include <vector>

namespace
{
constexpr int kBlock = 1024;
constexpr int kSecond = 44100;

// One second of 44.1 kHz guitar-like audio in 1024-frame blocks through a module, in place.
void processOneSecond(benchmark::State& state, AudioEffectX& module, int channels)
{
    std::vector<std::vector<float>> planes(static_cast<std::size_t>(channels), std::vector<float>(kBlock));
    std::vector<float*> pointers;
    for (auto& plane : planes)
    {
        // A sawtooth 89 samples long: i = 0 gives -0.3, i = 44 gives 0 and i = 88 gives 0.3.
        for (std::size_t i = 0; i < plane.size(); ++i)
            plane[i] = 0.3f * static_cast<float>(static_cast<int>(i % 89) - 44) / 44.0f;
        pointers.push_back(plane.data());
    }
    const std::vector<std::vector<float>> source = planes;
    for (auto _ : state)
    {
        for (int done = 0; done < kSecond; done += kBlock)
        {
            // 44100 is 43 full blocks and 68 frames, so the pass that starts at 44032 is cut to
            // 68.
            const int frames = kSecond - done < kBlock ? kSecond - done : kBlock;
            // Without this copy a block would take the previous block's output as its input. The
            // sizes match, so the vectors keep their storage and the addresses in pointers stay
            // valid.
            for (std::size_t ch = 0; ch < planes.size(); ++ch)
                planes[ch] = source[ch];
            module.processReplacing(pointers.data(), pointers.data(), frames);
        }
        benchmark::ClobberMemory();
    }
    tumbra::bench::reportRealTimeFactor(state, kSecond);
}

void BM_Cabinet(benchmark::State& state)
{
    auto cabinet = CreateCabVst(static_cast<int>(state.range(0)), nullptr);
    processOneSecond(state, *cabinet, 1);
}

template <typename Module>
void BM_GuitarPath(benchmark::State& state)
{
    Module module(nullptr);
    processOneSecond(state, module, module.getAeffect()->numInputs);
}
} // namespace

// DenseRange includes its upper end, hence the - 1.
BENCHMARK(BM_Cabinet)->DenseRange(0, kNumCabModels - 1)->ArgName("kind");
BENCHMARK_TEMPLATE(BM_GuitarPath, CKSFXHpfVst);
BENCHMARK_TEMPLATE(BM_GuitarPath, CKSFXShelvingHighEqEmphasisMonoVst);
BENCHMARK_TEMPLATE(BM_GuitarPath, CKSFXShelvingHighEqDeEmphasisVst);
BENCHMARK_TEMPLATE(BM_GuitarPath, CKSFXPickupVst);
BENCHMARK_TEMPLATE(BM_GuitarPath, CKSFXNoiseReductionVst);
BENCHMARK_TEMPLATE(BM_GuitarPath, CKSFXProgramLevelVst);
