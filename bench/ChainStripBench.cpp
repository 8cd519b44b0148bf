// The chain strip's animated refresh after a model change, layout only (no
// painting), in microseconds: pictures looked up by name, routing areas,
// positions, labels, hover buttons and the start of every glide, over the
// real effect manager and the generated artwork. Run on a display.
#include "gui/effects/RoutingView.h"
#include "tests/gui/effects/ChainEnvironment.h"

#include <benchmark/benchmark.h>

namespace
{
void ChainStripRefreshAfterModelChange(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    // The glides need the desktop's displays.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        state.SkipWithError("needs a display: run it under tests/app/shell/run_with_display.sh");
        return;
    }
    const chaintest::ChainEnvironment environment(juce::File(TUMBRA_BENCH_BUNDLE_DIR));
    auto* manager = environment.manager;
    if (!environment.ready)
    {
        state.SkipWithError("the effect manager did not start");
        return;
    }
    RoutingView view;
    view.initialize();
    int step = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        manager->SetSelectedModel(1 + (step++ % 2), 8, true, false, false, true, false);
        state.ResumeTiming();
        view.Refresh();
        benchmark::DoNotOptimize(view.getRoutingArea(8));
    }
    view.getAnimator().cancelAllAnimations(false);
    // The refreshes the notifications posted.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
}
BENCHMARK(ChainStripRefreshAfterModelChange)->Unit(benchmark::kMicrosecond);
} // namespace
