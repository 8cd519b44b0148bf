#include "dsp/framework/ModuleCommands.h"
#include "bench/BenchSupport.h"
#include "bench/GuitarSignal.h"

#include "dsp/isolation/GuitarCanceler.h"
#include "platform/fft/RealFft.h"
#include "tests/dsp/isolation/ReferenceCanceler.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The guitar canceler against FFmpeg's per-bin centre extraction, the
// `surround` filter with the same 8,192-sample window, over the same stereo
// song, both in the song player's 1024-frame blocks on the calling thread.
//
//   taskset -c N tumbra_bench --benchmark_filter='Canceler|Surround'
//
// BM_CancelerAgainstSurround is the figure: each iteration runs the whole
// 60 s song through the canceler, through the canceler's earlier processing
// (kept in the tests to hold the new one to its bits) and through the filter,
// one after the other, and reports each one's real-time factor and the ratios
// ours/theirs; and, as the bound of what the same bits allow, the ratio if the
// canceler cost no more than its FFTW transforms.
namespace
{
constexpr int kBlock = 1024;
constexpr int kRate = 44100;
constexpr double kSongSeconds = 60.0;
constexpr int kSurroundWindow = 8192;

struct SStereo
{
    std::vector<float> l, r;
};

// A minute of a stereo song: two guitars panned apart, a bass line and a kick
// in the centre, a snare, hi-hats a little to the right and a quiet room that
// differs between the channels. Deterministic, peaks below 1.
SStereo MakeSong()
{
    const std::size_t n = static_cast<std::size_t>(kSongSeconds * kRate);
    const std::vector<float> take = tumbra::bench::GuitarTake(kSongSeconds + 3.25);
    SStereo song { std::vector<float>(n), std::vector<float>(n) };
    constexpr double kPi = 3.141592653589793;
    const auto pan = [&](double position, double& gl, double& gr) {
        const double angle = (position + 1.0) * kPi / 4.0; // constant power
        gl = std::cos(angle);
        gr = std::sin(angle);
    };
    double g1l, g1r, g2l, g2r, hatL, hatR;
    pan(-0.7, g1l, g1r);
    pan(0.6, g2l, g2r);
    pan(0.3, hatL, hatR);
    static const double kBassHz[] = { 41.20, 41.20, 55.00, 49.00, 41.20, 61.74, 55.00, 36.71 };
    std::uint32_t noise = 0x2545f491u;
    const auto white = [&] {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<double>(noise) / 4294967296.0 - 0.5;
    };
    for (std::size_t i = 0; i < n; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double beat = std::fmod(t, 0.5); // 120 bpm
        const int beatIndex = static_cast<int>(t / 0.5);
        double centre = 0.0;
        // The bass: one note a beat, four partials.
        const double bassHz = kBassHz[beatIndex % 8];
        for (int h = 1; h <= 4; ++h)
            centre += 0.18 / h * std::exp(-beat * (1.5 + h)) * std::sin(2.0 * kPi * bassHz * h * beat);
        // The kick on every beat, a falling sine.
        if (beat < 0.15)
            centre += 0.35 * std::exp(-beat * 30.0) * std::sin(2.0 * kPi * (50.0 * beat + 120.0 * (1.0 - std::exp(-beat * 40.0)) / 40.0));
        // The snare on every other beat.
        if (beatIndex % 2 == 1 && beat < 0.12)
            centre += 0.12 * std::exp(-beat * 35.0) * white();
        const double offBeat = std::fmod(t + 0.25, 0.5);
        const double hat = offBeat < 0.05 ? 0.05 * std::exp(-offBeat * 90.0) * white() : 0.0;
        const double guitar1 = take[i];
        const double guitar2 = 0.7 * take[i + static_cast<std::size_t>(3.25 * kRate)];
        const double roomL = 0.002 * white(), roomR = 0.002 * white();
        song.l[i] = static_cast<float>(centre + g1l * guitar1 + g2l * guitar2 + hatL * hat + roomL);
        song.r[i] = static_cast<float>(centre + g1r * guitar1 + g2r * guitar2 + hatR * hat + roomR);
    }
    return song;
}

const SStereo& Song()
{
    static const SStereo song = MakeSong();
    return song;
}

double ThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Frames [from, from + frames) of the song, to run through a processor: a copy,
// since the canceler flushes tiny inputs in place.
void CopySong(std::size_t from, std::size_t frames, SStereo& scratch)
{
    const SStereo& song = Song();
    scratch.l.assign(song.l.begin() + static_cast<std::ptrdiff_t>(from), song.l.begin() + static_cast<std::ptrdiff_t>(from + frames));
    scratch.r.assign(song.r.begin() + static_cast<std::ptrdiff_t>(from), song.r.begin() + static_cast<std::ptrdiff_t>(from + frames));
}

// Runs the copy through a processor in blocks.
template <typename Processor>
void RunSong(Processor& processor, SStereo& scratch)
{
    const std::size_t frames = scratch.l.size();
    float outLeft[kBlock] = {}, outRight[kBlock] = {};
    float* outputs[2] = { outLeft, outRight };
    for (std::size_t at = 0; at < frames; at += kBlock)
    {
        const int n = static_cast<int>(std::min<std::size_t>(kBlock, frames - at));
        float* inputs[2] = { scratch.l.data() + at, scratch.r.data() + at };
        processor.processReplacing(inputs, outputs, n);
    }
    benchmark::DoNotOptimize(outLeft[0]);
}

// FFmpeg's `surround` filter in a graph of its own, fed stereo blocks and
// drained of what it has ready. Out in 3.0: the centre taken out of the song,
// and the left and right it leaves, as the canceler gives back the song with
// its centre taken out or kept alone (mono: the centre alone, one inverse
// transform fewer). One thread, so that all its work runs on the caller's.
class CSurroundCentre
{
public:
    explicit CSurroundCentre(const char* layout = "3.0")
    {
        m_graph = avfilter_graph_alloc();
        if (m_graph == nullptr)
            throw std::runtime_error("no filter graph");
        m_graph->nb_threads = 1;
        char args[160];
        std::snprintf(args, sizeof args, "sample_rate=%d:sample_fmt=fltp:channel_layout=stereo:time_base=1/%d", kRate, kRate);
        char surroundArgs[80];
        std::snprintf(surroundArgs, sizeof surroundArgs, "chl_out=%s:win_size=%d", layout, kSurroundWindow);
        AVFilterContext* surround = nullptr;
        if (avfilter_graph_create_filter(&m_source, avfilter_get_by_name("abuffer"), "in", args, nullptr, m_graph) < 0
            || avfilter_graph_create_filter(&surround, avfilter_get_by_name("surround"), "surround", surroundArgs, nullptr, m_graph) < 0
            || avfilter_graph_create_filter(&m_sink, avfilter_get_by_name("abuffersink"), "out", nullptr, nullptr, m_graph) < 0
            || avfilter_link(m_source, 0, surround, 0) < 0 || avfilter_link(surround, 0, m_sink, 0) < 0
            || avfilter_graph_config(m_graph, nullptr) < 0)
        {
            avfilter_graph_free(&m_graph);
            throw std::runtime_error("the surround filter graph does not build");
        }
        m_in = av_frame_alloc();
        m_out = av_frame_alloc();
    }
    ~CSurroundCentre()
    {
        av_frame_free(&m_in);
        av_frame_free(&m_out);
        avfilter_graph_free(&m_graph);
    }
    CSurroundCentre(const CSurroundCentre&) = delete;
    CSurroundCentre& operator=(const CSurroundCentre&) = delete;

