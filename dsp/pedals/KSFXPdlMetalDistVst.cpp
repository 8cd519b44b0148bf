/*
 * Runs a mono signal through a high-pass, a low-pass and a band-pass, an oversampled clipper,
 * three peaking EQs and a tone stack of middle, bass and treble. SetParameterFromGui turns the 23
 * table rows into coefficients and knob targets in the record behind m_pMetalRam, and
 * ProcessReplacing works on local copies of that record and stores its state back after each
 * block. The constructor and InitializeDspRam both rely on the rows being applied after the record
 * has been filled, because the image holds zeros for the filters.
 */
#include "dsp/pedals/KSFXPdlMetalDistVst.h"

#include "dsp/pedals/DriveStages.h"

#include <initializer_list>

using KSFX::Guard;
using KSFX::Limit;
using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
using SMetalRam = CKSFXPdlMetalDistVst::SMetalRam;
using SBandPass = CKSFXPdlMetalDistVst::SBandPass;

constexpr std::int32_t kGainExponent = 8; // drive × 2^9 × 16 = drive × 8192 before the clip
constexpr float kOutputTrim = 0.166656509f;
constexpr float kDriveMinimum = 0.0259999074f; // drive target at DRIVE 0: about +46.6 dB in all

// Filters at the stage of a first-order high-pass.
inline float FirstOrder(float b0, float b1, float a1, float x, float x1, float y1)
{
    // The feedback term is added, so a1 has to arrive with its sign already turned for that.
    // BandPass below follows the same convention.
    return b0 * x + b1 * x1 + a1 * y1;
}

// history: in(n−1), in(n−2), out1, out2.
inline float BandPass(const SBandPass& c, float x, const float* history)
{
    return c.c0 * x + c.c2 * history[1] + c.a1 * history[2] + c.a2 * history[3];
}

// Call it after the filter has been computed, since BandPass expects the history from before the
// current sample. The older slot is filled before the newer one is overwritten: { 1, 2, 3, 4 }
// with x = 5 and y = 6 becomes { 5, 1, 6, 3 }.
inline void Shift(float* history, float x, float y)
{
    history[1] = history[0];
    history[0] = x;
    history[3] = history[2];
    history[2] = y;
}

inline SBandPass LoadBandPass(const SBandPass& c)
{
    return { LoadWord(c.c0), LoadWord(c.c2), LoadWord(c.a1), LoadWord(c.a2) };
}

// N is deduced from both arrays, so a local history whose length differs from the record's does
// not compile.
template <std::size_t N>
void LoadWords(float (&destination)[N], const float (&source)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        destination[i] = LoadWord(source[i]);
}

template <std::size_t N>
void StoreWords(float (&destination)[N], const float (&source)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        StoreWord(destination[i], source[i]);
}
} // namespace

