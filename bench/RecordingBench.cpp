#include "bench/BenchSupport.h"

#include "media/AudioRecorder.h"
#include "media/MetadataTag.h"
#include "media/RecordingConverter.h"
#include "platform/Bundle.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// Recording: the audio callback's push into the capture ring, and the
// conversion of a ten-minute capture into each format the user can choose
// (MP3 through the bundle's encoder program at 192 kbit/s, AAC at 128).
namespace
{
constexpr long long kCaptureFrames = 10LL * 60 * 44100;
constexpr int kPushFrames = 1024;

// A private folder for the benchmark's files, removed at exit.
const std::string& benchFolder()
{
    static const std::string folder = [] {
        std::string path = tumbra::bench::privateFolder("recording");
        return path;
    }();
    return folder;
}

// Ten minutes of a two-tone mix in the capture format, made once.
const std::string& tenMinuteCapture()
{
    static const std::string path = [] {
        const std::string file = benchFolder() + "/capture.pcm";
        std::ofstream out(file, std::ios::binary);
        std::vector<std::int16_t> block(2 * 44100);
        for (long long at = 0; at < kCaptureFrames; at += 44100)
        {
            for (int i = 0; i < 44100; ++i)
            {
                const double t = static_cast<double>(at + i) / 44100.0;
                const double s = 0.4 * std::sin(2.0 * 3.14159265358979 * 220.0 * t)
                                 + 0.2 * std::sin(2.0 * 3.14159265358979 * 1760.0 * t);
                block[static_cast<std::size_t>(2 * i)] = static_cast<std::int16_t>(s * 32767.0);
                block[static_cast<std::size_t>(2 * i + 1)] = static_cast<std::int16_t>(-s * 32767.0);
            }
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 2));
        }
        return file;
    }();
    return path;
}

const char* const kFormats[] = { "WAVE", "AIFF", "AAC", "MP3" };
const char* const kExtensions[] = { ".wav", ".aif", ".m4a", ".mp3" };

void BM_ConvertTenMinuteCapture(benchmark::State& state)
{
    const auto format = static_cast<std::size_t>(state.range(0));
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_BENCH_BUNDLE_DIR));
    const juce::String capture(tenMinuteCapture());
    const juce::String destination(benchFolder() + "/converted" + kExtensions[format]);
    juce::XmlElement settings("Settings");
    settings.setAttribute("BitRate", format == 3 ? 192 : 128);
    MetadataTag song;
    song.SetMetadataText(MetadataTag::Title, "Benchmark Take", false);
    bool converted = true;
    for (auto _ : state)
    {
        auto converter = TUCreateAudioFileConverter(kFormats[format], capture, destination, &settings, &song, false);
        if (converter == nullptr)
        {
            state.SkipWithError("no converter (is the encoder program in the bundle?)");
            break;
        }
        converter->KeepSource();
        converted = converter->Run() && converted;
        converter.reset(); // finishing the file is part of it: the MP3 encoder runs here
    }
    state.SetLabel(kFormats[format]);
    if (!converted)
        state.SkipWithError("conversion did not end by itself");
    tumbra::bench::reportRealTimeFactor(state, static_cast<double>(kCaptureFrames));
}
BENCHMARK(BM_ConvertTenMinuteCapture)
    ->DenseRange(0, 3)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// One callback's worth of the final mix into the capture ring while the
// writer thread drains it to the file.
void BM_RecorderPush(benchmark::State& state)
{
    auto recorder = TUCreateAudioRecorder("PCM", juce::String(benchFolder() + "/push.pcm"), 44100.0, 2, 360);
    std::vector<float> left(kPushFrames), right(kPushFrames);
    for (int i = 0; i < kPushFrames; ++i)
        right[static_cast<std::size_t>(i)] = -(left[static_cast<std::size_t>(i)] = 0.5f * std::sin(i * 0.05f));
    const float* planes[] = { left.data(), right.data() };
    recorder->Start();
    long long dropped = 0;
    for (auto _ : state)
    {
        // A loop pushes far faster than real time; the writer is given the
        // time the callback's pace would, so that every push is a real copy.
        if (recorder->GetFreeRoom() < kPushFrames)
        {
            state.PauseTiming();
            while (recorder->GetFreeRoom() < CTUAudioRecorder::kRingFrames / 2)
                juce::Thread::sleep(1);
            state.ResumeTiming();
        }
        const int taken = recorder->Push(planes, kPushFrames);
        dropped += kPushFrames - taken;
        benchmark::DoNotOptimize(taken);
    }
    recorder->Stop();
    state.counters["dropped"] = static_cast<double>(dropped);
    tumbra::bench::reportRealTimeFactor(state, kPushFrames);
}
BENCHMARK(BM_RecorderPush)->Unit(benchmark::kMicrosecond);
} // namespace
