/*
 * A mono effect that splits its input into a low band and a high band with automatic gain, adds
 * them, and blends that sum with a body sound made by a two-tap feedback delay line and four
 * equalizers. Setters turn stored integer values into targets and coefficients and send them as
 * events into one RAM block. ProcessReplacing copies the block into locals, runs the samples and
 * writes back the states alone. The constructor has to allocate the block and set its pointers
 * before the first setter runs, since the events are given addresses inside it.
 */
#include "dsp/pedals/KSFXPdlAcousticLeVst.h"

#include "dsp/pedals/PedalParameterUtil.h"

#include <cmath>

using KSFX::Guard;
using KSFX::Limit;
using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
using SAcousticRam = CKSFXPdlAcousticLeVst::SAcousticRam;

// The type names GetParameterString gives for TYPE.
const char* const kTypeNames[CKSFXPdlAcousticLeVst::kNumTypes] = { "M-S", "G-S", "T-L", "RESO" };

// Design input for one peaking EQ; UpdateType turns it into coefficients through
// CalculatePEqCoeffs.
struct SBodyEq
{
    float fFrequency; // Hz
    float fGain;      // dB
    float fQ;
};

// One body voicing: two resonator taps (delay in samples, feedback gain, low-pass pole)
// and four peaking EQs.
struct SBodyType
{
    // The loop is two samples longer than this number, because the line is written one sample late
    // and read one sample ahead: 138 returns after 140 samples.
    std::int32_t iTapDelay1;
    // The pole p gives y = (1 − p)·x + p·y1, so the gain at DC is 1 and the tap gain alone sets
    // the feedback there. A negative pole lifts the highs instead: −0.28 gives 1.28 / 0.72, about
    // 1.78, at half the sample rate.
    float fTapGain1, fTapLpfCoef1;
    std::int32_t iTapDelay2;
    float fTapGain2, fTapLpfCoef2;
    SBodyEq amEq[CKSFXPdlAcousticLeVst::kNumBodyEqs];
};

// Rows are indexed by TYPE and must stay in the order of kTypeNames. The zeros ending the last row
// hold a place; UpdateType puts kResoEq4 there.
const SBodyType kBodyTypes[CKSFXPdlAcousticLeVst::kNumTypes] = {
    { 138, 0.37997437f, 0.62948614f, 128, -0.42001343f, -0.28002933f,
      { { 90, -4.0f, 1.0f }, { 767, -8.3f, 3.9f }, { 337, 8.1f, 2.5f }, { 10690, 0.3f, 1.3f } } },
    { 146, 0.3199768f, 0.91098034f, 101, -0.36001587f, -0.30502322f,
      { { 190, -2.2f, 2.3f }, { 937, -9.9f, 2.0f }, { 250, 5.0f, 3.0f }, { 13299, 5.0f, 1.3f } } },
    { 193, 0.4199829f, 0.62948614f, 203, -0.41000366f, -0.20501712f,
      { { 140, 5.0f, 1.3f }, { 674, -5.3f, 3.9f }, { 502, 0.0f, 1.4f }, { 484, -6.4f, 5.2f } } },
    { 591, -0.41000366f, 0.6380921f, 246, 0.40997314f, -0.19500735f,
      { { 80, -15.9f, 3.3f }, { 597, 13.0f, 5.5f }, { 400, 4.0f, 1.0f }, { 0, 0.0f, 0.0f } } },
};

// The fourth body EQ of "RESO" is given as coefficients rather than designed.
const SEQCoefficients kResoEq4 = { 0.98282206f, -0.048995502f, 0.5734735f, 0.048995025f, -0.5562964f };
// Has to match the position of the "RESO" row in kBodyTypes.
constexpr int kResoType = 3;

// One section y = b0·s + b1·s1 + b2·s2 + a1·y1 + a2·y2.
inline float Stage(const SEQCoefficients& c, float s, float s1, float s2, float y1, float y2)
{
    // The feedback terms are added, so a1 and a2 carry the opposite sign to a denominator written
    // 1 + a1·z^−1 + a2·z^−2.
    return c.b0 * s + c.b1 * s1 + c.b2 * s2 + c.a1 * y1 + c.a2 * y2;
}

