/*
 * Runs each listed delay model under the same load and reports its real-time factor. One template
 * builds the model, sends it the time and feedback values and fills three planes, all before the
 * timed loop, so the setup stays out of the figure.
 */
#include "dsp/framework/ModuleCommands.h"
#include "bench/BenchSupport.h"

#include "dsp/delay/KSFXDlyDelayModels.h"
#include "dsp/delay/KSFXDlyEcho1Models.h"
#include "dsp/delay/KSFXDlyHoldDelayModels.h"
#include "dsp/delay/KSFXDlyMultiHeadVst.h"

#include <vector>

// Every delay model at its longest TIME with feedback, one second of 44.1 kHz
// audio in 1024-frame blocks, in place as the chain runs it.
template <typename Model>
static void BM_DelayModel(benchmark::State& state)
{
    constexpr int kBlock = 1024;
    // The division rounds down to 43, and the added block makes 44 whole blocks, or 45,056 frames:
    // slightly over a second, with no short block at the end.
    constexpr int kBlocks = 44100 / kBlock + 1;
    Model module(nullptr);
    float time = 8000.0f; // above every model's maximum: kept at its longest
    float feedback = 60.0f;
    // These parameter numbers serve every instantiation, so a model added to the list has to take
    // its time at 0 and its feedback at 1.
    module.vendorSpecific(ModuleCommands::kOpSetParameterFromGui, 0, &time, 0.0f);
    module.vendorSpecific(ModuleCommands::kOpSetParameterFromGui, 1, &feedback, 0.0f);
    std::vector<float> planes[3];
    for (auto& plane : planes)
        plane.resize(kBlock);
    for (int i = 0; i < kBlock; ++i)
    {
        planes[0][static_cast<std::size_t>(i)] = static_cast<float>(i % 97) / 97.0f - 0.5f;
        // The second plane is the first inverted, so the two channels differ.
        planes[1][static_cast<std::size_t>(i)] = -planes[0][static_cast<std::size_t>(i)];
        planes[2][static_cast<std::size_t>(i)] = static_cast<float>(i % 31) / 62.0f;
    }
    float* in[3] = { planes[0].data(), planes[1].data(), planes[2].data() };
    for (auto _ : state)
    {
        for (int b = 0; b < kBlocks; ++b)
            module.processReplacing(in, in, kBlock);
        benchmark::ClobberMemory();
    }
    // Counts the frames really processed: 44,100 here would understate the factor by about 2 %.
    tumbra::bench::reportRealTimeFactor(state, static_cast<double>(kBlocks) * kBlock);
}
BENCHMARK_TEMPLATE(BM_DelayModel, CKSFXDlyDelayStereoVst);
BENCHMARK_TEMPLATE(BM_DelayModel, CKSFXDlyDelayCrossVst);
BENCHMARK_TEMPLATE(BM_DelayModel, CKSFXDlyDelay2TapVst);
BENCHMARK_TEMPLATE(BM_DelayModel, CKSFXDlyDelayRhythmVst);
BENCHMARK_TEMPLATE(BM_DelayModel, CKSFXDlyEcho1AnalogDelayVst);
BENCHMARK_TEMPLATE(BM_DelayModel, CKSFXDlyEcho1EchoPlusVst);
BENCHMARK_TEMPLATE(BM_DelayModel, CKSFXDlyEcho1ModDelayVst);
BENCHMARK_TEMPLATE(BM_DelayModel, CKSFXDlyEcho1SweepDelayVst);
BENCHMARK_TEMPLATE(BM_DelayModel, CKSFXDlyHoldDelayHoldVst);
BENCHMARK_TEMPLATE(BM_DelayModel, CKSFXDlyHoldDelayReverseVst);
BENCHMARK_TEMPLATE(BM_DelayModel, CKSFXDlyMultiHeadVst);
