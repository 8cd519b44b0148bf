#include "bench/BenchSupport.h"

#include "engine/AudioFilePlayer.h"
#include "media/ReaderFactories.h"
#include "platform/stretch/ElastiqueMCIf.h"
#include "tests/media/MediaFixtures.h"

#include <rubberband/RubberBandStretcher.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The streaming players' costs: the file player's block on its owner's
// thread, the stretch engine beside a bare Rubber Band stretcher with the
// same options, and how long a seek takes until the first sound.
namespace
{
// A song held in memory, so that the file player's own cost is measured.
class MemorySong : public CAudioPlayerInput
{
public:
    MemorySong(unsigned rate, long long frames) : m_rate(rate), m_frames(frames) {}
    unsigned GetSampleRate() override { return m_rate; }
    unsigned short GetBitsPerSample() override { return 16; }
    unsigned short GetNumChannels() override { return 2; }
    long long GetNumSamples() override { return m_frames; }
    long long GetCurSamplePosition() override { return m_position; }
    long long SetCurSamplePosition(long long position) override
    {
        m_position = std::max(0LL, std::min(position, m_frames));
        return m_position;
    }
    using CAudioPlayerInput::ReadAudioData;
    unsigned ReadAudioData(float** planes, unsigned frames, unsigned offset) override
    {
        const auto n = static_cast<unsigned>(std::min<long long>(frames, m_frames - m_position));
        for (unsigned i = 0; i < n; ++i)
        {
            const float v = 0.4f * std::sin(0.0627f * static_cast<float>(m_position + i));
            planes[0][offset + i] = v;
            planes[1][offset + i] = -v;
        }
        m_position += n;
        return n;
    }

private:
    unsigned m_rate;
    long long m_frames;
    long long m_position = 0;
};

// Two planes of a tone long enough for any request.
struct Tone
{
    Tone() : left(16384), right(16384)
    {
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            left[i] = 0.4f * std::sin(0.0627f * static_cast<float>(i)) + 0.1f * std::sin(0.31f * static_cast<float>(i));
            right[i] = -left[i];
        }
    }
    float** planes()
    {
        p[0] = left.data();
        p[1] = right.data();
        return p;
    }
    std::vector<float> left, right;
    float* p[2] {};
};
} // namespace

// The file player's Process: ring copy, dynamics (fades and the phono curve
// on) and clip, 1,024 frames a block. Range: 0 a 44.1 kHz song, 1 a 48 kHz
// song through the converter (its reader thread converts).
static void BM_FilePlayerProcess(benchmark::State& state)
{
    const unsigned rate = state.range(0) == 0 ? 44100u : 48000u;
    MemorySong song(rate, static_cast<long long>(rate) * 600);
    CAudioFilePlayerPcmOutput player(2);
    player.SetContinuousPlayback(true);
    player.GetDynamics().SetFadeParams(1, 2.0f, 1, 2.0f);
    player.GetDynamics().SetPhonoEQType(1);
    player.SetPlayerInput(&song);
    player.Play();
    std::vector<float> left(1024), right(1024);
    float* out[2] = { left.data(), right.data() };
    // Each iteration plays 64 blocks from a ring the reader filled while the
    // clock was stopped: the reader's decoding is not the owner's cost.
    constexpr unsigned kBlocks = 64;
    double frames = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        while (player.IsHeld() || player.GetBufferedFrames() < kBlocks * 1024)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.ResumeTiming();
        for (unsigned b = 0; b < kBlocks; ++b)
            frames += player.Process(nullptr, out, 1024);
    }
    state.counters["rtf"] = benchmark::Counter(frames / tumbra::bench::kSampleRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FilePlayerProcess)->Arg(0)->Arg(1);

// Arguments: stretch × 100, pitch × 100, block frames.
static void stretchArguments(benchmark::internal::Benchmark* b)
{
    for (int frames : { 256, 1024 })
        for (auto factors : { std::pair { 100, 100 }, std::pair { 80, 100 }, std::pair { 200, 100 },
                              std::pair { 50, 200 }, std::pair { 143, 119 } })
            b->Args({ factors.first, factors.second, frames });
}

