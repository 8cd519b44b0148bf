#include "bench/BenchSupport.h"

#include "foundation/GRVResource.h"
#include "gui/library/ListLocal.h"
#include "library/TULibData.h"
#include "platform/Bundle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>

// The local list over a user list of 20,000 songs: a rebuild (a fresh copy
// of the list, sorted by name) as every library change causes, and painting
// the 40 rows a tall window shows.
namespace
{
constexpr int kSongs = 20000;
constexpr int kPaintedRows = 40;

struct LocalListScene
{
    LocalListScene()
    {
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_BENCH_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        library = CTULibraryManager::CreateInstance();
        if (library->GetRoot() == nullptr)
        {
            // A library of its own in a private data folder.
            folder = juce::File::createTempFile("tumbra-list-bench");
            folder.createDirectory();
            setenv("XDG_DATA_HOME", folder.getFullPathName().toRawUTF8(), 1);
            library->Load();
        }
        const auto id = library->AddNewSourceList("Bench", "Local", CTULibraryManager::kMyLibraryFolderID, {});
        list = library->GetSourceListByID(id);
        const char* const genres[] = { "Rock", "Blues", "Jazz", "Metal", "Pop" };
        for (int i = 0; i < kSongs; ++i)
        {
            juce::XmlElement song("Item");
            song.setAttribute("Type", "Music");
            song.setAttribute("Name", "Song " + juce::String((i * 7919) % kSongs));
            song.setAttribute("Artist", "Artist " + juce::String(i % 997));
            song.setAttribute("Album", "Album " + juce::String(i % 4999));
            song.setAttribute("Genre", genres[i % 5]);
            song.setAttribute("Time", 180 + i % 120);
            song.setAttribute("BPM", 60 + i % 120);
            if (auto* item = library->AddItem(song, nullptr, false, false))
                library->AddItem(item, list, false, false);
        }
        library->SetSelectedLibraryByID(id, true);
        view = std::make_unique<ListLocal>(list, juce::String(), juce::Uuid::null());
        view->setSize(900, kPaintedRows * ListLocal::kRowHeight + ListLocal::kHeaderHeight);
        view->GetTable()->getHeader().setSortColumnId(10, true); // by name, a text sort
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }

    ~LocalListScene()
    {
        view.reset();
        library->RemoveLibrary(list, true);
        CTULibraryManager::DestroyInstance();
        CGRVResource::DestroyInstance();
        if (folder != juce::File())
            folder.deleteRecursively();
    }

    juce::File folder;
    CTULibraryManager* library = nullptr;
    CTUListData* list = nullptr;
    std::unique_ptr<ListLocal> view;
};

// Built once for both benchmarks: filling the library is far slower than
// what is measured.
LocalListScene& sharedScene()
{
    // The framework stays up to the end of the process: shutting it down from
    // a static destructor corrupts the heap.
    static const auto* gui = new juce::ScopedJuceInitialiser_GUI();
    (void)gui;
    static LocalListScene scene;
    return scene;
}

void BM_LocalListRebuild(benchmark::State& state)
{
    auto& scene = sharedScene();
    // The rebuild runs a slice a message: the loop runs until it is shown
    // and the list it replaced is freed.
    for (auto _ : state)
    {
        scene.view->RebuildSourceList();
        while (!scene.view->isIdle())
            juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
        benchmark::DoNotOptimize(scene.view->getNumRows());
    }
    state.counters["songs"] = kSongs;
}
BENCHMARK(BM_LocalListRebuild)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LocalListPaintRows(benchmark::State& state)
{
    auto& scene = sharedScene();
    auto& view = *scene.view;
    auto& header = view.GetTable()->getHeader();
    juce::Image image(juce::Image::ARGB, 900, ListLocal::kRowHeight, true);
    for (auto _ : state)
        for (int row = 0; row < kPaintedRows; ++row)
        {
            juce::Graphics g(image);
            view.paintRowBackground(g, row, 900, ListLocal::kRowHeight, row == 3);
            int x = 0;
            for (int i = 0; i < header.getNumColumns(true); ++i)
            {
                const int id = header.getColumnIdOfIndex(i, true);
                const int width = header.getColumnWidth(id);
                juce::Graphics::ScopedSaveState save(g);
                g.reduceClipRegion(x, 0, width, ListLocal::kRowHeight);
                g.setOrigin(x, 0);
                view.paintCell(g, row, id, width, ListLocal::kRowHeight, row == 3);
                x += width;
            }
        }
    state.counters["rows"] = kPaintedRows;
}
BENCHMARK(BM_LocalListPaintRows)->Unit(benchmark::kMicrosecond);
} // namespace
