/*
 * Synthesizes a short blues as three mono parts, mixes them to interleaved 16-bit stereo and wraps
 * such samples as a WAV file. demoSongSamples walks bars and beats, adding plucked strings,
 * decaying sine bass notes and noise bursts to buffers of equal length, then pans, clamps and
 * rounds them. demoSongWav takes those samples and puts a header before them. All noise comes from
 * fixed seeds, so the order in which notes draw their seeds is part of the result.
 */
#include "resources/tools/artwork/DemoSong.h"

#include "resources/tools/FixedNoise.h"

#include <cmath>

namespace artwork
{
namespace
{
constexpr double kBpm = 96.0;
constexpr int kBars = 12;
constexpr double kTwoPi = 6.283185307179586;

// The same noise on every machine, as floats.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : m_noise(seed) {}
    float next() { return static_cast<float>(m_noise.next()); }

private:
    FixedNoise m_noise;
};

// A plucked string (Karplus-Strong) added into the buffer from a frame on.
void pluck(std::vector<float>& mix, int start, double frequency, int length, float gain, juce::uint32 seed)
{
    Noise noise(seed);
    // The delay line holds one cycle, so pitch is rounded to whole frames: 220 Hz gives 44100 /
    // 220 = 200.45, hence 200. At least two cells are kept so that averaging has a neighbour.
    const int period = juce::jmax(2, static_cast<int>(std::lround(kDemoSampleRate / frequency)));
    std::vector<float> line(static_cast<std::size_t>(period));
    for (auto& sample : line)
        sample = noise.next();
    // The second bound cuts a note off at the buffer's end instead of writing past it.
    for (int i = 0; i < length && start + i < static_cast<int>(mix.size()); ++i)
    {
        const auto index = static_cast<std::size_t>(i % period);
        const auto nextIndex = static_cast<std::size_t>((i + 1) % period);
        const float out = line[index];
        // Each pass averages neighbours, which dulls the noise into a tone, and the factor just
        // under one half (0.996 in total) makes it die away.
        line[index] = 0.498f * (line[index] + line[nextIndex]);
        mix[static_cast<std::size_t>(start + i)] += gain * out;
    }
}

double noteFrequency(int midiNote)
{
    // Note 69 is 440 Hz and 12 notes make an octave, so 57 gives 220 Hz.
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}
} // namespace

std::vector<juce::int16> demoSongSamples()
{
    const double beat = 60.0 / kBpm;
    // Truncated to 27562 frames; every start is a multiple of this, so the parts stay aligned.
    const int beatFrames = static_cast<int>(beat * kDemoSampleRate);
    const int total = kBars * 4 * beatFrames + kDemoSampleRate; // a second to ring out
    std::vector<float> rhythm(static_cast<std::size_t>(total), 0.0f);
    std::vector<float> bass(static_cast<std::size_t>(total), 0.0f);
    std::vector<float> hat(static_cast<std::size_t>(total), 0.0f);

    // I-IV-I-I / IV-IV-I-I / V-IV-I-V in A.
    constexpr int kRoots[kBars] = { 45, 50, 45, 45, 50, 50, 45, 45, 52, 50, 45, 52 };
    // Shuffle: the second eighth of each beat falls at two thirds.
    const int swing = beatFrames * 2 / 3;
    Noise hatNoise(7);
    // Each pluck takes the next seed, so notes struck together do not start from the same noise.
    juce::uint32 seed = 1;
    for (int bar = 0; bar < kBars; ++bar)
        for (int b = 0; b < 4; ++b)
        {
            const int start = (bar * 4 + b) * beatFrames;
            const int root = kRoots[bar];
            // Root and fifth, the fifth rising to the sixth on beats 2 and 4.
            const int upper = root + ((b % 2) == 1 ? 9 : 7);
            for (const int offset : { 0, swing })
            {
                pluck(rhythm, start + offset, noteFrequency(root + 12), beatFrames / 2, 0.30f, seed++);
                pluck(rhythm, start + offset, noteFrequency(upper + 12), beatFrames / 2, 0.25f, seed++);
            }
            // A walking bass: root, third, fifth, sixth.
            constexpr int kWalk[4] = { 0, 4, 7, 9 };
            const double f = noteFrequency(root - 12 + kWalk[b]);
            // The note lasts exactly one beat, so it stays inside the buffer without a check and
            // never overlaps the next.
            for (int i = 0; i < beatFrames; ++i)
            {
                const double t = static_cast<double>(i) / kDemoSampleRate;
                const double envelope = std::exp(-3.0 * t);
                bass[static_cast<std::size_t>(start + i)] += static_cast<float>(0.35 * envelope * std::sin(kTwoPi * f * t));
            }
            // The later burst ends at 18374 + 2000 frames, still within its beat.
            for (const int offset : { 0, swing })
                for (int i = 0; i < 2000; ++i)
                    hat[static_cast<std::size_t>(start + offset + i)]
                        += 0.08f * hatNoise.next() * std::exp(-static_cast<float>(i) / 300.0f);
        }

    std::vector<juce::int16> samples(static_cast<std::size_t>(total) * 2);
    for (int i = 0; i < total; ++i)
    {
        const auto n = static_cast<std::size_t>(i);
        // The guitar a little left, the hat a little right, the bass centred.
        const float left = 0.6f * rhythm[n] + bass[n] + 0.4f * hat[n];
        const float right = 0.4f * rhythm[n] + bass[n] + 0.6f * hat[n];
        // Clamping comes before the cast, since a sum beyond full scale would not fit 16 bits.
        samples[2 * n] = static_cast<juce::int16>(std::lround(juce::jlimit(-1.0f, 1.0f, left) * 32767.0f));
        samples[2 * n + 1] = static_cast<juce::int16>(std::lround(juce::jlimit(-1.0f, 1.0f, right) * 32767.0f));
    }
    return samples;
}

juce::MemoryBlock demoSongWav(const std::vector<juce::int16>& samples)
{
    juce::MemoryOutputStream out;
    const auto dataBytes = static_cast<int>(samples.size() * sizeof(juce::int16));
    out.write("RIFF", 4);
    // The size counts what follows these first 8 bytes: 36 bytes of remaining header plus the
    // samples.
    out.writeInt(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    out.writeInt(16);
    out.writeShort(1); // PCM
    out.writeShort(2);
    out.writeInt(kDemoSampleRate);
    // Bytes per second: each frame is two channels of two bytes.
    out.writeInt(kDemoSampleRate * 4);
    out.writeShort(4);
    out.writeShort(16);
    out.write("data", 4);
    out.writeInt(dataBytes);
    for (const auto sample : samples)
        out.writeShort(sample);
    return out.getMemoryBlock();
}
} // namespace artwork