    void processReplacing(float** inputs, float**, int frames)
    {
        m_in->nb_samples = frames;
        m_in->format = AV_SAMPLE_FMT_FLTP;
        m_in->sample_rate = kRate;
        av_channel_layout_default(&m_in->ch_layout, 2);
        m_in->pts = m_pts;
        m_pts += frames;
        if (av_frame_get_buffer(m_in, 0) < 0)
            throw std::runtime_error("no frame buffer");
        std::memcpy(m_in->extended_data[0], inputs[0], sizeof(float) * static_cast<std::size_t>(frames));
        std::memcpy(m_in->extended_data[1], inputs[1], sizeof(float) * static_cast<std::size_t>(frames));
        if (av_buffersrc_add_frame_flags(m_source, m_in, 0) < 0)
            throw std::runtime_error("the filter refused a frame");
        while (av_buffersink_get_frame(m_sink, m_out) >= 0)
        {
            m_samplesOut += m_out->nb_samples;
            av_frame_unref(m_out);
        }
    }

    std::int64_t samplesOut() const { return m_samplesOut; }

private:
    AVFilterGraph* m_graph = nullptr;
    AVFilterContext* m_source = nullptr;
    AVFilterContext* m_sink = nullptr;
    AVFrame* m_in = nullptr;
    AVFrame* m_out = nullptr;
    std::int64_t m_pts = 0;
    std::int64_t m_samplesOut = 0;
};

// The canceler's transforms alone over the song's frames: each channel's frame
// forward, then back, every 4,096 samples, straight from a copy of the song in
// double precision (FFTW's forward transform leaves its input as it is).
void RunTransforms(std::size_t frames)
{
    using Fft = platform::RealFft<double>;
    constexpr int kSize = CGuitarCanceler::kFrameSize;
    constexpr std::size_t kHop = CGuitarCanceler::kHopSize;
    static const auto song = [] {
        const std::size_t padded = (Song().l.size() / kHop + 2) * kHop;
        std::array<Fft::Buffer, 2> planes { Fft::allocate(padded), Fft::allocate(padded) };
        for (int c = 0; c < 2; ++c)
        {
            const std::vector<float>& plane = c == 0 ? Song().l : Song().r;
            std::fill(planes[c].get(), planes[c].get() + padded, 0.0);
            std::copy(plane.begin(), plane.end(), planes[c].get());
        }
        return planes;
    }();
    Fft fft(kSize);
    Fft::Buffer time = Fft::allocate(kSize);
    Fft::Buffer spectrum[2] = { Fft::allocate(kSize + 2), Fft::allocate(kSize + 2) };
    for (std::size_t at = 0; at < frames; at += kHop)
    {
        fft.forwardSpectrum(song[0].get() + at, spectrum[0].get());
        fft.forwardSpectrum(song[1].get() + at, spectrum[1].get());
        fft.inverseSpectrum(spectrum[0].get(), time.get());
        fft.inverseSpectrum(spectrum[1].get(), time.get());
        benchmark::DoNotOptimize(time[0]);
    }
}

void SetExtraction(CGuitarCanceler& canceler, bool extraction)
{
    float value = extraction ? 1.0f : 0.0f;
    canceler.vendorSpecific(ModuleCommands::kOpSetParameterFromGui, CGuitarCanceler::kReductionExtraction, &value, -1.0f);
}

// Steps through the song a second per iteration, from its start again at the end.
template <typename Processor>
void RunSecondsOfSong(benchmark::State& state, Processor& processor)
{
    const std::size_t second = kRate;
    const std::size_t seconds = static_cast<std::size_t>(kSongSeconds);
    SStereo scratch;
    std::size_t at = 0;
    Song();
    for (auto _ : state)
    {
        state.PauseTiming();
        CopySong(at * second, second, scratch);
        state.ResumeTiming();
        RunSong(processor, scratch);
        at = (at + 1) % seconds;
    }
    tumbra::bench::reportRealTimeFactor(state, kRate);
}
} // namespace

