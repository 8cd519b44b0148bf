/*
 * One template body times every module type: it builds the module once, then each timed pass
 * refills a stereo buffer and has the module process it over itself, block after block. The cost
 * of generating the signal is therefore part of each figure.
 */
#include "bench/BenchSupport.h"

#include "dsp/reverb/EchoVst.h"
#include "dsp/reverb/RvbGateVst.h"
#include "dsp/reverb/RvbOverbVst.h"
#include "dsp/reverb/RvbReverbModels.h"

#include <memory>
#include <vector>

// Every reverb module over one second of 44.1 kHz audio in 1024-frame blocks, in
// place as the chain runs it, with a signal that keeps the tanks busy.
template <typename Module>
static void BM_Reverb(benchmark::State& state)
{
    constexpr int kBlock = 1024;
    // 43 blocks of 1024 make 44,032 frames, just under 44,100.
    constexpr int kBlocks = 43; // one second at 44.1 kHz
    // Built outside the timed loop, so construction is not measured and the module's state carries
    // over from pass to pass.
    auto module = std::make_unique<Module>(nullptr);
    std::vector<float> left(kBlock), right(kBlock);
    float* planes[2] = { left.data(), right.data() };
    for (auto _ : state)
    {
        for (int b = 0; b < kBlocks; ++b)
        {
            for (int i = 0; i < kBlock; ++i)
            {
                // Refilled for every block because the output overwrites the input. The values run
                // from -0.5 to about 0.49: i = 14, b = 0 gives 98 % 97 = 1, so about -0.49.
                left[static_cast<std::size_t>(i)] = static_cast<float>((i * 7 + b) % 97) / 97.0f - 0.5f;
                right[static_cast<std::size_t>(i)] = -left[static_cast<std::size_t>(i)];
            }
            module->processReplacing(planes, planes, kBlock);
        }
        // Nothing reads the output, so this makes the compiler treat the writes as observed.
        benchmark::ClobberMemory();
    }
    tumbra::bench::reportRealTimeFactor(state, kBlock * kBlocks);
}

// A type listed here must be constructible from nullptr and offer processReplacing.
BENCHMARK_TEMPLATE(BM_Reverb, CKSFXRvbReverbSlapVst);
BENCHMARK_TEMPLATE(BM_Reverb, CKSFXRvbReverbSpring1Vst);
BENCHMARK_TEMPLATE(BM_Reverb, CKSFXRvbReverbSpring2Vst);
BENCHMARK_TEMPLATE(BM_Reverb, CKSFXRvbReverbPlate1Vst);
BENCHMARK_TEMPLATE(BM_Reverb, CKSFXRvbReverbPlate2Vst);
BENCHMARK_TEMPLATE(BM_Reverb, CKSFXRvbReverbChamber1Vst);
BENCHMARK_TEMPLATE(BM_Reverb, CKSFXRvbReverbChamber2Vst);
BENCHMARK_TEMPLATE(BM_Reverb, CKSFXRvbReverbRoom1Vst);
BENCHMARK_TEMPLATE(BM_Reverb, CKSFXRvbReverbRoom2Vst);
BENCHMARK_TEMPLATE(BM_Reverb, CKSFXRvbReverbHall1Vst);
BENCHMARK_TEMPLATE(BM_Reverb, CKSFXRvbReverbHall2Vst);
BENCHMARK_TEMPLATE(BM_Reverb, CKSFXEchoVst);
BENCHMARK_TEMPLATE(BM_Reverb, CKSFXRvbOverbRoomVst);
BENCHMARK_TEMPLATE(BM_Reverb, CKSFXRvbOverbChamberVst);
BENCHMARK_TEMPLATE(BM_Reverb, CKSFXRvbOverbHallVst);
BENCHMARK_TEMPLATE(BM_Reverb, CKSFXRvbGateVst);
