#include "bench/BenchSupport.h"
#include "bench/LibraryFileSupport.h"

#include "library/TUGuidManager.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "library/TUSearchManager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Loading, saving and searching a library of 100,000 songs, a large
// collection's size.
namespace
{
using tumbra::bench::idText;
using tumbra::bench::writeLibraryFile;
constexpr int kSongs = tumbra::bench::kLibrarySongs;

const std::string& benchFolder()
{
    return tumbra::bench::libraryFolder();
}

CTULibraryManager& loadedManager()
{
    return tumbra::bench::loadedLibrary();
}

// Start-up: a manager without a tree reads the file.
void BM_LibraryLoad(benchmark::State& state)
{
    loadedManager();
    for (auto _ : state)
    {
        state.PauseTiming();
        CTULibraryManager::DestroyInstance();
        auto* manager = CTULibraryManager::CreateInstance();
        state.ResumeTiming();
        if (manager->Load() != CTULibraryManager::LoadedFromLibraryFile)
            state.SkipWithError("the library file was not read");
    }
    state.counters["songs"] = kSongs;
}
BENCHMARK(BM_LibraryLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// The mean cost of one new identifier, in microseconds.
double identifierMicroseconds()
{
    constexpr int kIdentifiers = 20000;
    auto* guids = CTUGuidManager::CreateInstance();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kIdentifiers; ++i)
        benchmark::DoNotOptimize(guids->GenerateNewID());
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    CTUGuidManager::DestroyInstance();
    return elapsed.count() / kIdentifiers;
}

// The iTunes import's road without the tag reading: each song goes into
// "All Music" and, as an alias, into the iTunes list, with the listeners
// told, into a library that starts empty. Each add used to walk the list.
void BM_LibraryAddSongs(benchmark::State& state)
{
    const int songs = static_cast<int>(state.range(0));
    CTULibraryManager::DestroyInstance();
    const std::string empty = tumbra::bench::privateFolder("library-add");
    setenv("XDG_DATA_HOME", empty.c_str(), 1);
    for (auto _ : state)
    {
        state.PauseTiming();
        CTULibraryManager::DestroyInstance();
        writeLibraryFile(0);
        auto* manager = CTULibraryManager::CreateInstance();
        auto* list = manager->Load() == CTULibraryManager::LoadedFromLibraryFile
                         ? manager->GetSpecialSourceListByID(CTULibraryManager::kITunesLibraryID, true)
                         : nullptr;
        if (list == nullptr)
        {
            state.SkipWithError("no iTunes list");
            break;
        }
        std::vector<juce::XmlElement> elements;
        elements.reserve(static_cast<std::size_t>(songs));
        for (int i = 0; i < songs; ++i)
        {
            auto& song = elements.emplace_back("Item");
            song.setAttribute("ID", idText(i));
            song.setAttribute("OriginalID", idText(i));
            song.setAttribute("Type", "Music");
            song.setAttribute("Name", "Song number " + juce::String(i));
            song.setAttribute("Artist", "Artist " + juce::String(i % 997));
            song.setAttribute("Path", "/home/user/Music/" + juce::String(i) + ".mp3");
        }
        state.ResumeTiming();
        for (auto& song : elements)
        {
            auto* node = CTULibData::CreateDataWithXml(song);
            if (manager->AddItem(node, list, true, true) == nullptr)
            {
                node->Release();
                state.SkipWithError("a song was refused");
                break;
            }
        }
        benchmark::DoNotOptimize(list->GetNumChildren());
    }
    CTULibraryManager::DestroyInstance();
    std::filesystem::remove_all(empty);
    setenv("XDG_DATA_HOME", benchFolder().c_str(), 1);
    state.counters["songs"] = songs;
    // Each add draws one new identifier: its cost beside the adds'.
    state.counters["identifier_us"] = identifierMicroseconds();
}
BENCHMARK(BM_LibraryAddSongs)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One new identifier, as every added song, list and program draws.
void BM_NewIdentifier(benchmark::State& state)
{
    auto* guids = CTUGuidManager::CreateInstance();
    for (auto _ : state)
        benchmark::DoNotOptimize(guids->GenerateNewID());
    CTUGuidManager::DestroyInstance();
}
BENCHMARK(BM_NewIdentifier)->Unit(benchmark::kMicrosecond);

void BM_LibrarySave(benchmark::State& state)
{
    auto& manager = loadedManager();
    const juce::String path = CTULibraryManager::getIIILibraryCacheFilePath();
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.Save(path));
    juce::File(path).deleteFile();
}
BENCHMARK(BM_LibrarySave)->Unit(benchmark::kMillisecond)->Iterations(3);

