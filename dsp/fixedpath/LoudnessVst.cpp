/*
 * Turns seven integer parameters into a trim gain and two first-order shelves, and runs stereo
 * audio through them in the order trim, high shelf, low shelf. SetParameterFromGui stores a value,
 * derives the gains that scale with Mix and hands the new coefficients to the module RAM through
 * AddEventFloat and AddEventInt. ProcessReplacing reads the coefficients once per call, filters
 * both channels and stores the filter history back for the next call. The constructor has to
 * obtain the RAM block before it sets a parameter, because those writes go to addresses inside it.
 */
#include "dsp/fixedpath/LoudnessVst.h"

#include <cmath>
#include <cstdio>

using KSFX::LoadWord;
using KSFX::StoreWord;

// Gains and trim count tenths of a dB, so 86 stands for 8.6 dB. The limits are whole numbers,
// which RowValue relies on when it casts them to int.
const SParamDesc CKSFXLoudnessVst::sm_amLoudnessParamDesc[kNumParams] = {
    { 0, "Mix", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 0, 0, 0 },
    { 0, "LowEqFc", "Hz", 10000, 1.0f, 1.0f, 10000.0f, 304.0f, 0, 0, 0 },
    { 0, "LowEqMaxGain", "dB", 241, 1.0f, 0.0f, 240.0f, 86.0f, 0, 0, 0 },
    { 0, "HighEqFc", "Hz", 15901, 1.0f, 100.0f, 16000.0f, 3232.0f, 0, 0, 0 },
    { 0, "HighEqMaxGain", "dB", 241, 1.0f, 0.0f, 240.0f, 93.0f, 0, 0, 0 },
    { 0, "MaxTrim", "dB", 241, 1.0f, 0.0f, 240.0f, 9.0f, 0, 0, 0 },
    { 0, "Saturation", "", 2, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 0 },
};

const CKSFXLoudnessVst::SModuleRam CKSFXLoudnessVst::sm_mInitRamFxLoudness = {
    { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },
    { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },
    0.0f,
    0,
    { -0.4226497f, -0.2383128f },
    0.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 0.0f,
};

CKSFXLoudnessVst::CKSFXLoudnessVst(audioMasterCallback audioMaster)
    : CKSFXTableModule(audioMaster, "LOUDNESS", sm_amLoudnessParamDesc, kNumParams, kNumUserParams)
{
    setNumInputs(2);
    setNumOutputs(2);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    m_pModuleRam = ModuleRecord<SModuleRam>();
    setUniqueID(vstFourCharId("LOUD"));
    // The copied block holds zero coefficients and a zero trim gain, which would silence the
    // output; the parameter loop below supplies the working values.
    m_pInitRam = &sm_mInitRamFxLoudness;
    *m_pModuleRam = *m_pInitRam;
    SetSampleRate(GetSampleRate());
    // Mix is row 0 and defaults to 0, so the shelves stay at identity while the later rows bring
    // in their frequencies and gains.
    for (int i = 0; i < kNumParams; ++i)
        SetParameterFromGui(i, sm_amLoudnessParamDesc[i].fDefault);
}

CKSFXLoudnessVst::~CKSFXLoudnessVst()
{
    FreeDspRam();
}

// Leaves the output buffers untouched; the sound comes from ProcessReplacing.
void CKSFXLoudnessVst::Process(float**, float**, int) {}

void CKSFXLoudnessVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    SModuleRam& r = *m_pModuleRam;
    // The coefficients stay in locals for the whole block, so a change made meanwhile is first
    // heard in the next call.
    const float trim = LoadWord(r.fTrimGain);
    const float hb0 = LoadWord(r.afHighShelf[0]);
    const float hb1 = LoadWord(r.afHighShelf[1]);
    const float ha1 = LoadWord(r.afHighShelf[4]);
    const float lb0 = LoadWord(r.afLowShelf[0]);
    const float lb1 = LoadWord(r.afLowShelf[1]);
    const float la1 = LoadWord(r.afLowShelf[4]);
    float hx[2] = { LoadWord(r.fHighX1L), LoadWord(r.fHighX1R) };
    float hy[2] = { LoadWord(r.fHighY1L), LoadWord(r.fHighY1R) };
    float lx[2] = { LoadWord(r.fLowX1L), LoadWord(r.fLowX1R) };
    float ly[2] = { LoadWord(r.fLowY1L), LoadWord(r.fLowY1R) };
    // An identity shelf (Mix 0) passes its input as it is: the guard would round off its
    // lowest bits, and Mix 0 is a pass-through bit for bit.
    const bool highIdentity = hb0 == 1.0f && hb1 == 0.0f && ha1 == 0.0f;
    const bool lowIdentity = lb0 == 1.0f && lb1 == 0.0f && la1 == 0.0f;

    for (int i = 0; i < frames; ++i)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            const float x = KSFX::FlushInput(inputs[ch][i]) * trim;
            // The feedback term is added, so the coefficient a1 already carries its sign.
            const float h = highIdentity ? x : KSFX::Guard((hb0 * x + hb1 * hx[ch]) + ha1 * hy[ch]);
            // The history is kept in the identity case too, so a shelf that becomes active starts
            // from the real last samples.
            hx[ch] = x;
            hy[ch] = h;
            const float l = lowIdentity ? h : KSFX::Guard((lb0 * h + lb1 * lx[ch]) + la1 * ly[ch]);
            lx[ch] = h;
            ly[ch] = l;
            outputs[ch][i] = l;
        }
    }

    StoreWord(r.fHighX1L, hx[0]);
    StoreWord(r.fHighY1L, hy[0]);
    StoreWord(r.fHighX1R, hx[1]);
    StoreWord(r.fHighY1R, hy[1]);
    StoreWord(r.fLowX1L, lx[0]);
    StoreWord(r.fLowY1L, ly[0]);
    StoreWord(r.fLowX1R, lx[1]);
    StoreWord(r.fLowY1R, ly[1]);
}

// Limits only the number used for the sound: HighEqFc 50 acts as 100 and 20000 as 16000, while
// m_aiParam, and with it the display text, keeps the number as given.
int CKSFXLoudnessVst::RowValue(int index, int value)
{
    const SParamDesc& row = sm_amLoudnessParamDesc[index];
    const int low = static_cast<int>(row.fMin);
    const int high = static_cast<int>(row.fMax);
    return value < low ? low : (value > high ? high : value);
}

void CKSFXLoudnessVst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    // NaN takes the row's default, and the bound of 2.0e9 keeps infinities and huge numbers where
    // the cast to int is defined. The cast drops the fraction: 3.7 becomes 3.
    const float finite = std::isnan(value) ? sm_amLoudnessParamDesc[index].fDefault : value;
    const int n = static_cast<int>(std::fmax(-2.0e9f, std::fmin(finite, 2.0e9f)));
    m_aiParam[index] = n;
    switch (index)
    {
    case kMix:
        // Mix scales both shelf gains and the trim, so all three are derived again from the stored
        // maxima; the other rows renew only their own part.
        m_fMix = CalculateCCurve(CParameter::RegulateFromInt(n, 101, 0));
        m_fLowGain = m_fLowMaxGain * m_fMix;
        m_fHighGain = m_fHighMaxGain * m_fMix;
        m_fTrim = -(m_fMix * m_fMaxTrim);
        UpdateHighShelf();
        UpdateLowShelf();
        AddEventFloat(0, &m_pModuleRam->fTrimGain,
                      static_cast<float>(std::pow(10.0, static_cast<double>(m_fTrim / 20.0f))));
        break;
    case kLowEqFc:
        m_iLowFc = RowValue(index, n);
        UpdateLowShelf();
        break;
    case kLowEqMaxGain:
        m_fLowMaxGain = static_cast<float>(RowValue(index, n)) * 0.1f;
        m_fLowGain = m_fLowMaxGain * m_fMix;
        UpdateLowShelf();
        break;
    case kHighEqFc:
        m_iHighFc = RowValue(index, n);
        UpdateHighShelf();
        break;
    case kHighEqMaxGain:
        m_fHighMaxGain = static_cast<float>(RowValue(index, n)) * 0.1f;
        m_fHighGain = m_fHighMaxGain * m_fMix;
        UpdateHighShelf();
        break;
    case kMaxTrim:
    {
        // MaxTrim 9 with m_fMix at 1 gives 0.9 dB, and 10^(0.9 / -20) is a gain of about 0.902.
        m_fMaxTrim = static_cast<float>(RowValue(index, n)) * 0.1f;
        const float t = m_fMaxTrim * m_fMix;
        m_fTrim = -t;
        AddEventFloat(0, &m_pModuleRam->fTrimGain, static_cast<float>(std::pow(10.0, static_cast<double>(t / -20.0f))));
        break;
    }
    default:
        AddEventInt(0, &m_pModuleRam->iSaturation, n);
        break;
    }
}

