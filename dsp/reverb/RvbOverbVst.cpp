/*
 * Computes one reverb in three presets: a mono sum passes two peaking EQs, a low-pass, a pre-delay
 * and four diffusers into a tank of two halves that feed each other, and taps inside the tank form
 * left and right. SetParameterFromGui turns values into targets, lengths and coefficients in the
 * record, using the Update methods where several settings share a result. ProcessReplacing loads
 * these once per block, runs all signal state in locals and stores it at the end. The constructor
 * must lay out the lines and install the preset's table before it applies the defaults.
 */
#include "dsp/reverb/RvbOverbVst.h"

#include "dsp/reverb/ReverbSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using KSFX::Guard;
using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
// Serves both the allocation and the placing of the delay memory in the constructor; if the two
// differed, the last line could run past the block.
constexpr std::size_t kRecordBytes = KSFXReverb::RecordBytes(sizeof(SOverbRam));
constexpr std::size_t kDspRamBytes =
    KSFXReverb::DspRamBytes(CKSFXVst::kModuleRamOffsetBytes, kRecordBytes, CKSFXRvbOverbVst::kDelayMemoryWords);
static_assert(sizeof(SOverbRam) % 4 == 0 && alignof(SOverbRam) == 4, "a record of 32-bit words");

constexpr float kTwoPi = 6.2831855f;
// Tank lengths and LFO depth are scaled by the actual rate over this one, so they keep their
// duration at other rates.
constexpr float kDesignRate = 48000.0f;          // the rate the tank lengths are given at
// Slightly below π/2, about 1.5708, where the tangent has its pole; at this limit tan is about
// 12.7.
constexpr double kMaxEqTangentArgument = 1.49225652217865;
constexpr int kConstantScaleDown = 44; // 2^−31 in the RAM constants

// Line lengths of the tank at 48 kHz and SIZE 100, in samples.
constexpr float kDelay1Base[2] = { 7199.0f, 6817.0f };
constexpr float kDelay2Base[2] = { 5999.0f, 5087.0f };
constexpr float kModulatedBase[2] = { 1084.0f, 1464.0f };
constexpr float kAllPass2Base[2] = { 2904.0f, 3999.0f };
// Entry i belongs to the line that ProcessReplacing reads as term i, so the order is fixed by that
// sum. Each tap is shorter than the line it reads, such as 5850 in the left delay 1 of 7199.
constexpr float kLeftTapBase[SOverbRam::kNumTaps] = { 429.0f, 4797.0f, 3219.0f, 3210.0f, 1719.0f, 3085.0f, 302.0f };
constexpr float kRightTapBase[SOverbRam::kNumTaps] = { 569.0f, 5850.0f, 4311.0f, 3405.0f, 195.0f, 1981.0f, 540.0f };
// Input diffuser lengths in seconds.
constexpr float kDiffuserSeconds[4] = { 0.0093125f, 0.012729167f, 0.0036041667f, 0.0047708335f };

// Text kinds of the 22 parameters.
enum class Text
{
    Tenth,  // "%.1f" of 0.1 × value
    Whole,  // "%d" of the value
    OnOff,
    Hertz,  // "%d" of the frequency law
    Rate    // "%.2f" of the rate law
};
// Indexed by parameter, so an inserted or moved parameter has to change here as well as in the
// table and in the cases of SetParameterFromGui.
constexpr Text kText[CKSFXRvbOverbVst::kNumParams] = {
    Text::Tenth, Text::Whole, Text::Tenth, Text::Tenth, Text::Tenth, Text::Tenth, Text::Tenth, // PRE LPF … INPUT
    Text::OnOff, Text::Hertz, Text::Tenth, Text::Tenth,                                        // BAND1
    Text::OnOff, Text::Hertz, Text::Tenth, Text::Tenth,                                        // BAND2
    Text::Whole, Text::Whole, Text::Whole, Text::Whole, Text::Hertz, Text::Rate, Text::Whole,  // DIFFUSION1 … DEPTH
};

// A length of base × SIZE at 48 kHz, in samples at the processing rate.
inline float scaledLength(float base, float size, float r48)
{
    return base * size * r48;
}

// One of the lines of a half, read length samples back.
inline float readBack(const float* line, std::uint32_t n, std::uint32_t length, std::uint32_t mask)
{
    // The unsigned difference may wrap, and the mask still yields a slot in the line as long as
    // mask + 1 is a power of two. Length 0 means the newest sample if the caller has already
    // written slot n, otherwise the oldest.
    return line[(n - length) & mask];
}

// The state of one tank half during a block.
struct SHalf
{
    // The pointers refer to lines in the DSP RAM and own nothing. Lengths and centre are fixed for
    // the block, while interpolator to crossFeed are running state that has to be loaded before
    // and stored after it.
    float* modulated;
    float* delay1;
    float* allPass2;
    float* delay2;
    std::uint32_t delay1Length;
    std::uint32_t delay2Length;
    std::uint32_t allPass2Length;
    float centre;
    float interpolator;
    float damping;
    float shelf;
    float handOver;
    float crossFeed;
};

