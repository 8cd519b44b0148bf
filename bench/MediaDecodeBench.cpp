#include "bench/BenchSupport.h"

#include "media/CAExtAudioFileRead.h"
#include "tests/media/MediaFixtures.h"

#include <string>
#include <vector>

// Decoding of compressed songs at their own rate into 32-bit integer planes:
// thirty seconds of a two-tone stereo song, made by the encoders themselves.
namespace
{
constexpr double kSongSeconds = 30.0;
constexpr unsigned kBlock = 9216; // the song player's largest pull

std::string songFile(int format)
{
    using tumbra::test::mediaFixture;
    switch (format)
    {
    case 0: return mediaFixture("bench.mp3", "lame --quiet -b 192 {wav} {out}", kSongSeconds);
    case 1: return mediaFixture("bench.m4a", "ffmpeg -v error -y -i {wav} -c:a aac -b:a 192k {out}", kSongSeconds);
    default: return mediaFixture("bench-alac.m4a", "ffmpeg -v error -y -i {wav} -c:a alac {out}", kSongSeconds);
    }
}

struct OpenSong
{
    explicit OpenSong(benchmark::State& state) : reader(false), left(kBlock), right(kBlock)
    {
        const std::string path = songFile(static_cast<int>(state.range(0)));
        const std::wstring wide(path.begin(), path.end());
        if (path.empty() || reader.OpenFile(wide.c_str()) != 0)
            state.SkipWithError("the song file could not be made or opened");
        state.SetLabel(reader.GetFormatUniqueID());
    }

    unsigned read(unsigned frames)
    {
        int* planes[] = { left.data(), right.data() };
        return reader.ReadAudioData(planes, frames, 0);
    }

    CAExtAudioFileRead reader;
    std::vector<int> left, right;
};
} // namespace

// The whole song, block by block.
static void BM_DecodeSong(benchmark::State& state)
{
    OpenSong song(state);
    double frames = 0;
    for (auto _ : state)
    {
        song.reader.SetCurSamplePosition(0);
        while (const unsigned got = song.read(kBlock))
            frames += got;
    }
    state.counters["rtf"] = benchmark::Counter(frames / tumbra::bench::kSampleRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeSong)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A seek to a frame in the middle of the song, then 65,536 frames.
static void BM_SeekAndDecode65536(benchmark::State& state)
{
    OpenSong song(state);
    long long target = 12345;
    for (auto _ : state)
    {
        song.reader.SetCurSamplePosition(target);
        for (unsigned left = 65536; left > 0;)
            left -= song.read(std::min(left, kBlock));
        target = (target + 397153) % 1000000;
    }
    tumbra::bench::reportRealTimeFactor(state, 65536);
}
BENCHMARK(BM_SeekAndDecode65536)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Opening without metadata: MP3 and ADTS songs are measured by counting their
// packets, MP4 songs from their sample tables.
static void BM_OpenSong(benchmark::State& state)
{
    const std::string path = songFile(static_cast<int>(state.range(0)));
    const std::wstring wide(path.begin(), path.end());
    for (auto _ : state)
    {
        CAExtAudioFileRead reader(false);
        if (reader.OpenFile(wide.c_str()) != 0)
            state.SkipWithError("the song file could not be opened");
    }
}
BENCHMARK(BM_OpenSong)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