// Words 2 and 3 of the shelf are left alone, since the filter reads only 0, 1 and 4. The test
// looks at the stored integer of Mix, so SetParameterFromGui has to store it before it updates the
// shelves.
void CKSFXLoudnessVst::WriteShelf(float* shelf, const SEQCoefficients& c)
{
    // With Mix at 0 the shelf is an exact identity, so the module passes the signal bit for bit.
    const bool active = m_aiParam[kMix] != 0;
    AddEventFloat(0, &shelf[0], active ? c.b0 : 1.0f);
    AddEventFloat(0, &shelf[1], active ? c.b1 : 0.0f);
    AddEventFloat(0, &shelf[4], active ? c.a1 : 0.0f);
}

void CKSFXLoudnessVst::UpdateHighShelf()
{
    SEQCoefficients c;
    CalculateHighSEq1Coeffs(static_cast<float>(m_iHighFc), m_fHighGain, &c);
    WriteShelf(m_pModuleRam->afHighShelf, c);
}

void CKSFXLoudnessVst::UpdateLowShelf()
{
    SEQCoefficients c;
    CalculateLowSEqCoeffs(static_cast<float>(m_iLowFc), m_fLowGain, &c);
    WriteShelf(m_pModuleRam->afLowShelf, c);
}

void CKSFXLoudnessVst::GetParameterDescription(int index, int field, void* out)
{
    if (field >= 0 && field <= 7)
        CopyParameterDescription(sm_amLoudnessParamDesc, kNumParams, index, field, out);
}

void CKSFXLoudnessVst::FormatTrimmed(int index, char* text, bool trimWithSign)
{
    const int n = m_aiParam[index];
    const double tenth = static_cast<double>(static_cast<float>(n) * 0.1f);
    switch (index)
    {
    case kLowEqFc:
    case kHighEqFc:
        std::snprintf(text, 24, "%d", n);
        break;
    case kSaturation:
        std::snprintf(text, 24, "%s", n != 0 ? "ON" : "OFF");
        break;
    case kMaxTrim:
        std::snprintf(text, 24, trimWithSign ? "-%.1f" : "%.1f", tenth);
        break;
    default:
        std::snprintf(text, 24, "%.1f", tenth);
        break;
    }
}

void CKSFXLoudnessVst::GetParameterDisplay(int index, char* text)
{
    if (index < 0 || index >= kNumParams)
        text[0] = 0;
    else
        FormatTrimmed(index, text, false);
}

void CKSFXLoudnessVst::GetParameterString(int index, char* text)
{
    if (index < 0 || index >= kNumParams)
    {
        text[0] = 0;
        return;
    }
    FormatTrimmed(index, text, true);
    AppendParameterLabel(sm_amLoudnessParamDesc, kNumParams, index, text);
}

