#include "dsp/reverb/RvbReverbVst.h"

#include "dsp/reverb/ReverbSupport.h"

#include <cmath>
#include <cstdio>

using KSFX::Guard;
using KSFX::Limit;
using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
// The record starts right after the common part; the delay memory follows it on a 16-byte boundary.
constexpr std::size_t kRecordBytes = KSFXReverb::RecordBytes(sizeof(SReverbRam));
constexpr std::size_t kDspRamBytes =
    KSFXReverb::DspRamBytes(CKSFXVst::kModuleRamOffsetBytes, kRecordBytes, CKSFXRvbReverbVst::kDelayMemoryWords);
static_assert(sizeof(SReverbRam) % 4 == 0 && alignof(SReverbRam) == 4, "a record of 32-bit words");

constexpr int kPreDelayMask = CKSFXRvbReverbVst::kPreDelayFrames - 1;
constexpr int kAllPassMask = CKSFXRvbReverbVst::kTankAllPassFrames - 1;
constexpr int kTankDelayMask = CKSFXRvbReverbVst::kTankDelayFrames - 1;

// The byte distances between the regions, as the record holds them.
constexpr std::int32_t kPreDelayToDiffusers = CKSFXRvbReverbVst::kPreDelayFrames * 4;
constexpr std::int32_t kDiffusersToTankAllPasses = CKSFXRvbReverbVst::kDiffuserFrames * 2 * 4;
constexpr std::int32_t kTankAllPassesToTankDelays = CKSFXRvbReverbVst::kTankAllPassFrames * 4 * 4;


// The high cut and the low cut of one tank half: the states advance, the previous low-cut state comes back.
inline float damp(float a, float hd, float oneMinusHd, float h, float& lowPass, float& lowCut)
{
    const float lp = Limit(Guard(hd * a + oneMinusHd * lowPass));
    const float hp = Limit(Guard(h * lowCut + (lp - lowPass)));
    const float previous = lowCut;
    lowPass = lp;
    lowCut = hp;
    return previous;
}
} // namespace

const CKSFXRvbReverbVst::Parameter CKSFXRvbReverbVst::sm_aeReverbOrder[kNumParams] = {
    kTime, kLoDamp, kHiDamp, kPreDelay, kMix, kInput,
};

CKSFXRvbReverbVst::ParamTable CKSFXRvbReverbVst::MakeParamDesc(float time, float loDamp, float hiDamp,
                                                                float preDelay, float mix)
{
    return { {
        { kParamKindNumber, "TIME", "", 91, 1.0f, 0.0f, 90.0f, time, 1, 0, 0 },
        { kParamKindNumber, "LO DAMP", "", 101, 1.0f, 0.0f, 100.0f, loDamp, 1, 0, 0 },
        { kParamKindNumber, "HI DAMP", "", 101, 1.0f, 0.0f, 100.0f, hiDamp, 1, 0, 0 },
        { kParamKindMilliseconds, "PRE DELAY", "ms", 101, 1.0f, 0.0f, 100.0f, preDelay, 0, 0, 0 },
        { kParamKindNumber, "MIX", "", 101, 1.0f, 0.0f, 100.0f, mix, 1, 0, 0 },
        { kParamKindNumber, "INPUT", "", 101, 1.0f, 0.0f, 100.0f, 100.0f, 1, 0, 0 },
    } };
}

SReverbRam CKSFXRvbReverbVst::MakeInitRam(float frequency, float c1, float c2, float c3, float c4)
{
    SReverbRam ram {};
    for (int lane = 0; lane < 4; ++lane)
    {
        ram.aiTankDelayMask[lane] = kTankDelayMask;
        ram.aiPreDelayMask[lane] = kPreDelayMask;
        ram.aiAllPassMask[lane] = kAllPassMask;
    }
    ram.fInputGain = 0.70794576f; // −3 dB
    ram.fInputDamping = 1.0f;
    ram.fInputFrequency = frequency;
    ram.afAllPassCoef[0] = c1;
    ram.afAllPassCoef[1] = c2;
    ram.afAllPassCoef[2] = c3;
    ram.afAllPassCoef[3] = c4;
    ram.aiRegionDistance[0] = kPreDelayToDiffusers;
    ram.aiRegionDistance[1] = kDiffusersToTankAllPasses;
    ram.aiRegionDistance[2] = kTankAllPassesToTankDelays;
    return ram;
}