// Word-wise copy of the image fields [first, last] into the block.
template <typename First, typename Last>
void CopyRange(SAcousticRam& ram, const SAcousticRam& image, First SAcousticRam::*first, Last SAcousticRam::*last)
{
    // Both end fields are included, hence the + 1. The fields between them must be contiguous
    // 32-bit words, so a range must not span pfDelay.
    auto* begin = reinterpret_cast<float*>(&(ram.*first));
    auto* end = reinterpret_cast<float*>(&(ram.*last) + 1);
    KSFX::CopyWords(begin, reinterpret_cast<const float*>(&(image.*first)), static_cast<std::size_t>(end - begin));
}
} // namespace

// Rows are looked up by parameter index, so their order must follow the parameter enum. The step
// count is one more than the top value: 91 steps for 0 to 90.
const SParamDesc CKSFXPdlAcousticLeVst::sm_amPdlAcousticLeParamDesc[kNumParams] = {
    { kParamKindNumber, "BODY", "", 101, 1.0f, 0.0f, 100.0f, 67.0f, 1, 0, 0 },
    { kParamKindNumber, "BASS", "", 91, 1.0f, 0.0f, 90.0f, 50.0f, 1, 0, 0 },
    { kParamKindNumber, "TREBLE", "", 91, 1.0f, 0.0f, 90.0f, 50.0f, 1, 0, 0 },
    { kParamKindNumber, "TYPE", "", 4, 1.0f, 0.0f, 3.0f, 2.0f, 0, 0, 0 },
};

// Values are positional and must follow the field order of SAcousticRam. The treble sections have
// b1 = −2·b0 and b2 = b0, a double zero at DC, which makes them high-pass.
const CKSFXPdlAcousticLeVst::SAcousticRam CKSFXPdlAcousticLeVst::sm_mInitRamFxPdlAcousticLe = {
    kDelayLength - 1, // iDelayMask
    nullptr,          // pfDelay, set by the constructor
    0.25f,            // fBassInGain (with a fixed factor 4)
    { 0.007023216f, 0.0f, 0.0f, 0.24297658f, 0.0f },
    0.17677654f,      // fTrebleInGain (with a fixed factor 4)
    { 0.12630714f, -0.2526144f, 0.12630714f, 0.20591667f, -0.049312003f },
    { 0.16513337f, -0.33026686f, 0.16513337f, 0.26921454f, -0.14131917f },
    0.9961854f,       // fEnvDecay
    0.002127886f,     // fEnvSmoothCoef
    0.007812501f,     // fGainStep: the gain recovers by at most 1/128 per sample
    0.5f,             // fTrebleGain (with a fixed factor 32)
    0.25f,            // fBodyInGain
    {},               // aBodyEqCoef, set by TYPE
    0, 0, 0.0f, 0.0f, 0.0f, 0.0f, // taps, set by TYPE
    0.0f, 0.0f, 0.0f, // targets, set by the parameters
    0.0f,             // fEnvPeak
    {}, {}, 0.0f, 0.0f, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0u, 0.0f, 0.0f, 0.0f,
};

CKSFXPdlAcousticLeVst::CKSFXPdlAcousticLeVst(audioMasterCallback audioMaster)
    : CKSFXTableModule(audioMaster, "ACOUSTIC LE", sm_amPdlAcousticLeParamDesc, kNumParams, kNumParams, FormatRowValue)
{
    setNumInputs(1);
    setNumOutputs(1);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    // Needs the allocation above. The image copied in below carries a null pfDelay, so the line's
    // address has to be set after that copy.
    m_pAcousticRam = ModuleRecord<SAcousticRam>();
    setUniqueID(vstFourCharId("PACL"));
    m_pInitRam = &sm_mInitRamFxPdlAcousticLe;
    *m_pAcousticRam = *m_pInitRam;
    // The allocation is zeroed, so the line starts silent.
    m_pAcousticRam->pfDelay = reinterpret_cast<float*>(reinterpret_cast<char*>(m_pDspRam) + kDelayOffsetBytes);
    SetSampleRate(GetSampleRate());
    // The image leaves the targets and the TYPE voicing at zero; this pass through the setters
    // fills them.
    for (int i = 0; i < kNumParams; ++i)
        SetParameterFromGui(i, sm_amPdlAcousticLeParamDesc[i].fDefault);
}