// Modulated all-pass, delay 1, damping, bass shelf, all-pass 2 and delay 2 of one half for one frame;
// the half's end, scaled by the decay gain, becomes its cross-feed.
inline void runHalf(SHalf& half, float input, float delay, std::uint32_t n, std::uint32_t mask, float offset,
                    float d1, float d2, float h, const float* bass, float g)
{
    const std::uint32_t now = n & mask;
    // Taking the offset away before truncation and adding it back afterwards keeps eta at or above
    // the offset. With 1/64 alpha stays below about 0.969, so the interpolator's recursion cannot
    // reach the edge of stability.
    const float position = delay - offset;
    const int whole = static_cast<int>(position);
    // A delay of 1083.984375 with offset 0.015625 gives position 1083.96875, whole 1083, eta
    // 0.984375 and alpha of about 0.008.
    const float eta = (position + offset) - static_cast<float>(whole);
    const float alpha = (1.0f - eta) / (1.0f + eta);
    const std::uint32_t j = static_cast<std::uint32_t>(whole);
    // A first-order all-pass supplies the fractional part of the delay with a flat magnitude
    // response, where linear interpolation would dull the highs a little on each pass round the
    // tank.
    const float d = alpha * readBack(half.modulated, n, j, mask) + readBack(half.modulated, n, j + 1u, mask)
                    - alpha * half.interpolator;
    half.interpolator = d;
    // The line takes the input plus d1 times the delayed sample; the output below subtracts d1
    // times that written value. Both must use the same w, or the stage stops being all-pass.
    const float w = Guard(d1 * d + input);
    half.modulated[now] = w;
    half.delay1[now] = d - d1 * w;

    const float e = readBack(half.delay1, n, half.delay1Length, mask);
    // The shelf needs the damping filter's last output as its input history, so it is saved before
    // the update.
    const float previous = half.damping;
    half.damping = Guard(e - e * h + half.damping * h);
    // The coefficients already contain the decay gain, so a signal is scaled by the decay here and
    // once more at the cross-feed.
    half.shelf = Guard(bass[0] * half.damping + bass[1] * previous + bass[2] * half.shelf);
    // All-pass 2 takes the shelf output of the previous frame, which adds one sample of delay to
    // each half.
    const float u = half.handOver;
    half.handOver = half.shelf;
    const float a = readBack(half.allPass2, n, half.allPass2Length, mask);
    const float w2 = Guard(d2 * a + u);
    half.allPass2[now] = w2;
    half.delay2[now] = a - d2 * w2;
    // Delay 2 was written just above, and this value reaches the opposite half in the next frame.
    half.crossFeed = Guard(g * readBack(half.delay2, n, half.delay2Length, mask));
}

// One input diffuser: returns its output d − g·w, where w = g·d + x goes into the line.
inline float diffuse(float* line, std::uint32_t n, std::uint32_t length, std::uint32_t mask, float g, float x)
{
    // The read comes before the write to slot n, so a length of 0 would return the sample from a
    // full line ago rather than the current one.
    const float d = readBack(line, n, length, mask);
    const float w = Guard(g * d + x);
    line[n & mask] = w;
    return d - g * w;
}

inline float clampUnit(float v)
{
    // With this argument order a NaN fails the comparison in std::max and comes out as −1 under
    // ordinary floating-point rules; swapping the arguments would let it through.
    return std::min(1.0f, std::max(-1.0f, v));
}
} // namespace

const SOverbRam CKSFXRvbOverbVst::sm_mInitRamFxRvbOverb = [] {
    // Gains, lengths and targets start at 0, so the wet path is silent until the parameters have
    // been applied.
    SOverbRam ram {};
    ram.iPreDelayMask = kPreDelayWords - 1;
    ram.iDiffuserMask = kDiffuserWords - 1;
    ram.iTankMask = kTankWords - 1;
    ram.fInterpolationOffset = 0.015625f;
    return ram;
}();

CKSFXRvbOverbVst::ParamTable CKSFXRvbOverbVst::MakeParamDesc(const std::array<float, kNumParams>& d)
{
    // The position of a row is the parameter's index, and d supplies its default. Several rows
    // count in tenths: LO GAIN runs from −12.0 to 6.0 dB, the band Q from 0.5 to 10.0 and the band
    // gains from −18.0 to 18.0 dB.
    return { {
        { kParamKindNumber, "PRE LPF", "", 101, 1.0f, 0.0f, 100.0f, d[0], 1, 0, 0 },
        { kParamKindNumber, "PRE DELAY", "msec", 1361, 1.0f, 0.0f, 1360.0f, d[1], 0, 0, 0 },
        { kParamKindNumber, "TIME", "", 101, 1.0f, 0.0f, 100.0f, d[2], 1, 0, 0 },
        { kParamKindNumber, "HI DAMP", "", 101, 1.0f, 0.0f, 100.0f, d[3], 1, 0, 0 },
        { kParamKindNumber, "LO GAIN", "dB", 181, 1.0f, -120.0f, 60.0f, d[4], 1, 0, 0 },
        { kParamKindNumber, "MIX", "", 101, 1.0f, 0.0f, 100.0f, d[5], 1, 0, 0 },
        { kParamKindNumber, "INPUT", "", 101, 1.0f, 0.0f, 100.0f, d[6], 1, 0, 0 },
        { kParamKindNumber, "BAND1", "", 2, 1.0f, 0.0f, 1.0f, d[7], 0, 0, 0 },
        { kParamKindNumber, "BAND1 Fc", "Hz", 330, 1.0f, 1.0f, 330.0f, d[8], 0, 0, 0 },
        { kParamKindNumber, "BAND1 Q", "", 96, 1.0f, 5.0f, 100.0f, d[9], 0, 0, 0 },
        { kParamKindNumber, "BAND1 GAIN", "dB", 361, 1.0f, -180.0f, 180.0f, d[10], 0, 0, 0 },
        { kParamKindNumber, "BAND2", "", 2, 1.0f, 0.0f, 1.0f, d[11], 0, 0, 0 },
        { kParamKindNumber, "BAND2 Fc", "Hz", 330, 1.0f, 1.0f, 330.0f, d[12], 0, 0, 0 },
        { kParamKindNumber, "BAND2 Q", "", 96, 1.0f, 5.0f, 100.0f, d[13], 0, 0, 0 },
        { kParamKindNumber, "BAND2 GAIN", "dB", 361, 1.0f, -180.0f, 180.0f, d[14], 0, 0, 0 },
        { kParamKindNumber, "DIFFUSION1", "", 101, 1.0f, 0.0f, 100.0f, d[15], 0, 0, 0 },
        { kParamKindNumber, "DIFFUSION2", "", 101, 1.0f, 0.0f, 100.0f, d[16], 0, 0, 0 },
        { kParamKindNumber, "SIZE", "", 96, 1.0f, 5.0f, 100.0f, d[17], 0, 0, 0 },
        { kParamKindNumber, "DIFFUSION", "", 101, 1.0f, 0.0f, 100.0f, d[18], 0, 0, 0 },
        { kParamKindNumber, "BASS CROSSOVER", "Hz", 330, 1.0f, 1.0f, 330.0f, d[19], 0, 0, 0 },
        { kParamKindNumber, "RATE", "Hz", 230, 1.0f, 1.0f, 230.0f, d[20], 0, 0, 0 },
        { kParamKindNumber, "DEPTH", "", 101, 1.0f, 0.0f, 100.0f, d[21], 0, 0, 0 },
    } };
}