CKSFXRvbReverbVst::CKSFXRvbReverbVst(audioMasterCallback audioMaster, const SReverbModel& model)
    : CKSFXTableModule(audioMaster, model.pszName, m_amParamDesc, kNumParams, kNumUserParams), m_model(model)
{
    setNumInputs(2);
    setNumOutputs(2);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    InitializeReverbCommonRam();

    setUniqueID(model.iUniqueId);
    *m_pReverbRam = *model.pInitRam;
    CopyModelParamDesc();
    for (int i = 0; i < kNumParams; ++i)
        SetParameterFromGui(i, m_amParamDesc[i].fDefault);
    SetSampleRate(GetSampleRate());
}

CKSFXRvbReverbVst::~CKSFXRvbReverbVst()
{
    FreeDspRam();
}

void CKSFXRvbReverbVst::InitializeReverbCommonRam()
{
    m_pReverbRam = ModuleRecord<SReverbRam>();
    m_pDelayMemory = KSFXReverb::DelayMemoryAfter(m_pReverbRam, kRecordBytes);
    KSFX::ZeroWords(m_pDelayMemory, kDelayMemoryWords);
}

void CKSFXRvbReverbVst::Process(float**, float**, int) {}

void CKSFXRvbReverbVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames <= 0)
        return;
    SReverbRam& ram = *m_pReverbRam;
    const float b = GetSmoothingCoef();

    // Coefficients and lengths, once per block; masks are kept inside their regions.
    const float inputTarget = LoadWord(ram.fInputTarget);
    const float decayTarget = LoadWord(ram.fDecayTarget);
    const float lowCutTarget = LoadWord(ram.fLowCutTarget);
    const float highCutTarget = LoadWord(ram.fHighCutTarget);
    const float mixTarget = LoadWord(ram.fMixTarget);
    const float k = ram.fInputGain;
    const float q = ram.fInputDamping;
    const float f = ram.fInputFrequency;
    const float c1 = ram.afAllPassCoef[0];
    const float c2 = ram.afAllPassCoef[1];
    const float c3 = ram.afAllPassCoef[2];
    const float c4 = ram.afAllPassCoef[3];
    const std::uint32_t preMask = static_cast<std::uint32_t>(ram.aiPreDelayMask[0] & kPreDelayMask);
    std::uint32_t apMask[4];
    for (int lane = 0; lane < 4; ++lane)
        apMask[lane] = static_cast<std::uint32_t>(ram.aiAllPassMask[lane] & kAllPassMask);
    const std::uint32_t tankMaskL = static_cast<std::uint32_t>(ram.aiTankDelayMask[0] & kTankDelayMask);
    const std::uint32_t tankMaskR = static_cast<std::uint32_t>(ram.aiTankDelayMask[1] & kTankDelayMask);
    const std::uint32_t preLength = static_cast<std::uint32_t>(LoadWord(ram.iPreDelayLength));
    const std::uint32_t d1Length = static_cast<std::uint32_t>(LoadWord(ram.aiDiffuserLength[0]));
    const std::uint32_t d2Length = static_cast<std::uint32_t>(LoadWord(ram.aiDiffuserLength[1]));
    std::uint32_t apLength[4];
    for (int lane = 0; lane < 4; ++lane)
        apLength[lane] = static_cast<std::uint32_t>(LoadWord(ram.aiTankAllPassLength[lane]));
    const std::uint32_t tankLengthL = static_cast<std::uint32_t>(LoadWord(ram.aiTankDelayLength[0]));
    const std::uint32_t tankLengthR = static_cast<std::uint32_t>(LoadWord(ram.aiTankDelayLength[1]));

    // The four regions, placed by the record's byte distances.
    float* preDelay = m_pDelayMemory;
    float* diffusers = preDelay + KSFXReverb::RegionWords(ram.aiRegionDistance[0], kPreDelayFrames);
    float* tankAllPasses = diffusers + KSFXReverb::RegionWords(ram.aiRegionDistance[1], 2 * kDiffuserFrames);
    float* tankDelays = tankAllPasses + KSFXReverb::RegionWords(ram.aiRegionDistance[2], 4 * kTankAllPassFrames);

    // States.
    float inputSmooth = ram.fInputSmooth;
    float decay = ram.fDecaySmooth;
    float lowCut = ram.fLowCutSmooth;
    float highCut = ram.fHighCutSmooth;
    float mix = ram.fMixSmooth;
    float s1 = ram.fInputBand;
    float s2 = ram.fInputLow;
    float lowPassL = ram.afHighCut[0];
    float lowPassR = ram.afHighCut[1];
    float lowCutL = ram.afLowCut[0];
    float lowCutR = ram.afLowCut[1];
    float registerD1 = ram.afDiffuserRegister[0];
    float registerD2 = ram.afDiffuserRegister[1];
    float registerAL = ram.afAllPassARegister[0];
    float registerAR = ram.afAllPassARegister[1];
    float tap[SReverbRam::kNumLines];
    float write[SReverbRam::kNumLines];
    for (int line = 0; line < SReverbRam::kNumLines; ++line)
    {
        tap[line] = ram.afTap[line];
        write[line] = ram.afWrite[line];
    }
    std::uint32_t w = ram.uWriteIndex;

    for (int n = 0; n < frames; ++n)
    {
        inputSmooth = Guard(KSFX::Smooth(inputSmooth, inputTarget, b));
        decay = Guard(KSFX::Smooth(decay, decayTarget, b));
        lowCut = Guard(KSFX::Smooth(lowCut, lowCutTarget, b));
        highCut = Guard(KSFX::Smooth(highCut, highCutTarget, b));
        mix = Guard(KSFX::Smooth(mix, mixTarget, b));

        const float xL = KSFX::FlushInput(inputs[0][n]);
        const float xR = KSFX::FlushInput(inputs[1][n]);

        // The values of the previous frame go into the lines.
        preDelay[w & preMask] = write[SReverbRam::kPreDelay];
        const std::uint32_t apFrame = w & apMask[0];
        diffusers[apFrame * 2 + 0] = write[SReverbRam::kDiffuser1];
        diffusers[apFrame * 2 + 1] = write[SReverbRam::kDiffuser2];
        tankAllPasses[apFrame * 4 + 0] = write[SReverbRam::kLeftA];
        tankAllPasses[apFrame * 4 + 1] = write[SReverbRam::kLeftB];
        tankAllPasses[apFrame * 4 + 2] = write[SReverbRam::kRightA];
        tankAllPasses[apFrame * 4 + 3] = write[SReverbRam::kRightB];
        const std::uint32_t tankFrame = w & tankMaskL;
        tankDelays[tankFrame * 2 + 0] = write[SReverbRam::kLeftDelay];
        tankDelays[tankFrame * 2 + 1] = write[SReverbRam::kRightDelay];

        write[SReverbRam::kPreDelay] = Limit(Guard((xL + xR) * inputSmooth * 0.5f));

        // Band-limiting input filter; its low state is the output.
        s1 = Limit(Guard(s1 + f * (k * tap[SReverbRam::kPreDelay] - q * s1 - s2)));
        s2 = Limit(Guard(s2 + f * s1));

        // Two series diffusers; the second hears the first one frame late.
        const float y1 = KSFXReverb::LatticeAllPass(s2, tap[SReverbRam::kDiffuser1], c1, write[SReverbRam::kDiffuser1]);
        const float y2 = KSFXReverb::LatticeAllPass(registerD1, tap[SReverbRam::kDiffuser2], c2, write[SReverbRam::kDiffuser2]);
        registerD1 = y1;

        // Each half takes the diffused input and the other half's delayed end.
        const float aL = Limit(registerD2 + decay * tap[SReverbRam::kRightDelay]);
        const float aR = Limit(registerD2 + decay * tap[SReverbRam::kLeftDelay]);
        registerD2 = y2;

        const float oneMinusHighCut = 1.0f - highCut;
        const float intoAL = damp(aL, highCut, oneMinusHighCut, lowCut, lowPassL, lowCutL);
        const float y3 = KSFXReverb::LatticeAllPass(intoAL, tap[SReverbRam::kLeftA], c3, write[SReverbRam::kLeftA]);
        const float y4 = KSFXReverb::LatticeAllPass(registerAL, tap[SReverbRam::kLeftB], c4, write[SReverbRam::kLeftB]);
        write[SReverbRam::kLeftDelay] = y4;
        registerAL = y3;

        const float intoAR = damp(aR, highCut, oneMinusHighCut, lowCut, lowPassR, lowCutR);
        const float y5 = KSFXReverb::LatticeAllPass(intoAR, tap[SReverbRam::kRightA], c3, write[SReverbRam::kRightA]);
        const float y6 = KSFXReverb::LatticeAllPass(registerAR, tap[SReverbRam::kRightB], c4, write[SReverbRam::kRightB]);
        write[SReverbRam::kRightDelay] = y6;
        registerAR = y5;

        // The dry signal at full level; with no wet level it passes exactly (limited only).
        outputs[0][n] = Limit(xL + mix * y3 + mix * y4);
        outputs[1][n] = Limit(xR + mix * y5 + mix * y6);

        // Taps for the next frame.
        tap[SReverbRam::kPreDelay] = preDelay[(w - preLength) & preMask];
        tap[SReverbRam::kDiffuser1] = diffusers[((w - d1Length) & apMask[0]) * 2 + 0];
        tap[SReverbRam::kDiffuser2] = diffusers[((w - d2Length) & apMask[0]) * 2 + 1];
        tap[SReverbRam::kLeftA] = tankAllPasses[((w - apLength[0]) & apMask[0]) * 4 + 0];
        tap[SReverbRam::kLeftB] = tankAllPasses[((w - apLength[1]) & apMask[1]) * 4 + 1];
        tap[SReverbRam::kRightA] = tankAllPasses[((w - apLength[2]) & apMask[2]) * 4 + 2];
        tap[SReverbRam::kRightB] = tankAllPasses[((w - apLength[3]) & apMask[3]) * 4 + 3];
        tap[SReverbRam::kLeftDelay] = tankDelays[((w - tankLengthL) & tankMaskL) * 2 + 0];
        tap[SReverbRam::kRightDelay] = tankDelays[((w - tankLengthR) & tankMaskR) * 2 + 1];
        ++w;
    }

    StoreWord(ram.fInputSmooth, inputSmooth);
    StoreWord(ram.fDecaySmooth, decay);
    StoreWord(ram.fLowCutSmooth, lowCut);
    StoreWord(ram.fHighCutSmooth, highCut);
    StoreWord(ram.fMixSmooth, mix);
    StoreWord(ram.fInputBand, s1);
    StoreWord(ram.fInputLow, s2);
    StoreWord(ram.afHighCut[0], lowPassL);
    StoreWord(ram.afHighCut[1], lowPassR);
    StoreWord(ram.afLowCut[0], lowCutL);
    StoreWord(ram.afLowCut[1], lowCutR);
    StoreWord(ram.afDiffuserRegister[0], registerD1);
    StoreWord(ram.afDiffuserRegister[1], registerD2);
    StoreWord(ram.afAllPassARegister[0], registerAL);
    StoreWord(ram.afAllPassARegister[1], registerAR);
    for (int line = 0; line < SReverbRam::kNumLines; ++line)
    {
        StoreWord(ram.afTap[line], tap[line]);
        StoreWord(ram.afWrite[line], write[line]);
    }
    StoreWord(ram.uWriteIndex, w);
}

