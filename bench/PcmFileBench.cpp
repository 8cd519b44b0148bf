/*
 * Times block-wise reading and writing of WAV and AIFF songs at several bit depths, and reading of
 * a disc image. For the song readers, writeSong first makes the file untimed, readSong opens it
 * and readWhole runs the timed passes; the disc benchmark joins at readWhole, which takes any
 * CAudioPlayerInput. The write benchmarks time writeSong itself. All of them work in the folder
 * from benchFolder, where prefix, bit depth and extension keep the song files apart.
 */
#include "bench/BenchSupport.h"

#include "media/AiffFileRead.h"
#include "media/AiffFileWrite.h"
#include "media/AudioCDRead.h"
#include "media/WavFileRead.h"
#include "media/WavFileWrite.h"
#include "tests/media/CdImages.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Reading and writing PCM song files and reading a disc image: thirty
// seconds of stereo, in the song player's largest pulls.
namespace
{
constexpr unsigned kSongFrames = 30 * 44100;
constexpr unsigned kBlock = 9216;

// A private folder for the benchmark's files, removed at exit.
const std::string& benchFolder()
{
    // The initialiser runs on the first call only, so every benchmark in the process gets the same
    // folder.
    static const std::string folder = [] {
        std::string path = tumbra::bench::privateFolder("pcm");
        return path;
    }();
    return folder;
}

// Widens byte by byte without decoding, so the path must be plain ASCII to come through unchanged.
std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

struct Planes
{
    Planes() : left(kBlock), right(kBlock)
    {
        for (unsigned i = 0; i < kBlock; ++i)
        {
            // The peak of 1.0e9 stays below the int limit of 2,147,483,647, so neither the
            // conversion nor the negation for the right channel can overflow.
            left[i] = static_cast<int>(std::sin(i * 0.01) * 1.0e9);
            right[i] = -left[i];
        }
    }
    int** get()
    {
        // Set on each call rather than in the constructor, so that a copied Planes hands out its
        // own buffers and not those of its source.
        pointers[0] = left.data();
        pointers[1] = right.data();
        return pointers;
    }
    std::vector<int> left, right;
    int* pointers[2] = {};
};

// bits 32 means float for WAV.
template <typename Writer>
void writeSong(const std::wstring& path, unsigned short bits)
{
    // Under writeBench everything here is timed: opening, filling the planes with sines, writing
    // and closing.
    Writer writer;
    writer.OpenFile(path.c_str(), 44100, bits, 2, 0);
    Planes planes;
    // 1,323,000 frames make 143 full blocks and a last one of 5,112. The loop condition keeps done
    // below kSongFrames, so the unsigned subtraction cannot wrap.
    for (unsigned done = 0; done < kSongFrames; done += kBlock)
        writer.WriteAudioData(planes.get(), std::min(kBlock, kSongFrames - done));
    writer.CloseFile();
}

// Reads the whole source again and again in blocks.
void readWhole(benchmark::State& state, CAudioPlayerInput& reader)
{
    Planes planes;
    for (auto _ : state)
    {
        // The previous pass left the reader at the end; without this seek every later round would
        // find nothing to read and time an empty loop.
        reader.SetCurSamplePosition(0);
        while (reader.ReadAudioData(planes.get(), kBlock, 0) > 0)
        {
        }
    }
    tumbra::bench::reportRealTimeFactor(state, static_cast<double>(reader.GetNumSamples()));
}

template <typename Reader>
void readSong(benchmark::State& state, const std::wstring& path)
{
    Reader reader;
    // Zero means success. After a failed open readWhole is not entered, so nothing is timed.
    if (reader.OpenFile(path.c_str()) != 0)
        state.SkipWithError("the song did not open");
    else
        readWhole(state, reader);
}
} // namespace

static void BM_WavRead(benchmark::State& state)
{
    const auto bits = static_cast<unsigned short>(state.range(0));
    const std::wstring path = wide(benchFolder() + "/read" + std::to_string(bits) + ".wav");
    // Runs before the timed loop, so the cost of making the file stays out of the read figure.
    writeSong<CWavFileWrite>(path, bits);
    readSong<CWavFileRead>(state, path);
}
BENCHMARK(BM_WavRead)->Arg(16)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

static void BM_AiffRead(benchmark::State& state)
{
    const auto bits = static_cast<unsigned short>(state.range(0));
    const std::wstring path = wide(benchFolder() + "/read" + std::to_string(bits) + ".aif");
    writeSong<CAiffFileWrite>(path, bits);
    readSong<CAiffFileRead>(state, path);
}
BENCHMARK(BM_AiffRead)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);

template <typename Writer>
void writeBench(benchmark::State& state, const char* extension)
{
    const auto bits = static_cast<unsigned short>(state.range(0));
    const std::wstring path = wide(benchFolder() + "/write" + std::to_string(bits) + extension);
    // Each round writes the same path again, so the folder holds one file per format and bit depth
    // however many rounds run.
    for (auto _ : state)
        writeSong<Writer>(path, bits);
    tumbra::bench::reportRealTimeFactor(state, kSongFrames);
}
static void BM_WavWrite(benchmark::State& state) { writeBench<CWavFileWrite>(state, ".wav"); }
BENCHMARK(BM_WavWrite)->Arg(16)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

static void BM_AiffWrite(benchmark::State& state) { writeBench<CAiffFileWrite>(state, ".aif"); }
BENCHMARK(BM_AiffWrite)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);

// The whole-disc reader over a cue/bin image, one sector per disc read.
static void BM_CdImageRead(benchmark::State& state)
{
    // A CD sector holds 588 stereo frames, so 1,323,000 frames are exactly 2,250 sectors, thirty
    // seconds at 75 a second.
    constexpr long long kSectors = kSongFrames / 588;
    const std::string folder = benchFolder();
    tumbra::test::writeCdBin(folder + "/disc.bin", kSectors, kSectors);
    // The temporary stream is closed at the end of this statement, so the cue sheet is complete on
    // disk before the reader opens it.
    std::ofstream(folder + "/disc.cue") << "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    // The final 1 replaces any value already set, and the variable stays set for the rest of the
    // process.
    setenv("TUMBRA_CD_IMAGES", (folder + "/disc.cue").c_str(), 1);
    CAudioCDRead reader(false);
    if (reader.OpenFile(wide(folder + "/disc.cue").c_str()) != 0)
        state.SkipWithError("the disc image did not open");
    else
        readWhole(state, reader);
}
BENCHMARK(BM_CdImageRead)->Unit(benchmark::kMillisecond);
