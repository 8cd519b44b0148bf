#include "dsp/framework/SkewedStages.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
// Every stage must meet every sample exactly once, in order, and never before the stage
// ahead of it has handled that sample: otherwise a cascade reads an input not yet
// written. Short runs (fewer samples than stages) take only the tested steps.
template <int Stages>
void checkOrder(int n)
{
    std::vector<std::pair<int, int>> calls; // (stage, sample) in call order
    KSFX::RunSkewed<Stages>(n, [&](auto stage, int i) { calls.emplace_back(decltype(stage)::value, i); });
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(Stages * n));
    std::vector<int> next(Stages, 0);
    for (const auto& [stage, sample] : calls)
    {
        EXPECT_EQ(sample, next[static_cast<std::size_t>(stage)]) << "stage " << stage << " out of order";
        if (stage > 0)
        {
            EXPECT_GT(next[static_cast<std::size_t>(stage - 1)], sample) << "stage " << stage << " ran ahead";
        }
        ++next[static_cast<std::size_t>(stage)];
    }
}

TEST(SkewedStages, EveryStageMeetsItsSamplesInOrderBehindTheStageBefore)
{
    for (const int n : { 0, 1, 2, 3, 4, 5, 6, 7, 64 })
    {
        SCOPED_TRACE(n);
        checkOrder<1>(n);
        checkOrder<2>(n);
        checkOrder<5>(n);
        checkOrder<6>(n);
    }
}
} // namespace