// One second of the song through the guitar canceler. The time per iteration is
// the CPU time one second of audio costs; "rtf" is seconds of audio per CPU second.
static void BM_GuitarCancelerOneSecond(benchmark::State& state)
{
    CGuitarCanceler canceler(nullptr);
    SetExtraction(canceler, state.range(0) != 0);
    RunSecondsOfSong(state, canceler);
}
BENCHMARK(BM_GuitarCancelerOneSecond)->ArgName("extraction")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same through the canceler's earlier processing.
static void BM_GuitarCancelerBeforeOneSecond(benchmark::State& state)
{
    CReferenceCanceler canceler;
    CReferenceCanceler::SParams params;
    params.extraction = state.range(0) != 0;
    canceler.setParams(params);
    RunSecondsOfSong(state, canceler);
}
BENCHMARK(BM_GuitarCancelerBeforeOneSecond)->ArgName("extraction")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same through FFmpeg's surround filter, extracting the centre: out in
// 3.0 (the comparison) and in mono.
static void BM_SurroundCentreOneSecond(benchmark::State& state)
{
    CSurroundCentre surround(state.range(0) != 0 ? "mono" : "3.0");
    RunSecondsOfSong(state, surround);
}
BENCHMARK(BM_SurroundCentreOneSecond)->ArgName("mono")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The figure: the whole song through each of the three, one after the other in
// every iteration, each timed on this thread's CPU clock.
static void BM_CancelerAgainstSurround(benchmark::State& state)
{
    const bool extraction = state.range(0) != 0;
    const std::size_t frames = Song().l.size();
    SStereo scratch;
    double ours = 0.0, before = 0.0, theirs = 0.0, transforms = 0.0;
    for (auto _ : state)
    {
        // Each starts afresh, as on a new song; the filter's graph is built outside the timing.
        CSurroundCentre surround;
        CopySong(0, frames, scratch);
        double t0 = ThreadSeconds();
        RunSong(surround, scratch);
        theirs += ThreadSeconds() - t0;

        CGuitarCanceler canceler(nullptr);
        SetExtraction(canceler, extraction);
        CopySong(0, frames, scratch);
        t0 = ThreadSeconds();
        RunSong(canceler, scratch);
        ours += ThreadSeconds() - t0;

        CReferenceCanceler reference;
        CReferenceCanceler::SParams params;
        params.extraction = extraction;
        reference.setParams(params);
        CopySong(0, frames, scratch);
        t0 = ThreadSeconds();
        RunSong(reference, scratch);
        before += ThreadSeconds() - t0;

        // What the canceler cannot do without and keep its bits: its four
        // transforms of every frame, on the same song.
        RunTransforms(0); // its copy of the song made outside the timing
        t0 = ThreadSeconds();
        RunTransforms(frames);
        transforms += ThreadSeconds() - t0;

        if (surround.samplesOut() < static_cast<std::int64_t>(frames) - 2 * kSurroundWindow)
        {
            state.SkipWithError("the surround filter gave too little back");
            break;
        }
    }
    const double audio = static_cast<double>(state.iterations()) * kSongSeconds;
    state.counters["rtf"] = audio / ours;
    state.counters["rtf_before"] = audio / before;
    state.counters["rtf_surround"] = audio / theirs;
    state.counters["ratio"] = theirs / ours;
    state.counters["ratio_before"] = theirs / before;
    // The ratio the canceler would reach if nothing but its transforms cost.
    state.counters["ratio_transforms_only"] = theirs / transforms;
}
BENCHMARK(BM_CancelerAgainstSurround)->ArgName("extraction")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);
