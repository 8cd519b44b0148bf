// Words typed into the search box over a library of 100,000 songs, the
// user's way: the real local list over "All Music", the words set as the
// search box sets them, the message loop run until the list shows the hits.
// Beside the time from the words to the hits it reports how long after the
// search pass ended the hits were shown (a listener told of the result ahead
// of the list notes the pass's end) and the longest time the message thread
// was held meanwhile: a probe asks the list for its rows every millisecond,
// as the table's paint does, and notes the longest gap between two asks (and
// the message thread's processor time in it).
// The list opens on screen: run it under tests/app/shell/run_with_display.sh.
#include "bench/BenchSupport.h"
#include "bench/LibraryBenchSupport.h"
#include "bench/LibraryFileSupport.h"

#include "gui/library/ListLocal.h"
#include "library/TUSearchManager.h"
#include "platform/Bundle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

#include <time.h>

namespace
{
using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Told of every search result before the list is: when the pass ended.
class PassEnd : public CTUSearchListener
{
public:
    void OnTUSearchResultReturned(CTUSearchManager*, juce::XmlElement*, const juce::Uuid&) override
    {
        m_ended.store(Clock::now().time_since_epoch().count());
    }
    void reset() { m_ended.store(0); }
    std::optional<Clock::time_point> ended() const
    {
        const auto ticks = m_ended.load();
        if (ticks == 0)
            return std::nullopt;
        return Clock::time_point(Clock::duration(ticks));
    }

private:
    std::atomic<Clock::rep> m_ended { 0 };
};

// On the message thread every millisecond: asks the list for its rows and
// notes the first time it shows another list than the one it was given.
class HoldProbe : public juce::Timer
{
public:
    explicit HoldProbe(ListLocal& view) : m_view(view) { startTimer(1); }
    ~HoldProbe() override { stopTimer(); }

    void watchFor(const CTUListData* shownBefore)
    {
        m_shownBefore = shownBefore;
        m_shown.reset();
        m_last = Clock::now();
        m_lastCpu = threadCpuMilliseconds();
        longestMs = 0.0;
        longestCpuMs = 0.0;
    }
    std::optional<Clock::time_point> shown() const { return m_shown; }

    void timerCallback() override
    {
        benchmark::DoNotOptimize(m_view.getNumRows());
        const auto now = Clock::now();
        const double cpu = threadCpuMilliseconds();
        longestMs = std::max(longestMs, millisecondsBetween(m_last, now));
        longestCpuMs = std::max(longestCpuMs, cpu - m_lastCpu);
        m_last = now;
        m_lastCpu = cpu;
        if (!m_shown && m_view.GetSourceList() != m_shownBefore && !m_view.isWaitingForSearch())
            m_shown = now;
    }

    // The longest time between two asks, and the most processor time the
    // message thread spent between two: the first counts waits for a lock
    // and for the processor, which other programs on a busy machine take;
    // the second only the work.
    double longestMs = 0.0;
    double longestCpuMs = 0.0;

private:
    static double threadCpuMilliseconds()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    }

    ListLocal& m_view;
    const CTUListData* m_shownBefore = nullptr;
    std::optional<Clock::time_point> m_shown;
    Clock::time_point m_last;
    double m_lastCpu = 0.0;
};

// The framework and the bundle's resources, when there is a display (the
// benchmark is skipped without one).
bool startOnDisplay(benchmark::State& state)
{
    bench::keepFrameworkUp();
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
    {
        state.SkipWithError("no display: run under tests/app/shell/run_with_display.sh");
        return false;
    }
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_BENCH_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    return true;
}

