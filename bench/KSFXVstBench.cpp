#include "dsp/framework/ModuleCommands.h"
#include "bench/BenchSupport.h"

#include "tests/dsp/framework/TestGainModule.h"

#include <vector>

// The effect base's per-sample idioms in a small stereo module: flush, high-pass,
// guard, smoothing and limiting over one block, in place as the chain runs it.
static void BM_KSFXTestGainProcessReplacing(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    CKSFXTestGainVst module(nullptr);
    float gain = 60.0f;
    module.vendorSpecific(ModuleCommands::kOpSetParameterFromGui, CKSFXTestGainVst::kGain, &gain, -1.0f);
    std::vector<float> left(static_cast<std::size_t>(block)), right(static_cast<std::size_t>(block));
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        left[i] = static_cast<float>(i % 97) / 97.0f - 0.5f;
        right[i] = -left[i];
    }
    float* planes[2] = { left.data(), right.data() };

    for (auto _ : state)
    {
        module.processReplacing(planes, planes, block);
        benchmark::ClobberMemory();
    }
    tumbra::bench::reportRealTimeFactor(state, block);
}
BENCHMARK(BM_KSFXTestGainProcessReplacing)->Arg(64)->Arg(1024);