// Defaults in index order: PRE LPF, PRE DELAY, TIME, HI DAMP, LO GAIN, MIX, INPUT,
// BAND1 on, Fc, Q, GAIN, BAND2 on, Fc, Q, GAIN, DIFFUSION1, DIFFUSION2, SIZE, DIFFUSION, BASS CROSSOVER, RATE, DEPTH.
const CKSFXRvbOverbVst::ParamTable CKSFXRvbOverbRoomVst::sm_amRvbOverbRoomParamDesc =
    MakeParamDesc({ 77, 60, 66, 65, -35, 41, 100, 1, 54, 20, 16, 1, 250, 19, 18, 26, 68, 64, 19, 106, 1, 0 });
const CKSFXRvbOverbVst::ParamTable CKSFXRvbOverbChamberVst::sm_amRvbOverbChamberParamDesc =
    MakeParamDesc({ 79, 61, 82, 21, -21, 37, 100, 1, 258, 12, -69, 1, 176, 5, -72, 54, 54, 84, 70, 109, 1, 0 });
const CKSFXRvbOverbVst::ParamTable CKSFXRvbOverbHallVst::sm_amRvbOverbHallParamDesc =
    MakeParamDesc({ 44, 96, 77, 27, -33, 48, 100, 1, 258, 12, -67, 0, 176, 5, 0, 100, 100, 100, 100, 45, 1, 0 });

CKSFXRvbOverbRoomVst::CKSFXRvbOverbRoomVst(audioMasterCallback audioMaster)
    : CKSFXRvbOverbVst(audioMaster, vstFourCharId("RORM"), "HD-ROOM", sm_amRvbOverbRoomParamDesc)
{
}

CKSFXRvbOverbChamberVst::CKSFXRvbOverbChamberVst(audioMasterCallback audioMaster)
    : CKSFXRvbOverbVst(audioMaster, vstFourCharId("ROCM"), "HD-CHAMBER", sm_amRvbOverbChamberParamDesc)
{
}

CKSFXRvbOverbHallVst::CKSFXRvbOverbHallVst(audioMasterCallback audioMaster)
    : CKSFXRvbOverbVst(audioMaster, vstFourCharId("ROHL"), "HD-HALL", sm_amRvbOverbHallParamDesc)
{
}

CKSFXRvbOverbVst::CKSFXRvbOverbVst(audioMasterCallback audioMaster, VstInt32 uniqueId, const char* name,
                                   const ParamTable& paramDesc)
    : CKSFXTableModule(audioMaster, name, m_amParamDesc, kNumParams, kNumUserParams)
{
    setNumInputs(2);
    setNumOutputs(2);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    m_pOverbRam = ModuleRecord<SOverbRam>();
    // Stands only until the preset's own identifier replaces it below.
    setUniqueID(vstFourCharId("ROVB"));
    *m_pOverbRam = *m_pInitRam;

    float* memory = KSFXReverb::DelayMemoryAfter(m_pOverbRam, kRecordBytes);
    KSFX::ZeroWords(memory, kDelayMemoryWords);
    m_apLine[0] = memory;
    for (int line = 1; line <= 4; ++line)
        m_apLine[line] = memory + kPreDelayWords + (line - 1) * kDiffuserWords;
    for (int line = 5; line < kNumLines; ++line)
        m_apLine[line] = memory + kPreDelayWords + 4 * kDiffuserWords + (line - 5) * kTankWords;
    // TIME and LO GAIN are applied before BASS CROSSOVER and already compute the shelf. With a
    // tangent of 0 its terms cancel to a plain gain, until the crossover case recomputes it.
    m_fCrossoverTangent = 0.0f;
    SetSampleRate(GetSampleRate());

    setUniqueID(uniqueId);
    // The rows have to be in place first, because SetParameterFromGui takes the range and the step
    // count from m_amParamDesc.
    for (int i = 0; i < kNumParams; ++i)
        m_amParamDesc[i] = paramDesc[static_cast<std::size_t>(i)];
    for (int i = 0; i < kNumParams; ++i)
        SetParameterFromGui(i, m_amParamDesc[i].fDefault);
}

