#pragma once

#include <benchmark/benchmark.h>

namespace tumbra::bench
{
constexpr double kSampleRate = 44100.0;

// Reports the real-time factor of a benchmark that processed framesPerIteration
// frames per iteration: seconds of audio per CPU second.
inline void reportRealTimeFactor(benchmark::State& state, double framesPerIteration)
{
    state.counters["rtf"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * framesPerIteration / kSampleRate,
        benchmark::Counter::kIsRate);
}
} // namespace tumbra::bench