CKSFXPdlAcousticLeVst::~CKSFXPdlAcousticLeVst()
{
    // The delay line lies inside this allocation and has no release of its own.
    FreeDspRam();
}

// ---- Parameters ----

void CKSFXPdlAcousticLeVst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    // The value is recorded as given; the conversions clamp it to the row's range.
    const int v = KSFX::TruncateGuiValue(value);
    // Must come before the switch, because UpdateType reads TYPE from here rather than taking it
    // as an argument.
    m_aiParam[index] = v;
    const int steps = sm_amPdlAcousticLeParamDesc[index].iSteps;
    switch (index)
    {
    case kBody:
        m_fBody = CParameter::RegulateFromInt(v, steps, 0);
        // Square law: half of the knob's range gives a body share of 0.25.
        AddEventFloat(0, &m_pAcousticRam->fBodyTarget, m_fBody * m_fBody);
        break;
    case kBass:
        m_fBass = CParameter::RegulateFromInt(v, steps, 0);
        // ProcessReplacing multiplies the level by 4, so a target of 0.25 is unity gain.
        AddEventFloat(0, &m_pAcousticRam->fBassTarget, CParameter::Convert(m_fBass, 0.03125f, 1.0f));
        break;
    case kTreble:
        m_fTreble = CParameter::RegulateFromInt(v, steps, 0);
        AddEventFloat(0, &m_pAcousticRam->fTrebleTarget, m_fTreble);
        break;
    // The range check above leaves TYPE as the one index that gets here.
    default:
        UpdateType(0);
        break;
    }
}

void CKSFXPdlAcousticLeVst::WriteSection(int time, const SEQCoefficients& c, SEQCoefficients* destination)
{
    AddEventFloat(time, &destination->b0, c.b0);
    AddEventFloat(time, &destination->b1, c.b1);
    AddEventFloat(time, &destination->b2, c.b2);
    AddEventFloat(time, &destination->a1, c.a1);
    AddEventFloat(time, &destination->a2, c.a2);
}

// Sends the whole voicing of the stored TYPE. ProcessReplacing uses these values as they are,
// without the smoothing the three level targets get.
void CKSFXPdlAcousticLeVst::UpdateType(int time)
{
    // A stored TYPE beyond 0 to 3 (from a damaged program) acts as the nearer end.
    const int type = PedalParameter::ClampToRow(m_aiParam[kType], sm_amPdlAcousticLeParamDesc[kType]);
    const SBodyType& body = kBodyTypes[type];
    SAcousticRam& ram = *m_pAcousticRam;
    AddEventInt(time, &ram.iTapDelay1, body.iTapDelay1);
    AddEventFloat(time, &ram.fTapGain1, body.fTapGain1);
    AddEventFloat(time, &ram.fTapLpfCoef1, body.fTapLpfCoef1);
    AddEventInt(time, &ram.iTapDelay2, body.iTapDelay2);
    AddEventFloat(time, &ram.fTapGain2, body.fTapGain2);
    AddEventFloat(time, &ram.fTapLpfCoef2, body.fTapLpfCoef2);
    for (int k = 0; k < kNumBodyEqs; ++k)
    {
        SEQCoefficients c;
        // Keeps that row's frequency and Q of 0 away from the design function.
        if (type == kResoType && k == kNumBodyEqs - 1)
            c = kResoEq4;
        else
            CalculatePEqCoeffs(body.amEq[k].fFrequency, body.amEq[k].fGain, body.amEq[k].fQ, &c);
        WriteSection(time, c, &ram.aBodyEqCoef[k]);
    }
}

void CKSFXPdlAcousticLeVst::FormatRowValue(int index, int value, char* text)
{
    switch (index)
    {
    case kBody: PedalParameter::FormatTenths(value, text); break;
    // Counts from 1 for the reader: the stored 0 to 3 show as 1 to 4.
    case kType: PedalParameter::FormatInteger(value + 1, text); break;
    default: PedalParameter::FormatTenthsPlusOne(value, text); break;
    }
}

