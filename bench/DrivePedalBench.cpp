/*
 * Times each listed pedal on the same decaying tone, one channel in and out, and reports its
 * real-time factor; the pedal and the tone are made once, before the timed loop.
 */
#include "bench/BenchSupport.h"

#include "dsp/pedals/KSFXPdlAcousticLeVst.h"
#include "dsp/pedals/KSFXPdlCompLeVst.h"
#include "dsp/pedals/KSFXPdlDriveModels.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// One second of a guitar-like test signal at 44.1 kHz, run through the pedal in
// 1024-frame blocks, in place as the chain runs it.
template <class Module>
void BM_Pedal(benchmark::State& state)
{
    // A number of frames, one second's worth, and not a number of seconds.
    constexpr int kSeconds = 44100;
    constexpr int kBlock = 1024;
    auto module = std::make_unique<Module>(nullptr);
    std::vector<float> source(kSeconds);
    // The envelope restarts every 11,025 samples, a quarter of a second, after falling from 0.6 to
    // about 0.1. 196 Hz makes exactly 49 cycles in that time, so each restart meets the sine at
    // zero and adds no click.
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<float>(0.6 * std::sin(2.0 * M_PI * 196.0 * static_cast<double>(i) / 44100.0)
                                       * std::exp(-static_cast<double>(i % 11025) / 6000.0));
    std::vector<float> buffer(source.size());

    for (auto _ : state)
    {
        // The pedal overwrites the buffer, so each iteration starts from the untouched tone again.
        // The copy is part of the measured time.
        buffer = source;
        for (int start = 0; start < kSeconds; start += kBlock)
        {
            float* plane = buffer.data() + start;
            const int frames = kSeconds - start < kBlock ? kSeconds - start : kBlock;
            module->processReplacing(&plane, &plane, frames);
        }
        benchmark::ClobberMemory();
    }
    tumbra::bench::reportRealTimeFactor(state, kSeconds);
}
} // namespace

BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlDriveTrebleBoostVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlDriveTubeOdVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlDriveSuperOdVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlDriveOrangeDistVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlDriveOctaFuzzVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlDriveBoutiqueVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlDriveFatDistVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlDriveFuzzVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlCompLeVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlAcousticLeVst);
