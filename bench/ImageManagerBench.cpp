#include "foundation/GRVImageDecoder.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/TUImageManager.h"
#include "platform/Bundle.h"

#include <benchmark/benchmark.h>

#include <vector>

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

// Decoding every PNG of the bundle's resources, as drawing them all at least
// once does: the inflate and the conversion into the image's lines.
static void BM_ImageDecodeBundlePictures(benchmark::State& state)
{
    std::vector<juce::MemoryBlock> files;
    for (const auto& entry : juce::RangedDirectoryIterator(
             juce::File(TUMBRA_BENCH_BUNDLE_DIR).getChildFile("Contents/Resources"), true, "*.png"))
    {
        files.emplace_back();
        entry.getFile().loadFileAsData(files.back());
    }
    double pixels = 0.0;
    for (auto _ : state)
    {
        pixels = 0.0;
        for (const auto& file : files)
        {
            const auto image = CGRVImageDecoder::Decode(file.getData(), file.getSize());
            pixels += static_cast<double>(image.getWidth()) * image.getHeight();
        }
    }
    state.counters["pictures"] = static_cast<double>(files.size());
    state.counters["megapixels"] = pixels / 1e6;
}
BENCHMARK(BM_ImageDecodeBundlePictures)->Unit(benchmark::kMillisecond);