CKSFXRvbOverbVst::~CKSFXRvbOverbVst()
{
    FreeDspRam();
}

// Leaves the outputs untouched; only ProcessReplacing renders audio.
void CKSFXRvbOverbVst::Process(float**, float**, int) {}

void CKSFXRvbOverbVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames <= 0)
        return;
    SOverbRam& ram = *m_pOverbRam;
    const float s = GetSmoothingCoef();

    // The AND keeps each mask within its line size even if the record holds a larger value.
    const std::uint32_t preMask = static_cast<std::uint32_t>(ram.iPreDelayMask & (kPreDelayWords - 1));
    const std::uint32_t diffMask = static_cast<std::uint32_t>(ram.iDiffuserMask & (kDiffuserWords - 1));
    const std::uint32_t tankMask = static_cast<std::uint32_t>(ram.iTankMask & (kTankWords - 1));
    const float offset = ram.fInterpolationOffset;
    // Everything loaded here stays constant for the block. Five of the values are targets that the
    // loop approaches frame by frame; EQ, diffusion, decay and delay lengths switch at the block
    // start.
    const float inputTarget = LoadWord(ram.fInputTarget);
    const float preLpfTarget = LoadWord(ram.fPreLpfTarget);
    const float dampingTarget = LoadWord(ram.fDampingTarget);
    const float wetTarget = LoadWord(ram.fWetTarget);
    const float dryTarget = LoadWord(ram.fDryTarget);
    float eq1[5];
    float eq2[5];
    for (int i = 0; i < 5; ++i)
    {
        eq1[i] = LoadWord(ram.afBand1[i]);
        eq2[i] = LoadWord(ram.afBand2[i]);
    }
    const float g1 = LoadWord(ram.fInputDiffusion1);
    const float g2 = LoadWord(ram.fInputDiffusion2);
    const float decay = LoadWord(ram.fDecayGain);
    const float decayDiffusion1 = LoadWord(ram.fDecayDiffusion1);
    const float decayDiffusion2 = LoadWord(ram.fDecayDiffusion2);
    const float bass[3] = { LoadWord(ram.afBass[0]), LoadWord(ram.afBass[1]), LoadWord(ram.afBass[2]) };
    const std::uint32_t lfoIncrement = static_cast<std::uint32_t>(LoadWord(ram.iLfoIncrement));
    const float depth2 = 2.0f * LoadWord(ram.fLfoDepth);
    const std::uint32_t preLength = static_cast<std::uint32_t>(LoadWord(ram.iPreDelayLength));
    std::uint32_t diffLength[4];
    for (int i = 0; i < 4; ++i)
        diffLength[i] = static_cast<std::uint32_t>(LoadWord(ram.aiDiffuserLength[i]));
    std::uint32_t leftTap[SOverbRam::kNumTaps];
    std::uint32_t rightTap[SOverbRam::kNumTaps];
    for (int i = 0; i < SOverbRam::kNumTaps; ++i)
    {
        leftTap[i] = static_cast<std::uint32_t>(LoadWord(ram.aiLeftTap[i]));
        rightTap[i] = static_cast<std::uint32_t>(LoadWord(ram.aiRightTap[i]));
    }

    SHalf half[2];
    for (int side = 0; side < 2; ++side)
    {
        SHalf& h = half[side];
        float* const* lines = m_apLine + 5 + 4 * side;
        h.modulated = lines[0];
        h.delay1 = lines[1];
        h.allPass2 = lines[2];
        h.delay2 = lines[3];
        h.delay1Length = static_cast<std::uint32_t>(LoadWord(ram.aiDelay1Length[side]));
        h.delay2Length = static_cast<std::uint32_t>(LoadWord(ram.aiDelay2Length[side]));
        h.allPass2Length = static_cast<std::uint32_t>(LoadWord(ram.aiAllPass2Length[side]));
        h.centre = LoadWord(ram.afModulatedCentre[side]);
        h.interpolator = ram.afInterpolator[side];
        h.damping = ram.afDamping[side];
        h.shelf = ram.afShelf[side];
        h.handOver = ram.afHandOver[side];
        h.crossFeed = ram.afCrossFeed[side];
    }
    float x1 = ram.afBand1State[0];
    float x2 = ram.afBand1State[1];
    float y1 = ram.afBand1State[2];
    float y2 = ram.afBand1State[3];
    float z1 = ram.afBand2State[0];
    float z2 = ram.afBand2State[1];
    float preLpf = ram.fPreLpfState;
    float h12 = ram.afDiffuserHandOver[0];
    float h23 = ram.afDiffuserHandOver[1];
    float h34 = ram.afDiffuserHandOver[2];
    float preLpfCoef = ram.fPreLpfSmooth;
    float damping = ram.fDampingSmooth;
    float dry = ram.fDrySmooth;
    float wet = ram.fWetSmooth;
    float input = ram.fInputSmooth;
    std::uint32_t phase = ram.uLfoPhase;
    std::uint32_t n = ram.uWriteCounter;
    const float scaleDown = m_pDspRam[kConstantScaleDown];

    float* const pre = m_apLine[0];
    float* const* diffusers = m_apLine + 1;

    for (int frame = 0; frame < frames; ++frame)
    {
        preLpfCoef = Guard(KSFX::Smooth(preLpfCoef, preLpfTarget, s));
        damping = Guard(KSFX::Smooth(damping, dampingTarget, s));
        dry = Guard(KSFX::Smooth(dry, dryTarget, s));
        wet = Guard(KSFX::Smooth(wet, wetTarget, s));
        input = Guard(KSFX::Smooth(input, inputTarget, s));

        const float xL = KSFX::FlushInput(inputs[0][frame]);
        const float xR = KSFX::FlushInput(inputs[1][frame]);
        // Each side is halved, so two equal full-scale channels give at most the input level
        // itself.
        const float m = (input * xL) * 0.5f + (input * xR) * 0.5f;

        // Two peaking EQs in series, the second on the first one's output history.
        const float y = Guard(eq1[0] * m + eq1[1] * x1 + eq1[2] * x2 + eq1[3] * y1 + eq1[4] * y2);
        // This must run before the history shifts below, since y1 and y2 still have to be the two
        // previous outputs of the first band. Sharing them saves the second band an input history
        // of its own.
        const float z = Guard(eq2[0] * y + eq2[1] * y1 + eq2[2] * y2 + eq2[3] * z1 + eq2[4] * z2);
        x2 = x1;
        x1 = m;
        y2 = y1;
        y1 = y;
        z2 = z1;
        z1 = z;
        // A one-pole low-pass that moves the state by preLpfCoef times its distance from z, so a
        // coefficient near 1 passes almost everything.
        preLpf = Guard(z * preLpfCoef + preLpf - preLpfCoef * preLpf);
        pre[n & preMask] = preLpf;

        // Diffusers 2 to 4 hear their predecessor one frame late.
        const float o1 = diffuse(diffusers[0], n, diffLength[0], diffMask, g1, readBack(pre, n, preLength, preMask));
        const float o2 = diffuse(diffusers[1], n, diffLength[1], diffMask, g1, h12);
        // Overwritten only after diffuser 2 has used the old value; moving this up would remove
        // the one-frame delay between the stages.
        h12 = o1;
        const float o3 = diffuse(diffusers[2], n, diffLength[2], diffMask, g2, h23);
        h23 = o2;
        const float o4 = diffuse(diffusers[3], n, diffLength[3], diffMask, g2, h34);
        h34 = o3;

        // Both inputs are formed before either half runs, so each half gets the other's output
        // from the previous frame. Forming rightIn after the first call would make the two paths
        // differ by one sample.
        const float leftIn = o4 + half[1].crossFeed;
        const float rightIn = o4 + half[0].crossFeed;

        // Quadrature LFO with a parabolic sine of peak 0.25.
        phase += lfoIncrement;
        // Read as signed and scaled by 2^−31, the phase becomes a ramp from −1 to just under 1
        // that wraps with the integer. The second ramp trails by 2^30 steps, a quarter of a cycle.
        const float p1 = static_cast<float>(static_cast<std::int32_t>(phase)) * scaleDown;
        const float p2 = static_cast<float>(static_cast<std::int32_t>(phase - 0x40000000u)) * scaleDown;
        // At p1 = −0.5 the parabola gives −0.25 + 0.5 = 0.25. Doubled depth makes the swing half
        // of fLfoDepth to either side, so a depth of 20 moves the delay by 10 samples.
        const float dL = (std::fabs(p1) * p1 - p1) * depth2 + half[0].centre;
        const float dR = (std::fabs(p2) * p2 - p2) * depth2 + half[1].centre;

        runHalf(half[0], leftIn, dL, n, tankMask, offset, decayDiffusion1, decayDiffusion2, damping, bass, decay);
        runHalf(half[1], rightIn, dR, n, tankMask, offset, decayDiffusion1, decayDiffusion2, damping, bass, decay);

        const float* const l6 = half[0].delay1;
        const float* const l7 = half[0].allPass2;
        const float* const l8 = half[0].delay2;
        const float* const l10 = half[1].delay1;
        const float* const l11 = half[1].allPass2;
        const float* const l12 = half[1].delay2;
        // Read after both halves have written slot n. The first three taps come from the opposite
        // half and are added, the other four are subtracted; the mixed signs and unequal positions
        // keep left and right different.
        const float a = readBack(l10, n, leftTap[0], tankMask) + readBack(l10, n, leftTap[1], tankMask)
                        + readBack(l12, n, leftTap[2], tankMask) - readBack(l6, n, leftTap[3], tankMask)
                        - readBack(l8, n, leftTap[4], tankMask) - readBack(l11, n, leftTap[5], tankMask)
                        - readBack(l7, n, leftTap[6], tankMask);
        const float b = readBack(l6, n, rightTap[0], tankMask) + readBack(l6, n, rightTap[1], tankMask)
                        + readBack(l8, n, rightTap[2], tankMask) - readBack(l10, n, rightTap[3], tankMask)
                        - readBack(l12, n, rightTap[4], tankMask) - readBack(l7, n, rightTap[5], tankMask)
                        - readBack(l11, n, rightTap[6], tankMask);
        // The dry path takes the channel before the input level and the EQs, so INPUT and the
        // bands affect the wet part only.
        outputs[0][frame] = clampUnit(xL * dry + (a * 0.6f) * wet);
        outputs[1][frame] = clampUnit(xR * dry + (b * 0.6f) * wet);
        ++n;
    }

    // Whatever the loop changed goes back to the record, or the next block would resume from stale
    // history. Lengths and coefficients are only read, so they are not stored.
    for (int side = 0; side < 2; ++side)
    {
        StoreWord(ram.afInterpolator[side], half[side].interpolator);
        StoreWord(ram.afDamping[side], half[side].damping);
        StoreWord(ram.afShelf[side], half[side].shelf);
        StoreWord(ram.afHandOver[side], half[side].handOver);
        StoreWord(ram.afCrossFeed[side], half[side].crossFeed);
    }
    StoreWord(ram.afBand1State[0], x1);
    StoreWord(ram.afBand1State[1], x2);
    StoreWord(ram.afBand1State[2], y1);
    StoreWord(ram.afBand1State[3], y2);
    StoreWord(ram.afBand2State[0], z1);
    StoreWord(ram.afBand2State[1], z2);
    StoreWord(ram.fPreLpfState, preLpf);
    StoreWord(ram.afDiffuserHandOver[0], h12);
    StoreWord(ram.afDiffuserHandOver[1], h23);
    StoreWord(ram.afDiffuserHandOver[2], h34);
    StoreWord(ram.fPreLpfSmooth, preLpfCoef);
    StoreWord(ram.fDampingSmooth, damping);
    StoreWord(ram.fDrySmooth, dry);
    StoreWord(ram.fWetSmooth, wet);
    StoreWord(ram.fInputSmooth, input);
    StoreWord(ram.uLfoPhase, phase);
    StoreWord(ram.uWriteCounter, n);
}

