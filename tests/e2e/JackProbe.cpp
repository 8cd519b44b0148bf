// The end-to-end tests' JACK client: the guitarist's instrument and ears.
//
//   tumbra_e2e_jack server RATE PERIOD
//       starts a dummy JACK server under a name of the tests' pool that no
//       other process holds, prints "server <name>" and keeps it until
//       SIGTERM or SIGINT, or until the process that started this one ends;
//       says why on the standard error and exits 1 when none could start
//   tumbra_e2e_jack ports
//       lists the default server's ports, one a line (nothing when no
//       server answers)
//   tumbra_e2e_jack guitar RATE SECONDS FILE [PEAK]
//       writes plucked guitar notes (mono, 32-bit float, raw) to FILE, their
//       peaks at PEAK dBFS (-12 unless given; a quiet pickup straight into
//       the interface peaks near -36)
//   tumbra_e2e_jack play CLIENT IN OUT
//       plays IN (mono float) into the first audio input port of the JACK
//       client CLIENT and records its first two audio output ports for as
//       long, and a quarter second more, into OUT (two channels, interleaved
//       float)
//   tumbra_e2e_jack measure RATE OUT [REF]
//       prints the RMS level of OUT's louder channel ("rms <dB>") and, given
//       a reference (mono or two channels, by its name's ".f32"/".f32x2"),
//       the level against it ("level <dB>") and how far apart their spectra
//       are ("spectrum <dB>": the RMS difference of third-octave band
//       levels, each relative to its signal's whole power); a two-channel
//       OUT also gets each channel's RMS level ("left <dB>", "right <dB>")
//   tumbra_e2e_jack band RATE OUT LOW HIGH
//       prints the power of OUT's channels' mix between LOW and HIGH Hz
//       relative to its whole power ("band <dB>"): an image or a hum
//       against the tone that carries the signal. It is the median over
//       the recording's blocks, so a start, an end or one late period of a
//       loaded machine's server, heard as a click, says nothing.
//   tumbra_e2e_jack dips RATE OUT
//       the warble of a sustained tone: OUT's channels' mix as a peak
//       envelope of 64-sample blocks, cut into half seconds, each measured
//       against its own median; prints the deepest dip ("dip <dB>") and the
//       dips below half level a second ("halves <count>"), each the median
//       over the half seconds (the first and last half second left out), so
//       one late period of a loaded machine says nothing
//   tumbra_e2e_jack bandlevel RATE OUT LOW HIGH
//       the power of OUT's channels' mix between LOW and HIGH Hz in dB
//       against a full-scale sine ("bandlevel <dB>"), the median over the
//       recording's blocks: one part of a song beside another of other
//       frequencies, to compare between recordings
//   tumbra_e2e_jack bandstart RATE OUT LOW HIGH SECONDS
//       the same power, the loudest of the blocks inside the recording's
//       first SECONDS ("bandstart <dB>"): a part that is heard anywhere in
//       the start, where the median says nothing
//   tumbra_e2e_jack loudest RATE OUT
//       the loudest 20 ms of OUT (two channels), the RMS level of either
//       channel over windows every 10 ms ("loudest <dB>"): a burst as the
//       ear hears it, where one sample's peak moves with where the
//       stretcher's windows happen to fall
//   tumbra_e2e_jack tones RATE OUT HZ...
//       which of the tones HZ is heard, in order ("tones <Hz> <Hz> ..."):
//       each block's tone is the one of the list that carries more than
//       half of the block's power; a tone's run counts from two blocks on, so a seek's
//       click or a block across two tones says nothing, and a silent block
//       carries no tone
//
// The play runs in the JACK callback with buffers made before it starts:
// nothing is allocated there. Every client opens and closes under the
// tests' lock on JACK clients.
#include "tests/engine/JackServer.h"

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace
{
constexpr double kPi = 3.14159265358979323846;

int usage()
{
    std::cerr << "usage: tumbra_e2e_jack server RATE PERIOD | ports | guitar RATE SECONDS FILE [PEAK] | play CLIENT IN OUT"
                 " | measure RATE OUT [REF] | band RATE OUT LOW HIGH | dips RATE OUT | bandlevel RATE OUT LOW HIGH"
                 " | bandstart RATE OUT LOW HIGH SECONDS | loudest RATE OUT | tones RATE OUT HZ...\n";
    return 2;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<float> readFloats(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

bool writeFloats(const std::string& path, const std::vector<float>& values)
{
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(values.data()), (std::streamsize) (values.size() * sizeof(float)));
        if (!out)
            return false;
    }
    return std::rename(part.c_str(), path.c_str()) == 0;
}

// ------------------------------------------------------------------ server

int runServer(int rate, int period)
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A test script that is killed takes its server with it, signed off.
    prctl(PR_SET_PDEATHSIG, SIGTERM);

    // The server's own chatter goes to the standard error: the standard
    // output carries the one line that names it.
    const int named = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    tumbra::test::JackServer server(rate, period);
    if (!server.isRunning())
    {
        std::cerr << server.failure() << "\n";
        return 1;
    }
    const std::string line = "server " + server.name() + "\n";
    if (write(named, line.data(), line.size()) != (ssize_t) line.size())
        return 1;
    close(named);
    // A server that ends under the tests is said at once, in place of the
    // clients' failures to connect that would follow.
    const timespec poll { 0, 200 * 1000 * 1000 };
    while (sigtimedwait(&signals, nullptr, &poll) < 0)
        if (!server.stillRuns())
        {
            std::cerr << "the JACK server " << server.name() << " ended under the tests\n";
            return 1;
        }
    return 0;
}

