#include "dsp/framework/ModuleCommands.h"
#include "dsp/isolation/GuitarCanceler.h"
#include "tests/dsp/isolation/ReferenceCanceler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

// The canceler against its processing as it was, bit for bit: the same
// samples in, every output sample and every flushed input sample the same
// float, over long songs, every beam and measure, both directions.
namespace
{
using C = CGuitarCanceler;
constexpr double kPi = 3.141592653589793;

struct SStereo
{
    std::vector<float> l, r;
};

std::uint32_t nextRandom(std::uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

double uniform(std::uint32_t& state) { return static_cast<double>(nextRandom(state)) / 4294967296.0; }

// Plucked notes with decaying partials at random stereo positions, some in
// opposite phase, over a quiet room, with stretches of digital silence (bins
// with no energy at all) and of values small enough to be flushed.
SStereo guitarLike(double rate, double seconds, std::uint32_t seed)
{
    const std::size_t n = static_cast<std::size_t>(rate * seconds);
    SStereo s { std::vector<float>(n), std::vector<float>(n) };
    std::size_t at = 0;
    while (at < n)
    {
        const std::size_t length = static_cast<std::size_t>(rate * (0.15 + uniform(seed)));
        const double hz = 70.0 * std::pow(2.0, 4.0 * uniform(seed));
        const double pan = 2.0 * uniform(seed) - 1.0;
        const double gl = std::cos((pan + 1.0) * kPi / 4.0);
        const double gr = (uniform(seed) < 0.15 ? -1.0 : 1.0) * std::sin((pan + 1.0) * kPi / 4.0);
        const int kind = static_cast<int>(nextRandom(seed) % 8);
        for (std::size_t i = at; i < std::min(n, at + length); ++i)
        {
            const double t = static_cast<double>(i - at) / rate;
            double v = 0.0;
            for (int h = 1; h <= 6; ++h)
                v += 0.3 / h * std::exp(-t * (2.0 + 2.0 * h)) * std::sin(2.0 * kPi * hz * h * t);
            const double roomL = 0.003 * (uniform(seed) - 0.5), roomR = 0.003 * (uniform(seed) - 0.5);
            if (kind == 0) // silence
                v = 0.0, s.l[i] = s.r[i] = 0.0f;
            else if (kind == 1) // below the flush threshold now and then
                s.l[i] = static_cast<float>(1e-25 * v), s.r[i] = static_cast<float>(-3e-30 * v);
            else
                s.l[i] = static_cast<float>(gl * v + roomL), s.r[i] = static_cast<float>(gr * v + roomR);
        }
        at += length;
    }
    return s;
}

// The same in both channels, with long stretches of silence between.
SStereo mono(double rate, double seconds, std::uint32_t seed)
{
    SStereo s = guitarLike(rate, seconds, seed);
    const std::size_t second = static_cast<std::size_t>(rate);
    for (std::size_t i = 0; i < s.l.size(); ++i)
        s.r[i] = s.l[i] = (i / second) % 4 == 3 ? 0.0f : s.l[i];
    return s;
}

// Independent and correlated noise in turns, at levels from loud to tiny.
SStereo noise(double rate, double seconds, std::uint32_t seed)
{
    const std::size_t n = static_cast<std::size_t>(rate * seconds);
    SStereo s { std::vector<float>(n), std::vector<float>(n) };
    double level = 0.5, mix = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        if (i % 5000 == 0)
        {
            level = std::pow(10.0, -6.0 * uniform(seed));
            mix = 2.0 * uniform(seed) - 1.0;
        }
        const double a = uniform(seed) - 0.5, b = uniform(seed) - 0.5;
        s.l[i] = static_cast<float>(level * a);
        s.r[i] = static_cast<float>(level * (mix * a + (1.0 - std::fabs(mix)) * b));
    }
    return s;
}

struct SSetting
{
    const char* name;
    int beamType;
    int version;
    bool smoothing;
    float width, direction, gain;
    int bandMin, bandMax;
    bool on = true;
};

void PrintTo(const SSetting& setting, std::ostream* os) { *os << setting.name; }

// The shipped default, every beam with its gain below and above 1 (the flat
// top), each position measure, a beam so narrow that its weights underflow,
// the band's extremes, and off.
const SSetting kSettings[] = {
    { "Default", C::kBeam, 3, true, 0.4f, 0.0f, 1.0f, 80, 1600 },
    { "DipLeft", C::kDip, 3, true, 0.3f, -0.84f, 1.0f, 81, 1600 },
    { "LeftShelfLow", C::kLeftShelf, 3, false, 0.2f, 0.5f, 0.6f, 40, 900 },
    { "RightShelfHigh", C::kRightShelf, 2, true, 0.7f, -0.5f, 1.7f, 10, 2500 },
    { "Beam2Top", C::kBeam2, 3, true, 0.25f, 0.3f, 1.4f, 80, 1600 },
    { "Beam2Low", C::kBeam2, 3, false, 0.5f, -1.0f, 0.5f, 80, 1600 },
    { "Dip2Top", C::kDip2, 2, true, 0.15f, 0.84f, 1.25f, 81, 3000 },
    { "Dip2Low", C::kDip2, 3, true, 0.6f, 0.0f, 0.8f, 200, 1600 },
    { "LevelRatio", C::kDip, 1, true, 0.5f, 0.2f, 1.0f, 80, 1600 },
    { "LevelRatioShelf", C::kRightShelf, 1, false, 1.0f, -2.0f, 2.0f, 1, 3000 },
    { "NarrowUnderflows", C::kBeam, 3, false, 0.01f, 2.0f, 1.0f, 1, 3000 },
    { "WholeBand", C::kDip, 3, true, 0.4f, 0.0f, 0.0f, 1, 3000 },
    { "EmptyBand", C::kDip, 3, true, 0.4f, 0.0f, 1.0f, 200, 200 },
    { "Off", C::kBeam, 3, true, 0.4f, 0.0f, 1.0f, 80, 1600, false },
};

void setGui(C& c, int index, float value) { c.vendorSpecific(ModuleCommands::kOpSetParameterFromGui, index, &value, -1.0f); }

float getGui(C& c, int index)
{
    float value = 0.0f;
    c.vendorSpecific(ModuleCommands::kOpGetParameterFromGui, index, &value, 0.0f);
    return value;
}

// Sets the canceler and gives the reference what the canceler stored.
CReferenceCanceler::SParams apply(C& c, const SSetting& s, bool extraction)
{
    setGui(c, C::kBandMax, 3000.0f);
    setGui(c, C::kBandMin, static_cast<float>(s.bandMin));
    setGui(c, C::kBandMax, static_cast<float>(s.bandMax));
    setGui(c, C::kReductionExtraction, extraction ? 1.0f : 0.0f);
    setGui(c, C::kOnOff, s.on ? 1.0f : 0.0f);
    setGui(c, C::kBeamType, static_cast<float>(s.beamType));
    setGui(c, C::kBeamWidth, s.width);
    setGui(c, C::kBeamDirection, s.direction);
    setGui(c, C::kBeamGain, s.gain);
    setGui(c, C::kAlgorithm, s.smoothing ? 1.0f : 0.0f);
    setGui(c, C::kQxrVersion, static_cast<float>(s.version)); // last: every other write sets it back to 3

    CReferenceCanceler::SParams p;
    p.extraction = getGui(c, C::kReductionExtraction) >= 0.5f;
    p.on = getGui(c, C::kOnOff) >= 0.5f;
    p.smoothing = getGui(c, C::kAlgorithm) >= 0.5f;
    p.beamType = static_cast<int>(getGui(c, C::kBeamType));
    p.version = static_cast<int>(getGui(c, C::kQxrVersion));
    p.bandMin = static_cast<int>(getGui(c, C::kBandMin));
    p.bandMax = static_cast<int>(getGui(c, C::kBandMax));
    p.width = getGui(c, C::kBeamWidth);
    p.direction = getGui(c, C::kBeamDirection);
    p.gain = getGui(c, C::kBeamGain);
    EXPECT_EQ(p.version, s.version);
    EXPECT_EQ(p.bandMax, s.bandMax);
    return p;
}

// Runs both over the song in blocks of the sizes given in turn (in place for
// the canceler when asked) and returns the index of the first sample whose
// bits differ in an output or a flushed input, or −1.
long firstDifference(C& canceler, CReferenceCanceler& reference, const SStereo& song, const std::vector<int>& blocks,
                     bool inPlace)
{
    SStereo in = song, out = song, refIn = song, refOut = song;
    std::size_t at = 0;
    for (std::size_t b = 0; at < song.l.size(); ++b)
    {
        const int frames = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(blocks[b % blocks.size()]),
                                                                  song.l.size() - at));
        float* inputs[2] = { in.l.data() + at, in.r.data() + at };
        float* outputs[2] = { out.l.data() + at, out.r.data() + at };
        canceler.processReplacing(inputs, inPlace ? inputs : outputs, frames);
        float* refInputs[2] = { refIn.l.data() + at, refIn.r.data() + at };
        float* refOutputs[2] = { refOut.l.data() + at, refOut.r.data() + at };
        reference.processReplacing(refInputs, refOutputs, frames);
        at += static_cast<std::size_t>(frames);
    }
    const SStereo& got = inPlace ? in : out;
    for (std::size_t i = 0; i < song.l.size(); ++i)
    {
        if (std::memcmp(&got.l[i], &refOut.l[i], sizeof(float)) != 0 || std::memcmp(&got.r[i], &refOut.r[i], sizeof(float)) != 0)
            return static_cast<long>(i);
        if (!inPlace
            && (std::memcmp(&in.l[i], &refIn.l[i], sizeof(float)) != 0 || std::memcmp(&in.r[i], &refIn.r[i], sizeof(float)) != 0))
            return static_cast<long>(i);
    }
    return -1;
}