// ---- Parameter laws ----

float CKSFXRvbOverbVst::FrequencyFromValue(int v)
{
    // Out-of-range values are pulled to the ends, so the result stays between 20 Hz and 20 kHz.
    v = std::min(std::max(v, 1), 330);
    // The pieces use steps of 20, 50 and 100 Hz and meet without a jump: 49 gives 980 Hz, 50 gives
    // 1000, 229 gives 9950 and 230 gives 10000.
    if (v <= 49)
        return 20.0f * static_cast<float>(v);
    if (v <= 229)
        return (static_cast<float>(v - 50) * 0.05f + 1.0f) * 1000.0f;
    if (v <= 329)
        return (static_cast<float>(v - 230) * 0.1f + 10.0f) * 1000.0f;
    return (static_cast<float>(v - 330) * 0.5f + 20.0f) * 1000.0f;
}

float CKSFXRvbOverbVst::RateFromValue(int v)
{
    // Covers 0.02 to 20 Hz in steps that widen at 2, 5 and 10 Hz: 99 gives 1.98, 100 gives 2.0,
    // 160 gives 5.0 and 210 gives 10.0.
    v = std::min(std::max(v, 1), 230);
    if (v <= 99)
        return 0.02f * static_cast<float>(v);
    if (v <= 159)
        return static_cast<float>(v - 100) * 0.05f + 2.0f;
    if (v <= 209)
        return static_cast<float>(v - 160) * 0.1f + 5.0f;
    return static_cast<float>(v - 210) * 0.5f + 10.0f;
}