// ------------------------------------------------------------------ guitar

// Plucked strings (Karplus-Strong): E2 A2 D3 G3 B3 E4, a note every 0.4 s
// ringing on, peaks at PEAK dBFS. The noise is seeded, so every run plays
// the same guitar.
std::vector<float> pluckedGuitar(int rate, double seconds, double peakDb)
{
    const double notes[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63 };
    const auto total = (size_t) (seconds * rate);
    std::vector<double> mix(total, 0.0);
    const auto spacing = (size_t) (0.4 * rate);
    std::uint32_t seed = 12345;
    int index = 0;
    for (size_t start = 0; start < total; start += spacing, ++index)
    {
        const double frequency = notes[index % 6];
        const auto period = (size_t) std::lround(rate / frequency);
        std::vector<double> string(period);
        for (auto& value : string)
        {
            seed = seed * 1664525u + 1013904223u;
            value = (double) (seed >> 8) / 8388608.0 - 1.0;
        }
        double previous = 0.0;
        for (size_t n = 0; start + n < total && n < (size_t) (2 * rate); ++n)
        {
            const size_t at = n % period;
            const double current = string[at];
            string[at] = 0.996 * 0.5 * (current + previous);
            previous = current;
            mix[start + n] += current;
        }
    }
    double peak = 0.0;
    for (double value : mix)
        peak = std::max(peak, std::abs(value));
    const double gain = peak > 0.0 ? std::pow(10.0, peakDb / 20.0) / peak : 0.0;
    std::vector<float> samples(total);
    for (size_t i = 0; i < total; ++i)
        samples[i] = (float) (mix[i] * gain);
    return samples;
}

// ------------------------------------------------------------------ play

struct Player
{
    jack_client_t* client = nullptr;
    jack_port_t* out = nullptr;
    jack_port_t* in[2] = { nullptr, nullptr };
    std::vector<float> played;
    std::vector<float> recorded; // two channels, interleaved
    std::atomic<size_t> position { 0 };
    std::atomic<bool> started { false };
};

int process(jack_nframes_t frames, void* argument)
{
    auto& p = *static_cast<Player*>(argument);
    auto* out = static_cast<float*>(jack_port_get_buffer(p.out, frames));
    const float* in[2] = { static_cast<const float*>(jack_port_get_buffer(p.in[0], frames)),
                           static_cast<const float*>(jack_port_get_buffer(p.in[1], frames)) };
    size_t at = p.position.load();
    const size_t length = p.recorded.size() / 2;
    for (jack_nframes_t i = 0; i < frames; ++i)
    {
        const bool running = p.started.load() && at < length;
        out[i] = running && at < p.played.size() ? p.played[at] : 0.0f;
        if (running)
        {
            p.recorded[2 * at] = in[0][i];
            p.recorded[2 * at + 1] = in[1][i];
            ++at;
        }
    }
    p.position.store(at);
    return 0;
}

