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
template <int Stages, class Stage, std::size_t... K>
inline void RunSkewedStep(int j, int n, Stage& stage, std::integer_sequence<std::size_t, K...>)
{
    // Last stage first: the stage behind reads what its predecessor wrote a step earlier.
    (
        [&] {
            constexpr int k = Stages - 1 - static_cast<int>(K);
            const int i = j - k;
            if (i >= 0 && i < n)
                stage(std::integral_constant<int, k> {}, i);
        }(),
        ...);
}

// Runs stage(std::integral_constant<int, k>, i) for every stage k < Stages and sample i < n,
// each stage over its samples in order, stage k on sample i after stage k − 1 on sample i.
template <int Stages, class Stage>
inline void RunSkewed(int n, Stage&& stage)
{
    for (int j = 0; j < n + Stages - 1; ++j)
        RunSkewedStep<Stages>(j, n, stage, std::make_index_sequence<Stages> {});
}
} // namespace KSFX