void CKSFXRvbOverbVst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    SOverbRam& ram = *m_pOverbRam;
    // Truncated to the row first, so the laws below only meet values inside its range, which
    // bounds delay lengths and keeps Q above 0.
    const int v = KSFXReverb::TruncateToRow(value, m_amParamDesc[index]);
    m_aiParam[index] = v;
    const float r = CParameter::RegulateFromInt(v, m_amParamDesc[index].iSteps, 0);
    const float fs = GetCommonRam()[kCommonWordSampleRate];
    const float tenth = 0.1f * static_cast<float>(v);
    switch (index)
    {
    case kPreLpf:
    {
        SEQCoefficients lpf;
        CalculateLpfCoeffs(50.0f, &lpf);
        // Goes by r² from the 50 Hz coefficient at r = 0 to 0.99 at r = 1, which leaves the
        // low-pass almost fully open.
        AddEventFloat(0, &ram.fPreLpfTarget, lpf.b0 + r * r * (0.99f - lpf.b0));
        break;
    }
    case kPreDelay:
        AddEventInt(0, &ram.iPreDelayLength, static_cast<std::int32_t>(static_cast<float>(v) / 1000.0f * fs));
        break;
    case kTime:
    {
        // Keeps the decay between 0.01 and 0.99, so the tank fades even at the longest TIME.
        const float g = 0.98f * r + 0.01f;
        AddEventFloat(0, &ram.fDecayGain, g);
        // Follows the decay within limits: g = 0.01 gives 0.25, g = 0.2 gives 0.35, and from g =
        // 0.35 on it stays at 0.5.
        AddEventFloat(0, &ram.fDecayDiffusion2, std::min(0.5f, std::max(0.25f, g + 0.15f)));
        // The shelf contains the decay gain, so it has to follow each change of TIME, after the
        // new gain has been passed on.
        UpdateBassCoeffs(0);
        break;
    }
    case kHiDamp:
        AddEventFloat(0, &ram.fDampingTarget, 0.99f * r);
        break;
    case kLoGain:
        m_fLoGainDb = tenth;
        UpdateBassCoeffs(0);
        break;
    case kMix:
    {
        const float m = r * r;
        const bool lower = m < 0.5f;
        // The two branches meet at m = 0.5, where wet and dry are both 0.75. At m = 0 only dry
        // remains, at m = 1 only wet.
        AddEventFloat(0, &ram.fWetTarget, lower ? 1.5f * m : (1.0f + m) * 0.5f);
        AddEventFloat(0, &ram.fDryTarget, lower ? (2.0f - m) * 0.5f : (1.0f - m) * 1.5f);
        break;
    }
    case kInput:
        AddEventFloat(0, &ram.fInputTarget, r);
        break;
    case kBand1:
    case kBand1Fc:
    case kBand1Q:
    case kBand1Gain:
    case kBand2:
    case kBand2Fc:
    case kBand2Q:
    case kBand2Gain:
    {
        const bool first = index <= kBand1Gain;
        SBand& band = first ? m_band1 : m_band2;
        // Relies on each band listing on, Fc, Q and GAIN in this order: BAND2 Fc lies 5 after
        // BAND1, and 5 % 4 = 1 selects the frequency.
        switch ((index - kBand1) % 4)
        {
        case 0: band.iOn = v; break;
        case 1: band.fFrequency = FrequencyFromValue(v); break;
        case 2: band.fQ = tenth; break;
        default: band.fGainDb = tenth; break;
        }
        // The whole coefficient set is recomputed from the stored band settings, whichever of the
        // four changed.
        if (first)
            UpdateBand1EQCoeffs(0);
        else
            UpdateBand2EQCoeffs(0);
        break;
    }
    case kDiffusion1:
        AddEventFloat(0, &ram.fInputDiffusion1, 0.8f * r);
        break;
    case kDiffusion2:
        AddEventFloat(0, &ram.fInputDiffusion2, 0.8f * r);
        break;
    case kSize:
        m_fSize = static_cast<float>(v) / 100.0f;
        UpdateTankDelayTime(0);
        break;
    case kDiffusion:
        // The negative sign gives the modulated all-pass the opposite polarity to all-pass 2,
        // whose coefficient stays between 0.25 and 0.5.
        AddEventFloat(0, &ram.fDecayDiffusion1, -0.8f * r);
        break;
    case kBassCrossover:
        m_fCrossover = FrequencyFromValue(v);
        // The tangent is kept in a member so that TIME and LO GAIN can rebuild the shelf without
        // evaluating it again.
        m_fCrossoverTangent = std::tan(0.5f * (kTwoPi * m_fCrossover / fs));
        UpdateBassCoeffs(0);
        break;
    case kRate:
        m_fRate = RateFromValue(v);
        // One LFO cycle is 2^32 phase steps.
        AddEventInt(0, &ram.iLfoIncrement, static_cast<std::int32_t>((2.0f * m_fRate / fs) * 2147483648.0f));
        break;
    case kDepth:
        // A depth of 20 at 48 kHz becomes 40 at 96 kHz, so the swing lasts equally long.
        AddEventFloat(0, &ram.fLfoDepth, r * 20.0f * fs / kDesignRate);
        break;
    default:
        break;
    }
}

