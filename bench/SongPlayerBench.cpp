#include "bench/BenchSupport.h"
#include "bench/EngineBenchSupport.h"
#include "bench/SongPlayerSupport.h"

#include "dsp/isolation/GuitarCanceler.h"
#include "engine/TUSongFill.h"
#include "engine/TUSongPull.h"
#include "platform/stretch/ElastiqueMCIf.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

// The song's two halves: the callback's pull through the stretcher at a
// changed tempo and pitch, and the thread's fill through the canceler.
namespace
{
constexpr int kLatency = 8192;
constexpr int kRing = 34816;

// An endless tone, decoded from memory, so that only the fill's own cost and
// the canceler's are measured.
class ToneSource : public CTUSongSource
{
public:
    int Decode(float** planes, int frames) override
    {
        for (int i = 0; i < frames; ++i)
        {
            const float v = 0.4f * std::sin(0.0627f * static_cast<float>(m_position + i));
            planes[0][i] = v;
            planes[1][i] = -v;
        }
        m_position += frames;
        return frames;
    }
    double GetCurTimeSecond() override { return static_cast<double>(m_position) / 44100.0; }
    void SetCurTimeSecond(double seconds) override { m_position = static_cast<long long>(seconds * 44100.0); }

private:
    long long m_position = 0;
};

void BM_SongPull(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    const bool changed = state.range(1) != 0; // tempo 1.5 and pitch 1.25, else both 1
    CGRVRingBuffer<float> dry(2, kRing), processed(2, kRing);
    CElastiqueMCIf* stretcher = nullptr;
    CElastiqueMCIf::CreateInstance(stretcher, 512, 2, 44100.0f, 0);
    CTUPlayerLock lock;
    CTUSongPull pull(dry, processed, *stretcher, kLatency, lock);
    TUSongTransport transport;
    transport.playingStatus = 2;
    transport.tempoEnabled = transport.pitchEnabled = changed;
    transport.tempoRatio = 1.5f;
    transport.stretchFactor = 1.0f / 1.5f;
    transport.pitchRatio = 1.25f;
    transport.repeatMode = 2;
    transport.length = transport.b = 1.0e6;

    // The whole-path benchmark's song: a centre tone and a little noise on
    // each side (the stretcher's cost depends on the content).
    std::vector<float> left8k(8192), right8k(8192);
    juce::Random noise(1);
    for (size_t i = 0; i < left8k.size(); ++i)
    {
        const float centre = 0.25f * std::sin(2.0f * 3.14159265f * 220.0f * static_cast<float>(i) / 44100.0f);
        left8k[i] = centre + 0.05f * (noise.nextFloat() - 0.5f);
        right8k[i] = centre + 0.05f * (noise.nextFloat() - 0.5f);
    }
    const float* source[2] = { left8k.data(), right8k.data() };
    std::vector<float> left(static_cast<size_t>(frames)), right(left.size());
    float* planes[2] = { left.data(), right.data() };

    for (auto _ : state)
    {
        // keeps the rings as the thread would, a block at a time
        while (processed.GetFill() < kRing - 8192)
        {
            dry.Write(source, 8192);
            processed.Write(source, 8192);
        }
        // the thread's stretch and the callback's copy, in one
        pull.Render(transport, false, frames);
        {
            const CTUPlayerLock::ScopedLock hold(lock);
            pull.Process(transport, false, planes, frames);
        }
        benchmark::ClobberMemory();
    }
    tumbra::bench::reportRealTimeFactor(state, frames);
    CElastiqueMCIf::DestroyInstance(stretcher);
}
BENCHMARK(BM_SongPull)
    ->ArgNames({ "frames", "changed" })
    ->ArgsProduct({ { 256, 1024 }, { 0, 1 } })
    ->Unit(benchmark::kMicrosecond);

void BM_SongFillOneSecond(benchmark::State& state)
{
    CGRVRingBuffer<float> dry(2, kRing), processed(2, kRing);
    CTUPlayerLock lock;
    CTUSongFill fill(dry, processed, kLatency, lock);
    CGuitarCanceler canceler(nullptr);
    ToneSource song;
    TUSongFillRange range;
    range.length = 1.0e6;
    fill.Clear(&canceler);

    for (auto _ : state)
    {
        for (int done = 0; done < 44100; done += CTUSongFill::kBlockFrames)
        {
            dry.Skip(CTUSongFill::kBlockFrames);
            processed.Skip(CTUSongFill::kBlockFrames);
            fill.Fill(song, &canceler, range, 1);
        }
        benchmark::ClobberMemory();
    }
    tumbra::bench::reportRealTimeFactor(state, 5 * CTUSongFill::kBlockFrames);
}
BENCHMARK(BM_SongFillOneSecond)->Unit(benchmark::kMillisecond);

// The whole real-time path of one callback at 44,100 Hz: the processor with a
// typical program on the guitar, and the song player's pull of a real song
// through the canceler's ring at tempo 1.5 and pitch 1.25 (or both 1, for the
// path without the stretcher's work). The player's own thread fills the
// rings and stretches ahead meanwhile; a pass is timed only once the
// stretched ring holds what it takes, as it does in real time (the benchmark
// runs faster than that).
void BM_SongPlayerWholePath(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    const bool changed = state.range(1) != 0; // tempo 1.5 and pitch 1.25, else both 1
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File home = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                                .getParentDirectory()
                                .getChildFile("song-bench-home");
    home.createDirectory();
    // The player empties its temporary folder: never the user's.
    setenv("XDG_CACHE_HOME", home.getChildFile(".cache").getFullPathName().toRawUTF8(), 1);
    const juce::File file = home.getChildFile("song.wav");
    if (!file.existsAsFile() && !tumbra::bench::writeToneSong(file, 60.0))
    {
        state.SkipWithError("the song could not be written");
        return;
    }

    CTUEffectManager& effects = tumbra::bench::engineEffectManager();
    tumbra::bench::chooseTypicalProgram(effects);
    effects.DisableQXRBypass(true);
    CTUAudioPlayerManager* player = CTUAudioPlayerManager::CreateInstance();
    player->SetRepeatMode(2); // never ends
    if (!tumbra::bench::loadSong(*player, file, true))
    {
        state.SkipWithError("the song did not load");
        player->ShutDown();
        CTUAudioPlayerManager::DestroyInstance();
        return;
    }
    player->SetTempoRatio(1.5);
    player->SetPitchRatio(1.25);
    player->setTempoChangeEnabled(changed);
    player->setPitchChangeEnabled(changed);

    tumbra::bench::SilentPull silence;
    CTUAudioProcessor* processor = CGRVSingleton<CTUAudioProcessor>::CreateInstance();
    processor->setEffect(&effects);
    processor->setPlayer(player);
    processor->setAudition(&silence);
    processor->setDrum(&silence);
    processor->SetBlockSize(2 * frames);
    processor->SetSampleRate(44100.0);
    processor->Resume();
    processor->SetEnabled(true);

    const int length = 2 * 44100 / frames * frames;
    std::vector<float> guitar(static_cast<std::size_t>(length)), voice(static_cast<std::size_t>(frames), 0.0f);
    std::vector<float> left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames));
    tumbra::bench::GuitarInput(44100.0).fill(guitar.data(), length);
    float* out[2] = { left.data(), right.data() };
    int at = 0;
    // The pass takes its frames from the stretched ring the thread keeps.
    const auto pass = [&] {
        for (int i = 0; i < 1000 && player->GetStretchedRingFill() < frames; ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const float* in[2] = { guitar.data() + at, voice.data() };
        const auto start = std::chrono::steady_clock::now();
        processor->OnIOCallback(in, 2, out, 2, frames);
        at = (at + frames) % length;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (int warmUp = 0; warmUp < 200 || effects.GetNumPendingRequests() > 0; ++warmUp)
        pass();
    const long long shortBefore = player->GetShortCallbacks();

    for (auto _ : state)
        state.SetIterationTime(pass());

    state.counters["rtf"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * frames / 44100.0, benchmark::Counter::kIsRate);
    state.counters["short"] = static_cast<double>(player->GetShortCallbacks() - shortBefore);
    processor->setPlayer(nullptr);
    CGRVSingleton<CTUAudioProcessor>::DestroyInstance();
    player->ShutDown();
    CTUAudioPlayerManager::DestroyInstance();
    effects.EnableQXRBypass(true);
}
BENCHMARK(BM_SongPlayerWholePath)
    ->ArgNames({ "frames", "changed" })
    ->ArgsProduct({ { 256, 1024 }, { 0, 1 } })
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
} // namespace
