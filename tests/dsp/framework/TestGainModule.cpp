/*
 * Filters a stereo signal with a first-order high-pass, multiplies it by a smoothed gain and
 * serves the parameter values and texts around that. A parameter change is clamped, kept as an
 * integer in m_aiParam and sent on to the module RAM as an event; ProcessReplacing loads that RAM
 * at the start of a block and stores its running state at the end. Texts, queries and
 * InitializeDspRam work from m_aiParam, so the settings survive a reset of the RAM. The RAM must
 * be allocated and m_pModuleRam set before a parameter or sample rate is applied.
 */
#include "tests/dsp/framework/TestGainModule.h"

#include <cmath>
#include <cstdio>

using KSFX::LoadWord;
using KSFX::StoreWord;

// Rows are looked up by the Parameter enum, so both must keep the same order. The fourth column
// counts the whole numbers from minimum to maximum: −120 to 120 gives 241.
const SParamDesc CKSFXTestGainVst::sm_amTestGainParamDesc[kNumParams] = {
    { kParamKindDecibels, "GAIN", "dB", 241, 1.0f, -120.0f, 120.0f, 0.0f, 1, 0, 0 },
    { kParamKindHertz, "HPF Fc", "Hz", 2000, 1.0f, 1.0f, 2000.0f, 1.0f, 0, 0, 0 },
    { kParamKindList, "FACTOR", "", 12, 1.0f, 0.0f, 11.0f, 6.0f, 0, 0, 0 },
    { kParamKindMilliseconds, "TIME", "ms", 4000, 1.0f, 1.0f, 4000.0f, 500.0f, 1, 1, 1 },
    { kParamKindSwitch, "VOICE", "", 2, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 0 },
};

// Values follow the field order of SModuleRam. Gains of 1 with b0 = 1 and b1 = a1 = 0 pass the
// signal unchanged until the real coefficients arrive.
const CKSFXTestGainVst::SModuleRam CKSFXTestGainVst::sm_mInitRamFxTestGain = {
    1.0f, 1.0f, 1.0f, 0.0f, 0.0f, { 0.0f, 0.0f }, { 0.0f, 0.0f }, 500, 0,
};

CKSFXTestGainVst::CKSFXTestGainVst(audioMasterCallback audioMaster)
    : CKSFXVst(audioMaster)
{
    setNumInputs(2);
    setNumOutputs(2);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    m_pModuleRam = static_cast<SModuleRam*>(GetModuleRamStart());
    setUniqueID(vstFourCharId("TGAN"));
    m_pInitRam = &sm_mInitRamFxTestGain;
    *m_pModuleRam = *m_pInitRam;
    // Reaches UpdateHpf, which writes through m_pModuleRam, so the pointer must be set by now. The
    // HPF Fc entry in m_aiParam is still 0 here and is taken as 1 Hz; the loop below then applies
    // the defaults.
    SetSampleRate(GetSampleRate());
    for (int i = 0; i < kNumParams; ++i)
        SetParameterFromGui(i, sm_amTestGainParamDesc[i].fDefault);
}

CKSFXTestGainVst::~CKSFXTestGainVst()
{
    FreeDspRam();
}

void CKSFXTestGainVst::Process(float**, float**, int) {}

void CKSFXTestGainVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    // Targets and coefficients are loaded once, so a change arriving during the block is heard
    // from the next one.
    SModuleRam& ram = *m_pModuleRam;
    const float c = GetSmoothingCoef();
    const float target = LoadWord(ram.fGainTarget);
    const float b0 = LoadWord(ram.fHpfB0);
    const float b1 = LoadWord(ram.fHpfB1);
    const float a1 = LoadWord(ram.fHpfA1);
    float smooth = LoadWord(ram.fGainSmooth);
    float x1[2] = { LoadWord(ram.afX1[0]), LoadWord(ram.afX1[1]) };
    float y1[2] = { LoadWord(ram.afY1[0]), LoadWord(ram.afY1[1]) };

    for (int i = 0; i < frames; ++i)
    {
        // Counted per frame, not per channel, so that a tap interval is a number of sample
        // periods.
        CountTapTempoSample(kTapTimeoutSamples);
        // One step per frame, outside the channel loop, keeps the gain identical on both channels.
        smooth = KSFX::Guard(KSFX::Smooth(smooth, target, c));
        for (int ch = 0; ch < 2; ++ch)
        {
            const float x = KSFX::FlushInput(inputs[ch][i]);
            // a1 is added, so it must arrive with the feedback sign already applied. The history
            // keeps the limited output before the gain, so gain changes never enter the filter's
            // feedback.
            const float h = KSFX::Limit(KSFX::Guard(b0 * x + b1 * x1[ch] + a1 * y1[ch]));
            x1[ch] = x;
            y1[ch] = h;
            outputs[ch][i] = KSFX::Limit(h * smooth);
        }
    }
    // Stores just the state this block has advanced. Writing the gain target or coefficients back
    // would overwrite a change made in the meantime.
    StoreWord(ram.fGainSmooth, smooth);
    for (int ch = 0; ch < 2; ++ch)
    {
        StoreWord(ram.afX1[ch], x1[ch]);
        StoreWord(ram.afY1[ch], y1[ch]);
    }
}