// Rows stand in the order of the parameter indices, and the code looks them up by index. The step
// count is maximum − minimum + 1, as in 4000 − 10 + 1 = 3991 for HpfFc, and has to change with the
// range. Gains and widths are in tenths, so 120 is 12.0 dB and 13 a width of 1.3.
const SParamDesc CKSFXPdlMetalDistVst::sm_amPdlMetalDistParamDesc[kNumParams] = {
    { kParamKindNumber, "DRIVE", "", 91, 1.0f, 0.0f, 90.0f, 90.0f, 1, 0, 0 },
    { kParamKindNumber, "LEVEL", "", 101, 1.0f, 0.0f, 100.0f, 57.0f, 1, 0, 0 },
    { kParamKindNumber, "TREBLE", "", 101, 1.0f, 0.0f, 100.0f, 46.0f, 1, 0, 0 },
    { kParamKindNumber, "MIDDLE", "", 101, 1.0f, 0.0f, 100.0f, 60.0f, 1, 0, 0 },
    { kParamKindNumber, "BASS", "", 101, 1.0f, 0.0f, 100.0f, 74.0f, 1, 0, 0 },
    { kParamKindHertz, "HpfFc", "Hz", 3991, 1.0f, 10.0f, 4000.0f, 132.0f, 0, 0, 0 },
    { kParamKindHertz, "LpfFc", "Hz", 20001, 1.0f, 0.0f, 20000.0f, 677.0f, 0, 0, 0 },
    { kParamKindHertz, "BpfFc", "Hz", 981, 1.0f, 20.0f, 1000.0f, 952.0f, 0, 0, 0 },
    { kParamKindNumber, "BpfQ", "", 98, 1.0f, 3.0f, 100.0f, 15.0f, 0, 0, 0 },
    { kParamKindHertz, "PstEq1Fc", "Hz", 14901, 1.0f, 100.0f, 15000.0f, 105.0f, 0, 0, 0 },
    { kParamKindDecibels, "PstEq1Gain", "dB", 361, 1.0f, -180.0f, 180.0f, 120.0f, 0, 0, 0 },
    { kParamKindNumber, "PstEq1Q", "", 98, 1.0f, 3.0f, 100.0f, 13.0f, 0, 0, 0 },
    { kParamKindHertz, "PstEq2Fc", "Hz", 14901, 1.0f, 100.0f, 15000.0f, 4894.0f, 0, 0, 0 },
    { kParamKindDecibels, "PstEq2Gain", "dB", 361, 1.0f, -180.0f, 180.0f, 100.0f, 0, 0, 0 },
    { kParamKindNumber, "PstEq2Q", "", 98, 1.0f, 3.0f, 100.0f, 19.0f, 0, 0, 0 },
    { kParamKindHertz, "PstEq3Fc", "Hz", 14901, 1.0f, 100.0f, 15000.0f, 9924.0f, 0, 0, 0 },
    { kParamKindDecibels, "PstEq3Gain", "dB", 361, 1.0f, -180.0f, 180.0f, 25.0f, 0, 0, 0 },
    { kParamKindNumber, "PstEq3Q", "", 98, 1.0f, 3.0f, 100.0f, 8.0f, 0, 0, 0 },
    { kParamKindHertz, "BassBpfFc", "Hz", 981, 1.0f, 20.0f, 1000.0f, 100.0f, 0, 0, 0 },
    { kParamKindNumber, "BassBpfQ", "", 98, 1.0f, 3.0f, 100.0f, 13.0f, 0, 0, 0 },
    { kParamKindHertz, "MidBpfFc", "Hz", 3981, 1.0f, 20.0f, 4000.0f, 985.0f, 0, 0, 0 },
    { kParamKindNumber, "MidBpfQ", "", 98, 1.0f, 3.0f, 100.0f, 14.0f, 0, 0, 0 },
    { kParamKindHertz, "TrebHpfFc", "Hz", 19001, 1.0f, 1000.0f, 20000.0f, 2727.0f, 0, 0, 0 },
};

// Values are matched to the record's members by position, so a member added or moved there has to
// be added or moved here. Filters and targets start at zero and get their values from the
// parameter rows; the doubling count, the two tap sets and the output trim have no row and come
// from here alone.
const SMetalRam CKSFXPdlMetalDistVst::sm_mInitRamFxPdlMetalDist = {
    0.0f, 0.0f, 0.0f, // pre high-pass, set by HpfFc
    0.0f,             // x1
    {},               // pre low-pass, set by LpfFc
    {},               // pre band-pass, set by BpfFc and BpfQ
    kGainExponent,
    // Interpolator taps (each phase's four sum to about 0.875).
    { 0.0123314876f, 0.0386968888f, 0.0872700289f, 0.15879418f, 0.246955067f, 0.337946326f, 0.413545787f,
      0.456564367f, 0.456564367f, 0.413545787f, 0.337946326f, 0.246955067f, 0.15879418f, 0.0872700289f,
      0.0386968888f, 0.0123314876f },
    {},
    {},
    // Decimator taps: the interpolator's divided by four, each rounded on its own.
    { 0.0030828719f, 0.00967419241f, 0.0218174476f, 0.0396984853f, 0.0617387369f, 0.084486492f, 0.103386417f,
      0.114141002f, 0.114141002f, 0.103386417f, 0.084486492f, 0.0617387369f, 0.0396984853f, 0.0218174476f,
      0.00967419241f, 0.0030828719f },
    {},
    kOutputTrim,
    {}, {}, // post EQs and their history
    0.0f, 0.0f, // level and drive targets
    {}, 0.0f, 0.0f, 0.0f, {}, // tone-stack filters
    0.0f, 0.0f, 0.0f, // bass, middle and treble targets
    {}, {}, {}, {},
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
};