// ---- Parameters ----

int CKSFXRvbReverbVst::StoreParameter(int index, float value)
{
    const int v = KSFXReverb::TruncateToRow(value, m_amParamDesc[index]);
    m_aiParam[index] = v;
    return v;
}

void CKSFXRvbReverbVst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    const int v = StoreParameter(index, value);
    const float r = CParameter::RegulateFromInt(v, m_amParamDesc[index].iSteps, 0);
    switch (m_pParameterOrder[index])
    {
    case kTime:
        m_fTime = r;
        UpdateDecayGain(0);
        break;
    case kLoDamp:
        m_fLoDamp = r;
        UpdateLoDamp(m_model.fLowCorner, kHighCorner, 0);
        break;
    case kHiDamp:
        m_fHiDamp = r;
        UpdateHiDamp(0);
        break;
    case kPreDelay:
        m_iPreDelayMs = v;
        UpdatePreDelay(0);
        break;
    case kMix:
        m_fMix = r;
        UpdateMix(0);
        break;
    case kInput:
        m_fInput = r;
        UpdateInputLevel(0);
        break;
    default:
        break;
    }
}

void CKSFXRvbReverbVst::UpdateDecayGain(int when)
{
    AddEventFloat(when, &m_pReverbRam->fDecayTarget,
                  CParameter::Convert(CalculateCCurve(m_fTime), m_model.fDecayMin, m_model.fDecayMax));
}

