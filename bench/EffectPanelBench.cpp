// The parameter panel's refresh after a model change, in microseconds: the
// control positions document read and searched, the picture looked up, and
// every knob, slider, switch and power switch dressed and placed, over the
// real effect manager and the generated artwork (no painting). Run on a
// display.
#include "gui/effects/EffectBodyPane.h"
#include "tests/gui/effects/ChainEnvironment.h"
#include "gui/toolkit/TUKnob.h"

#include <benchmark/benchmark.h>

namespace
{
void ParameterPanelRefreshAfterModelChange(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const chaintest::ChainEnvironment environment(juce::File(TUMBRA_BENCH_BUNDLE_DIR));
    auto* manager = environment.manager;
    if (!environment.ready)
    {
        state.SkipWithError("the effect manager did not start");
        return;
    }
    manager->SetSelectedModule(kTUSlotAmp, false);
    CTUFXEffectBodyPane pane;
    pane.initialize();
    int step = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        manager->SetSelectedModel(1 + (step++ % 2), kTUSlotAmp, true, false, false, true, false);
        state.ResumeTiming();
        pane.RepaintAndRefresh();
        benchmark::DoNotOptimize(pane.getKnob(0)->getPosition());
    }
    // The refreshes the notifications posted.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
}
BENCHMARK(ParameterPanelRefreshAfterModelChange)->Unit(benchmark::kMicrosecond);
} // namespace