struct SSong
{
    const char* name;
    SStereo (*make)(double, double, std::uint32_t);
    double rate;
    std::uint32_t seed;
};

const SSong kSongs[] = {
    { "Guitar44100", guitarLike, 44100.0, 11u },
    { "Guitar48000", guitarLike, 48000.0, 23u },
    { "Noise44100", noise, 44100.0, 37u },
    { "Noise48000", noise, 48000.0, 41u },
    { "MonoWithSilence44100", mono, 44100.0, 53u },
    { "MonoWithSilence48000", mono, 48000.0, 60u },
};

class GuitarCancelerBits : public ::testing::TestWithParam<SSetting>
{
};

TEST_P(GuitarCancelerBits, EveryOutputBitIsTheEarlierProcessings)
{
    for (const SSong& song : kSongs)
    {
        const SStereo input = song.make(song.rate, 12.0, song.seed);
        for (const bool extraction : { false, true })
        {
            SCOPED_TRACE(std::string(song.name) + (extraction ? " extraction" : " reduction"));
            C canceler(nullptr);
            CReferenceCanceler reference;
            reference.setParams(apply(canceler, GetParam(), extraction));
            // The song player's blocks, then odd sizes that split frames and rings anywhere.
            const std::vector<int> blocks = song.seed % 2 != 0 ? std::vector<int> { 1024 } : std::vector<int> { 1, 37, 4096, 8193, 333 };
            EXPECT_EQ(firstDifference(canceler, reference, input, blocks, false), -1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, GuitarCancelerBits, ::testing::ValuesIn(kSettings),
                         [](const ::testing::TestParamInfo<SSetting>& setting) { return std::string(setting.param.name); });

// Settings written while the song plays reach both at the same frames; the
// canceler processing in place, and resumed half-way.
TEST(GuitarCancelerBitsOverChanges, SettingsChangedWhilePlayingInPlaceAndAfterResume)
{
    const SStereo song = guitarLike(48000.0, 30.0, 5u);
    for (const bool extraction : { false, true })
    {
        SCOPED_TRACE(extraction ? "extraction" : "reduction");
        C canceler(nullptr);
        CReferenceCanceler reference;
        const std::size_t part = 48000 * 2; // two seconds a setting
        long difference = -1;
        SStereo piece;
        for (std::size_t at = 0, s = 0; at < song.l.size() && difference < 0; at += part, ++s)
        {
            if (s == 7)
            {
                canceler.suspend();
                canceler.resume();
                reference.resume();
            }
            reference.setParams(apply(canceler, kSettings[s % std::size(kSettings)], extraction));
            const std::size_t end = std::min(song.l.size(), at + part);
            piece.l.assign(song.l.begin() + static_cast<long>(at), song.l.begin() + static_cast<long>(end));
            piece.r.assign(song.r.begin() + static_cast<long>(at), song.r.begin() + static_cast<long>(end));
            difference = firstDifference(canceler, reference, piece, { 512, 1024, 700 }, true);
        }
        EXPECT_EQ(difference, -1);
    }
}
} // namespace