// Arg 1: the list on screen, as the user sees it; 0: off screen, so that
// the longest hold is that of the search's own steps, without the table's
// paint of the rows that show the hits.
void BM_ListSearch(benchmark::State& state)
{
    const bool onScreen = state.range(0) != 0;
    if (!startOnDisplay(state))
        return;
    auto& library = tumbra::bench::loadedLibrary();
    auto* search = CTUSearchManager::CreateInstance();
    PassEnd passEnd;
    search->AddListener(&passEnd); // ahead of the list
    auto* music = library.GetSourceListByID(CTULibraryManager::kAllMusicID);
    library.SetSelectedLibraryByID(CTULibraryManager::kAllMusicID, true);
    double longestHoldMs = 0.0, longestHoldCpuMs = 0.0, latestShownMs = 0.0, hits = 0.0;
    {
        ListLocal view(music, {}, juce::Uuid::null());
        view.setSize(900, 40 * ListLocal::kRowHeight + ListLocal::kHeaderHeight);
        if (onScreen)
        {
            view.addToDesktop(0);
            view.setVisible(true);
        }
        HoldProbe probe(view);
        const char* const words[] = { "artist 99 rock", "artist 98 rock" };
        // Typed words, shown: false when the list did not show them within
        // a minute.
        int typed = 0;
        const auto typeAndWait = [&] {
            passEnd.reset();
            probe.watchFor(view.GetSourceList());
            search->SetSearchWords(words[typed++ % 2], true);
            const auto limit = Clock::now() + std::chrono::minutes(1);
            while (!(probe.shown() && passEnd.ended()) && Clock::now() < limit)
                juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
            return probe.shown() && passEnd.ended();
        };
        // The first search makes every song's search text.
        if (!typeAndWait())
            state.SkipWithError("the list did not show the hits");
        for (auto _ : state)
        {
            if (!typeAndWait())
            {
                state.SkipWithError("the list did not show the hits");
                break;
            }
            longestHoldMs = std::max(longestHoldMs, probe.longestMs);
            longestHoldCpuMs = std::max(longestHoldCpuMs, probe.longestCpuMs);
            latestShownMs = std::max(latestShownMs, millisecondsBetween(*passEnd.ended(), *probe.shown()));
            hits = view.getNumRows();
        }
        search->SetSearchWords({}, true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    }
    search->RemoveListener(&passEnd);
    CTUSearchManager::DestroyInstance();
    CGRVResource::DestroyInstance();
    state.counters["songs"] = music != nullptr ? music->GetNumChildren() : 0;
    state.counters["hits"] = hits;
    state.counters["longest_hold_ms"] = longestHoldMs;
    state.counters["longest_hold_cpu_ms"] = longestHoldCpuMs;
    state.counters["shown_after_pass_ms"] = latestShownMs;
}
BENCHMARK(BM_ListSearch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The steps around a search the benchmark above leaves out, each through the
// list on screen, with the longest hold of the message thread (wall and
// processor time) from the words to the list's last piece of work:
//   0  the first search after a load, which makes every song's search text
//   1  words typed while the search of the words before still runs
//   2  the words cleared: the whole list again
//   3  the words cleared after the list changed during the search: the
//      whole list made again and sorted
enum class Step
{
    firstAfterLoad,
    whileOneRuns,
    clear,
    clearAfterChange
};

// Runs the loop until the list shows another list than before and has
// nothing left to do (a marker posted after the showing has come through,
// and the list says it is idle); false after a minute.
bool waitUntilShownAndIdle(ListLocal& view, HoldProbe& probe)
{
    const auto limit = Clock::now() + std::chrono::minutes(1);
    while (!probe.shown() && Clock::now() < limit)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    auto marker = std::make_shared<std::atomic<bool>>(false);
    juce::MessageManager::callAsync([marker] { marker->store(true); });
    while (!(marker->load() && view.isIdle()) && Clock::now() < limit)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    return probe.shown().has_value() && Clock::now() < limit;
}

void BM_ListSearchStep(benchmark::State& state)
{
    const auto step = static_cast<Step>(state.range(0));
    if (!startOnDisplay(state))
        return;
    auto& library = tumbra::bench::loadedLibrary();
    auto* search = CTUSearchManager::CreateInstance();
    library.SetSelectedLibraryByID(CTULibraryManager::kAllMusicID, true);
    double longestHoldMs = 0.0, longestHoldCpuMs = 0.0, shownMs = 0.0, rows = 0.0;
    const char* const words[] = { "artist 99 rock", "artist 98 rock" };
    for (auto _ : state)
    {
        state.PauseTiming();
        search->SetSearchWords({}, false);
        if (step == Step::firstAfterLoad)
            library.Load(); // the songs' search texts go with the old tree
        auto* music = library.GetSourceListByID(CTULibraryManager::kAllMusicID);
        library.SetSelectedLibraryByID(CTULibraryManager::kAllMusicID, true);
        auto view = std::make_unique<ListLocal>(music, juce::String(), juce::Uuid::null());
        view->setSize(900, 40 * ListLocal::kRowHeight + ListLocal::kHeaderHeight);
        view->addToDesktop(0);
        view->setVisible(true);
        HoldProbe probe(*view);
        bool ready = true;
        if (step == Step::clear || step == Step::clearAfterChange)
        {
            probe.watchFor(view->GetSourceList());
            search->SetSearchWords(words[0], true);
            ready = waitUntilShownAndIdle(*view, probe);
        }
        if (step == Step::clearAfterChange)
        {
            // As the library tells of a song added to the list.
            probe.watchFor(view->GetSourceList());
            view->OnTULibraryItemAdded(&library, music, nullptr);
            ready = ready && waitUntilShownAndIdle(*view, probe);
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20); // the window painted once
        state.ResumeTiming();

        probe.watchFor(view->GetSourceList());
        const auto typed = Clock::now();
        if (step == Step::clear || step == Step::clearAfterChange)
            search->SetSearchWords({}, true);
        else
            search->SetSearchWords(words[0], true);
        if (step == Step::whileOneRuns)
        {
            // The next words as soon as the first pass runs.
            const auto limit = Clock::now() + std::chrono::seconds(10);
            while (!search->GetSearchTree().IsSearching() && Clock::now() < limit)
                juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
            search->SetSearchWords(words[1], true);
        }
        ready = ready && waitUntilShownAndIdle(*view, probe);
        if (!ready)
        {
            state.SkipWithError("the list did not show the answer");
            break;
        }
        longestHoldMs = std::max(longestHoldMs, probe.longestMs);
        longestHoldCpuMs = std::max(longestHoldCpuMs, probe.longestCpuMs);
        shownMs = std::max(shownMs, millisecondsBetween(typed, *probe.shown()));
        rows = view->getNumRows();
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    search->SetSearchWords({}, false);
    CTUSearchManager::DestroyInstance();
    CGRVResource::DestroyInstance();
    state.counters["rows"] = rows;
    state.counters["longest_hold_ms"] = longestHoldMs;
    state.counters["longest_hold_cpu_ms"] = longestHoldCpuMs;
    state.counters["shown_after_words_ms"] = shownMs;
}
BENCHMARK(BM_ListSearchStep)
    ->ArgName("step")
    ->Arg(static_cast<int>(Step::firstAfterLoad))
    ->Arg(static_cast<int>(Step::whileOneRuns))
    ->Arg(static_cast<int>(Step::clear))
    ->Arg(static_cast<int>(Step::clearAfterChange))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
} // namespace