CKSFXPdlMetalDistVst::CKSFXPdlMetalDistVst(audioMasterCallback audioMaster)
    : CKSFXTableModule(audioMaster, "METAL DIST", sm_amPdlMetalDistParamDesc, kNumParams, kNumUserParams, FormatRowValue)
{
    setNumInputs(1);
    setNumOutputs(1);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    m_pMetalRam = ModuleRecord<SMetalRam>();
    setUniqueID(vstFourCharId("PMDT"));
    // The whole image is copied before the defaults are applied; the other way round it would set
    // the new coefficients back to zero.
    m_pInitRam = &sm_mInitRamFxPdlMetalDist;
    *m_pMetalRam = *m_pInitRam;
    SetSampleRate(GetSampleRate());
    // Rows that share a filter redesign it one after the other, so such a filter has its final
    // shape once the last row of its group is stored.
    for (int i = 0; i < kNumParams; ++i)
        SetParameterFromGui(i, sm_amPdlMetalDistParamDesc[i].fDefault);
}

CKSFXPdlMetalDistVst::~CKSFXPdlMetalDistVst()
{
    FreeDspRam();
}

int CKSFXPdlMetalDistVst::GetUniqueId()
{
    return kUniqueId;
}

// ---- Parameters ----

void CKSFXPdlMetalDistVst::WriteSection(const SEQCoefficients& c, SEQCoefficients* destination)
{
    // The five values form one design and have to be replaced together. ProcessReplacing takes its
    // copy of them at the start of a block.
    AddEventFloat(0, &destination->b0, c.b0);
    AddEventFloat(0, &destination->b1, c.b1);
    AddEventFloat(0, &destination->b2, c.b2);
    AddEventFloat(0, &destination->a1, c.a1);
    AddEventFloat(0, &destination->a2, c.a2);
}

// The designer's second value is the weight of in(n−2).
void CKSFXPdlMetalDistVst::WriteBandPass(int frequency, float width, SBandPass* destination)
{
    // The tone-stack bands have no weight for in(n−1), which is why four words are enough for
    // them.
    SEQCoefficients c {};
    CalculateBpfCoeffs(static_cast<float>(frequency), width, &c);
    AddEventFloat(0, &destination->c0, c.b0);
    AddEventFloat(0, &destination->c2, c.b1);
    AddEventFloat(0, &destination->a1, c.a1);
    AddEventFloat(0, &destination->a2, c.a2);
}

void CKSFXPdlMetalDistVst::UpdatePreBpf()
{
    SEQCoefficients c {};
    CalculateBpfCoeffs(static_cast<float>(m_iBpfFc), m_fBpfQ, &c);
    // Unlike the tone-stack bands, this one runs through the general biquad, which does weight
    // in(n−1). The designer's second value therefore moves to the b2 place and b1 is set to 0.
    WriteSection({ c.b0, 0.0f, c.b1, c.a1, c.a2 }, &m_pMetalRam->mPreBpf);
}

// Takes eq from 0 to 2 and reads all three rows afresh, so it does not matter which of them
// changed, provided the new value is already stored. For eq = 1 the defaults give 4894 Hz, 100 ×
// 0.1 = 10 dB and a width of 1.9.
void CKSFXPdlMetalDistVst::UpdatePostEq(int eq)
{
    const int first = kPstEq1Fc + 3 * eq;
    SPeakingEq& stored = m_amPstEq[eq];
    stored.iFrequency = ClampedValue(first);
    stored.fGain = static_cast<float>(ClampedValue(first + 1)) * 0.1f;
    stored.fWidth = static_cast<float>(ClampedValue(first + 2)) * 0.1f;
    SEQCoefficients c {};
    CalculatePEqCoeffs(static_cast<float>(stored.iFrequency), stored.fGain, stored.fWidth, &c);
    WriteSection(c, &m_pMetalRam->amPstEq[eq]);
}

