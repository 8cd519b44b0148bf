#include "bench/BenchSupport.h"
#include "bench/EngineBenchSupport.h"

#include <vector>

// One pass of the audio callback with the real effect manager running a
// typical program, at the device rates and buffer sizes guitarists use.
// The time column is one pass in microseconds; rtf is the real-time factor
// (seconds of device audio per CPU second).
namespace
{
void BM_AudioProcessorPass(benchmark::State& state)
{
    const double rate = static_cast<double>(state.range(0));
    const int frames = static_cast<int>(state.range(1));

    CTUEffectManager& effects = tumbra::bench::engineEffectManager();
    tumbra::bench::SongPull song;
    tumbra::bench::SilentPull silence;
    CTUAudioProcessor* processor = CGRVSingleton<CTUAudioProcessor>::CreateInstance();
    processor->setEffect(&effects);
    processor->setPlayer(&song);
    processor->setAudition(&silence);
    processor->setDrum(&silence);
    processor->SetBlockSize(2 * frames);
    processor->SetSampleRate(rate);
    processor->Resume();
    processor->SetEnabled(true);
    tumbra::bench::chooseTypicalProgram(effects);

    // Two seconds of guitar, walked through pass by pass.
    const int length = static_cast<int>(2 * rate) / frames * frames;
    std::vector<float> guitar(static_cast<std::size_t>(length)), voice(static_cast<std::size_t>(frames), 0.0f);
    std::vector<float> left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames));
    tumbra::bench::GuitarInput(rate).fill(guitar.data(), length);
    float* out[2] = { left.data(), right.data() };
    int at = 0;
    const auto pass = [&] {
        const float* in[2] = { guitar.data() + at, voice.data() };
        processor->OnIOCallback(in, 2, out, 2, frames);
        at = (at + frames) % length;
    };
    for (int warmUp = 0; warmUp < 100 || effects.GetNumPendingRequests() > 0; ++warmUp)
        pass();

    for (auto _ : state)
    {
        pass();
        benchmark::ClobberMemory();
    }

    const double passes = static_cast<double>(state.iterations());
    state.counters["rtf"] = benchmark::Counter(passes * frames / rate, benchmark::Counter::kIsRate);
    CGRVSingleton<CTUAudioProcessor>::DestroyInstance();
}
} // namespace

BENCHMARK(BM_AudioProcessorPass)
    ->ArgNames({ "rate", "frames" })
    ->Args({ 44100, 256 })
    ->Args({ 44100, 1024 })
    ->Args({ 48000, 256 })
    ->Args({ 48000, 1024 })
    ->Unit(benchmark::kMicrosecond);