// TYPE reads as its name here; every other text is the number.
void CKSFXPdlAcousticLeVst::GetParameterString(int index, char* text)
{
    if (index != kType)
    {
        CKSFXTableModule::GetParameterString(index, text);
        return;
    }
    // The name table has just kNumTypes entries, so the index has to be the clamped value, not the
    // stored one.
    Strcpy(text, PedalParameter::kValueTextCapacity, kTypeNames[ClampedValue(kType)]);
    AppendParameterLabel(sm_amPdlAcousticLeParamDesc, kNumParams, index, text);
}

// ---- State ----

// Everything back to the image except the TYPE voicing and the user targets, which
// stay in effect; the delay pointer is never rewritten.
void CKSFXPdlAcousticLeVst::InitializeDspRam()
{
    InitializeCommonRam();
    SAcousticRam& ram = *m_pAcousticRam;
    // Stored singly because pfDelay follows it in the block; the first range starts behind that
    // pointer.
    StoreWord(ram.iDelayMask, m_pInitRam->iDelayMask);
    // Ends before the body EQ coefficients, taps and targets, which is how they survive.
    CopyRange(ram, *m_pInitRam, &SAcousticRam::fBassInGain, &SAcousticRam::fBodyInGain);
    // Also returns the smoothed levels to 0, so they glide up again to the kept targets.
    CopyRange(ram, *m_pInitRam, &SAcousticRam::fEnvPeak, &SAcousticRam::fTrebleSmooth);
    KSFX::ZeroWords(ram.pfDelay, kDelayLength);
    SetSampleRate(GetSampleRate());
    SetStateOfInitialize(true);
}

// Histories, the envelope smoother, the first tap's sample, the resonator input and
// the line go; the peak, the auto gain and the second tap's pending sample stay.
void CKSFXPdlAcousticLeVst::ClearDspRam()
{
    SAcousticRam& ram = *m_pAcousticRam;
    KSFX::ZeroWords(ram.afBassHistory, 4);
    KSFX::ZeroWords(ram.afTrebleHistory, 6);
    KSFX::ZeroWords(ram.afBodyEqHistory, 2 + 2 * kNumBodyEqs);
    StoreWord(ram.fEnvSmooth, 0.0f);
    StoreWord(ram.fTapSample1, 0.0f);
    StoreWord(ram.fDelayInput, 0.0f);
    StoreWord(ram.fTapLpf1, 0.0f);
    StoreWord(ram.fTapLpf2, 0.0f);
    // The position can restart at 0 because the whole line is zeroed too; no old sample is left
    // for the taps to read.
    StoreWord(ram.iWritePos, 0u);
    KSFX::ZeroWords(ram.pfDelay, kDelayLength);
}

// ---- Processing ----

void CKSFXPdlAcousticLeVst::Process(float**, float**, int) {}