void CKSFXRvbOverbVst::UpdateBassCoeffs(int when)
{
    SOverbRam& ram = *m_pOverbRam;
    // The gain comes from the record rather than from a member, so the shelf uses whatever decay
    // is stored there at this moment. A gain of 0 does no harm: the division below is reached only
    // if the product exceeds 0.99.
    const float g = ram.fDecayGain;
    float gain = std::pow(10.0f, m_fLoGainDb / 20.0f);
    // The low-frequency loop gain stays below 1 whatever LO GAIN and TIME ask.
    if (g * gain > 0.99f)
        gain = 0.99f / g;
    // The shelf passes g times gain at low frequencies and g at high ones. With g = 0.8 and LO
    // GAIN 6 dB the product would be about 1.6, so gain drops to 1.2375 and the low end to 0.99.
    const float t = m_fCrossoverTangent;
    float b0;
    float b1;
    float a1;
    if (gain < 1.0f)
    {
        // For a cut, t is divided by gain in the denominator instead of multiplied in the
        // numerator, so cut and boost of equal size are mirror images.
        const float n = 1.0f / (1.0f + t / gain);
        b0 = g * (1.0f + t) * n;
        b1 = -g * (1.0f - t) * n;
        a1 = (1.0f - t / gain) * n;
    }
    else
    {
        const float n = 1.0f / (1.0f + t);
        b0 = g * (1.0f + gain * t) * n;
        b1 = -g * (1.0f - gain * t) * n;
        a1 = (1.0f - t) * n;
    }
    AddEventFloat(when, &ram.afBass[0], b0);
    AddEventFloat(when, &ram.afBass[1], b1);
    AddEventFloat(when, &ram.afBass[2], a1);
}

void CKSFXRvbOverbVst::UpdateBand1EQCoeffs(int when)
{
    UpdateBandEQCoeffs(m_band1, m_pOverbRam->afBand1, when);
}

void CKSFXRvbOverbVst::UpdateBand2EQCoeffs(int when)
{
    UpdateBandEQCoeffs(m_band2, m_pOverbRam->afBand2, when);
}

