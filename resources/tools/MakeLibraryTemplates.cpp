// Writes the first library of a new user and the preset lists it is filled
// with, into resources/app:
//   "Libraries2_Template.xml"    an empty library of version 3.05.0 with "RequirePresets",
//                                so that the presets are added once;
//   "PresetGuitarPrograms.xml"   factory guitar programs and the lists that show them;
//   "PresetQXRPrograms.xml"      factory QXR programs;
//   "PresetRhythmPatterns.xml"   the rhythm-pattern list's layout (the bundle ships no
//                                pattern audio, so it names no songs).
//
//   tumbra_make_library_templates <folder>            writes the four files
//   tumbra_make_library_templates --verify <folder>   exits 1 unless the folder holds them unchanged
//
// Identifiers are fixed, so that a later release recognises its own presets.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
const char* const kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n";

// The table layout the preset lists open with: number, name, artist, time.
const char* const kLayout =
    "&lt;TABLELAYOUT sortedCol=&quot;1&quot; sortForwards=&quot;1&quot;&gt;"
    "&lt;COLUMN id=&quot;1&quot; visible=&quot;1&quot; width=&quot;46&quot;/&gt;"
    "&lt;COLUMN id=&quot;10&quot; visible=&quot;1&quot; width=&quot;200&quot;/&gt;"
    "&lt;COLUMN id=&quot;12&quot; visible=&quot;1&quot; width=&quot;123&quot;/&gt;"
    "&lt;/TABLELAYOUT&gt;";

// An identifier of this generator's: a fixed prefix and a serial number.
std::string id(int n)
{
    char text[33];
    std::snprintf(text, sizeof text, "7e3a90c4d2b15f08%016x", n);
    return text;
}

// The chain as the bundle's programs set it: every slot names its model,
// whether it is switched in, and a value for each of the model's knobs in
// the model's own units and order (its descriptor table). A slot that is
// switched out still carries its model's initial values, so that switching
// it in gives a sound. The second pedal is a volume pedal, fully up, that the
// expression pedal rocks over its whole travel: a guitarist's pedal then
// swells the program and never drops it to a knob's low corner.
struct SSlot
{
    int model;
    bool on;
    std::vector<double> values;
};

struct SGuitarProgram
{
    const char* name;
    const char* comment;
    SSlot slots[9]; // Gain, Pedal1, Pedal2, Amp, Cabinet, NoiseReduction, Modulation, Delay, Reverb
};

// Amp knobs: GAIN, ZR GAIN, TREBLE, MIDDLE, BASS, OUTPUT, PRESENCE (0 to 100).
// The levels were set by ear and by meter so that each program plays a
// plucked guitar at about the level it came in (see the bundle's program test).
const SGuitarProgram kGuitarPrograms[] = {
    // A clean American combo with its amp well below break-up, a light
    // compressor, a slow stereo chorus and a hall.
    { "Clean Sparkle", "Bright clean amp with a light compressor, chorus and hall reverb",
      { { 0, true, { 50 } },                           // PROGRAM LEVEL
        { 0, true, { 25, 90 } },                       // Comp: SENS, LEVEL
        { 2, true, { 100 } },                          // Volume: VOLUME, the expression pedal's target
        { 13, true, { 22, 50, 65, 45, 45, 100, 60 } }, // Black 2x12
        { 4, true, {} },                               // Black 2x12 cabinet
        { 0, false, { 10 } },                          // Noise Reduction: SENS
        { 2, true, { 20, 30, 34, 35 } },               // Stereo Chorus: SPEED, DEPTH, MANUAL, MIX
        { 0, false, { 315, 38, 59, 19, 65 } },         // Echo Plus
        { 10, true, { 50, 0, 17, 10, 30 } } } },       // Hall 1: TIME, LO DAMP, HI DAMP, PRE DELAY, MIX
    // A tube overdrive at low drive nudging a tweed amp to the edge of
    // break-up: it cleans up when played softly. Spring reverb.
    { "Blues Crunch", "Edge of break-up for blues leads",
      { { 0, true, { 50 } },
        { 10, true, { 5, 60, 55 } },                  // Tube OD: DRIVE, LEVEL, TONE
        { 2, true, { 100 } },
        { 15, true, { 22, 50, 55, 60, 45, 80, 50 } }, // Tweed 4x10
        { 2, true, {} },                              // Tweed 4x10 cabinet
        { 0, false, { 10 } },
        { 5, false, { 40, 76, 15, 20, 2 } },          // Duo Phase
        { 2, false, { 378, 34, 59, 65 } },            // Analog Delay
        { 2, true, { 50, 16, 26, 0, 25 } } } },       // Spring 1
    // A late-sixties British head in crunch, a short analog slap-back and a
    // little room; a boost waits switched out for solos.
    { "Classic Rock", "British crunch with a slap-back delay",
      { { 0, true, { 50 } },
        { 11, false, { 8, 91, 73 } },                 // Super OD
        { 2, true, { 100 } },
        { 5, true, { 55, 50, 60, 65, 50, 85, 55 } },  // UK 68P
        { 10, true, {} },                             // UK T75 4x12
        { 0, true, { 10 } },
        { 5, false, { 40, 76, 15, 20, 2 } },
        { 2, true, { 120, 10, 50, 25 } },             // Analog Delay: TIME ms, FEEDBACK, TONE, MIX
        { 8, true, { 35, 46, 25, 0, 20 } } } },       // Room 1
    // A clean boost tightening the low end into a high-gain American head,
    // the noise reduction on, a short dry room.
    { "Modern Metal", "Tight high-gain rhythm",
      { { 0, true, { 50 } },
        { 11, true, { 5, 85, 60 } },                  // Super OD: DRIVE, LEVEL, TONE
        { 2, true, { 100 } },
        { 9, true, { 70, 50, 50, 55, 55, 60, 45 } },  // US Modern
        { 11, true, {} },                             // US V30 4x12
        { 0, true, { 25 } },
        { 5, false, { 40, 76, 15, 20, 2 } },
        { 0, false, { 315, 38, 59, 19, 65 } },
        { 8, true, { 25, 46, 40, 0, 12 } } } },
    // A compressed boutique overdrive that sustains, a light chorus, a long
    // stereo delay that ducks while notes are played, and a large hall.
    { "Ambient Lead", "Singing lead with long delay and reverb",
      { { 0, true, { 50 } },
        { 0, true, { 40, 55 } },
        { 2, true, { 100 } },
        { 11, true, { 45, 50, 55, 60, 45, 55, 50 } },    // Boutique OD
        { 9, true, {} },                                 // UK H30 4x12
        { 0, true, { 10 } },
        { 2, true, { 15, 25, 34, 30 } },
        { 5, true, { 480, 45, 55, 30, 35 } },            // Stereo Delay: TIME ms, FEEDBACK, TONE, DUCKING, MIX
        { 14, true, { 44, 96, 80, 27, -33, 40 } } } },   // HD-Hall: PRE LPF, PRE DELAY ms, TIME, HI DAMP, LO GAIN dB, MIX
};

// The volume pedal's slot, and its VOLUME knob (0 to 100) the pedal moves.
constexpr int kExpPedalSlot = 2;

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string guitarProgram(int index)
{
    static const char* const kTags[9] = { "Gain",           "Pedal1",     "Pedal2", "Amp",   "Cabinet",
                                          "NoiseReduction", "Modulation", "Delay",  "Reverb" };
    const SGuitarProgram& p = kGuitarPrograms[index];
    std::string xml = "    <Item Type=\"Effect_300\" Name=\"" + std::string(p.name) + "\" ID=\"" + id(0x100 + index)
                      + "\" OriginalID=\"" + id(0x100 + index) + "\" Comment=\"" + p.comment
                      + "\" Guitarist=\"Tumbra\" Place=\"Local\">\n"
                        "      <Routing Module=\"1\" Order1=\"0\" Order2=\"1\" Order3=\"2\" Order4=\"3\" Order5=\"4\""
                        " Order6=\"5\" Order7=\"6\" Order8=\"7\" Order9=\"8\"/>\n";
    for (int slot = 0; slot < 9; ++slot)
    {
        const SSlot& module = p.slots[slot];
        xml += std::string("      <") + kTags[slot] + " Model=\"" + std::to_string(module.model) + "\" IsBypassed=\""
               + (module.on ? "0" : "1") + "\" IsConnected=\"" + (module.on ? "1" : "0") + "\" NumParams=\""
               + std::to_string(module.values.size()) + "\"";
        for (std::size_t k = 0; k < module.values.size(); ++k)
            xml += " Param" + std::to_string(k + 1) + "=\"" + number(module.values[k]) + "\"";
        xml += "/>\n";
    }
    return xml + "      <ExpPedal TargetModule=\"" + std::to_string(kExpPedalSlot) + "\" TargetParam=\"0\" Min=\"0\" Max=\"100\"/>\n"
           + "    </Item>\n";
}

std::string guitarPrograms()
{
    std::string xml = std::string(kHeader) + "<PresetGuitarPrograms>\n  <Original>\n";
    for (int i = 0; i < static_cast<int>(std::size(kGuitarPrograms)); ++i)
        xml += guitarProgram(i);
    xml += "  </Original>\n  <SourceLists>\n    <Library Name=\"Factory Programs\" ID=\"" + id(0x10) + "\" OriginalID=\""
           + id(0x10) + "\" Icon=\"\" TableHeaderLayout=\"" + kLayout + "\">\n";
    for (int i = 0; i < static_cast<int>(std::size(kGuitarPrograms)); ++i)
        xml += "      <Item ID=\"" + id(0x200 + i) + "\" OriginalID=\"" + id(0x100 + i) + "\"/>\n";
    return xml + "    </Library>\n  </SourceLists>\n</PresetGuitarPrograms>\n";
}

struct SQXRProgram
{
    const char* name;
    int mode;       // 0 reduce, 1 extract
    int beamType;   // 1 Dip: the weight is 0 where the beam points
    double width;   // 0.01 to 1
    double direction; // -1 one channel alone on the left, 0 the centre, 1 the right
    int bandMin, bandMax; // FFT bins of 5.38 Hz
    int position;   // where the editor shows the guitar: 0 L, 1 C, 2 R
};

// A guitar on one side is reduced from its low E (bin 15, 81 Hz) up, with a
// beam wide enough for pans from about 70 % out; the centre keeps its bass
// and kick below 200 Hz (bin 37) out of the band.
constexpr SQXRProgram kQXRPrograms[] = {
    { "Reduce Centre Guitar", 0, 1, 0.20, 0.0, 37, 1115, 1 },
    { "Reduce Left Guitar", 0, 1, 0.30, -0.84, 15, 1115, 0 },
    { "Reduce Right Guitar", 0, 1, 0.30, 0.84, 15, 1115, 2 },
    { "Extract Centre Guitar", 1, 1, 0.20, 0.0, 37, 1115, 1 },
};

std::string qxrPrograms()
{
    std::string xml = std::string(kHeader) + "<PresetQXRPrograms>\n  <Templates TableHeaderLayout=\"" + kLayout
                      + "\">\n";
    int n = 0;
    for (const SQXRProgram& p : kQXRPrograms)
    {
        xml += "    <Item Type=\"QXR_300\" Name=\"" + std::string(p.name) + "\" ID=\"" + id(0x300 + n)
               + "\" OriginalID=\"" + id(0x300 + n) + "\" Place=\"Local\" Param1=\"" + std::to_string(p.mode)
               + "\" Param2=\"1\" Param3=\"" + std::to_string(p.beamType) + "\" Param4=\"" + number(p.width)
               + "\" Param5=\"" + number(p.direction) + "\" Param6=\"" + number(p.mode == 0 ? 1.0 : 1.2)
               + "\" Param7=\"" + std::to_string(p.bandMin) + "\" Param8=\"" + std::to_string(p.bandMax)
               + "\" Param9=\"1\" Instrument=\"0\" Position=\"" + std::to_string(p.position) + "\" LoHiBoost=\"30\"/>\n";
        ++n;
    }
    return xml + "  </Templates>\n</PresetQXRPrograms>\n";
}

std::string rhythmPatterns()
{
    return std::string(kHeader) + "<PresetRhythmPatterns TableHeaderLayout=\"" + kLayout + "\"/>\n";
}

// The fixed folders and lists are not written here: the check after every
// load makes each from the program's own table, in its order.
std::string libraryTemplate()
{
    return std::string(kHeader) + "<Root>\n<Version Version=\"3.05.0\"/>\n<Libraries ID=\"" + id(1)
           + "\" OriginalID=\"" + id(1) + "\" RequirePresets=\"1\"/>\n</Root>\n";
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
    const std::pair<const char*, std::string> files[] = {
        { "Libraries2_Template.xml", libraryTemplate() },
        { "PresetGuitarPrograms.xml", guitarPrograms() },
        { "PresetQXRPrograms.xml", qxrPrograms() },
        { "PresetRhythmPatterns.xml", rhythmPatterns() },
    };
    int status = 0;
    for (const auto& [name, content] : files)
    {
        const std::string path = std::string(argv[argc - 1]) + "/" + name;
        bool ok = false;
        if (verify)
            ok = readAll(path) == content;
        else
        {
            std::ofstream out(path, std::ios::binary);
            ok = static_cast<bool>(out << content);
        }
        if (!ok)
        {
            std::fprintf(stderr, verify ? "%s differs from what the generator makes\n" : "cannot write %s\n",
                         path.c_str());
            status = 1;
        }
    }
    return status;
}
