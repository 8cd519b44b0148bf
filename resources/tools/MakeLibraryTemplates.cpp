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

struct SGuitarProgram
{
    const char* name;
    const char* comment;
    int pedal1, pedal2, amp, cabinet, modulation, delay, reverb; // model numbers
};

constexpr SGuitarProgram kGuitarPrograms[] = {
    { "Clean Sparkle", "Bright clean amp with a light chorus", 10, 7, 0, 2, 0, 0, 2 },
    { "Blues Crunch", "Edge of break-up for blues leads", 1, 7, 2, 6, 5, 0, 1 },
    { "Classic Rock", "British crunch with a slap-back delay", 3, 7, 4, 6, 5, 1, 2 },
    { "Modern Metal", "Tight high-gain rhythm", 5, 7, 8, 9, 5, 0, 0 },
    { "Ambient Lead", "Singing lead with long delay and reverb", 2, 7, 6, 6, 1, 3, 4 },
};

std::string guitarProgram(int index)
{
    const SGuitarProgram& p = kGuitarPrograms[index];
    auto module = [](const char* tag, int model) {
        return std::string("      <") + tag + " Model=\"" + std::to_string(model)
               + "\" IsBypassed=\"0\" IsConnected=\"1\" NumParams=\"0\"/>\n";
    };
    std::string xml = "    <Item Type=\"Effect_300\" Name=\"" + std::string(p.name) + "\" ID=\"" + id(0x100 + index)
                      + "\" OriginalID=\"" + id(0x100 + index) + "\" Comment=\"" + p.comment
                      + "\" Guitarist=\"Tumbra\" Place=\"Local\">\n"
                        "      <Routing Module=\"1\" Order1=\"0\" Order2=\"1\" Order3=\"2\" Order4=\"3\" Order5=\"4\""
                        " Order6=\"5\" Order7=\"6\" Order8=\"7\" Order9=\"8\"/>\n";
    xml += module("Gain", 0) + module("Pedal1", p.pedal1) + module("Pedal2", p.pedal2) + module("Amp", p.amp)
           + module("Cabinet", p.cabinet) + module("NoiseReduction", 0) + module("Modulation", p.modulation)
           + module("Delay", p.delay) + module("Reverb", p.reverb);
    return xml + "    </Item>\n";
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
    double width;   // 0.01 to 1
    double direction; // -2 to 2
    int bandMin, bandMax; // FFT bins
};

constexpr SQXRProgram kQXRPrograms[] = {
    { "Reduce Centre Guitar", 0, 0.20, 0.0, 37, 1115 },
    { "Reduce Left Guitar", 0, 0.20, -0.15, 37, 1115 },
    { "Reduce Right Guitar", 0, 0.20, 0.15, 37, 1115 },
    { "Extract Centre Guitar", 1, 0.20, 0.0, 37, 1115 },
};

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string qxrPrograms()
{
    std::string xml = std::string(kHeader) + "<PresetQXRPrograms>\n  <Templates TableHeaderLayout=\"" + kLayout
                      + "\">\n";
    int n = 0;
    for (const SQXRProgram& p : kQXRPrograms)
    {
        xml += "    <Item Type=\"QXR_300\" Name=\"" + std::string(p.name) + "\" ID=\"" + id(0x300 + n)
               + "\" OriginalID=\"" + id(0x300 + n) + "\" Place=\"Local\" Param1=\"" + std::to_string(p.mode)
               + "\" Param2=\"1\" Param3=\"0\" Param4=\"" + number(p.width) + "\" Param5=\"" + number(p.direction)
               + "\" Param6=\"" + number(p.mode == 0 ? 1.0 : 1.2) + "\" Param7=\"" + std::to_string(p.bandMin)
               + "\" Param8=\"" + std::to_string(p.bandMax) + "\" Param9=\"1\" Instrument=\"0\" Position=\"0\""
                 " LoHiBoost=\"30\"/>\n";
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
