/*
 * Drives the canceler through its host-facing calls and checks its descriptors, parameter storage,
 * display texts and audio. Audio tests build a stereo signal, pass it through in blocks and
 * compare the delayed result with a prediction, either sample by sample or as the amplitude of one
 * frequency bin. Predictions come from the same window sum and bell curve throughout, so both
 * helpers must match the processing for the numbers to hold. Settings are written before the
 * signal runs, and their order matters: the two band edges constrain each other, and the version
 * has to be written last.
 */
#include "dsp/framework/ModuleCommands.h"
#include "dsp/isolation/GuitarCanceler.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{
using C = CGuitarCanceler;
constexpr int kN = C::kFrameSize;
// Input sample t is looked for at output index t + kLatency, so signals must be longer than this
// for their output to be seen.
constexpr int kLatency = C::kLatency;
constexpr double kPi = 3.141592653589793;

// Both planes must have the same length, because the loops take their bound from l alone and index
// r with it.
struct Stereo
{
    std::vector<float> l, r;
    explicit Stereo(std::size_t frames = 0) : l(frames), r(frames) {}
};

// The value is in the parameter's own units (bins, a list index, a fraction), unlike setParameter,
// which takes 0 to 1.
void setGui(C& c, int index, float value) { c.vendorSpecific(ModuleCommands::kOpSetParameterFromGui, index, &value, -1.0f); }

float getGui(C& c, int index)
{
    // The start value lies outside the range of each parameter, so a read that writes nothing back
    // shows up as a wrong value rather than as a plausible 0.
    float value = -12345.0f;
    c.vendorSpecific(ModuleCommands::kOpGetParameterFromGui, index, &value, 0.0f);
    return value;
}

// Runs the whole signal through in blocks of the given size.
Stereo run(C& c, const Stereo& in, int block = 1024, bool inPlace = false)
{
    // Two copies are made because processing takes writable pointers. The caller's signal stays as
    // it was and can still be compared with the result.
    Stereo out = in;
    Stereo work = in;
    for (std::size_t at = 0; at < in.l.size(); at += static_cast<std::size_t>(block))
    {
        // The last block is cut to what is left: 24576 samples in blocks of 9216 run as 9216, 9216
        // and 6144.
        const int frames = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(block), in.l.size() - at));
        float* inputs[2] = { work.l.data() + at, work.r.data() + at };
        float* outputs[2] = { out.l.data() + at, out.r.data() + at };
        c.processReplacing(inputs, inPlace ? inputs : outputs, frames);
    }
    return inPlace ? work : out;
}

// The synthesis window the canceler applies, and what two overlapping frames sum to.
double hann(int i) { return 0.5 - 0.5 * std::cos(2.0 * kPi * i / (kN - 1)); }
// An input sample lies in two frames, at offset p in the first half of one and at p plus a hop in
// the second half of the other. As the window divides by kN - 1 rather than kN, the two values do
// not add up to exactly 1, and expected samples have to be scaled by this sum.
double windowSum(int inputTime) { return hann(inputTime % C::kHopSize) + hann(inputTime % C::kHopSize + C::kHopSize); }

// A sine that completes a whole number of periods in one frame: all its energy is in one bin.
void addBinTone(Stereo& s, int bin, float left, float right)
{
    // Adds to what is already in the planes, so several tones can be stacked in one signal.
    // Different left and right amplitudes place the tone off centre, and equal ones place it at
    // position 0.
    for (std::size_t t = 0; t < s.l.size(); ++t)
    {
        // As bin is a whole number, the phase at t + kN equals that at t, and each whole frame of
        // the tone looks alike.
        const double v = std::sin(2.0 * kPi * bin * static_cast<double>(t) / kN + 0.3);
        s.l[t] += static_cast<float>(left * v);
        s.r[t] += static_cast<float>(right * v);
    }
}

// Amplitude of the bin's sine in samples [from, from + length) of a plane (length: whole frames).
double binAmplitude(const std::vector<float>& plane, std::size_t from, std::size_t length, int bin)
{
    // Correlates with a sine and a cosine, so the phase of the tone at from does not matter. Over
    // whole frames the tones of other bins and a constant offset sum to zero, which lets one part
    // be measured within a mixture; a length that is not a multiple of kN would let them leak in.
    double s = 0, c = 0;
    for (std::size_t i = 0; i < length; ++i)
    {
        const double a = 2.0 * kPi * bin * static_cast<double>(i) / kN;
        s += plane[from + i] * std::sin(a);
        c += plane[from + i] * std::cos(a);
    }
    // A sine of amplitude A correlates to A * length / 2, hence the factor 2 / length.
    return 2.0 * std::sqrt(s * s + c * c) / static_cast<double>(length);
}