// One local search pass over "All Music", as the search thread runs it: over
// the list's entries, a slice at a time under the library's lock. The longest
// slice is what an edit on the message thread could wait at worst.
void searchAllMusic(benchmark::State& state, bool afterEdits)
{
    auto& manager = loadedManager();
    auto* music = manager.GetSourceListByID(CTULibraryManager::kAllMusicID);
    const CTUSearchSource source(*music, *manager.ObtainCriticalSection());
    const juce::Uuid id = CTUGuidManager::NewID();
    const auto search = [&](const std::function<bool()>& stopped) {
        return CTUSearchXmlTree::SearchSource("artist 99 rock", source, id, stopped);
    };
    // The texts the entries keep from one search to the next, as any search
    // since the load leaves them.
    search({});
    double longestSliceMs = 0.0;
    for (auto _ : state)
    {
        if (afterEdits)
        {
            state.PauseTiming();
            for (int i = 0; i < music->GetNumChildren(); ++i)
                music->GetChild(i)->MarkEdited();
            state.ResumeTiming();
        }
        auto last = std::chrono::steady_clock::now();
        auto result = search([&] {
            const auto now = std::chrono::steady_clock::now();
            longestSliceMs = std::max(longestSliceMs, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            return false;
        });
        benchmark::DoNotOptimize(result->getNumChildElements());
    }
    state.counters["songs"] = static_cast<double>(source.size());
    state.counters["longest_slice_ms"] = longestSliceMs;
}

void BM_LibraryLocalSearch(benchmark::State& state)
{
    searchAllMusic(state, false);
}
BENCHMARK(BM_LibraryLocalSearch)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same when every song was edited since the last search: each entry's
// search text is made again from its element.
void BM_LibraryLocalSearchAfterEdits(benchmark::State& state)
{
    searchAllMusic(state, true);
}
BENCHMARK(BM_LibraryLocalSearchAfterEdits)->Unit(benchmark::kMillisecond)->Iterations(10);

// The first search after the library was read, when every entry's search
// text is still to be made.
void BM_LibraryLocalSearchAfterLoad(benchmark::State& state)
{
    loadedManager();
    const juce::Uuid id = CTUGuidManager::NewID();
    std::unique_ptr<CTUSearchSource> source;
    for (auto _ : state)
    {
        state.PauseTiming();
        source.reset(); // the search thread's, after the pass
        CTULibraryManager::DestroyInstance();
        auto& manager = loadedManager();
        source = std::make_unique<CTUSearchSource>(*manager.GetSourceListByID(CTULibraryManager::kAllMusicID),
                                                   *manager.ObtainCriticalSection());
        state.ResumeTiming();
        auto result = CTUSearchXmlTree::SearchSource("artist 99 rock", *source, id);
        benchmark::DoNotOptimize(result->getNumChildElements());
    }
    source.reset();
}
BENCHMARK(BM_LibraryLocalSearchAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// The background pass the program runs after reading the library, which
// makes every entry's search text so that the first search is as quick as
// the next: how long after the load it ends, and its longest hold of the lock.
void BM_LibraryPrepareAfterLoad(benchmark::State& state)
{
    loadedManager();
    std::unique_ptr<CTUSearchSource> source;
    double longestSliceMs = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        source.reset();
        CTULibraryManager::DestroyInstance();
        auto& manager = loadedManager();
        source = std::make_unique<CTUSearchSource>(*manager.GetSourceListByID(CTULibraryManager::kAllMusicID),
                                                   *manager.ObtainCriticalSection());
        state.ResumeTiming();
        // From one slice's start to the next: the lock's holds.
        std::optional<std::chrono::steady_clock::time_point> last;
        benchmark::DoNotOptimize(CTUSearchXmlTree::PrepareSource(*source, [&] {
            const auto now = std::chrono::steady_clock::now();
            if (last)
                longestSliceMs = std::max(longestSliceMs, std::chrono::duration<double, std::milli>(now - *last).count());
            last = now;
            return false;
        }));
    }
    source.reset();
    state.counters["longest_slice_ms"] = longestSliceMs;
}
BENCHMARK(BM_LibraryPrepareAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// What starting a search costs the message thread: taking the list's entries.
void BM_LibrarySearchStart(benchmark::State& state)
{
    auto& manager = loadedManager();
    auto* music = manager.GetSourceListByID(CTULibraryManager::kAllMusicID);
    for (auto _ : state)
    {
        auto source = std::make_unique<CTUSearchSource>(*music, *manager.ObtainCriticalSection());
        benchmark::DoNotOptimize(source->size());
        state.PauseTiming(); // giving the entries back is the search thread's
        source.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LibrarySearchStart)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace
