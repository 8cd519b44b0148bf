#include "dsp/framework/ModuleCommands.h"
#include "bench/BenchSupport.h"

#include "dsp/isolation/GuitarCanceler.h"

#include <vector>

// One second of stereo 44.1 kHz song through the guitar canceler in the song
// player's 1024-frame blocks. The time per iteration is the CPU time one second
// of audio costs; "rtf" is seconds of audio per CPU second.
static void BM_GuitarCancelerOneSecond(benchmark::State& state)
{
    constexpr int kBlock = 1024;
    constexpr int kFrames = 44100;
    CGuitarCanceler canceler(nullptr);
    float extraction = static_cast<float>(state.range(0));
    canceler.vendorSpecific(ModuleCommands::kOpSetParameterFromGui, CGuitarCanceler::kReductionExtraction, &extraction, -1.0f);

    std::vector<float> left(kFrames), right(kFrames), outLeft(kBlock), outRight(kBlock);
    std::uint32_t seed = 12345u;
    for (int i = 0; i < kFrames; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        left[static_cast<std::size_t>(i)] = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        right[static_cast<std::size_t>(i)] = 0.7f * left[static_cast<std::size_t>(i)] + 0.1f;
    }
    float* outputs[2] = { outLeft.data(), outRight.data() };

    for (auto _ : state)
    {
        for (int at = 0; at < kFrames; at += kBlock)
        {
            const int frames = kFrames - at < kBlock ? kFrames - at : kBlock;
            float* inputs[2] = { left.data() + at, right.data() + at };
            canceler.processReplacing(inputs, outputs, frames);
        }
        benchmark::ClobberMemory();
    }
    tumbra::bench::reportRealTimeFactor(state, kFrames);
}
BENCHMARK(BM_GuitarCancelerOneSecond)->ArgName("extraction")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