// The expected beam weight at position x: 1 at the direction d, falling to 1/e (about 0.37) at a
// distance of w. There is no factor 2 in the exponent, so w is not a standard deviation.
double bell(double x, double d, double w) { return std::exp(-(x - d) * (x - d) / (w * w)); }

TEST(GuitarCanceler, IdentityAndDescriptors)
{
    C c(nullptr);
    const AEffect* record = c.getAeffect();
    EXPECT_EQ(record->numInputs, 2);
    EXPECT_EQ(record->numOutputs, 2);
    EXPECT_EQ(record->uniqueID, 0x51504743); // "QPGC"
    EXPECT_EQ(record->initialDelay, 8192);
    EXPECT_EQ(c.getVendorVersion(), 459009);

    // The reported count is 9 while the table below has ten rows: the last one, the version, can
    // be reached by its index but is not counted.
    int count = 0;
    c.vendorSpecific(ModuleCommands::kOpGetNumParameters, 0, &count, 0.0f);
    EXPECT_EQ(count, 9);

    struct Row
    {
        const char* name;
        // In the rows below, 2 marks the on/off switches, 1 the lists of choices and 0 the numeric
        // ranges, including the band edges, which are nevertheless stored as whole bins.
        int kind;
        const char* unit;
        float step, minimum, maximum, defaultValue;
    };
    static const Row kRows[C::kNumParams] = {
        { "Reduction/Extraction", 2, "", 1, 0, 1, 0 },
        { "On/Off", 2, "", 1, 0, 1, 1 },
        { "Beam Type", 1, "", 1, 0, 5, 0 },
        { "Beam Width", 0, "", 0.01f, 0.01f, 1, 0.4f },
        { "Beam Direction", 0, "", 0.01f, -2, 2, 0 },
        { "Beam Gain", 0, "", 0.01f, 0, 2, 1 },
        { "Band Min", 0, "Hz", 1, 1, 200, 80 },
        { "Band Max", 0, "Hz", 1, 30, 3000, 1600 },
        { "Algorithm", 2, "", 1, 0, 1, 1 },
        { "QXR Version", 1, "", 1, 1, 3, 3 },
    };
    for (int i = 0; i < C::kNumParams; ++i)
    {
        SCOPED_TRACE(kRows[i].name);
        char name[32] = {}, unit[8] = {};
        // Both start at -1 so that the zeros expected for some kinds and for the reserved field
        // must really have been written.
        std::int32_t kind = -1, reserved = -1;
        float step = 0, minimum = 0, maximum = 0, defaultValue = 0;
        // The float argument selects which field of the description is returned, and the type
        // behind the pointer has to match it: 32-bit integers for 0 and 3, text for 1 and 2,
        // floats from 4 to 7.
        c.vendorSpecific(ModuleCommands::kOpGetParameterDescription, i, &kind, 0.0f);
        c.vendorSpecific(ModuleCommands::kOpGetParameterDescription, i, name, 1.0f);
        c.vendorSpecific(ModuleCommands::kOpGetParameterDescription, i, unit, 2.0f);
        c.vendorSpecific(ModuleCommands::kOpGetParameterDescription, i, &reserved, 3.0f);
        c.vendorSpecific(ModuleCommands::kOpGetParameterDescription, i, &step, 4.0f);
        c.vendorSpecific(ModuleCommands::kOpGetParameterDescription, i, &minimum, 5.0f);
        c.vendorSpecific(ModuleCommands::kOpGetParameterDescription, i, &maximum, 6.0f);
        c.vendorSpecific(ModuleCommands::kOpGetParameterDescription, i, &defaultValue, 7.0f);
        EXPECT_STREQ(name, kRows[i].name);
        EXPECT_EQ(kind, kRows[i].kind);
        EXPECT_STREQ(unit, kRows[i].unit);
        EXPECT_EQ(reserved, 0);
        EXPECT_FLOAT_EQ(step, kRows[i].step);
        EXPECT_FLOAT_EQ(minimum, kRows[i].minimum);
        EXPECT_FLOAT_EQ(maximum, kRows[i].maximum);
        EXPECT_FLOAT_EQ(defaultValue, kRows[i].defaultValue);
        EXPECT_FLOAT_EQ(getGui(c, i), kRows[i].defaultValue) << "the default is in force after construction";

        char text[32];
        c.getParameterName(i, text);
        EXPECT_STREQ(text, kRows[i].name);
    }
}