std::vector<std::string> portsOf(jack_client_t* client, const std::string& owner, unsigned long flags)
{
    std::vector<std::string> names;
    if (const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, flags))
    {
        for (int i = 0; ports[i] != nullptr; ++i)
            if (std::string(ports[i]).rfind(owner + ":", 0) == 0)
                names.emplace_back(ports[i]);
        jack_free(ports);
    }
    return names;
}

int runPlay(const std::string& target, const std::string& inPath, const std::string& outPath)
{
    Player p;
    p.played = readFloats(inPath);
    if (p.played.empty())
    {
        std::cerr << "nothing to play in " << inPath << "\n";
        return 1;
    }
    const std::string name = "e2e-guitar-" + std::to_string(getpid());
    {
        const tumbra::test::JackClientLock clients;
        p.client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
    }
    if (p.client == nullptr)
    {
        std::cerr << "no JACK server answers\n";
        return 1;
    }
    const auto rate = jack_get_sample_rate(p.client);
    p.recorded.assign(2 * (p.played.size() + rate / 4), 0.0f);
    p.out = jack_port_register(p.client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    p.in[0] = jack_port_register(p.client, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    p.in[1] = jack_port_register(p.client, "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(p.client, process, &p);
    if (p.out == nullptr || p.in[0] == nullptr || p.in[1] == nullptr || jack_activate(p.client) != 0)
    {
        std::cerr << "the client's ports could not be made\n";
        const tumbra::test::JackClientLock clients;
        jack_client_close(p.client);
        return 1;
    }

    const auto inputs = portsOf(p.client, target, JackPortIsInput);
    const auto outputs = portsOf(p.client, target, JackPortIsOutput);
    int status = 0;
    if (inputs.empty() || outputs.size() < 2)
    {
        std::cerr << target << " has " << inputs.size() << " input and " << outputs.size() << " output ports\n";
        status = 1;
    }
    // One guitar in the first input, as a guitarist plugs it in.
    if (status == 0 && jack_connect(p.client, jack_port_name(p.out), inputs[0].c_str()) != 0)
        status = 1;
    for (int i = 0; i < 2 && status == 0; ++i)
        if (jack_connect(p.client, outputs[(size_t) i].c_str(), jack_port_name(p.in[i])) != 0)
            status = 1;

    if (status == 0)
    {
        p.started.store(true);
        const size_t length = p.recorded.size() / 2;
        // The dummy server runs in real time: generous room on a busy machine.
        const auto limit = std::chrono::steady_clock::now()
                           + std::chrono::milliseconds((long long) (4000.0 * (double) length / rate) + 20000);
        while (p.position.load() < length && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (p.position.load() < length)
        {
            std::cerr << "the server stalled: " << p.position.load() << " of " << length << " frames\n";
            status = 1;
        }
    }
    jack_deactivate(p.client);
    {
        const tumbra::test::JackClientLock clients;
        jack_client_close(p.client);
    }
    if (status == 0 && !writeFloats(outPath, p.recorded))
    {
        std::cerr << "the recording could not be written to " << outPath << "\n";
        status = 1;
    }
    return status;
}

int runPorts()
{
    jack_client_t* client = nullptr;
    const std::string name = "e2e-ports-" + std::to_string(getpid());
    {
        const tumbra::test::JackClientLock clients;
        client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
    }
    if (client == nullptr)
        return 0;
    if (const char** ports = jack_get_ports(client, nullptr, nullptr, 0))
    {
        for (int i = 0; ports[i] != nullptr; ++i)
            std::printf("%s\n", ports[i]);
        jack_free(ports);
    }
    const tumbra::test::JackClientLock clients;
    jack_client_close(client);
    return 0;
}

// ------------------------------------------------------------------ measure

void fft(std::vector<std::complex<double>>& values)
{
    const size_t n = values.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(values[i], values[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const std::complex<double> step = std::polar(1.0, -2.0 * kPi / (double) length);
        for (size_t i = 0; i < n; i += length)
        {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < length / 2; ++k)
            {
                const auto a = values[i + k];
                const auto b = values[i + k + length / 2] * w;
                values[i + k] = a + b;
                values[i + k + length / 2] = a - b;
                w *= step;
            }
        }
    }
}

struct Figures
{
    double rmsDb = -200.0;             // the louder channel's
    std::vector<double> channelRmsDb;
    std::vector<double> bandsDb; // third-octave bands, relative to the whole power
};

constexpr size_t kFftSize = 4096;
// A block quieter than this against a full-scale sine is silence (the
// latency a play starts with, say), and its relative band level kNoBandDb.
constexpr double kSilentBlockDb = -120.0;
constexpr double kNoBandDb = -300.0;

// The spectrum of kFftSize samples from START, under a Hann window.
void windowedSpectrum(const std::vector<double>& mono, size_t start, std::vector<std::complex<double>>& block)
{
    for (size_t i = 0; i < kFftSize; ++i)
        block[i] = mono[start + i] * (0.5 - 0.5 * std::cos(2.0 * kPi * (double) i / (double) kFftSize));
    fft(block);
}

std::vector<double> mixOf(const std::vector<float>& samples, int channels)
{
    const size_t frames = samples.size() / (size_t) channels;
    std::vector<double> mono(frames, 0.0);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            mono[i] += samples[i * (size_t) channels + (size_t) c] / channels;
    return mono;
}

Figures figuresOf(const std::vector<float>& samples, int channels, int rate)
{
    Figures f;
    const size_t frames = samples.size() / (size_t) channels;
    const auto mono = mixOf(samples, channels);
    for (int c = 0; c < channels; ++c)
    {
        double sum = 0.0;
        for (size_t i = 0; i < frames; ++i)
        {
            const double v = samples[i * (size_t) channels + (size_t) c];
            sum += v * v;
        }
        const double channelDb = frames > 0 ? 10.0 * std::log10(sum / (double) frames + 1e-20) : -200.0;
        f.channelRmsDb.push_back(channelDb);
        f.rmsDb = std::max(f.rmsDb, channelDb);
    }

    std::vector<double> power(kFftSize / 2, 0.0);
    std::vector<std::complex<double>> block(kFftSize);
    for (size_t start = 0; start + kFftSize <= frames; start += kFftSize / 2)
    {
        windowedSpectrum(mono, start, block);
        for (size_t k = 0; k < kFftSize / 2; ++k)
            power[k] += std::norm(block[k]);
    }
    double total = 1e-30;
    for (double value : power)
        total += value;
    for (double centre = 63.0; centre <= 12600.0; centre *= std::pow(2.0, 1.0 / 3.0))
    {
        const auto low = (size_t) (centre * std::pow(2.0, -1.0 / 6.0) * kFftSize / rate);
        const auto high = std::min(power.size(), (size_t) (centre * std::pow(2.0, 1.0 / 6.0) * kFftSize / rate) + 1);
        double band = 1e-30;
        for (size_t k = low; k < high; ++k)
            band += power[k];
        f.bandsDb.push_back(std::max(-90.0, 10.0 * std::log10(band / total)));
    }
    return f;
}

int runMeasure(int rate, const std::string& outPath, const std::string& refPath)
{
    const auto out = readFloats(outPath);
    if (out.empty())
    {
        std::cerr << "no recording in " << outPath << "\n";
        return 1;
    }
    const auto a = figuresOf(out, endsWith(outPath, ".f32") ? 1 : 2, rate);
    std::printf("rms %.1f\n", a.rmsDb);
    if (a.channelRmsDb.size() == 2)
        std::printf("left %.1f\nright %.1f\n", a.channelRmsDb[0], a.channelRmsDb[1]);
    if (refPath.empty())
        return 0;
    const auto ref = readFloats(refPath);
    if (ref.empty())
    {
        std::cerr << "no reference in " << refPath << "\n";
        return 1;
    }
    const auto b = figuresOf(ref, endsWith(refPath, ".f32") ? 1 : 2, rate);
    // Bands where neither signal has anything to speak of say nothing.
    double sum = 0.0;
    int counted = 0;
    for (size_t i = 0; i < a.bandsDb.size(); ++i)
        if (std::max(a.bandsDb[i], b.bandsDb[i]) > -50.0)
        {
            const double d = a.bandsDb[i] - b.bandsDb[i];
            sum += d * d;
            ++counted;
        }
    std::printf("level %.1f\n", a.rmsDb - b.rmsDb);
    std::printf("spectrum %.2f\n", counted > 0 ? std::sqrt(sum / counted) : 0.0);
    return 0;
}

// The power of each of the mix's blocks between the bins FIRST and LAST
// (exclusive), against the block's whole power when relative, else in dB
// against a full-scale sine. Relative, a silent block (its whole power
// below kSilentBlockDb) holds no band at all: against its own nothing every
// band would carry all of it.
std::vector<double> bandLevels(const std::vector<double>& mono, size_t first, size_t last, bool relative)
{
    // What a full-scale sine under the Hann window puts into the half
    // spectrum (Parseval: N times the sum of x^2 w^2, halved).
    const double fullScale = 3.0 / 32.0 * (double) kFftSize * (double) kFftSize;
    std::vector<std::complex<double>> block(kFftSize);
    std::vector<double> levels;
    for (size_t start = 0; start + kFftSize <= mono.size(); start += kFftSize / 2)
    {
        windowedSpectrum(mono, start, block);
        double band = 1e-30;
        double total = 1e-30;
        for (size_t k = 0; k < kFftSize / 2; ++k)
        {
            total += std::norm(block[k]);
            if (k >= first && k < last)
                band += std::norm(block[k]);
        }
        if (relative && 10.0 * std::log10(total / fullScale) < kSilentBlockDb)
            levels.push_back(kNoBandDb);
        else
            levels.push_back(10.0 * std::log10(band / (relative ? total : fullScale)));
    }
    return levels;
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + (long) (values.size() / 2), values.end());
    return values[values.size() / 2];
}

// "band" (relative to each block's whole power) and "bandlevel" (against a
// full scale sine): the median over the blocks; "bandstart" (against a full
// scale sine): the loudest block of the first seconds.
int runBand(int rate, const std::string& outPath, double low, double high, bool relative, double startSeconds = 0.0)
{
    const auto out = readFloats(outPath);
    if (out.empty() || rate <= 0 || !(low < high))
    {
        std::cerr << "no recording in " << outPath << " or no band\n";
        return 1;
    }
    const auto mono = mixOf(out, endsWith(outPath, ".f32") ? 1 : 2);
    const auto first = (size_t) std::max(0.0, low * kFftSize / rate);
    const auto last = std::min(kFftSize / 2, (size_t) (high * kFftSize / rate) + 1);
    auto levels = bandLevels(mono, first, last, relative);
    if (startSeconds > 0.0)
    {
        // The blocks (every half block) that end within the start.
        const auto blocks = (size_t) std::max(0.0, (startSeconds * rate - (double) kFftSize) / (kFftSize / 2) + 1.0);
        levels.resize(std::min(levels.size(), blocks));
    }
    if (levels.empty())
    {
        std::cerr << outPath << " is shorter than one block\n";
        return 1;
    }
    if (startSeconds > 0.0)
        std::printf("bandstart %.1f\n", *std::max_element(levels.begin(), levels.end()));
    else
        std::printf("%s %.1f\n", relative ? "band" : "bandlevel", median(levels));
    return 0;
}

int runLoudest(int rate, const std::string& outPath)
{
    const auto out = readFloats(outPath);
    const auto window = (size_t) std::max(1, rate / 50);
    if (rate <= 0 || out.size() < 2 * window)
    {
        std::cerr << "no recording of 20 ms in " << outPath << "\n";
        return 1;
    }
    const size_t frames = out.size() / 2;
    double loudest = 0.0;
    for (size_t start = 0; start + window <= frames; start += window / 2)
        for (size_t c = 0; c < 2; ++c)
        {
            double sum = 0.0;
            for (size_t i = start; i < start + window; ++i)
                sum += (double) out[2 * i + c] * out[2 * i + c];
            loudest = std::max(loudest, sum / (double) window);
        }
    std::printf("loudest %.2f\n", 10.0 * std::log10(std::max(loudest, 1e-30)));
    return 0;
}

int runTones(int rate, const std::string& outPath, const std::vector<double>& tones)
{
    const auto out = readFloats(outPath);
    if (out.empty() || rate <= 0 || tones.empty())
    {
        std::cerr << "no recording in " << outPath << " or no tones\n";
        return 1;
    }
    const auto mono = mixOf(out, endsWith(outPath, ".f32") ? 1 : 2);
    // Each tone's bins, 2 % either side.
    std::vector<std::vector<double>> levels;
    for (const double hz : tones)
        levels.push_back(bandLevels(mono, (size_t) (hz * 0.98 * kFftSize / rate),
                                    (size_t) (hz * 1.02 * kFftSize / rate) + 2, true));
    std::string heard;
    int current = -1;
    int previous = -1;
    int run = 0;
    for (size_t block = 0; block < levels[0].size(); ++block)
    {
        int loudest = -1;
        for (size_t t = 0; t < tones.size(); ++t)
            if (levels[t][block] > -3.0)
                loudest = (int) t;
        run = loudest == current ? run + 1 : 1;
        current = loudest;
        if (run == 2 && current >= 0 && current != previous)
        {
            char text[32];
            std::snprintf(text, sizeof text, " %g", tones[(size_t) current]);
            heard += text;
            previous = current;
        }
    }
    std::printf("tones%s\n", heard.c_str());
    return 0;
}

int runDips(int rate, const std::string& outPath)
{
    constexpr size_t kEnvelope = 64;
    const auto out = readFloats(outPath);
    const auto mono = mixOf(out, endsWith(outPath, ".f32") ? 1 : 2);
    const size_t perSegment = (size_t) std::max(1, rate / 2) / kEnvelope;
    std::vector<double> envelope;
    for (size_t at = 0; at + kEnvelope <= mono.size(); at += kEnvelope)
    {
        double peak = 0.0;
        for (size_t i = at; i < at + kEnvelope; ++i)
            peak = std::max(peak, std::abs(mono[i]));
        envelope.push_back(peak);
    }
    std::vector<double> deepest;
    std::vector<double> halves;
    for (size_t start = perSegment; start + 2 * perSegment <= envelope.size(); start += perSegment)
    {
        const std::vector<double> segment(envelope.begin() + (long) start, envelope.begin() + (long) (start + perSegment));
        const double reference = median(segment);
        if (reference <= 0.0)
        {
            std::cerr << outPath << " is silent where the tone should play\n";
            return 1;
        }
        double lowest = reference;
        int below = 0;
        bool wasBelow = false;
        for (const double value : segment)
        {
            lowest = std::min(lowest, value);
            const bool isBelow = value < 0.5 * reference;
            below += isBelow && !wasBelow ? 1 : 0;
            wasBelow = isBelow;
        }
        deepest.push_back(20.0 * std::log10(std::max(lowest, 1e-10) / reference));
        halves.push_back(2.0 * below);
    }
    if (deepest.empty())
    {
        std::cerr << outPath << " is too short to measure\n";
        return 1;
    }
    std::printf("dip %.1f\nhalves %.1f\n", median(deepest), median(halves));
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usage();
    const auto& command = args[0];
    if (command == "server" && args.size() == 3)
        return runServer(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()));
    if (command == "guitar" && (args.size() == 4 || args.size() == 5))
    {
        const int rate = std::atoi(args[1].c_str());
        const double seconds = std::atof(args[2].c_str());
        const double peakDb = args.size() == 5 ? std::atof(args[4].c_str()) : -12.0;
        if (rate <= 0 || seconds <= 0.0 || peakDb > 0.0)
            return usage();
        return writeFloats(args[3], pluckedGuitar(rate, seconds, peakDb)) ? 0 : 1;
    }
    if (command == "ports" && args.size() == 1)
        return runPorts();
    if (command == "play" && args.size() == 4)
        return runPlay(args[1], args[2], args[3]);
    if (command == "measure" && (args.size() == 3 || args.size() == 4))
        return runMeasure(std::atoi(args[1].c_str()), args[2], args.size() == 4 ? args[3] : std::string());
    if (command == "dips" && args.size() == 3)
        return runDips(std::atoi(args[1].c_str()), args[2]);
    if ((command == "band" || command == "bandlevel") && args.size() == 5)
        return runBand(std::atoi(args[1].c_str()), args[2], std::atof(args[3].c_str()), std::atof(args[4].c_str()),
                       command == "band");
    if (command == "bandstart" && args.size() == 6)
        return runBand(std::atoi(args[1].c_str()), args[2], std::atof(args[3].c_str()), std::atof(args[4].c_str()),
                       false, std::max(1e-9, std::atof(args[5].c_str())));
    if (command == "loudest" && args.size() == 3)
        return runLoudest(std::atoi(args[1].c_str()), args[2]);
    if (command == "tones" && args.size() >= 4)
    {
        std::vector<double> tones;
        for (size_t i = 3; i < args.size(); ++i)
            tones.push_back(std::atof(args[i].c_str()));
        return runTones(std::atoi(args[1].c_str()), args[2], tones);
    }
    return usage();
}
