/*
 * Times one iteration of a module as a full pass over a second of audio, so rows of different
 * channel counts can be compared. The benchmark argument picks a row of the table, whose factory
 * builds and configures the module before timing starts. The same instance then serves each
 * iteration of that run, so its internal state carries over from one pass to the next while the
 * input stays the same.
 */
#include "dsp/framework/ModuleCommands.h"
#include "bench/BenchSupport.h"

#include "dsp/fixedpath/CountingStart.h"
#include "dsp/fixedpath/LoudnessVst.h"
#include "dsp/fixedpath/MetronomeVst.h"
#include "dsp/fixedpath/Pm50Vst.h"
#include "dsp/mixers/MixerVst.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
constexpr int kFrames = 44100;
constexpr int kBlock = 1024;

// A module of the fixed path, set up as it runs there.
struct SFixedPathRow
{
    const char* name;
    // Builds a new module per call, so no run inherits another's state.
    std::function<std::unique_ptr<AudioEffectX>()> create;
    // Plane counts size the pointer arrays; processReplacing gets no count, so they must match
    // what the module reads and writes.
    int inputs;
    int outputs;
};

std::unique_ptr<AudioEffectX> runningMetronome()
{
    // Static, so the pointer handed to SetPCMData outlives this function. The peak stays under
    // 20000, within 16 bits.
    static const std::vector<std::int16_t> click = [] {
        std::vector<std::int16_t> s(1300);
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<std::int16_t>(20000.0 * std::exp(-static_cast<double>(i) / 200.0) * std::sin(0.3 * static_cast<double>(i)));
        return s;
    }();
    auto metronome = std::make_unique<CKSFXMetronomeVst>(nullptr);
    for (int slot = 0; slot < CKSFXMetronomeVst::kNumSlots; ++slot)
        metronome->SetPCMData(slot, click.data(), static_cast<int>(click.size()));
    metronome->setParameter(CKSFXMetronomeVst::kRhythm, 0.8f); // sixteenths
    metronome->setParameter(CKSFXMetronomeVst::kStartSwitch, 1.0f);
    return metronome;
}

std::unique_ptr<AudioEffectX> loudnessAtFullMix()
{
    auto loudness = std::make_unique<CKSFXLoudnessVst>(nullptr);
    float mix = 100.0f;
    loudness->vendorSpecific(ModuleCommands::kOpSetParameterFromGui, CKSFXLoudnessVst::kMix, &mix, 0.0f);
    return loudness;
}

std::unique_ptr<AudioEffectX> resumedCountIn()
{
    auto countIn = std::make_unique<CountingStart>(nullptr);
    countIn->resume();
    return countIn;
}

const SFixedPathRow kRows[] = {
    { "Mixer3ch", [] { return std::make_unique<CMixer3chVst>(nullptr); }, 6, 4 },
    { "Mixer5ch", [] { return std::make_unique<CMixer5chVst>(nullptr); }, 10, 4 },
    { "Pm50", [] { return std::make_unique<CKSFXPm50Vst>(nullptr); }, 1, 1 },
    { "Metronome", runningMetronome, 0, 1 },
    { "Loudness", loudnessAtFullMix, 2, 2 },
    { "CountingStart", resumedCountIn, 1, 2 },
};
// Derived from the table, so a new row is benchmarked without touching the registration: six rows
// give arguments 0 to 5.
constexpr int kNumRows = static_cast<int>(sizeof kRows / sizeof kRows[0]);
} // namespace

// Each fixed-path module on one second of 44.1 kHz guitar-like audio in 1024-frame blocks.
static void BM_FixedPathOneSecond(benchmark::State& state)
{
    const SFixedPathRow& row = kRows[state.range(0)];
    state.SetLabel(row.name);
    auto module = row.create();
    // A row with 0 inputs, as the metronome, leaves this empty and the input loops do nothing.
    std::vector<std::vector<float>> in(static_cast<std::size_t>(row.inputs), std::vector<float>(kFrames));
    std::vector<std::vector<float>> out(static_cast<std::size_t>(row.outputs), std::vector<float>(kFrames));
    for (auto& plane : in)
        for (int i = 0; i < kFrames; ++i)
        {
            const float t = static_cast<float>(i) / 44100.0f;
            // Falls from at most 0.4 to about 0.054 at the end (0.4 × e^-2).
            plane[static_cast<std::size_t>(i)] = 0.4f * std::exp(-2.0f * t) * std::sin(691.15f * t);
        }
    std::vector<float*> inPtr(in.size()), outPtr(out.size());

    for (auto _ : state)
    {
        for (int start = 0; start < kFrames; start += kBlock)
        {
            for (std::size_t p = 0; p < in.size(); ++p)
                inPtr[p] = in[p].data() + start;
            for (std::size_t p = 0; p < out.size(); ++p)
                outPtr[p] = out[p].data() + start;
            // 44100 is 43 blocks of 1024 plus 68, so the 44th call gets 68 frames and stays inside
            // the planes.
            module->processReplacing(inPtr.data(), outPtr.data(), std::min(kBlock, kFrames - start));
        }
        // Makes the compiler treat the output writes as observed, so they aren't dropped.
        benchmark::ClobberMemory();
    }
    // Frames per iteration, not per block.
    tumbra::bench::reportRealTimeFactor(state, kFrames);
}
BENCHMARK(BM_FixedPathOneSecond)->DenseRange(0, kNumRows - 1)->Unit(benchmark::kMillisecond);