// One parameter write in GUI units. Lists of these are applied in order, and the order can change
// the outcome.
struct Write
{
    int index;
    float value;
};

// After the writes on a new instance, the parameter at index must read back as expected.
struct StorageCase
{
    const char* what;
    std::vector<Write> writes;
    int index;
    float expected;
};

TEST(GuitarCanceler, WritesAreClampedStoredInTheirKindAndKeepTheBandOrdered)
{
    const float nan = std::nanf("");
    // The cases start from the defaults, a band of 80 to 1600. In the second one, writing 60 to
    // Band Max already meets the default Band Min of 80, and the later Band Min of 150 then pushes
    // the maximum up to 150. In the last one, 10 is the first index past the ten-entry table.
    const std::vector<StorageCase> cases = {
        { "Band Max below Band Min is raised to it", { { C::kBandMin, 100 }, { C::kBandMax, 50 } }, C::kBandMax, 100 },
        { "Band Min above Band Max raises it", { { C::kBandMax, 60 }, { C::kBandMin, 150 } }, C::kBandMax, 150 },
        { "Band Min keeps a higher Band Max", { { C::kBandMax, 900 }, { C::kBandMin, 150 } }, C::kBandMax, 900 },
        { "bins are whole numbers", { { C::kBandMin, 80.9f } }, C::kBandMin, 80 },
        { "a list index is truncated", { { C::kBeamType, 4.9f } }, C::kBeamType, 4 },
        { "a switch is on from one half", { { C::kReductionExtraction, 0.5f } }, C::kReductionExtraction, 1 },
        { "a switch is off below one half", { { C::kOnOff, 0.49f } }, C::kOnOff, 0 },
        { "below the range", { { C::kBeamWidth, -5 } }, C::kBeamWidth, 0.01f },
        { "above the range", { { C::kBeamDirection, 1e9f } }, C::kBeamDirection, 2 },
        { "not a number takes the default", { { C::kBeamGain, nan } }, C::kBeamGain, 1 },
        { "infinity takes the end on its side", { { C::kBeamGain, -std::numeric_limits<float>::infinity() } }, C::kBeamGain, 0 },
        { "an older version is kept", { { C::kQxrVersion, 1 } }, C::kQxrVersion, 1 },
        { "any other write sets the version back to 3", { { C::kQxrVersion, 1 }, { C::kBeamWidth, 0.5f } }, C::kQxrVersion, 3 },
        { "indexes outside the table are ignored", { { 10, 1 }, { -1, 1 } }, C::kBeamWidth, 0.4f },
    };
    for (const StorageCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        // A new instance for each case keeps an earlier case's band edges or version from
        // affecting this one.
        C c(nullptr);
        for (const Write& write : test.writes)
            setGui(c, write.index, write.value);
        EXPECT_FLOAT_EQ(getGui(c, test.index), test.expected);
    }
}

TEST(GuitarCanceler, NormalisedValuesMapOntoTheDescriptorRange)
{
    C c(nullptr);
    // The mapping is minimum + value * (maximum - minimum): here 30 + 0.5 * 2970 = 1515, and for
    // the direction below -2 + 0.75 * 4 = 1. A normalised value above 1 ends at the maximum.
    c.setParameter(C::kBandMax, 0.5f);
    EXPECT_FLOAT_EQ(getGui(c, C::kBandMax), 1515.0f);
    c.setParameter(C::kBeamDirection, 0.75f);
    EXPECT_FLOAT_EQ(getGui(c, C::kBeamDirection), 1.0f);
    EXPECT_FLOAT_EQ(c.getParameter(C::kBeamDirection), 0.75f);
    c.setParameter(C::kBeamWidth, 7.0f);
    EXPECT_FLOAT_EQ(getGui(c, C::kBeamWidth), 1.0f);
    c.setParameter(C::kQxrVersion, 0.5f);
    EXPECT_FLOAT_EQ(getGui(c, C::kQxrVersion), 2.0f);
    // An index past the table is ignored on writing and reads back as 0.
    c.setParameter(12, 0.5f);
    EXPECT_EQ(c.getParameter(12), 0.0f);
}