void CKSFXRvbOverbVst::UpdateBandEQCoeffs(const SBand& band, float* coefficients, int when)
{
    // These coefficients pass the signal unchanged. A band that is switched off still runs in
    // ProcessReplacing, so its history stays current for a later switch-on.
    float c[5] = { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    // Q 0 only before the band's Q has been applied at construction; the band is flat until then.
    if (band.iOn != 0 && band.fQ > 0.0f)
    {
        const float fs = GetCommonRam()[kCommonWordSampleRate];
        const float a = std::pow(10.0f, band.fGainDb / 20.0f);
        const float w = kTwoPi * band.fFrequency / fs;
        // A high centre with a low Q would pass the pole of the tangent: 20 kHz at 48 kHz with Q
        // 0.5 gives 2.62, which is cut to the limit.
        const double argument = std::min(kMaxEqTangentArgument, static_cast<double>(w / (2.0f * band.fQ)));
        const float t = static_cast<float>(std::tan(argument));
        const float cw = std::cos(w);
        if (a >= 1.0f)
        {
            const float n = 1.0f / (1.0f + t);
            // The response is a at the centre frequency and 1 at both ends of the spectrum.
            c[0] = (1.0f + a * t) * n;
            c[1] = -2.0f * cw * n;
            c[2] = (1.0f - a * t) * n;
            c[3] = 2.0f * cw * n;
            // Feedback signs are already folded in, so ProcessReplacing adds all five products.
            c[4] = -(1.0f - t) * n;
        }
        else
        {
            // Dividing t by a in the denominator makes a cut the exact inverse of the boost by the
            // same number of decibels.
            const float n = 1.0f / (1.0f + t / a);
            c[0] = (1.0f + t) * n;
            c[1] = -2.0f * cw * n;
            c[2] = (1.0f - t) * n;
            c[3] = 2.0f * cw * n;
            c[4] = -(1.0f - t / a) * n;
        }
    }
    for (int i = 0; i < 5; ++i)
        AddEventFloat(when, &coefficients[i], c[i]);
}

void CKSFXRvbOverbVst::UpdateTankDelayTime(int when)
{
    SOverbRam& ram = *m_pOverbRam;
    const float r48 = GetCommonRam()[kCommonWordSampleRate] / kDesignRate;
    const float size = m_fSize;
    // Truncates to whole samples: 7199 at SIZE 64 and 48 kHz is 4607.36 and becomes 4607.
    const auto length = [&](float base) { return static_cast<std::int32_t>(scaledLength(base, size, r48)); };
    for (int side = 0; side < 2; ++side)
    {
        AddEventInt(when, &ram.aiDelay1Length[side], length(kDelay1Base[side]));
        AddEventInt(when, &ram.aiDelay2Length[side], length(kDelay2Base[side]));
        // This length keeps its fraction, because the interpolating all-pass can realize it and
        // the LFO moves around it. Even at SIZE 5 the shorter centre is about 54 samples at 48
        // kHz, well beyond the greatest swing of 10.
        AddEventFloat(when, &ram.afModulatedCentre[side],
                      scaledLength(kModulatedBase[side], size, r48) - ram.fInterpolationOffset);
        AddEventInt(when, &ram.aiAllPass2Length[side], length(kAllPass2Base[side]));
    }
    // The taps shrink with the lines, so each keeps its relative place inside the line it reads.
    for (int i = 0; i < SOverbRam::kNumTaps; ++i)
    {
        AddEventInt(when, &ram.aiLeftTap[i], length(kLeftTapBase[i]));
        AddEventInt(when, &ram.aiRightTap[i], length(kRightTapBase[i]));
    }
}

void CKSFXRvbOverbVst::SetSampleRate(float rate)
{
    CKSFXVst::SetSampleRate(rate);
    for (int i = 0; i < 4; ++i)
    {
        // A line holds 1024 samples: rates far above 96 kHz keep the longest length that fits.
        const float samples = std::isnan(rate) ? 0.0f : std::min(std::max(rate * kDiffuserSeconds[i], 0.0f), 1023.0f);
        // At 48 kHz the four lengths are 447, 611, 173 and 229 samples. They do not depend on
        // SIZE, so no parameter case sets them.
        AddEventInt(0, &m_pOverbRam->aiDiffuserLength[i], static_cast<std::int32_t>(samples));
    }
}

// ---- Queries and texts ----

void CKSFXRvbOverbVst::FormatValue(int index, int value, bool, char* text)
{
    // An index outside the table leaves an empty text.
    text[0] = 0;
    if (index < 0 || index >= kNumParams)
        return;
    switch (kText[index])
    {
    case Text::Tenth:
        // The stored integer counts tenths, so −35 for LO GAIN reads −3.5.
        std::snprintf(text, KSFXReverb::kTextCapacity, "%.1f", static_cast<double>(0.1f * static_cast<float>(value)));
        break;
    case Text::Whole:
        std::snprintf(text, KSFXReverb::kTextCapacity, "%d", value);
        break;
    case Text::OnOff:
        std::snprintf(text, KSFXReverb::kTextCapacity, "%s", value != 0 ? "ON" : "OFF");
        break;
    case Text::Hertz:
        // Uses the same law as the filters, so the text shows the frequency actually set: 10 reads
        // 200.
        std::snprintf(text, KSFXReverb::kTextCapacity, "%d", static_cast<int>(FrequencyFromValue(value)));
        break;
    case Text::Rate:
        std::snprintf(text, KSFXReverb::kTextCapacity, "%.2f", static_cast<double>(RateFromValue(value)));
        break;
    }
}

void CKSFXRvbOverbVst::ClearDspRam()
{
    // Clears filter histories, hand-overs, LFO phase and write position. Coefficients, lengths and
    // smoothed values stay, so the reverb goes on with the same settings from silence.
    SOverbRam& ram = *m_pOverbRam;
    KSFX::ZeroWords(ram.afBand1State, 4);
    KSFX::ZeroWords(ram.afBand2State, 2);
    StoreWord(ram.fPreLpfState, 0.0f);
    KSFX::ZeroWords(ram.afDiffuserHandOver, 3);
    KSFX::ZeroWords(ram.afHandOver, 2);
    KSFX::ZeroWords(ram.afCrossFeed, 2);
    KSFX::ZeroWords(ram.afDamping, 2);
    KSFX::ZeroWords(ram.afShelf, 2);
    KSFX::ZeroWords(ram.afInterpolator, 2);
    StoreWord(ram.uLfoPhase, 0u);
    StoreWord(ram.uWriteCounter, 0u);
    KSFX::ZeroWords(m_apLine[0], kDelayMemoryWords);
}