// The stretch engine as the song's pull drives it.
static void BM_StretchEngine(benchmark::State& state)
{
    CElastiqueMCIf* engine = nullptr;
    CElastiqueMCIf::CreateInstance(engine, 512, 2, 44100.0f, 0);
    float pitch = static_cast<float>(state.range(1)) / 100.0f;
    engine->SetStretchPitchQFactor(static_cast<float>(state.range(0)) / 100.0f, pitch, false);
    engine->Reset();
    Tone in, out;
    const int n = static_cast<int>(state.range(2));
    for (auto _ : state)
    {
        const int m = engine->GetFramesNeeded(n);
        engine->ProcessData(in.planes(), m, out.planes());
        benchmark::DoNotOptimize(out.left[0]);
    }
    tumbra::bench::reportRealTimeFactor(state, n);
    CElastiqueMCIf::DestroyInstance(engine);
}
BENCHMARK(BM_StretchEngine)->Apply(stretchArguments);

// A bare Rubber Band stretcher, fed just what it asks for until n frames are
// out: with the engine's options, and with the faster engine and high pitch
// consistency it used before, side by side (the last argument: 1 the
// engine's, 0 the former).
static void BM_BareStretcher(benchmark::State& state)
{
    using RubberBand::RubberBandStretcher;
    const auto former = RubberBandStretcher::OptionProcessRealTime | RubberBandStretcher::OptionEngineFaster
                        | RubberBandStretcher::OptionPitchHighConsistency
                        | RubberBandStretcher::OptionChannelsTogether;
    const auto options = state.range(3) != 0
                             ? static_cast<RubberBandStretcher::Options>(CElastiqueMCIf::StretcherOptions())
                             : static_cast<RubberBandStretcher::Options>(former);
    RubberBandStretcher stretcher(44100, 2, options, static_cast<double>(state.range(0)) / 100.0,
                                  static_cast<double>(state.range(1)) / 100.0);
    stretcher.setMaxProcessSize(16384);
    Tone in, out;
    const int n = static_cast<int>(state.range(2));
    for (auto _ : state)
    {
        while (stretcher.available() < n)
        {
            const auto required = stretcher.getSamplesRequired();
            stretcher.process(in.planes(), required > 0 ? required : static_cast<size_t>(n), false);
        }
        stretcher.retrieve(out.planes(), static_cast<size_t>(n));
        benchmark::DoNotOptimize(out.left[0]);
    }
    tumbra::bench::reportRealTimeFactor(state, n);
}
// The song at tempo 0.7 (stretch 1.43) and +3 semitones (pitch 1.19), and at
// tempo 0.7 alone, 256-frame blocks, the former options beside the engine's.
static void bareStretcherArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({ "stretch", "pitch", "frames", "engine" });
    for (const int pitch : { 119, 100 })
        for (const int engine : { 0, 1 })
            b->Args({ 143, pitch, 256, engine });
}
BENCHMARK(BM_BareStretcher)->Apply(bareStretcherArguments);

// A seek into a song file until the first block sounds: the seek, the
// decoding of the prefill (65,536 frames) and the first block, in wall time.
// Range: 0 WAV, 1 MP3, 2 AAC, thirty seconds each.
static void BM_SeekToFirstSound(benchmark::State& state)
{
    using tumbra::test::mediaFixture;
    const char* names[] = { "WAV", "MP3", "AAC" };
    std::string path;
    switch (state.range(0))
    {
    case 0: path = mediaFixture("bench.wav", "cp {wav} {out}", 30.0); break;
    case 1: path = mediaFixture("bench.mp3", "lame --quiet -b 192 {wav} {out}", 30.0); break;
    default: path = mediaFixture("bench.m4a", "ffmpeg -v error -y -i {wav} -c:a aac -b:a 192k {out}", 30.0); break;
    }
    const std::wstring wide(path.begin(), path.end());
    std::unique_ptr<CAudioPlayerInput> song(path.empty() ? nullptr : TUCreateAudioPlayerInput(wide.c_str()));
    if (song == nullptr)
    {
        state.SkipWithError("the song file could not be made or opened");
        return;
    }
    state.SetLabel(names[state.range(0)]);
    CAudioFilePlayerPcmOutput player(2);
    player.SetPlayerInput(song.get());
    player.Play();
    std::vector<float> left(1024), right(1024);
    float* out[2] = { left.data(), right.data() };
    int seek = 0;
    for (auto _ : state)
    {
        player.SetCurTimeSecond(5.0 + (seek++ % 20));
        while (player.Process(nullptr, out, 1024) == 0)
            std::this_thread::yield();
    }
    player.EjectInputFile();
}
BENCHMARK(BM_SeekToFirstSound)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
