#pragma once

#include <type_traits>
#include <utility>

// A cascade of recursive stages (filter k feeds filter k + 1 at the same sample) run
// skewed: step j runs stage k on sample j − k, so the stages of one step do not wait
// for one another and the processor overlaps their recursions instead of walking one
// sample through the whole cascade before the next. Each stage still meets its own
// samples in order with its own operations, so states and bits are unchanged; a stage
// reads its input from the array the stage before it wrote one step earlier.
namespace KSFX
{
template <int Stages, bool Checked, class Stage, std::size_t... K>
inline void RunSkewedStep(int j, int n, Stage& stage, std::integer_sequence<std::size_t, K...>)
{
    (
        [&] {
            constexpr int k = static_cast<int>(K);
            const int i = j - k;
            if (!Checked || (i >= 0 && i < n))
                stage(std::integral_constant<int, k> {}, i);
        }(),
        ...);
}

// Runs stage(std::integral_constant<int, k>, i) for every stage k < Stages and sample i < n,
// each stage over its samples in order, stage k on sample i after stage k − 1 on sample i.
// The steps where every stage has a sample run without tests.
template <int Stages, class Stage>
inline void RunSkewed(int n, Stage&& stage)
{
    constexpr auto kAll = std::make_index_sequence<Stages> {};
    const int full = n - (Stages - 1); // steps Stages − 1 … n − 1 have every stage busy
    int j = 0;
    for (; j < Stages - 1 && j < n + Stages - 1; ++j)
        RunSkewedStep<Stages, true>(j, n, stage, kAll);
    for (; j < Stages - 1 + (full > 0 ? full : 0); ++j)
        RunSkewedStep<Stages, false>(j, n, stage, kAll);
    for (; j < n + Stages - 1; ++j)
        RunSkewedStep<Stages, true>(j, n, stage, kAll);
}
} // namespace KSFX