void CKSFXPdlMetalDistVst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    // Stored before anything is derived, because the filter cases below read their rows back
    // through ClampedValue.
    const int v = StoreGuiValue(index, value);
    SMetalRam& ram = *m_pMetalRam;
    SEQCoefficients c {};
    // Knobs only set a target; the audio loop glides towards it. The voicing rows further down
    // replace coefficients outright.
    if (index < kNumUserParams)
    {
        // The knob laws clamp to the row through RegulateFromInt.
        const float n = CParameter::RegulateFromInt(v, sm_amPdlMetalDistParamDesc[index].iSteps, 0);
        m_afKnob[index] = n;
        switch (index)
        {
        // DRIVE at 45 of 90 gives n = 0.5 and a target of about 0.026 + 0.974 × 0.25 = 0.27. The
        // minimum keeps the clipper fed when the knob is at 0.
        case kDrive: AddEventFloat(0, &ram.fDriveTarget, CParameter::Convert(n * n, kDriveMinimum, 1.0f)); break;
        // LEVEL is cubed where the other knobs are squared: its default of 57 gives 0.57³, about
        // 0.185, and 0 mutes the pedal once the glide has run out.
        case kLevel: AddEventFloat(0, &ram.fLevelTarget, n * n * n); break;
        case kTreble: AddEventFloat(0, &ram.fTrebleTarget, n * n); break;
        case kMiddle: AddEventFloat(0, &ram.fMiddleTarget, n * n); break;
        // BASS is the one knob left for the default case.
        default: AddEventFloat(0, &ram.fBassTarget, n * n); break;
        }
        return;
    }
    switch (index)
    {
    case kHpfFc:
        m_iHpfFc = ClampedValue(kHpfFc);
        CalculateHpfCoeffs(static_cast<float>(m_iHpfFc), &c);
        AddEventFloat(0, &ram.fHpfB0, c.b0);
        AddEventFloat(0, &ram.fHpfB1, c.b1);
        AddEventFloat(0, &ram.fHpfA1, c.a1);
        break;
    case kLpfFc:
        m_iLpfFc = ClampedValue(kLpfFc);
        CalculateLpfCoeffs(static_cast<float>(m_iLpfFc), &c);
        // Just b0 and a1 are written. The low-pass runs through the general biquad as a
        // first-order filter, which holds only while the other three words of the section are
        // zero, as the image and InitializeDspRam leave them.
        AddEventFloat(0, &ram.mPreLpf.b0, c.b0);
        AddEventFloat(0, &ram.mPreLpf.a1, c.a1);
        break;
    case kBpfFc:
    case kBpfQ:
        // Either row redesigns the band from both stored values, so the two can arrive in any
        // order. The bass and middle bands below work the same way.
        m_iBpfFc = ClampedValue(kBpfFc);
        m_fBpfQ = static_cast<float>(ClampedValue(kBpfQ)) * 0.1f;
        UpdatePreBpf();
        break;
    case kBassBpfFc:
    case kBassBpfQ:
        m_iBassBpfFc = ClampedValue(kBassBpfFc);
        m_fBassBpfQ = static_cast<float>(ClampedValue(kBassBpfQ)) * 0.1f;
        WriteBandPass(m_iBassBpfFc, m_fBassBpfQ, &ram.mBassBpf);
        break;
    case kMidBpfFc:
    case kMidBpfQ:
        m_iMidBpfFc = ClampedValue(kMidBpfFc);
        m_fMidBpfQ = static_cast<float>(ClampedValue(kMidBpfQ)) * 0.1f;
        WriteBandPass(m_iMidBpfFc, m_fMidBpfQ, &ram.mMidBpf);
        break;
    case kTrebHpfFc:
        m_iTrebHpfFc = ClampedValue(kTrebHpfFc);
        CalculateHpfCoeffs(static_cast<float>(m_iTrebHpfFc), &c);
        AddEventFloat(0, &ram.fTrebHpfB0, c.b0);
        AddEventFloat(0, &ram.fTrebHpfB1, c.b1);
        AddEventFloat(0, &ram.fTrebHpfA1, c.a1);
        break;
    default: // the post EQs, three rows each
        // The rows run frequency, gain, width for each EQ: PstEq2Gain lies four rows after
        // PstEq1Fc, and 4 / 3 = 1 selects the second EQ.
        UpdatePostEq((index - kPstEq1Fc) / 3);
        break;
    }
}

