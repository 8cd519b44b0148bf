// Writes the practice loops of the application's bundle: the audition riffs
// with their list template "Audition_Template.xml", and the drum patterns in
// the folder "Rhythm Patterns" with their list template
// "DrumPatternsTemplate.xml". Everything is synthesised from fixed numbers,
// so every build writes the same bytes.
//
//   tumbra_make_loop_sounds <bundle Resources folder>
#include "resources/tools/FixedNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// An integer, so that kRate / 4 or kRate / 20 is a whole number of frames; where time is computed
// the other operand is a double, which keeps the fraction.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Low byte first, as WAV needs. Masking the two's complement value serves negative samples too: -2
// goes out as FE FF.
void put16(std::string& out, int v)
{
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}

void put32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The loudest a shipped sound may be: 1.2 dB below full scale, so that it
// stays 1 dB below it once rounded to 16 bits.
constexpr double kCeiling = 0.8710;

// 16-bit stereo PCM at 44,100 Hz; both channels carry the mono signal,
// the right one scaled by pan. A signal whose peak would pass the ceiling
// is scaled down to it as a whole, never clipped.
bool writeWav(const std::string& path, const std::vector<double>& mono, double rightGain)
{
    // The peak covers both channels, so one gain keeps the louder of them under the ceiling and
    // leaves their balance alone. An empty or silent signal has peak 0 and gets gain 1. At the
    // ceiling a sample becomes 0.8710 * 32767, rounded to 28540, so it fits 16 bits.
    double peak = 0.0;
    for (double s : mono)
        peak = std::max({ peak, std::fabs(s), std::fabs(s * rightGain) });
    const double gain = peak > kCeiling ? kCeiling / peak : 1.0;
    std::string data;
    data.reserve(mono.size() * 4);
    for (double s : mono)
    {
        const auto l = static_cast<int>(std::lround(s * gain * 32767.0));
        const auto r = static_cast<int>(std::lround(s * gain * rightGain * 32767.0));
        put16(data, l);
        put16(data, r);
    }
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of the format chunk
    // and 8 of the data chunk's header make 36, and the samples follow.
    put32(out, static_cast<std::uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    // The format chunk: 16 bytes long, PCM (1), 2 channels, frame rate, bytes per second, 4 bytes
    // per frame, 16 bits per sample. A change of channels or sample width must also change the two
    // factors of 4 and the interleaving above.
    put32(out, 16);
    put16(out, 1);
    put16(out, 2);
    put32(out, kRate);
    put32(out, kRate * 4);
    put16(out, 4);
    put16(out, 16);
    out += "data";
    put32(out, static_cast<std::uint32_t>(data.size()));
    out += data;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

bool writeText(const std::string& path, const std::string& text)
{
    // Binary mode keeps each newline a single byte on every platform, so the lists come out the
    // same everywhere.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

// A plucked string (Karplus-Strong) added into the signal from start on.
void pluck(std::vector<double>& out, std::size_t start, double hz, double seconds, double level, FixedNoise& noise)
{
    // The delay line holds one whole period, so the pitch is rounded to whole frames: 82.41 Hz
    // needs 535.15 frames and gets 535, which sounds at 82.43 Hz. The minimum of 2 keeps the line
    // from being empty.
    const auto period = static_cast<std::size_t>(std::max(2.0, std::round(kRate / hz)));
    std::vector<double> line(period);
    // Takes one noise value per frame of the period, so the order of plucks sharing a source
    // decides what each of them sounds like.
    for (double& v : line)
        v = noise.next() * level;
    const auto length = static_cast<std::size_t>(seconds * kRate);
    double previous = 0.0;
    // Stops at the end of the signal, so a note started late is cut off, not written past the
    // buffer.
    for (std::size_t i = 0; i < length && start + i < out.size(); ++i)
    {
        const std::size_t k = i % period;
        const double v = line[k];
        out[start + i] += v;
        // Each pass replaces a sample with the mean of itself and the one played before it,
        // slightly reduced. The averaging dulls high harmonics first, as on a real string, and
        // 0.996 makes the rest die away.
        line[k] = 0.996 * 0.5 * (v + previous);
        previous = v;
    }
}

double midiHz(int note)
{
    // Note 69 is 440 Hz and 12 notes make an octave: 57 gives 220 Hz.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

struct Riff
{
    const char* id;
    const char* name;
    const char* file;
    double bpm;
    std::vector<int> notes; // one per eighth note; 0 rests; a power chord adds the fifth when negative
    int endOffset;          // loop end in frames; 0 for the end of the file
    // Goes only into the list, as a whole number; the samples are not scaled by it.
    double level;
};

std::vector<double> renderRiff(const Riff& riff, std::uint32_t seed)
{
    FixedNoise noise(seed);
    const double eighth = 30.0 / riff.bpm;
    // Truncated once and then used for every note, so the notes are evenly spaced: at 120 bpm an
    // eighth is 0.25 s, or 11025 frames.
    const auto step = static_cast<std::size_t>(eighth * kRate);
    // The extra half second lets the last note ring out, since a note lasts 1.8 steps and so
    // overlaps the next one.
    std::vector<double> out(step * riff.notes.size() + kRate / 2, 0.0);
    for (std::size_t i = 0; i < riff.notes.size(); ++i)
    {
        const int n = riff.notes[i];
        if (n == 0)
            continue;
        const int root = n < 0 ? -n : n;
        pluck(out, i * step, midiHz(root), eighth * 1.8, 0.45, noise);
        if (n < 0)
        {
            // Fifth and octave above the root: -40 plays 40, 47 and 52, the upper two more
            // quietly.
            pluck(out, i * step, midiHz(root + 7), eighth * 1.8, 0.35, noise);
            pluck(out, i * step, midiHz(root + 12), eighth * 1.8, 0.25, noise);
        }
    }
    return out;
}

struct Drum
{
    const char* id;
    const char* name;
    const char* file;
    int bpm;
    // The length of this string sets the number of steps; the snare and hat strings must be at
    // least as long, as they are read at the same indices.
    const char* kick;  // one character per sixteenth: x hit
    const char* snare;
    const char* hat;
    bool endAtBar; // the file rings on past the bars; the list loops at their end
};

void kick(std::vector<double>& out, std::size_t at)
{
    double phase = 0.0;
    for (std::size_t i = 0; i < kRate / 4 && at + i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        // The pitch falls from 140 Hz towards 50 Hz. Summing the phase frame by frame keeps the
        // wave continuous while the frequency changes.
        phase += 2.0 * kPi * (50.0 + 90.0 * std::exp(-t * 30.0)) / kRate;
        out[at + i] += 0.8 * std::sin(phase) * std::exp(-t * 12.0);
    }
}

void snare(std::vector<double>& out, std::size_t at, FixedNoise& noise)
{
    for (std::size_t i = 0; i < kRate / 5 && at + i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        out[at + i] += (0.4 * noise.next() + 0.3 * std::sin(2.0 * kPi * 185.0 * t)) * std::exp(-t * 20.0);
    }
}

void hat(std::vector<double>& out, std::size_t at, FixedNoise& noise)
{
    double previous = 0.0;
    for (std::size_t i = 0; i < kRate / 20 && at + i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double n = noise.next();
        // The difference of neighbouring noise values suppresses low frequencies, which leaves the
        // hiss of a hat.
        out[at + i] += 0.25 * (n - previous) * std::exp(-t * 80.0);
        previous = n;
    }
}

// Two bars of sixteenths, plus half a second of ring-out.
std::vector<double> renderDrum(const Drum& drum, std::size_t& barsFrames, std::uint32_t seed)
{
    FixedNoise noise(seed);
    const double sixteenth = 15.0 / drum.bpm;
    const std::string k = drum.kick, s = drum.snare, h = drum.hat;
    const std::size_t steps = k.size();
    // Rounded from the whole length, as each hit below is from its own index, so rounding errors
    // never add up. At 120 bpm a sixteenth is 5512.5 frames and 32 of them are 176400; a step
    // rounded first to 5513 would end 16 frames late.
    barsFrames = static_cast<std::size_t>(std::lround(sixteenth * kRate * static_cast<double>(steps)));
    // Without the ring-out the file ends exactly at the bars and a late hit is cut there: the last
    // snare of "Rock 2" keeps 6615 of its 8820 frames.
    std::vector<double> out(barsFrames + (drum.endAtBar ? kRate / 2 : 0), 0.0);
    for (std::size_t i = 0; i < steps; ++i)
    {
        const auto at = static_cast<std::size_t>(std::lround(sixteenth * kRate * static_cast<double>(i)));
        if (k[i] == 'x')
            kick(out, at);
        // Snare and hat draw from the same noise, so changing one hit or this order alters the
        // later ones.
        if (s[i] == 'x')
            snare(out, at, noise);
        if (h[i] == 'x')
            hat(out, at, noise);
    }
    return out;
}

std::string attribute(const char* name, const std::string& value)
{
    // The value is inserted as it stands, so it must hold no quote, ampersand or less-than sign.
    return std::string(" ") + name + "=\"" + value + "\"";
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <Resources folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;

    const std::vector<Riff> riffs = {
        { "6b7c1a2e5d3f4b8a9c0d1e2f30000001", "Blues Shuffle", "Riff_BluesShuffle", 96.0,
          { 40, 0, 44, 0, 40, 0, 45, 0, 40, 0, 44, 0, 40, 43, 45, 47 }, 0, 5.0 },
        { "6b7c1a2e5d3f4b8a9c0d1e2f30000002", "Rock Power Chords", "Riff_RockPower", 120.0,
          { -40, -40, 0, -43, -45, 0, -45, -43, -40, -40, 0, -43, -38, 0, -38, 0 }, 88200, 5.0 },
        { "6b7c1a2e5d3f4b8a9c0d1e2f30000003", "Funk Rhythm", "Riff_Funk", 104.0,
          { 52, 0, 52, 55, 0, 57, 52, 0, 52, 0, 55, 57, 59, 0, 57, 55 }, 0, 4.0 },
        { "6b7c1a2e5d3f4b8a9c0d1e2f30000004", "Metal Chug", "Riff_MetalChug", 140.0,
          { -40, -40, -40, 0, -40, -40, -46, 0, -40, -40, -40, 0, -41, -41, -43, 0 }, 0, 6.0 },
        { "6b7c1a2e5d3f4b8a9c0d1e2f30000005", "Clean Arpeggio", "Riff_CleanArpeggio", 84.0,
          { 45, 52, 57, 60, 64, 60, 57, 52, 41, 48, 53, 57, 60, 57, 53, 48 }, 0, 4.0 },
        { "6b7c1a2e5d3f4b8a9c0d1e2f30000006", "Country Lick", "Riff_CountryLick", 112.0,
          { 55, 57, 59, 62, 64, 0, 62, 59, 57, 55, 52, 0, 55, 0, 0, 0 }, 0, 5.0 },
    };
    std::string audition = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<AuditionList>\n  <Audition>\n"
                           "    <Settings"
        + attribute("SelectedRiffID", riffs[0].id) + "/>\n    <Riffs>\n";
    // Counts on through the riffs and then the drums. Adding or moving an entry shifts the seeds,
    // and so the noise, of those after it.
    std::uint32_t seed = 0x5eed0001u;
    for (const Riff& riff : riffs)
    {
        // The write stands before "&& ok", so that it still runs after an earlier failure and the
        // remaining files are made.
        ok = writeWav(folder + "/" + riff.file + ".wav", renderRiff(riff, seed++), 1.0) && ok;
        audition += "      <Riff" + attribute("ID", riff.id) + attribute("Name", riff.name)
            + attribute("FileName", riff.file) + attribute("ExtensionMac", "wav")
            + attribute("EndOffset", std::to_string(riff.endOffset))
            + attribute("Level", std::to_string(static_cast<int>(riff.level))) + "/>\n";
    }
    audition += "    </Riffs>\n  </Audition>\n</AuditionList>\n";
    ok = writeText(folder + "/Audition_Template.xml", audition) && ok;

    const std::vector<Drum> drums = {
        { "3f9e2d1c0b4a59687766554430000001", "Rock 1", "Rock1", 120, "x.......x.x.....x.......x.x.....",
          "....x.......x.......x.......x...", "x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.", true },
        { "3f9e2d1c0b4a59687766554430000002", "Rock 2", "Rock2", 100, "x.....x.x.......x.....x.x.......",
          "....x.......x.......x.......x..x", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", false },
        { "3f9e2d1c0b4a59687766554430000003", "Shuffle 1", "Shuffle1", 90, "x.....x.x.....x.x.....x.x.....x.",
          "....x.......x.......x.......x...", "x..xx..xx..xx..xx..xx..xx..xx..x", true },
        { "3f9e2d1c0b4a59687766554430000004", "Funk 1", "Funk1", 105, "x..x..x...x.x...x..x..x...x.x...",
          "....x..x.x..x..x....x..x.x..x..x", "x.xxx.xxx.xxx.xxx.xxx.xxx.xxx.xx", false },
    };
    // This folder must already exist: opening a file stream does not create it, and the writes
    // would fail.
    const std::string patternsFolder = folder + "/Rhythm Patterns";
    std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<DrumPatterns>\n  <Settings"
        + attribute("SelectedID", drums[0].id) + "/>\n  <Patterns>\n";
    for (const Drum& drum : drums)
    {
        std::size_t bars = 0;
        const auto samples = renderDrum(drum, bars, seed++);
        ok = writeWav(patternsFolder + "/" + drum.file + ".wav", samples, 1.0) && ok;
        list += "    <Item" + attribute("ID", drum.id) + attribute("Name", drum.name)
            + attribute("BPM", std::to_string(drum.bpm))
            + attribute("Path", std::string(drum.name[0] == 'R' ? "Rock" : drum.name[0] == 'S' ? "Shuffle" : "Funk")
                            + "/" + drum.file + ".wav")
            + attribute("EndOffset", std::to_string(drum.endAtBar ? bars : 0)) + "/>\n";
    }
    list += "  </Patterns>\n</DrumPatterns>\n";
    ok = writeText(folder + "/DrumPatternsTemplate.xml", list) && ok;

    if (!ok)
    {
        std::fprintf(stderr, "could not write the loops into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