TEST(GuitarCanceler, DisplayTexts)
{
    struct Case
    {
        int index;
        float value;
        const char* text;
    };
    // Band edges are shown as frequencies, bin * 44100 / 8192: 80 gives 430.66 Hz and 1600 gives
    // 8613.28 Hz. Directions are shown as a side letter and a three-digit percentage, with the
    // letter chosen after rounding, so -0.004 reads C000 and not L000.
    static const Case kCases[] = {
        { C::kReductionExtraction, 0, "Reduction" }, { C::kReductionExtraction, 1, "Extraction" },
        { C::kOnOff, 1, "On" }, { C::kOnOff, 0, "Off" },
        { C::kBeamType, 0, "Beam" }, { C::kBeamType, 1, "Dip" }, { C::kBeamType, 2, "Left Shelf" },
        { C::kBeamType, 3, "Right Shelf" }, { C::kBeamType, 4, "Beam 2" }, { C::kBeamType, 5, "Dip 2" },
        { C::kBeamWidth, 0.4f, "40%" }, { C::kBeamGain, 1.555f, "156%" },
        { C::kBeamDirection, 0.5f, "R050" }, { C::kBeamDirection, -1, "L100" }, { C::kBeamDirection, 0, "C000" },
        { C::kBeamDirection, -0.004f, "C000" },
        { C::kBandMin, 80, "430.66 Hz" }, { C::kBandMax, 1600, "8613.28 Hz" },
        { C::kAlgorithm, 1, "Smooth" }, { C::kAlgorithm, 0, "Strong" },
        { C::kQxrVersion, 1, "v1.0.0" }, { C::kQxrVersion, 2, "v2.0.0" },
    };
    for (const Case& test : kCases)
    {
        C c(nullptr);
        setGui(c, test.index, test.value);
        // The old text would remain if nothing were written, so each expected text must come from
        // the call. The same text is required from both ways of asking for it.
        char text[32] = "stale";
        c.vendorSpecific(ModuleCommands::kOpGetParameterString, test.index, text, 0.0f);
        EXPECT_STREQ(text, test.text) << "index " << test.index << " value " << test.value;
        char display[32] = "stale";
        c.getParameterDisplay(test.index, display);
        EXPECT_STREQ(display, test.text);
    }

    // A new instance has version 3 in force, and its display call leaves the buffer untouched.
    // Callers therefore need to put valid text in the buffer beforehand.
    C c(nullptr);
    char text[32] = "stale";
    c.getParameterDisplay(C::kQxrVersion, text);
    EXPECT_STREQ(text, "stale") << "version 3 writes nothing";
}

TEST(GuitarCanceler, AnImpulseComesOutExactlyOneFrameLater)
{
    // 1024 divides the frame evenly, 333 does not and also runs in place, and 9216 is longer than
    // a frame, so one call has to cross several hops.
    for (int block : { 1024, 333, 9216 })
    {
        SCOPED_TRACE(block);
        C c(nullptr);
        Stereo in(3 * kN);
        in.l[0] = 1.0f;
        in.r[0] = 1.0f;
        const Stereo out = run(c, in, block, block == 333);
        for (std::size_t t = 0; t < out.l.size(); ++t)
        {
            // The impulse is centred, so the default beam gives its bins weight 1, and bins
            // outside the band pass in reduction. At offset 0 the window is 0 in the frame
            // starting there, so practically the whole impulse comes from the second half of the
            // frame that began one hop earlier.
            const double expected = t == static_cast<std::size_t>(kLatency) ? windowSum(0) : 0.0;
            ASSERT_NEAR(out.l[t], expected, 1e-6) << "sample " << t;
            ASSERT_NEAR(out.r[t], expected, 1e-6) << "sample " << t;
        }
        EXPECT_NEAR(out.l[kLatency], 1.0, 1e-3);
    }
}