void CKSFXPdlMetalDistVst::FormatRowValue(int index, int value, char* text)
{
    switch (index)
    {
    case kDrive:
        PedalParameter::FormatTenthsPlusOne(value, text);
        break;
    case kHpfFc:
    case kLpfFc:
    case kBpfFc:
    case kPstEq1Fc:
    case kPstEq2Fc:
    case kPstEq3Fc:
    case kBassBpfFc:
    case kMidBpfFc:
    case kTrebHpfFc:
        PedalParameter::FormatInteger(value, text);
        break;
    // The four knobs other than DRIVE, the gains and the widths are shown in tenths.
    default:
        PedalParameter::FormatTenths(value, text);
        break;
    }
}

// ---- State ----

void CKSFXPdlMetalDistVst::WriteConstants()
{
    // Restores the words that no parameter writes. Without them a reset record would have no taps
    // and no output gain, and applying the rows again would not bring them back.
    SMetalRam& ram = *m_pMetalRam;
    StoreWord(ram.iGainExponent, m_pInitRam->iGainExponent);
    KSFX::CopyWords(ram.afInterpTaps, m_pInitRam->afInterpTaps, kNumTaps);
    KSFX::CopyWords(ram.afDecimTaps, m_pInitRam->afDecimTaps, kNumTaps);
    StoreWord(ram.fOutputGain, m_pInitRam->fOutputGain);
}

// The five knob targets are kept, so the pedal sounds on as its knobs say; the
// voicing filters are designed again from their defaults.
void CKSFXPdlMetalDistVst::InitializeDspRam()
{
    // The record pointer is taken again after the common block is set up, and everything below
    // writes through it.
    InitializeCommonRam();
    m_pMetalRam = ModuleRecord<SMetalRam>();
    SMetalRam& ram = *m_pMetalRam;
    WriteConstants();
    ClearDspRam();
    // Most of these zeros are replaced by the row loop further down. Those in the low-pass section
    // matter beyond that, because its b1, b2 and a2 are not written by any row.
    const SEQCoefficients zero {};
    StoreWord(ram.fHpfB0, 0.0f);
    StoreWord(ram.fHpfB1, 0.0f);
    StoreWord(ram.fHpfA1, 0.0f);
    WriteSection(zero, &ram.mPreLpf);
    WriteSection(zero, &ram.mPreBpf);
    for (SEQCoefficients& eq : ram.amPstEq)
        WriteSection(zero, &eq);
    for (SBandPass* band : { &ram.mMidBpf, &ram.mBassBpf })
    {
        StoreWord(band->c0, 0.0f);
        StoreWord(band->c2, 0.0f);
        StoreWord(band->a1, 0.0f);
        StoreWord(band->a2, 0.0f);
    }
    StoreWord(ram.fTrebHpfB0, 0.0f);
    StoreWord(ram.fTrebHpfB1, 0.0f);
    StoreWord(ram.fTrebHpfA1, 0.0f);
    // The smoothed knobs restart at 0 and glide to the targets that were kept. Level multiplies
    // the clipped signal ahead of the EQs, so with the histories cleared the sound fades in from
    // silence.
    for (float* smooth : { &ram.fDriveSmooth, &ram.fLevelSmooth, &ram.fTrebleSmooth, &ram.fMiddleSmooth, &ram.fBassSmooth })
        StoreWord(*smooth, 0.0f);
    // Begins after the five knobs, whose stored values and targets are left alone.
    for (int i = kNumUserParams; i < kNumParams; ++i)
        SetParameterFromGui(i, sm_amPdlMetalDistParamDesc[i].fDefault);
    // Marked as initialised last, when the filters have their coefficients again.
    SetStateOfInitialize(true);
}

void CKSFXPdlMetalDistVst::ClearDspRam()
{
    // Empties the signal histories only. Coefficients, taps, knob targets and smoothed knobs
    // survive, so the pedal carries on with the same settings.
    SMetalRam& ram = *m_pMetalRam;
    StoreWord(ram.fHpfX1, 0.0f);
    // Two outputs each of the high-pass, the low-pass and the band-pass, in that order.
    KSFX::ZeroWords(ram.afPreHistory, 6);
    KSFX::ZeroWords(ram.afInterpHistory, 3);
    KSFX::ZeroWords(ram.afPreShaper, kNumPhases);
    KSFX::ZeroWords(&ram.aafShaped[0][0], kNumPhases * 4);
    // Eight words: a pair for the clipper's output and a pair for each of the three EQs.
    KSFX::ZeroWords(ram.afPostHistory, 2 + 2 * kNumPostEqs);
    KSFX::ZeroWords(ram.afMidHistory, 4);
    KSFX::ZeroWords(ram.afTrebHistory, 2);
    KSFX::ZeroWords(ram.afBassHistory, 4);
}

