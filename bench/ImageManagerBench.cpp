#include "foundation/GRVResource.h"
#include "gui/toolkit/TUImageManager.h"
#include "platform/Bundle.h"

#include <benchmark/benchmark.h>

// The image manager's start-up: reading "Images" and decoding every group the
// warm-up touches (the panels and module pictures of the generated bundle),
// which start-up waits for. Not on the audio path, so no real-time factor:
// the time per start-up and the pictures decoded.
static void BM_ImageManagerWarmUp(benchmark::State& state)
{
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_BENCH_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    int decoded = 0;
    for (auto _ : state)
    {
        auto* images = CTUImageManager::CreateInstance();
        decoded = 0;
        for (int group = 0; group < CTUImageManager::kNumGroups; ++group)
            decoded += images->GetNumCachedImages(group);
        CTUImageManager::DestroyInstance();
    }
    state.counters["images"] = decoded;
    CGRVResource::DestroyInstance();
    platform::Bundle::setMainBundleFolder({});
}
BENCHMARK(BM_ImageManagerWarmUp)->Unit(benchmark::kMillisecond);