// Pseudo-random stereo with unrelated channels.
Stereo noise(std::size_t frames)
{
    Stereo s(frames);
    // The fixed seed makes the signal the same on each run, so a failing sample index can be
    // reproduced.
    std::uint32_t seed = 0x1234567u;
    const auto next = [&seed] {
        // The unsigned multiplication wraps modulo 2^32. The upper 24 bits, which a float holds
        // exactly, divided by 2^23 give 0 to just under 2, and subtracting 1 moves that to -1 up
        // to just under 1.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    };
    for (std::size_t t = 0; t < frames; ++t)
    {
        s.l[t] = 0.5f * next();
        s.r[t] = 0.5f * next();
    }
    return s;
}

TEST(GuitarCanceler, WithNoBinWeightedTheOutputIsTheDelayedInputTimesTheWindowSum)
{
    C c(nullptr);
    setGui(c, C::kBandMin, 100);
    setGui(c, C::kBandMax, 50); // stored as 100: an empty band
    const Stereo in = noise(4 * kN);
    const Stereo out = run(c, in);
    double ripple = 0;
    // Stops where t + kLatency would leave the output; the last kLatency input samples have not
    // come out yet.
    for (std::size_t t = 0; t + kLatency < in.l.size(); ++t)
    {
        const std::size_t o = t + kLatency;
        const double sum = windowSum(static_cast<int>(t));
        ASSERT_NEAR(out.l[o], in.l[t] * sum, 1e-6) << "sample " << o;
        ASSERT_NEAR(out.r[o], in.r[t] * sum, 1e-6) << "sample " << o;
        ripple = std::max(ripple, std::fabs(sum - 1.0));
    }
    // With a frame of 8192 and a hop of 4096 the two cosines miss cancelling by an angle of pi /
    // 8191, which makes the largest deviation about 0.5 * 3.84e-4 = 1.9e-4, just inside the limit.
    EXPECT_LT(ripple, 2e-4) << "the window sum stays within a small ripple of 1";
}

// A song of five parts: a centred part inside the band (the guitar), a part
// inside the band mostly on the left, a centred bass and a DC offset below the
// band and a centred part above it.
constexpr int kGuitarBin = 200;
// With the default band of 80 to 1600, bins 200 and 301 lie inside, 20 lies below and 2500 above.
constexpr int kSideBin = 301;
constexpr int kBassBin = 20;
constexpr int kHighBin = 2500;
// About 0.316, a power ratio of 1/10 or one bel, so version 1 sees the side part at exactly -1.
// The position measured by the default version comes out near -0.425.
const double kSideRatio = 1.0 / std::sqrt(10.0); // right level of the side part relative to its left
// The side part's position: the normalised difference with the sign of the louder side.
const double kSideX = -(1.0 - kSideRatio) * (1.0 - kSideRatio) / (1.0 + kSideRatio * kSideRatio);

// Each value is the part's output amplitude divided by its input amplitude, so 1 means unchanged
// and 0 removed.
struct Gains
{
    double guitar, side, below, above; // below: the bass and the DC offset
};

struct ToneCase
{
    const char* what;
    std::vector<Write> writes;
    Gains expected;
};

TEST(GuitarCanceler, WeightsEachBinByItsPositionInsideTheBand)
{
    const double w = 0.4; // the default width
    // With kSideX near -0.425 this is exp(-0.181 / 0.16), about 0.32.
    const double sideBeam = bell(kSideX, 0, w);
    // The flat top reaches gain - 1 = 0.2 to either side, and the bell starts at its edge. The
    // side part is then only about 0.225 away from the edge, which gives about 0.73.
    const double topEdge = bell(kSideX, -0.2, w); // Beam 2 and Dip 2 with gain 1.2: a flat top of ±0.2
    // Reduction multiplies the band by the weight and passes the rest; extraction multiplies it by
    // 1 minus the weight and drops the rest, which is why below and above are 0 there. Products of
    // gain and bell are held at 1: at gain 2 the guitar stays at 1, while the side part rises from
    // 0.32 to about 0.65.
    const std::vector<ToneCase> cases = {
        { "Beam, reduction: the selected position is kept, the rest of the band weighted", {}, { 1, sideBeam, 1, 1 } },
        { "Beam, extraction: the selected position goes, and all outside the band",
          { { C::kReductionExtraction, 1 } }, { 0, 1 - sideBeam, 0, 0 } },
        { "Dip, reduction: the selected position goes, other positions and other bands pass",
          { { C::kBeamType, C::kDip } }, { 0, 1 - sideBeam, 1, 1 } },
        { "Dip, extraction: the selected position alone remains",
          { { C::kBeamType, C::kDip }, { C::kReductionExtraction, 1 } }, { 1, sideBeam, 0, 0 } },
        { "Dip at half gain reduces by half", { { C::kBeamType, C::kDip }, { C::kBeamGain, 0.5f } },
          { 0.5, 1 - 0.5 * sideBeam, 1, 1 } },
        { "Beam turned to the side part", { { C::kBeamDirection, static_cast<float>(kSideX) } },
          { bell(0, static_cast<float>(kSideX), w), 1, 1, 1 } },
        { "Beam at twice the gain is held at 1", { { C::kBeamGain, 2 } }, { 1, std::min(1.0, 2 * sideBeam), 1, 1 } },
        { "Left Shelf: everything right of the direction passes",
          { { C::kBeamType, C::kLeftShelf }, { C::kBeamDirection, -0.2f } },
          { 1, bell(kSideX, -0.2f, w), 1, 1 } },
        { "Right Shelf: everything left of the direction passes",
          { { C::kBeamType, C::kRightShelf }, { C::kBeamDirection, -0.2f } },
          { bell(0, -0.2f, w), 1, 1, 1 } },
        { "Beam 2 with a flat top", { { C::kBeamType, C::kBeam2 }, { C::kBeamGain, 1.2f } }, { 1, topEdge, 1, 1 } },
        { "Dip 2 with a flat top", { { C::kBeamType, C::kDip2 }, { C::kBeamGain, 1.2f } }, { 0, 1 - topEdge, 1, 1 } },
        { "Version 1 measures the level ratio in bels",
          { { C::kQxrVersion, 1 }, { C::kBeamDirection, -1 }, { C::kBeamWidth, 0.4f }, { C::kQxrVersion, 1 } },
          { bell(0, -1, w), 1, 1, 1 } },
        { "Off: the band passes unweighted, everything outside it is removed", { { C::kOnOff, 0 } }, { 1, 1, 0, 0 } },
        { "An empty band in extraction removes everything",
          { { C::kBandMin, 100 }, { C::kBandMax, 50 }, { C::kReductionExtraction, 1 } }, { 0, 0, 0, 0 } },
    };

    Stereo in(6 * kN);
    addBinTone(in, kGuitarBin, 0.3f, 0.3f);
    addBinTone(in, kSideBin, 0.2f, static_cast<float>(0.2 * kSideRatio));
    addBinTone(in, kBassBin, 0.3f, 0.3f);
    addBinTone(in, kHighBin, 0.1f, 0.1f);
    // The equal offset in both channels lands in bin 0, below the band, and is measured separately
    // as a mean.
    for (std::size_t t = 0; t < in.l.size(); ++t)
    {
        in.l[t] += 0.1f;
        in.r[t] += 0.1f;
    }
    // Input frames 2 to 4: whole frames of steady tones, far from the start.
    const std::size_t from = 2 * kN + kLatency;
    // Whole frames are needed by binAmplitude and by the mean. The measured stretch ends one frame
    // before the end of the six-frame output.
    const std::size_t length = 2 * kN;

    for (const ToneCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        C c(nullptr);
        // Written before the case's own settings, because this write would otherwise set a version
        // chosen by the case back to 3.
        setGui(c, C::kAlgorithm, 0); // "Strong": each frame's own weight
        for (const Write& write : test.writes)
            setGui(c, write.index, write.value);
        const Stereo out = run(c, in);
        // Leaves room for the window sum's ripple of about 2e-4, which multiplies the output.
        const double tolerance = 1e-3;
        EXPECT_NEAR(binAmplitude(out.l, from, length, kGuitarBin) / 0.3, test.expected.guitar, tolerance) << "guitar";
        EXPECT_NEAR(binAmplitude(out.r, from, length, kGuitarBin) / 0.3, test.expected.guitar, tolerance) << "guitar";
        EXPECT_NEAR(binAmplitude(out.l, from, length, kSideBin) / 0.2, test.expected.side, tolerance) << "side";
        EXPECT_NEAR(binAmplitude(out.r, from, length, kSideBin) / (0.2 * kSideRatio), test.expected.side, tolerance)
            << "side";
        EXPECT_NEAR(binAmplitude(out.l, from, length, kBassBin) / 0.3, test.expected.below, tolerance) << "bass";
        // Over whole frames the tones average to zero, so the mean of the plane is what remains of
        // the 0.1 offset.
        for (const auto* plane : { &out.l, &out.r })
        {
            double mean = 0;
            for (std::size_t t = from; t < from + length; ++t)
                mean += (*plane)[t];
            EXPECT_NEAR(mean / static_cast<double>(length) / 0.1, test.expected.below, tolerance) << "DC";
        }
        EXPECT_NEAR(binAmplitude(out.l, from, length, kHighBin) / 0.1, test.expected.above, tolerance) << "high";
    }
}

// With smoothing each frame's weight is the mean of the new one and the last:
// where the beam asks for 0, what is left of the part halves with every frame.
TEST(GuitarCanceler, SmoothingHalvesTheRemainingWeightEachFrame)
{
    // The tone sits at the centre of the dip, so the target weight is 0 and the smoothed weight
    // runs 1, 1/2, 1/4 and so on.
    C c(nullptr);
    setGui(c, C::kBeamType, C::kDip);
    Stereo in(7 * kN);
    addBinTone(in, kGuitarBin, 0.3f, 0.3f);
    const Stereo out = run(c, in);
    // Measures one frame's length starting at the given hop. The overlapping frames inside it have
    // different weights, but one hop later each of them is halved, so the ratio is still exactly
    // 2.
    const auto segment = [&](int hop) {
        return binAmplitude(out.l, static_cast<std::size_t>(kLatency + hop * C::kHopSize), C::kHopSize * 2, kGuitarBin);
    };
    // Starting at hop 4 keeps the tone's onset out of the measurement. The last segment, hop 8,
    // ends six frames into the seven-frame output.
    for (int hop = 4; hop < 8; ++hop)
        EXPECT_NEAR(segment(hop) / segment(hop + 1), 2.0, 1e-6) << "hop " << hop;
    EXPECT_GT(segment(4), 1e-3) << "the part fades instead of vanishing at once";
}

TEST(GuitarCanceler, ResumeClearsTheSignalAndTheSmoothing)
{
    C c(nullptr);
    setGui(c, C::kBeamType, C::kDip);
    Stereo tone(4 * kN);
    addBinTone(tone, kGuitarBin, 0.3f, 0.3f);
    // The output is not needed; this run leaves signal in the buffers and pulls the smoothed
    // weights of the tone's bins down from 1, so that there is something for resume to clear.
    run(c, tone);

    c.suspend();
    c.resume();
    // Compared with exact zero, since any remainder of the tone in the input or overlap buffers
    // would appear in these two frames.
    const Stereo silence = run(c, Stereo(2 * kN));
    for (std::size_t t = 0; t < silence.l.size(); ++t)
        ASSERT_TRUE(silence.l[t] == 0.0f && silence.r[t] == 0.0f) << "sample " << t;

    // The stored weights are 1 again: the first weights after resume are the same as a fresh instance's.
    C fresh(nullptr);
    setGui(fresh, C::kBeamType, C::kDip);
    Stereo longer(2 * kN);
    addBinTone(longer, kGuitarBin, 0.3f, 0.3f);
    c.suspend();
    c.resume();
    // The samples must be equal, not merely close. The Dip setting is not written to c again, so
    // this also requires the parameters to survive suspend and resume.
    EXPECT_EQ(run(c, longer).l, run(fresh, longer).l);
}

TEST(GuitarCanceler, ProcessingAllocatesNothing)
{
    C c(nullptr);
    Stereo in = noise(9216);
    float* inputs[2] = { in.l.data(), in.r.data() };
    Stereo out(9216);
    float* outputs[2] = { out.l.data(), out.r.data() };
    // Created after the instance and the buffers, so that their own allocations stay out of the
    // count.
    const tumbra::test::AllocationCounter counter;
    // At 9216 samples a call spans more than two hops, so each of the four calls includes frame
    // processing and not just buffering.
    for (int block = 0; block < 4; ++block)
        c.processReplacing(inputs, outputs, 9216);
    EXPECT_EQ(counter.count(), 0);
}

} // namespace

