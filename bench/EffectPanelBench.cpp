// The parameter panel's refresh after a model change, in microseconds: the
// control positions document read and searched, the picture looked up, and
// every knob, slider, switch and power switch dressed and placed, over the
// real effect manager and the generated artwork (no painting); and the
// guitar-program menu built from a library list of 5,000 programs, in
// milliseconds.
#include "gui/effects/EffectBodyPane.h"
#include "gui/effects/ProgramSelector.h"
#include "library/TULibData.h"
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

void ProgramMenuFrom5000Programs(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    juce::XmlElement folderXml("Folder");
    folderXml.setAttribute("ID", Tumbra::ProgramSelector::kMasterFolderID);
    auto* master = static_cast<CTUListData*>(CTULibData::CreateDataWithXml(folderXml));
    juce::XmlElement listXml("Library");
    listXml.setAttribute("ID", juce::Uuid().toString());
    auto* list = CTULibData::CreateDataWithXml(listXml);
    master->AddChild(list);
    for (int i = 0; i < 5000; ++i)
    {
        juce::XmlElement item("Item");
        item.setAttribute("ID", juce::Uuid().toString());
        item.setAttribute("Type", "Effect");
        item.setAttribute("Name", "Program " + juce::String(i));
        item.setAttribute("AutoChange", i % 10 == 0 ? 1 : 0); // some made by set to song
        list->AddChild(CTULibData::CreateDataWithXml(item));
    }
    Tumbra::EffectProgramSelector selector;
    for (auto _ : state)
    {
        juce::PopupMenu menu;
        std::vector<CTUItemData*> items;
        selector.buildMenu(master, {}, menu, items);
        benchmark::DoNotOptimize(items.data());
    }
    master->Release();
}
BENCHMARK(ProgramMenuFrom5000Programs)->Unit(benchmark::kMillisecond);
} // namespace
