// The recording overlay's two level taps as the audio callback feeds them:
// 1024-frame blocks of a stereo guitar take.
#include "BenchSupport.h"
#include "GuitarSignal.h"

#include "app/shell/RecordingViews.h"

#include <vector>

namespace
{
constexpr int kBlock = 1024;

// The flag picks both the kind of view and the callback that feeds it, so the two always match.
void liveInputTap(benchmark::State& state, bool guitarTap)
{
    // Declared first so that it is destroyed last, after the view.
    const juce::ScopedJuceInitialiser_GUI framework;
    const auto take = tumbra::bench::GuitarTake(8.0);
    // The same take backwards: equal in length, so one offset serves both channels.
    std::vector<float> right(take.rbegin(), take.rend());
    Tumbra::LiveAudioInputView view(guitarTap ? Tumbra::LiveAudioInputView::kGuitar
                                              : Tumbra::LiveAudioInputView::kMusicAndGuitar);
    // Whole blocks only, so no block reads past the end: 2500 samples would give 2 blocks and
    // leave the last 452 out. There must be at least one, as the wrap below divides by this count.
    const int blocks = static_cast<int>(take.size()) / kBlock;
    int block = 0;
    for (auto _ : state)
    {
        const std::size_t at = static_cast<std::size_t>(block) * kBlock;
        const float* planes[2] = { take.data() + at, right.data() + at };
        if (guitarTap)
            view.guitarEffectRecording(planes, 2, kBlock);
        else
            view.masterOutputRecording(planes, 2, kBlock);
        block = (block + 1) % blocks;
        benchmark::DoNotOptimize(view.getWriteIndex());
    }
    tumbra::bench::reportRealTimeFactor(state, kBlock);
}

void BM_LiveInputGuitarTap(benchmark::State& state)
{
    liveInputTap(state, true);
}
void BM_LiveInputMixTap(benchmark::State& state)
{
    liveInputTap(state, false);
}
} // namespace

BENCHMARK(BM_LiveInputGuitarTap);
BENCHMARK(BM_LiveInputMixTap);
