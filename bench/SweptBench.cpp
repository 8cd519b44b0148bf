/*
 * Times several modulation and pedal effects with one shared template, registered once for each
 * effect class at the end. Input and output buffers are filled or sized before timing starts, so
 * the timed loop holds just pointer set-up and processReplacing calls. One module serves all
 * iterations of a run, so whatever state it keeps carries over from one pass to the next.
 */
#include "bench/BenchSupport.h"

#include "dsp/modulation/KSFXModRotaryVst.h"
#include "dsp/modulation/KSFXModTalkModVst.h"
#include "dsp/modulation/KSFXModTextremVst.h"
#include "dsp/pedals/KSFXPdlPhaserVst.h"
#include "dsp/pedals/KSFXPdlWahVst.h"

#include <memory>
#include <vector>

// One second of 44.1 kHz guitar-like audio through each swept model in 1024-frame
// blocks at its defaults, on every input the model has (the talk modulator's
// control and the wah's clean input get the same signal as the audio).
template <typename Module>
static void BM_Swept(benchmark::State& state)
{
    constexpr int kFrames = 44100;
    constexpr int kBlock = 1024;
    auto module = std::make_unique<Module>(nullptr);
    module->setSampleRate(44100.0f);
    // Plane counts come from the effect itself, so models with different numbers of inputs fit the
    // same template.
    const int inputs = module->getAeffect()->numInputs;
    const int outputs = module->getAeffect()->numOutputs;
    std::vector<std::vector<float>> in(static_cast<std::size_t>(inputs), std::vector<float>(kFrames));
    std::vector<std::vector<float>> out(static_cast<std::size_t>(outputs), std::vector<float>(kFrames));
    // A ramp repeating every 101 samples, about 437 Hz, from -0.5 to about 0.49; input 1 gets half
    // the level of input 0.
    for (int ch = 0; ch < inputs; ++ch)
        for (int i = 0; i < kFrames; ++i)
            in[static_cast<std::size_t>(ch)][static_cast<std::size_t>(i)] =
                (static_cast<float>(i % 101) / 101.0f - 0.5f) / static_cast<float>(ch + 1);
    std::vector<float*> inPlanes(static_cast<std::size_t>(inputs));
    std::vector<float*> outPlanes(static_cast<std::size_t>(outputs));
    for (auto _ : state)
    {
        for (int start = 0; start < kFrames; start += kBlock)
        {
            // 44,100 is not a multiple of 1,024: after 43 full blocks the last one has 68 frames,
            // which keeps the pointers inside the buffers.
            const int frames = kFrames - start < kBlock ? kFrames - start : kBlock;
            for (int ch = 0; ch < inputs; ++ch)
                inPlanes[static_cast<std::size_t>(ch)] = in[static_cast<std::size_t>(ch)].data() + start;
            for (int ch = 0; ch < outputs; ++ch)
                outPlanes[static_cast<std::size_t>(ch)] = out[static_cast<std::size_t>(ch)].data() + start;
            module->processReplacing(inPlanes.data(), outPlanes.data(), frames);
        }
        benchmark::ClobberMemory();
    }
    // Must match the frames one iteration processes, or the reported factor is off.
    tumbra::bench::reportRealTimeFactor(state, kFrames);
}
BENCHMARK_TEMPLATE(BM_Swept, CKSFXModRotaryVst);
BENCHMARK_TEMPLATE(BM_Swept, CKSFXModTalkModFiltronVst);
BENCHMARK_TEMPLATE(BM_Swept, CKSFXModTalkModTalkVst);
BENCHMARK_TEMPLATE(BM_Swept, CKSFXModTextremVst);
BENCHMARK_TEMPLATE(BM_Swept, CKSFXPdlPhaserUVibeVst);
BENCHMARK_TEMPLATE(BM_Swept, CKSFXPdlPhaserBlkOrgPhaseVst);
BENCHMARK_TEMPLATE(BM_Swept, CKSFXPdlWahAutoWahVst);
BENCHMARK_TEMPLATE(BM_Swept, CKSFXPdlWahNorbWahVst);