// ---- Processing ----

void CKSFXPdlMetalDistVst::Process(float**, float**, int) {}

void CKSFXPdlMetalDistVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames <= 0)
        return;
    SMetalRam& ram = *m_pMetalRam;
    float* in = inputs[0];
    float* out = outputs[0];
    const float c = GetSmoothingCoef();

    // Coefficients and targets are fixed for the length of the block, so a parameter written
    // meanwhile takes effect with the next one. The five knobs still move sample by sample,
    // through Smooth.
    const float hpfB0 = LoadWord(ram.fHpfB0);
    const float hpfB1 = LoadWord(ram.fHpfB1);
    const float hpfA1 = LoadWord(ram.fHpfA1);
    const SEQCoefficients lpf = KSFX::LoadSection(ram.mPreLpf);
    const SEQCoefficients bpf = KSFX::LoadSection(ram.mPreBpf);
    const SBandPass mid = LoadBandPass(ram.mMidBpf);
    const SBandPass bass = LoadBandPass(ram.mBassBpf);
    const float trebB0 = LoadWord(ram.fTrebHpfB0);
    const float trebB1 = LoadWord(ram.fTrebHpfB1);
    const float trebA1 = LoadWord(ram.fTrebHpfA1);
    const float driveTarget = LoadWord(ram.fDriveTarget);
    const float levelTarget = LoadWord(ram.fLevelTarget);
    const float trebleTarget = LoadWord(ram.fTrebleTarget);
    const float middleTarget = LoadWord(ram.fMiddleTarget);
    const float bassTarget = LoadWord(ram.fBassTarget);

    float x1 = LoadWord(ram.fHpfX1);
    float pre[6]; // h1, h2, l1, l2, p1, p2
    float midHistory[4];
    float trebHistory[2];
    float bassHistory[4];
    LoadWords(pre, ram.afPreHistory);
    LoadWords(midHistory, ram.afMidHistory);
    LoadWords(trebHistory, ram.afTrebHistory);
    LoadWords(bassHistory, ram.afBassHistory);
    float drive = LoadWord(ram.fDriveSmooth);
    float level = LoadWord(ram.fLevelSmooth);
    float treble = LoadWord(ram.fTrebleSmooth);
    float middle = LoadWord(ram.fMiddleSmooth);
    float bassKnob = LoadWord(ram.fBassSmooth);
    PdlDrive::COversampledClipper clipper(ram);
    PdlDrive::CPostEqChain post(ram);

    // The pre chain: each stage reads the previous stage's output history as it was
    // before this sample, from its own copy of it.
    float hpfOut = pre[0];
    // The fields are two past inputs, then two past outputs. The low-pass takes the high-pass
    // outputs as its inputs, and the band-pass in turn takes pre[2] and pre[3], the low-pass
    // outputs.
    KSFX::SBiquadState lpfState { pre[0], pre[1], pre[2], pre[3] };
    KSFX::SBiquadState bpfState { pre[2], pre[3], pre[4], pre[5] };
    // These arrays hand a stage's results to the next by position in the chunk, so a stage can
    // finish a whole chunk before its successor starts. They carry nothing from one chunk to the
    // next.
    float highPassed[PdlDrive::kChunk];
    float lowPassed[PdlDrive::kChunk];
    auto front = [&](auto stage, int i, int j, float* u, float* gain) {
        constexpr int kStage = decltype(stage)::value;
        if constexpr (kStage == 0)
        {
            drive = Guard(KSFX::Smooth(drive, driveTarget, c));
            const float x = KSFX::FlushInput(in[i]);
            // The limited value is both the output and the feedback for the next sample, so the
            // filter's memory stays within the same bounds as its output.
            const float h = Limit(Guard(FirstOrder(hpfB0, hpfB1, hpfA1, x, x1, hpfOut)));
            x1 = x;
            hpfOut = h;
            highPassed[j] = h;
            gain[j] = drive;
        }
        else if constexpr (kStage == 1)
        {
            lowPassed[j] = KSFX::StepLimitedBiquad(highPassed[j], lpf, lpfState);
        }
        else
        {
            u[j] = KSFX::StepLimitedBiquad(lowPassed[j], bpf, bpfState);
        }
    };
    // The three post EQs, the middle band, then the bass and treble bands and the sum.
    float eqOut[3][PdlDrive::kChunk];
    // Separates the middle band from the other two: they filter the signal after the middle knob
    // has shaped it.
    float mixed[PdlDrive::kChunk];
    auto back = [&](auto stage, int i, int j, const float* clipped) {
        constexpr int kStage = decltype(stage)::value;
        if constexpr (kStage == 0)
        {
            // Applied before the EQs and the tone stack, so a change of LEVEL passes through their
            // filters as well.
            level = Guard(KSFX::Smooth(level, levelTarget, c));
            eqOut[0][j] = post.RunEq(0, clipped[j] * level);
        }
        else if constexpr (kStage < 3)
            eqOut[kStage][j] = post.RunEq(kStage, eqOut[kStage - 1][j]);
        else if constexpr (kStage == 3)
        {
            // Tone stack: a knob at 50 gives the band a gain of 0, at 0 of −1, at 100 of +3.
            middle = Guard(KSFX::Smooth(middle, middleTarget, c));
            const float e = eqOut[2][j];
            const float ym = Limit(Guard(BandPass(mid, e, midHistory)));
            // Has to follow BandPass, which needs the two previous inputs and outputs.
            Shift(midHistory, e, ym);
            // The band is added to the signal it was taken from. Where ym equals e, a knob at 0
            // cancels it, one at 50 leaves e as it is and one at 100 gives 4e. The default of 60
            // gives a gain of 4 × 0.36 − 1 = 0.44.
            mixed[j] = Limit(e + (4.0f * middle - 1.0f) * ym);
        }
        else
        {
            treble = Guard(KSFX::Smooth(treble, trebleTarget, c));
            bassKnob = Guard(KSFX::Smooth(bassKnob, bassTarget, c));
            const float v = mixed[j];
            // Bass and treble both filter v, so neither knob alters what the other band receives.
            const float yb = Limit(Guard(BandPass(bass, v, bassHistory)));
            const float yt = Limit(Guard(FirstOrder(trebB0, trebB1, trebA1, v, trebHistory[0], trebHistory[1])));
            // With the defaults, BASS at 74 adds about 1.19 × yb and TREBLE at 46 takes away about
            // 0.15 × yt.
            out[i] = Limit(v + (4.0f * bassKnob - 1.0f) * yb + (4.0f * treble - 1.0f) * yt);
            Shift(bassHistory, v, yb);
            // The treble history is the last input, then the last output, in the order FirstOrder
            // is given them above.
            trebHistory[0] = v;
            trebHistory[1] = yt;
        }
    };
    // Three front and five back stages, as numbered in the two lambdas. A stage added to either
    // needs its count raised here, since the final branch of each takes whatever number is left.
    PdlDrive::RunThroughClipper<3, 5>(clipper, frames, front, back);
    pre[0] = hpfOut;
    // The high-pass keeps one past output of its own, so the one before it comes from the
    // low-pass, which holds it as its older input. The low-pass outputs are saved once and serve
    // both filters in the next block.
    pre[1] = lpfState.x2;
    pre[2] = lpfState.y1;
    pre[3] = lpfState.y2;
    pre[4] = bpfState.y1;
    pre[5] = bpfState.y2;

    StoreWord(ram.fHpfX1, x1);
    StoreWords(ram.afPreHistory, pre);
    StoreWords(ram.afMidHistory, midHistory);
    StoreWords(ram.afTrebHistory, trebHistory);
    StoreWords(ram.afBassHistory, bassHistory);
    // Saving the smoothed knobs lets a glide run on across block boundaries; otherwise it would
    // start over from the old value with each block.
    StoreWord(ram.fDriveSmooth, drive);
    StoreWord(ram.fLevelSmooth, level);
    StoreWord(ram.fTrebleSmooth, treble);
    StoreWord(ram.fMiddleSmooth, middle);
    StoreWord(ram.fBassSmooth, bassKnob);
    // Both objects took their histories from the record when they were built and have to write
    // them back before they go out of scope.
    clipper.Store(ram);
    post.Store(ram);
}