// Coefficients and targets are read once before the loop, so they hold for the whole call; the
// levels still move per sample towards their targets.
void CKSFXPdlAcousticLeVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SAcousticRam& ram = *m_pAcousticRam;
    float* in = inputs[0];
    float* out = outputs[0];
    float* line = ram.pfDelay;
    const float c = GetSmoothingCoef();

    // The second mask keeps the index inside the line whatever the stored word holds.
    const std::uint32_t mask = LoadWord(ram.iDelayMask) & (kDelayLength - 1);
    const float bassInGain = LoadWord(ram.fBassInGain);
    const SEQCoefficients bass = KSFX::LoadSection(ram.aBassCoef);
    const float trebleInGain = LoadWord(ram.fTrebleInGain);
    const SEQCoefficients treble1 = KSFX::LoadSection(ram.aTrebleCoef1);
    const SEQCoefficients treble2 = KSFX::LoadSection(ram.aTrebleCoef2);
    const float envDecay = LoadWord(ram.fEnvDecay);
    const float envSmoothCoef = LoadWord(ram.fEnvSmoothCoef);
    const float gainStep = LoadWord(ram.fGainStep);
    const float trebleGain = LoadWord(ram.fTrebleGain);
    const float bodyInGain = LoadWord(ram.fBodyInGain);
    SEQCoefficients bodyEq[kNumBodyEqs];
    for (int k = 0; k < kNumBodyEqs; ++k)
        bodyEq[k] = KSFX::LoadSection(ram.aBodyEqCoef[k]);
    const std::uint32_t tapDelay1 = static_cast<std::uint32_t>(LoadWord(ram.iTapDelay1));
    const std::uint32_t tapDelay2 = static_cast<std::uint32_t>(LoadWord(ram.iTapDelay2));
    const float tapLpfCoef1 = LoadWord(ram.fTapLpfCoef1);
    const float tapLpfCoef2 = LoadWord(ram.fTapLpfCoef2);
    const float tapGain1 = LoadWord(ram.fTapGain1);
    const float tapGain2 = LoadWord(ram.fTapGain2);
    const float bodyTarget = LoadWord(ram.fBodyTarget);
    const float trebleTarget = LoadWord(ram.fTrebleTarget);
    const float bassTarget = LoadWord(ram.fBassTarget);

    float envPeak = LoadWord(ram.fEnvPeak);
    // Order: the last two inputs, then the last two outputs, newest first.
    float bh[4];
    for (int k = 0; k < 4; ++k)
        bh[k] = LoadWord(ram.afBassHistory[k]);
    float th[6];
    for (int k = 0; k < 6; ++k)
        th[k] = LoadWord(ram.afTrebleHistory[k]);
    float envSmooth = LoadWord(ram.fEnvSmooth);
    float autoGain = LoadWord(ram.fTrebleAutoGain);
    // The cascade's input pair comes first, then one output pair per EQ. EQ k finds its input
    // history at 2k and its output history at 2k + 2.
    float eh[2 + 2 * kNumBodyEqs];
    for (int k = 0; k < 2 + 2 * kNumBodyEqs; ++k)
        eh[k] = LoadWord(ram.afBodyEqHistory[k]);
    float tapSample1 = LoadWord(ram.fTapSample1);
    float tapSample2 = LoadWord(ram.fTapSample2);
    float delayInput = LoadWord(ram.fDelayInput);
    float tapLpf1 = LoadWord(ram.fTapLpf1);
    float tapLpf2 = LoadWord(ram.fTapLpf2);
    std::uint32_t writePos = LoadWord(ram.iWritePos);
    float body = LoadWord(ram.fBodySmooth);
    float bassLevel = LoadWord(ram.fBassSmooth);
    float trebleLevel = LoadWord(ram.fTrebleSmooth);

    for (int i = 0; i < frames; ++i)
    {
        // The input is read before out[i] is written, so both may be the same buffer.
        const float x = KSFX::FlushInput(in[i]);
        body = Guard(KSFX::Smooth(body, bodyTarget, c));
        bassLevel = Guard(KSFX::Smooth(bassLevel, bassTarget, c));
        trebleLevel = Guard(KSFX::Smooth(trebleLevel, trebleTarget, c));

        // Low band.
        const float u = Limit(x * bassInGain * 4.0f);
        // The coefficients are stored at a quarter of their value and the 4 restores them. For the
        // bass section, 4 · 0.007023 = 0.0281 over 1 − 4 · 0.24298 = 0.0281 gives a DC gain of 1.
        const float a = Guard(4.0f * Stage(bass, u, bh[0], bh[1], bh[2], bh[3]));
        bh[1] = bh[0];
        bh[0] = u;
        bh[3] = bh[2];
        bh[2] = a;
        const float low = a * bassLevel * 4.0f;

        // High band: two sections, the first one's output history is the second one's input history.
        const float previousHigh = th[4];
        const float w = Limit(x * trebleInGain * 4.0f);
        const float h1 = Guard(4.0f * Stage(treble1, w, th[0], th[1], th[2], th[3]));
        const float h2 = Guard(4.0f * Stage(treble2, h1, th[2], th[3], th[4], th[5]));
        // The shifts wait until both sections have run, since the second one reads th[2] and th[3]
        // as its previous inputs.
        th[1] = th[0];
        th[0] = w;
        th[3] = th[2];
        th[2] = h1;
        th[5] = th[4];
        th[4] = h2;

        // The envelope of the high band follows its previous output.
        envPeak = envPeak * envDecay;
        // Capped at 1, so the peak stays at or below 1. It rises at once and, at 0.9961854 per
        // sample, takes about 181 samples to halve.
        const float p = std::fmin(std::fabs(previousHigh), 1.0f);
        if (p > envPeak)
            envPeak = p;
        envSmooth = Guard((1.0f - envSmoothCoef) * envSmooth + envSmoothCoef * envPeak);

        // The automatic gain settles near fGainStep / fEnvSmooth and at 1 for a quiet band.
        const float g = autoGain;
        const float high = Limit(h2 * g * trebleGain * trebleLevel * 32.0f);
        // With a smoothed envelope of 0.5 the gain settles at 0.0078125 / 0.5 = 0.015625; times
        // 0.5 · 32 that is 0.25 at full TREBLE. From 0 it needs 128 silent samples to reach 1.
        autoGain = Guard(std::fmin(std::fmax((1.0f - envSmooth) * g + gainStep, 0.0f), 1.0f));

        const float m = Limit(low + high);

        // Resonator: what step 8 computes enters the line at the next sample.
        line[writePos & mask] = delayInput;
        // The tap samples were fetched at the end of the previous sample.
        tapLpf1 = Guard((1.0f - tapLpfCoef1) * tapSample1 + tapLpfCoef1 * tapLpf1);
        tapLpf2 = Guard((1.0f - tapLpfCoef2) * tapSample2 + tapLpfCoef2 * tapLpf2);
        delayInput = Limit(m + tapGain1 * tapLpf1 + tapGain2 * tapLpf2);

        // Body EQs in cascade, sharing histories.
        float e = delayInput * bodyInGain;
        // Results are held back until the cascade is done: an output pair is also the next EQ's
        // input history, and storing it early would pass the current input off as the previous
        // one.
        float results[kNumBodyEqs];
        for (int k = 0; k < kNumBodyEqs; ++k)
        {
            results[k] = Guard(Stage(bodyEq[k], e, eh[2 * k], eh[2 * k + 1], eh[2 * k + 2], eh[2 * k + 3]));
            e = results[k];
        }
        eh[1] = eh[0];
        // Computed again because e now holds the last EQ's output.
        eh[0] = delayInput * bodyInGain;
        for (int k = 0; k < kNumBodyEqs; ++k)
        {
            eh[2 * k + 3] = eh[2 * k + 2];
            eh[2 * k + 2] = results[k];
        }

        // The 4 cancels the body input gain of 0.25. At body 0 the output is the band sum alone,
        // at 1 the equalized resonator alone.
        out[i] = Limit(4.0f * body * e + m * (1.0f - body));

        // The unsigned difference may wrap: at position 0 a delay of 138 reads entry kDelayLength
        // − 138, which relies on a power-of-two length.
        tapSample1 = line[(writePos - tapDelay1) & mask];
        tapSample2 = line[(writePos - tapDelay2) & mask];
        ++writePos;
    }

    // Just the running states go back; coefficients and targets belong to the setters and are left
    // untouched.
    StoreWord(ram.fEnvPeak, envPeak);
    for (int k = 0; k < 4; ++k)
        StoreWord(ram.afBassHistory[k], bh[k]);
    for (int k = 0; k < 6; ++k)
        StoreWord(ram.afTrebleHistory[k], th[k]);
    StoreWord(ram.fEnvSmooth, envSmooth);
    StoreWord(ram.fTrebleAutoGain, autoGain);
    for (int k = 0; k < 2 + 2 * kNumBodyEqs; ++k)
        StoreWord(ram.afBodyEqHistory[k], eh[k]);
    // Both fetched tap samples must be kept for the next call's first sample, or the resonator
    // would break at block borders.
    StoreWord(ram.fTapSample1, tapSample1);
    StoreWord(ram.fTapSample2, tapSample2);
    StoreWord(ram.fDelayInput, delayInput);
    StoreWord(ram.fTapLpf1, tapLpf1);
    StoreWord(ram.fTapLpf2, tapLpf2);
    StoreWord(ram.iWritePos, writePos);
    StoreWord(ram.fBodySmooth, body);
    StoreWord(ram.fBassSmooth, bassLevel);
    StoreWord(ram.fTrebleSmooth, trebleLevel);
}