void CKSFXTestGainVst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    const SParamDesc& row = sm_amTestGainParamDesc[index];
    // Values from a damaged program are kept inside the row's range.
    const float clamped = std::isnan(value) ? row.fDefault : std::fmin(std::fmax(value, row.fMin), row.fMax);
    // The fraction is cut towards zero: 12.7 gives 12 and −12.7 gives −12. NaN has become the
    // row's default above; fmax alone would have turned it into the minimum.
    const int v = static_cast<int>(clamped);
    m_aiParam[index] = v;
    switch (index)
    {
    case kGain:
        // Tenths of a dB to a linear factor: 60 is 6 dB, 10^(6/20) = 1.995.
        AddEventFloat(0, &m_pModuleRam->fGainTarget,
                      static_cast<float>(std::pow(10.0, static_cast<double>(static_cast<float>(v) * 0.1f / 20.0f))));
        break;
    case kHpfFc:
        // UpdateHpf reads the corner from m_aiParam, which is why the value is stored before the
        // switch.
        UpdateHpf();
        break;
    case kTime:
        AddEventInt(0, &m_pModuleRam->iTimeMs, v);
        break;
    case kVoice:
        AddEventInt(0, &m_pModuleRam->iVoice, v);
        break;
    // FACTOR needs no event: NotifyDsp reads it from m_aiParam when a tap is converted.
    default:
        break;
    }
}

void CKSFXTestGainVst::GetParameterFromGui(int index, float* out)
{
    if (index >= 0 && index < kNumParams)
        *out = static_cast<float>(m_aiParam[index]);
}

void CKSFXTestGainVst::GetParameterDescription(int index, int field, void* out)
{
    CopyParameterDescription(sm_amTestGainParamDesc, kNumParams, index, field, out);
}

// Kind 0 leaves out the hidden VOICE switch and gives 4, kind 1 gives all 5; another kind leaves
// *out as it was.
void CKSFXTestGainVst::GetNumParameters(int kind, int* out)
{
    if (kind == 0)
        *out = kNumUserParams;
    else if (kind == 1)
        *out = kNumParams;
}

void CKSFXTestGainVst::GetParameterString(int index, char* text)
{
    if (index < 0 || index >= kNumParams)
        return;
    GetParameterValueString(index, static_cast<float>(m_aiParam[index]), text);
}

void CKSFXTestGainVst::GetParameterValueString(int index, float value, char* text)
{
    if (index < 0 || index >= kNumParams)
        return;
    FormatValue(index, value, text);
    AppendParameterLabel(sm_amTestGainParamDesc, kNumParams, index, text);
}

void CKSFXTestGainVst::FormatValue(int index, float value, char* text)
{
    // Keeps the value within what an int can hold, since converting a larger float is undefined.
    // FACTOR is narrowed further to 0 … 11 before it indexes the string table.
    const float v = std::fmin(std::fmax(value, -1.0e9f), 1.0e9f);
    if (index == kGain)
        std::snprintf(text, 24, "%.1f", static_cast<double>(static_cast<float>(static_cast<int>(v)) * 0.1f));
    else if (index == kFactor)
        std::snprintf(text, 24, "%s", m_asFactorValueString[static_cast<int>(std::fmin(std::fmax(v, 0.0f), 11.0f))]);
    else
        std::snprintf(text, 24, "%d", static_cast<int>(v));
}

void CKSFXTestGainVst::GetDspValue(int index, float* out)
{
    if (index == 0)
        *out = m_bTapWaiting.load(std::memory_order_relaxed) ? 1.0f : 0.0f;
}

