// Synthesises the metronome's and the count-in detector's click sounds: raw mono
// 16-bit little-endian samples at 44.1 kHz, no header, one "<name>.pcm" file each.
//
//   tumbra_make_click_sounds <folder>            writes the eight files
//   tumbra_make_click_sounds --verify <folder>   exits 1 unless the folder holds them unchanged
//
// Every sound is made from sines, a fixed-seed noise and exponential envelopes, so the
// output is the same on every run and machine.
#include "resources/tools/FixedNoise.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr double kRate = 44100.0;
constexpr double kPi = 3.14159265358979323846;

using Noise = FixedNoise;

using Sound = std::vector<double>;

Sound silence(double seconds)
{
    return Sound(static_cast<std::size_t>(seconds * kRate), 0.0);
}

// A decaying sine burst with a 1 ms attack.
void addTone(Sound& s, double frequency, double level, double decaySeconds)
{
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double attack = t < 0.001 ? t / 0.001 : 1.0;
        s[i] += level * attack * std::exp(-t / decaySeconds) * std::sin(2.0 * kPi * frequency * t);
    }
}

// Decaying noise through a one-pole high-pass (cutoff in Hz; 0 leaves it broadband).
void addNoise(Sound& s, std::uint32_t seed, double level, double decaySeconds, double highPassHz)
{
    Noise noise(seed);
    const double p = highPassHz > 0.0 ? std::exp(-2.0 * kPi * highPassHz / kRate) : 0.0;
    double x1 = 0.0, y1 = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double x = noise.next();
        const double y = highPassHz > 0.0 ? (1.0 + p) * 0.5 * (x - x1) + p * y1 : x;
        x1 = x;
        y1 = y;
        s[i] += level * std::exp(-t / decaySeconds) * y;
    }
}

// Scales to the given peak (the accents' 0.88 is 1.1 dB below full scale,
// the most a shipped sound may reach) and fades the last 2 ms so that the sound ends at 0.
std::vector<std::int16_t> finish(const Sound& s, double peak)
{
    double largest = 0.0;
    for (double v : s)
        largest = std::fmax(largest, std::fabs(v));
    const double gain = largest > 0.0 ? peak / largest : 0.0;
    const std::size_t fade = static_cast<std::size_t>(0.002 * kRate);
    std::vector<std::int16_t> out(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        double v = s[i] * gain;
        if (i + fade >= s.size())
            v *= static_cast<double>(s.size() - 1 - i) / static_cast<double>(fade);
        out[i] = static_cast<std::int16_t>(std::lround(std::fmax(-32767.0, std::fmin(32767.0, v * 32767.0))));
    }
    return out;
}

struct SNamedSound
{
    const char* name;
    std::vector<std::int16_t> samples;
};

std::vector<SNamedSound> makeSounds()
{
    std::vector<SNamedSound> sounds;

    Sound clickAcc = silence(0.030);
    addTone(clickAcc, 2000.0, 1.0, 0.006);
    addTone(clickAcc, 4000.0, 0.3, 0.003);
    sounds.push_back({ "Click_acc", finish(clickAcc, 0.88) });

    Sound click = silence(0.025);
    addTone(click, 1200.0, 1.0, 0.005);
    addTone(click, 2400.0, 0.25, 0.0025);
    sounds.push_back({ "Click_normal", finish(click, 0.70) });

    Sound stickAcc = silence(0.080);
    addTone(stickAcc, 820.0, 1.0, 0.012);
    addTone(stickAcc, 1650.0, 0.5, 0.006);
    addNoise(stickAcc, 17u, 0.8, 0.008, 1500.0);
    sounds.push_back({ "SideStick_acc", finish(stickAcc, 0.88) });

    Sound stick = silence(0.070);
    addTone(stick, 760.0, 1.0, 0.010);
    addTone(stick, 1520.0, 0.4, 0.005);
    addNoise(stick, 23u, 0.6, 0.006, 1500.0);
    sounds.push_back({ "SideStick_normal", finish(stick, 0.70) });

    Sound bellAcc = silence(0.200);
    addTone(bellAcc, 562.0, 1.0, 0.060);
    addTone(bellAcc, 845.0, 0.8, 0.045);
    addTone(bellAcc, 1690.0, 0.15, 0.020);
    sounds.push_back({ "Cowbell_acc", finish(bellAcc, 0.88) });

    Sound bell = silence(0.160);
    addTone(bell, 562.0, 1.0, 0.045);
    addTone(bell, 845.0, 0.8, 0.035);
    sounds.push_back({ "Cowbell_normal", finish(bell, 0.70) });

    Sound hatAcc = silence(0.090);
    addNoise(hatAcc, 101u, 1.0, 0.025, 7000.0);
    addTone(hatAcc, 9500.0, 0.15, 0.010);
    sounds.push_back({ "HiHat_acc", finish(hatAcc, 0.85) });

    Sound hat = silence(0.050);
    addNoise(hat, 131u, 1.0, 0.012, 8000.0);
    sounds.push_back({ "HiHat_normal", finish(hat, 0.65) });

    return sounds;
}

std::string littleEndianBytes(const std::vector<std::int16_t>& samples)
{
    std::string bytes;
    bytes.reserve(samples.size() * 2);
    for (std::int16_t v : samples)
    {
        const auto u = static_cast<std::uint16_t>(v);
        bytes.push_back(static_cast<char>(u & 0xFFu));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes;
}
} // namespace

int main(int argc, char** argv)
{
    const bool verify = argc == 3 && std::string(argv[1]) == "--verify";
    if (argc != 2 && !verify)
    {
        std::fprintf(stderr, "usage: %s [--verify] <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[argc - 1];
    int status = 0;
    for (const SNamedSound& sound : makeSounds())
    {
        const std::string path = folder + "/" + sound.name + ".pcm";
        const std::string bytes = littleEndianBytes(sound.samples);
        if (verify)
        {
            std::ifstream in(path, std::ios::binary);
            const std::string present((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (present != bytes)
            {
                std::fprintf(stderr, "%s differs from what the generator makes\n", path.c_str());
                status = 1;
            }
            continue;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
        {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            status = 1;
        }
    }
    return status;
}
