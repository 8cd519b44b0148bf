/*
 * Builds one scene the first time a benchmark asks for it and times offscreen painting on it. The
 * scene starts the resources and the library, makes up a search answer, and holds a list for
 * online results and a whole panel. One benchmark hands the same answer to the list and snapshots
 * it in each iteration; the other only snapshots the panel. Both share the scene, so building it
 * stays outside the timed loops.
 */
#include "bench/BenchSupport.h"

#include "bench/LibraryBenchSupport.h"
#include "gui/library/ListOnline.h"
#include "gui/library/ListView.h"
#include "library/TULibData.h"

#include <memory>

// The library panel's costs: an online answer of the most results a search
// asks for (100 guitar programs) turned into rows and painted with their
// cell components, and one paint of a 1200 x 800 panel over the programs.
namespace
{
constexpr int kResults = 100;

struct PanelScene
{
    PanelScene()
    {
        auto* library = base.library;
        std::unique_ptr<juce::XmlElement> program(
            CGRVResource::sm_pInstance->LoadXml("GuitarProgram_Template", "xml"));
        answer = std::make_unique<juce::XmlElement>("Library");
        answer->setAttribute("Place", "Online");
        for (int i = 0; i < kResults && program != nullptr; ++i)
        {
            auto* item = new juce::XmlElement(*program);
            const auto id = juce::String::toHexString(0x7b000000 + i).paddedLeft('0', 32);
            item->setAttribute("ID", id);
            item->setAttribute("OriginalID", id);
            // 37 and 100 share no factor, so the numbers 0 to 99 each come once but out of order:
            // 0, 37, 74, 11 and so on.
            item->setAttribute("Name", "Program " + juce::String((i * 37) % kResults));
            item->setAttribute("Author", "user" + juce::String(i % 13));
            item->setAttribute("Place", "Online");
            answer->addChildElement(item);
        }
        online = std::make_unique<ListOnline>(nullptr, juce::String());
        // Tall enough for the header and all the results, so the snapshot takes in every row.
        online->setSize(900, ListOnline::kHeaderHeight + kResults * ListOnline::kRowHeight);

        library->SetSelectedLibraryByID(CTULibraryManager::kAllEffectsID, true);
        panel = std::make_unique<ListView>();
        panel->initialize(0);
        panel->setSize(1200, 800);
    }

    ~PanelScene()
    {
        // The views go before base takes down the library manager and the resources.
        panel.reset();
        online.reset();
    }

    // Declared first: the constructor body needs its resources to load the template.
    bench::PrivateLibrary base { "tumbra-panel-bench" };
    std::unique_ptr<juce::XmlElement> answer;
    std::unique_ptr<ListOnline> online;
    std::unique_ptr<ListView> panel;
};

PanelScene& sharedScene()
{
    // Comes before the static scene, which makes components; never deleted, it still stands when
    // the scene is destroyed at exit.
    bench::keepFrameworkUp();
    static PanelScene scene;
    return scene;
}

void BM_OnlineListResults(benchmark::State& state)
{
    auto& scene = sharedScene();
    for (auto _ : state)
    {
        scene.online->SearchReturned(*scene.answer, juce::Uuid());
        scene.online->RebuildSourceList();
        auto image = scene.online->createComponentSnapshot(scene.online->getLocalBounds());
        benchmark::DoNotOptimize(image);
    }
    state.counters["rows"] = scene.online->getNumRows();
}
BENCHMARK(BM_OnlineListResults)->Unit(benchmark::kMillisecond);

void BM_ListViewPaint(benchmark::State& state)
{
    auto& scene = sharedScene();
    for (auto _ : state)
    {
        auto image = scene.panel->createComponentSnapshot(scene.panel->getLocalBounds());
        benchmark::DoNotOptimize(image);
    }
    auto* table = dynamic_cast<ListTemplate*>(scene.panel->GetList());
    state.counters["rows"] = table != nullptr && table->GetSourceList() != nullptr
                                 ? table->GetSourceList()->GetNumChildren()
                                 : 0;
}
BENCHMARK(BM_ListViewPaint)->Unit(benchmark::kMillisecond);
} // namespace