void CKSFXTestGainVst::GetNumDspValues(int, int* out)
{
    *out = 1;
}

void CKSFXTestGainVst::NotifyDsp(int code, void* data)
{
    // The callback turns a sample count into TIME: 22050 samples at 44100 Hz with a factor of 1
    // give 500 ms. The result is held within the TIME row, 1 … 4000 ms.
    NotifyTapTempo(code, data, kTime, [this](int count) {
        const SParamDesc& time = sm_amTestGainParamDesc[kTime];
        const float seconds = ApplyTempoFactor(static_cast<float>(count), m_aiParam[kFactor]) / GetSampleRate();
        const int ms = static_cast<int>(seconds * 1000.0f);
        const int low = static_cast<int>(time.fMin);
        const int high = static_cast<int>(time.fMax);
        return ms < low ? low : (ms > high ? high : ms);
    });
}

void CKSFXTestGainVst::InitializeDspRam()
{
    InitializeCommonRam();
    // Copies the block as 11 words, the two integers included, which relies on every field being
    // four bytes wide. This puts back the pass-through coefficients and unity gain, so the rate
    // and stored parameters must be applied again afterwards.
    KSFX::CopyWords(reinterpret_cast<float*>(m_pModuleRam), reinterpret_cast<const float*>(m_pInitRam),
                    sizeof(SModuleRam) / sizeof(float));
    SetSampleRate(GetSampleRate());
    for (int i = 0; i < kNumParams; ++i)
        SetParameterFromGui(i, static_cast<float>(m_aiParam[i]));
    ResetTapTempo();
    SetStateOfInitialize(true);
}

// Empties the filter history alone; the smoothed gain, coefficients and parameters stay.
void CKSFXTestGainVst::ClearDspRam()
{
    KSFX::ZeroWords(m_pModuleRam->afX1, 2);
    KSFX::ZeroWords(m_pModuleRam->afY1, 2);
}

void CKSFXTestGainVst::SetParameter(int index, float value01, int)
{
    SetParameterQuantized(sm_amTestGainParamDesc, kNumParams, index, value01);
}

float CKSFXTestGainVst::GetParameter(int index)
{
    if (index < 0 || index >= kNumParams)
        return 0.0f;
    return GetParameterRegulated(sm_amTestGainParamDesc, kNumParams, index, static_cast<float>(m_aiParam[index]));
}

void CKSFXTestGainVst::GetParameterLabel(int index, char* text)
{
    CopyParameterLabel(sm_amTestGainParamDesc, kNumParams, index, text);
}

void CKSFXTestGainVst::GetParameterDisplay(int index, char* text)
{
    // An unknown index empties the text here, whereas GetParameterString leaves its buffer
    // untouched.
    if (index < 0 || index >= kNumParams)
        text[0] = 0;
    else
        FormatValue(index, static_cast<float>(m_aiParam[index]), text);
}

void CKSFXTestGainVst::GetParameterName(int index, char* text)
{
    CopyParameterName(sm_amTestGainParamDesc, kNumParams, index, text);
}

bool CKSFXTestGainVst::GetEffectName(char* text)
{
    Strcpy(text, kEffectNameCapacity, "TEST GAIN");
    return true;
}

bool CKSFXTestGainVst::GetProductString(char* text)
{
    Strcpy(text, kProductStringCapacity, "TEST GAIN");
    return true;
}

int CKSFXTestGainVst::GetVendorVersion()
{
    return kVendorVersion;
}

void CKSFXTestGainVst::SetSampleRate(float rate)
{
    // The base takes the new rate first, then the coefficients are worked out again for the same
    // corner in Hz.
    CKSFXVst::SetSampleRate(rate);
    UpdateHpf();
}

void CKSFXTestGainVst::UpdateHpf()
{
    SEQCoefficients coefficients;
    CalculateHpfCoeffs(static_cast<float>(m_aiParam[kHpfFc] < 1 ? 1 : m_aiParam[kHpfFc]), &coefficients);
    AddEventFloat(0, &m_pModuleRam->fHpfB0, coefficients.b0);
    AddEventFloat(0, &m_pModuleRam->fHpfB1, coefficients.b1);
    AddEventFloat(0, &m_pModuleRam->fHpfA1, coefficients.a1);
}
