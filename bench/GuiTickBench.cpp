// One 20 ms tick of the GUI manager with 300 views that each ask for a
// repaint in their tick, as the meters and the position display do while a
// song plays. The views hang under one parent; with a display they sit in a
// real window, so the repaints reach its peer.
#include "app/shell/services/GuiManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
struct TickingView : juce::Component, GuiManagerListener
{
    void guiIdle20() override { RequireRepaint(); }
};

void GuiManagerTick20(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    auto* manager = GuiManager::CreateInstance();

    juce::Component parent;
    parent.setBounds(0, 0, 970, 680);
    const bool onScreen = juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty();
    if (onScreen)
    {
        parent.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        parent.setVisible(true);
    }
    std::vector<std::unique_ptr<TickingView>> views;
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i)
    {
        auto view = std::make_unique<TickingView>();
        view->setBounds((i % 30) * 32, (i / 30) * 32, 30, 30);
        parent.addAndMakeVisible(*view);
        manager->AddListener(view.get());
        views.push_back(std::move(view));
    }

    for (auto _ : state)
        manager->timerCallback(GuiManager::kTimer20);

    state.counters["on_screen"] = onScreen ? 1.0 : 0.0;
    for (auto& view : views)
        manager->RemoveListener(view.get());
    GuiManager::DestroyInstance();
}
BENCHMARK(GuiManagerTick20)->Arg(300)->Unit(benchmark::kMicrosecond);
} // namespace
