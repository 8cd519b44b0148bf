/*
 * Gates the signal on input 0 by the level of the detector on input 1. Two peak followers run on
 * the detector: the fast one sets how far the gate should open, the slow one how quickly the gate
 * gain moves there. SENS reaches the audio loop as two words, a threshold scale and a floor, sent
 * as parameter events; the loop's other constants come from the init image. Envelopes and gate
 * gain persist in the DSP RAM between blocks.
 */
#include "dsp/guitarpath/KSFXNoiseReductionVst.h"

#include "dsp/guitarpath/GuitarPathText.h"

#include <cmath>

using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
float clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
} // namespace

const SParamDesc CKSFXNoiseReductionVst::sm_amNoiseReductionParamDesc[1] = {
    { kParamKindNumber, "SENS", "", 51, 1.0f, 0.0f, 50.0f, 25.0f, 0, 0, 0 },
};

// The decays are factors per sample: about 10,290 and 28,300 samples to fall by 60 dB, so the
// times in the header hold at 44.1 kHz. Threshold scale and floor are 0 here and get their values
// from SENS.
const CKSFXNoiseReductionVst::SModuleRam CKSFXNoiseReductionVst::sm_mInitRamFxNoiseReduction = {
    0.99932873f, 0.99975598f, { 0.0f, 0.0f }, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, { 0.0f, 0.0f }, 0.0f,
};

CKSFXNoiseReductionVst::CKSFXNoiseReductionVst(audioMasterCallback audioMaster)
    : CKSFXTableModule(audioMaster, "NOISE REDUCTION", sm_amNoiseReductionParamDesc, 1, 0)
{
    setNumInputs(2);
    setNumOutputs(1);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    m_pModuleRam = ModuleRecord<SModuleRam>();
    setUniqueID(vstFourCharId("NSRD"));
    m_pInitRam = &sm_mInitRamFxNoiseReduction;
    KSFX::CopyWords(reinterpret_cast<float*>(m_pModuleRam), reinterpret_cast<const float*>(m_pInitRam),
                    sizeof(SModuleRam) / sizeof(float));
    SetSampleRate(GetSampleRate());
    SetParameterFromGui(0, sm_amNoiseReductionParamDesc[0].fDefault);
}

CKSFXNoiseReductionVst::~CKSFXNoiseReductionVst()
{
    FreeDspRam();
}

void CKSFXNoiseReductionVst::Process(float**, float**, int) {}

void CKSFXNoiseReductionVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    SModuleRam& ram = *m_pModuleRam;
    const float fastDecay = LoadWord(ram.fEnvFastDecay);
    const float slowDecay = LoadWord(ram.fEnvSlowDecay);
    const float thresholdScale = LoadWord(ram.fThresholdScale);
    const float rateScale = LoadWord(ram.fRateScale);
    const float floor = LoadWord(ram.fFloor);
    const float detectGain = LoadWord(ram.fDetectGain);
    float envFast = LoadWord(ram.fEnvFast);
    float envSlow = LoadWord(ram.fEnvSlow);
    float gate = LoadWord(ram.fGateGain);
    float* const signal = inputs[0];
    float* const detector = inputs[1];
    float* const out = outputs[0];

    for (int i = 0; i < frames; ++i)
    {
        const float a = KSFX::FlushInput(signal[i]);
        const float b = KSFX::FlushInput(detector[i]);

        // Instant attack, exponential release: from 0.5 the envelope falls to 0.49966; a detector
        // level of 0.8 then lifts it to 0.8 at once, while 0.3 leaves it falling.
        envFast = fastDecay * envFast;
        const float d = clamp01(std::fabs(detectGain * b));
        if (envFast - d <= 0.0f)
            envFast = d;
        const float target = clamp01(envFast * thresholdScale * 4096.0f);

        envSlow = slowDecay * envSlow;
        const float m = clamp01(std::fabs(b * detectGain));
        if (envSlow - m <= 0.0f)
            envSlow = m;
        // While the string sounds the gate follows its target at once; as it dies away, ever more slowly.
        const float t = clamp01(envSlow * rateScale * 16.0f);

        gate = KSFX::Guard((1.0f - t) * gate + target * t);
        out[i] = a * clamp01(gate + floor);
    }
    StoreWord(ram.fEnvFast, envFast);
    StoreWord(ram.fEnvSlow, envSlow);
    StoreWord(ram.fGateGain, gate);
}