void CKSFXRvbReverbVst::UpdateLoDamp(float lowCorner, float highCorner, int when)
{
    const float fs = GetCommonRam()[kCommonWordSampleRate];
    const float e = KSFXReverb::OnePolePole(lowCorner, fs);
    const float p = KSFXReverb::OnePolePole(highCorner, fs);
    AddEventFloat(when, &m_pReverbRam->fLowCutTarget, CParameter::Convert(CalculateRevCCurve(m_fLoDamp), p, e));
}

void CKSFXRvbReverbVst::UpdateHiDamp(int when)
{
    const float fs = GetCommonRam()[kCommonWordSampleRate];
    // The one-pole coefficient of a 500 Hz low-pass: 0.06875968 at 44,100 Hz.
    const float a = static_cast<float>(1.0 - std::exp(-1000.0 * 3.141592653589793 / static_cast<double>(fs)));
    AddEventFloat(when, &m_pReverbRam->fHighCutTarget, CParameter::Convert(CalculateRevACurve(m_fHiDamp), a, 1.0f));
}

void CKSFXRvbReverbVst::UpdatePreDelay(int when)
{
    const float fs = GetCommonRam()[kCommonWordSampleRate];
    const float frames = static_cast<float>(m_iPreDelayMs) / 1000.0f * fs;
    AddEventInt(when, &m_pReverbRam->iPreDelayLength, static_cast<std::int32_t>(frames));
}

