#include "bench/BenchSupport.h"

#include "foundation/GRVRingBuffer.h"

#include <array>
#include <vector>

// One audio callback's worth of traffic through a stereo player ring: a block
// written by the producer and read back by the consumer.
static void BM_RingBufferStereoBlock(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    CGRVRingBuffer<float> ring(2, 34816);
    std::vector<float> left(static_cast<std::size_t>(block), 0.25f);
    std::vector<float> right(static_cast<std::size_t>(block), -0.25f);
    std::array<const float*, 2> in { left.data(), right.data() };
    std::array<float*, 2> out { left.data(), right.data() };

    for (auto _ : state)
    {
        ring.Write(in.data(), block);
        ring.Read(out.data(), block);
        benchmark::ClobberMemory();
    }
    tumbra::bench::reportRealTimeFactor(state, block);
}
BENCHMARK(BM_RingBufferStereoBlock)->Arg(64)->Arg(512)->Arg(4096);
