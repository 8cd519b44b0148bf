// What a start after a crash tells the user it brought back: the library's
// cache compared with its file, over a library of 100,000 songs with one
// song renamed in the cache.
#include "bench/BenchSupport.h"
#include "bench/LibraryBenchSupport.h"
#include "bench/LibraryFileSupport.h"

#include "app/shell/LibraryChangesReader.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>

#include <time.h>

namespace
{
double cpuMilliseconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The library file, and beside it the cache: the same with one name changed.
void writeLibraryAndCache()
{
    tumbra::bench::libraryFolder();
    tumbra::bench::writeLibraryFile(tumbra::bench::kLibrarySongs);
    const juce::File library(CTULibraryManager::getIIILibraryFilePath());
    auto text = library.loadFileAsString();
    text = text.replaceFirstOccurrenceOf("Name=\"Song number 50000\"", "Name=\"Song number 50000 (live)\"");
    juce::File(CTULibraryManager::getIIILibraryCacheFilePath()).replaceWithText(text);
}

// As the start does it: the reader made on the message thread, the loop run
// until it tells. Reports the processor time of the whole comparison (all
// threads), how much of it the message thread spent, and the longest the
// message thread was held in one step (a step being all it did between two
// turns of the loop).
void BM_LibraryChangesInCache(benchmark::State& state)
{
    bench::keepFrameworkUp();
    writeLibraryAndCache();
    juce::StringArray changes;
    double totalCpuMs = 0.0, messageCpuMs = 0.0, longestStepMs = 0.0, longestStepCpuMs = 0.0;
    for (auto _ : state)
    {
        const double process = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double thread = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        auto stepStart = std::chrono::steady_clock::now();
        double stepCpu = thread;
        const auto noteStep = [&] {
            const auto now = std::chrono::steady_clock::now();
            const double cpu = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
            longestStepMs = std::max(longestStepMs, std::chrono::duration<double, std::milli>(now - stepStart).count());
            longestStepCpuMs = std::max(longestStepCpuMs, cpu - stepCpu);
        };
        bool told = false;
        LibraryChangesReader reader(CTULibraryManager::getIIILibraryCacheFilePath(),
                                    CTULibraryManager::getIIILibraryFilePath(),
                                    [&](const juce::StringArray& answer) {
                                        changes = answer;
                                        told = true;
                                    });
        noteStep();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!told && std::chrono::steady_clock::now() < limit)
        {
            // The loop waits up to a millisecond for a message: the step is
            // what runs after the wait.
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
            stepStart = std::chrono::steady_clock::now();
            stepCpu = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
            if (told)
                break;
        }
        noteStep();
        messageCpuMs = std::max(messageCpuMs, cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - thread);
        totalCpuMs = std::max(totalCpuMs, cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - process);
        if (!told)
            break;
    }
    if (changes.size() != 1)
        state.SkipWithError(("not the one change: " + changes.joinIntoString("; ")).toRawUTF8());
    state.counters["songs"] = tumbra::bench::kLibrarySongs;
    state.counters["comparison_cpu_ms"] = totalCpuMs;
    state.counters["message_thread_cpu_ms"] = messageCpuMs;
    state.counters["longest_step_ms"] = longestStepMs;
    state.counters["longest_step_cpu_ms"] = longestStepCpuMs;
}
BENCHMARK(BM_LibraryChangesInCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
} // namespace