void CKSFXRvbReverbVst::UpdateMix(int when)
{
    AddEventFloat(when, &m_pReverbRam->fMixTarget, CalculateACurve(m_fMix));
}

void CKSFXRvbReverbVst::UpdateInputLevel(int when)
{
    AddEventFloat(when, &m_pReverbRam->fInputTarget, CalculateACurve(m_fInput));
}

void CKSFXRvbReverbVst::CopyModelParamDesc()
{
    for (int i = 0; i < kNumParams; ++i)
        m_amParamDesc[i] = m_model.pParamDesc[i];
}

// ---- Texts ----

void CKSFXRvbReverbVst::FormatValue(int index, int value, bool, char* text)
{
    if (text == nullptr)
        return;
    text[0] = 0;
    if (index < 0 || index >= kNumParams)
        return;
    const float tenth = static_cast<float>(value) * 0.1f;
    const Parameter parameter = m_pParameterOrder[index];
    if (parameter == kTime)
        std::snprintf(text, KSFXReverb::kTextCapacity, "%.1f", static_cast<double>(tenth + 1.0f));
    else if (parameter == kPreDelay)
        std::snprintf(text, KSFXReverb::kTextCapacity, "%d", value);
    else
        std::snprintf(text, KSFXReverb::kTextCapacity, "%.1f", static_cast<double>(tenth));
}

int CKSFXRvbReverbVst::GetUniqueId()
{
    return kUniqueId;
}

// ---- Lifecycle ----

void CKSFXRvbReverbVst::SetSampleRate(float rate)
{
    CKSFXVst::SetSampleRate(rate);
    // The lengths are counts of frames: they do not follow the rate.
    SReverbRam& ram = *m_pReverbRam;
    const std::int32_t* length = m_model.aiLineLength;
    AddEventInt(0, &ram.aiDiffuserLength[0], length[0]);
    AddEventInt(0, &ram.aiDiffuserLength[1], length[1]);
    for (int lane = 0; lane < 4; ++lane)
        AddEventInt(0, &ram.aiTankAllPassLength[lane], length[2 + lane]);
    AddEventInt(0, &ram.aiTankDelayLength[0], length[6]);
    AddEventInt(0, &ram.aiTankDelayLength[1], length[7]);
}

void CKSFXRvbReverbVst::InitializeDspRam()
{
    InitializeCommonRam();
    InitializeReverbCommonRam();
    // The model's image again, but the targets of TIME, LO DAMP, HI DAMP, PRE DELAY and MIX stay.
    SReverbRam& ram = *m_pReverbRam;
    const float decay = ram.fDecayTarget;
    const float lowCut = ram.fLowCutTarget;
    const float highCut = ram.fHighCutTarget;
    const std::int32_t preDelay = ram.iPreDelayLength;
    const float mix = ram.fMixTarget;
    ram = *m_model.pInitRam;
    ram.fDecayTarget = decay;
    ram.fLowCutTarget = lowCut;
    ram.fHighCutTarget = highCut;
    ram.iPreDelayLength = preDelay;
    ram.fMixTarget = mix;
    CopyModelParamDesc();
    SetParameterFromGui(kInput, 100.0f);
    SetSampleRate(GetSampleRate());
    SetStateOfInitialize(true);
}

void CKSFXRvbReverbVst::ClearDspRam()
{
    SReverbRam& ram = *m_pReverbRam;
    StoreWord(ram.fInputBand, 0.0f);
    StoreWord(ram.fInputLow, 0.0f);
    KSFX::ZeroWords(ram.afLowCut, 2);
    KSFX::ZeroWords(ram.afHighCut, 2);
    StoreWord(ram.uWriteIndex, 0u);
    KSFX::ZeroWords(ram.afDiffuserRegister, 2);
    KSFX::ZeroWords(ram.afTap, SReverbRam::kNumLines);
    KSFX::ZeroWords(ram.afWrite, SReverbRam::kNumLines);
    KSFX::ZeroWords(ram.afAllPassARegister, 2);
    KSFX::ZeroWords(m_pDelayMemory, kDelayMemoryWords);
}