void CKSFXNoiseReductionVst::SetParameterFromGui(int index, float value)
{
    if (index != 0)
        return;
    // A value from a damaged program stays inside the row.
    const int n = GuitarPath::TruncToRange(value, 0, kMaxSens);
    m_aiParam[0] = n;
    m_fSens = CParameter::RegulateFromInt(n, 51, 0);
    // At SENS 0, e is 1 and the floor about 1, so the signal passes almost unchanged. At 50, e and
    // the floor are 0, and the gate's target is fully open once the fast envelope reaches about
    // 0.0098, which is 1 / (4096 · 0.0249939).
    const float e = (1.0f - m_fSens) * (1.0f - m_fSens);
    AddEventFloat(0, &m_pModuleRam->fThresholdScale, CParameter::Convert(e, 0.0249939f, 0.9999696f));
    AddEventFloat(0, &m_pModuleRam->fFloor, CParameter::Convert(e, 0.0f, 0.9999696f));
}

void CKSFXNoiseReductionVst::GetParameterFromGui(int index, float* out)
{
    if (index == 0)
        *out = static_cast<float>(m_aiParam[0]);
}

// The time is not passed on: changes made here also go out as events at time 0.
void CKSFXNoiseReductionVst::SetParameter(int index, float value01, int)
{
    SetParameterFromGui(index, static_cast<float>(CParameter::QuantizeToInt(value01, 51, 0)));
}

float CKSFXNoiseReductionVst::GetParameter(int index)
{
    return index == 0 ? CParameter::RegulateFromInt(m_aiParam[0], 51, 0) : 0.0f;
}

// Threshold scale and floor are not restored from the image, which holds 0 for both; they depend
// on SENS.
void CKSFXNoiseReductionVst::InitializeDspRam()
{
    InitializeCommonRam();
    SModuleRam& ram = *m_pModuleRam;
    StoreWord(ram.fEnvFastDecay, m_pInitRam->fEnvFastDecay);
    StoreWord(ram.fEnvSlowDecay, m_pInitRam->fEnvSlowDecay);
    StoreWord(ram.fRateScale, m_pInitRam->fRateScale);
    StoreWord(ram.fDetectGain, m_pInitRam->fDetectGain);
    KSFX::ZeroWords(ram.afReserved0, 2);
    ClearDspRam();
    SetSampleRate(GetSampleRate());
    SetStateOfInitialize(true);
}

void CKSFXNoiseReductionVst::ClearDspRam()
{
    SModuleRam& ram = *m_pModuleRam;
    StoreWord(ram.fEnvFast, 0.0f);
    StoreWord(ram.fEnvSlow, 0.0f);
    KSFX::ZeroWords(ram.afReserved1, 2);
    StoreWord(ram.fGateGain, 0.0f);
}

void CKSFXNoiseReductionVst::GetParameterDescription(int index, int field, void* out)
{
    CopyParameterDescription(sm_amNoiseReductionParamDesc, 1, GuitarPath::SingleRowIndex(index, field, true), field,
                             out);
}

void CKSFXNoiseReductionVst::GetNumParameters(int kind, int* out)
{
    if (kind == 0 || kind == 1)
        *out = 1;
}

void CKSFXNoiseReductionVst::GetParameterDisplay(int index, char* text)
{
    if (index != 0)
        text[0] = 0;
    else if (m_aiParam[0] == 0)
        std::snprintf(text, GuitarPath::kParamTextCapacity, "OFF");
    else
        std::snprintf(text, GuitarPath::kParamTextCapacity, "%.1f",
                      static_cast<double>(static_cast<float>(m_aiParam[0]) * 0.2f));
}
