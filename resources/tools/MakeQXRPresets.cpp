// Writes the QXR editor's two easy-edit preset lists, "QXREasyEditPresets_Reduce.xml"
// and "QXREasyEditPresets_Extract.xml": for each list one preset per instrument
// (0 to 8) and position (L, C, R, L and R), from the one table below.
//
//   tumbra_make_qxr_presets <folder>            writes both lists
//   tumbra_make_qxr_presets --verify <folder>   exits 1 unless the folder holds them unchanged
//
// Each preset is a QXR program item: "Param1" to "Param9" are the canceler's
// parameters 0 to 8 (mode, on/off, beam type, width, direction, gain, band
// minimum and maximum in FFT bins, algorithm), "Instrument" and "Position" what
// the editor shows, "LoHiBoost" the boost stage's value; "InstPart" and "Pan"
// name what the preset is for. The on/off value is always 1, so that picking a
// preset never switches the isolation off.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// What one instrument asks of the canceler, whatever its position.
struct SInstrument
{
    const char* name;
    // 1 Dip, 5 Dip 2: the weight is 0 where the beam points, so that reduce
    // (which multiplies by the weight) takes that part out and extract (by
    // one minus it) keeps it. The Beam types weigh the other way round and
    // would keep the part in reduce mode.
    int beamType;
    double width; // 0.01 to 1
    int bandMin;  // FFT bins, 1 to 200
    int bandMax;  // FFT bins, 30 to 3000
    int algorithm; // 1 smooths over frames, 0 reacts at once
    int loHiBoost; // 0 to 100
};

constexpr SInstrument kInstruments[9] = {
    { "Solo CLASSIC", 1, 0.20, 37, 1115, 1, 30 },
    { "Solo MODERN", 1, 0.18, 37, 1300, 1, 40 },
    { "Solo METAL", 5, 0.15, 46, 1486, 1, 50 },
    { "Backing CLASSIC", 1, 0.30, 19, 929, 1, 20 },
    { "Backing MODERN", 1, 0.28, 19, 1115, 1, 30 },
    { "Backing METAL", 5, 0.25, 15, 1300, 1, 40 },
    { "Acoustic Guitar", 1, 0.35, 15, 1858, 1, 10 },
    { "Bass", 1, 0.40, 6, 93, 0, 0 },
    { "Vocal", 1, 0.25, 28, 743, 1, 20 },
};

// Where each position puts the beam: the middle of the part of the stereo
// field the editor gives that position (L from one channel alone, -1, to the
// centre; R likewise), and L and R a wider beam around the centre so that it
// differs from C. On one side the band starts no higher than a guitar's low E
// (bin 15, 81 Hz): below its band the part would pass whole, and the centred
// bass and kick that a centre band keeps clear of lie outside a side beam.
struct SPosition
{
    int pan;
    int position;
    double direction; // -2 to 2
    double extraWidth;
    int highestBandMin; // FFT bins; 0 keeps the instrument's own
};

constexpr SPosition kPositions[4] = {
    { 0, 0, -0.50, 0.0, 15 },
    { 4, 1, 0.0, 0.0, 0 },
    { 8, 2, 0.50, 0.0, 15 },
    { 9, 3, 0.0, 0.10, 0 },
};

// Reduce takes the part out at unit gain; extract lifts it a little.
struct SMode
{
    const char* word;
    int mode;
    double gain; // 0 to 2
};

constexpr SMode kModes[2] = { { "Reduce", 0, 1.0 }, { "Extract", 1, 1.2 } };

std::string list(const SMode& mode)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<QXREasyEditPresets Mode=\"";
    xml += mode.word;
    xml += "\">\n";
    for (int i = 0; i < 9; ++i)
    {
        const SInstrument& in = kInstruments[i];
        for (const SPosition& at : kPositions)
        {
            char line[512];
            std::snprintf(line, sizeof line,
                          "  <Item Type=\"QXR_300\" Name=\"%s\" Param1=\"%d\" Param2=\"1\" Param3=\"%d\""
                          " Param4=\"%.2f\" Param5=\"%.2f\" Param6=\"%.2f\" Param7=\"%d\" Param8=\"%d\""
                          " Param9=\"%d\" Instrument=\"%d\" Position=\"%d\" LoHiBoost=\"%d\""
                          " InstPart=\"%d\" Pan=\"%d\"/>\n",
                          in.name, mode.mode, in.beamType, in.width + at.extraWidth, at.direction, mode.gain,
                          at.highestBandMin > 0 && at.highestBandMin < in.bandMin ? at.highestBandMin : in.bandMin,
                          in.bandMax, in.algorithm, i, at.position, in.loHiBoost, i, at.pan);
            xml += line;
        }
    }
    xml += "</QXREasyEditPresets>\n";
    return xml;
}

bool sameAsFile(const std::string& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    return in && std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) == text;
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
    int status = 0;
    for (const SMode& mode : kModes)
    {
        const std::string path = std::string(argv[argc - 1]) + "/QXREasyEditPresets_" + mode.word + ".xml";
        const std::string text = list(mode);
        bool ok = true;
        if (verify)
            ok = sameAsFile(path, text);
        else
            ok = static_cast<bool>(std::ofstream(path, std::ios::binary | std::ios::trunc) << text);
        if (!ok)
        {
            std::fprintf(stderr, verify ? "%s differs from what the generator makes\n" : "cannot write %s\n",
                         path.c_str());
            status = 1;
        }
    }
    return status;
}
