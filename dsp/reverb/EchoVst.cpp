#include "dsp/reverb/EchoVst.h"

const SParamDesc CKSFXEchoVst::sm_amEchoParamDesc[kNumParams] = {
    { kParamKindNumber, "MIX", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "TIME", "", 91, 1.0f, 0.0f, 90.0f, 33.0f, 0, 0, 0 },
    { kParamKindNumber, "LO DAMP", "", 101, 1.0f, 0.0f, 100.0f, 17.0f, 0, 0, 0 },
    { kParamKindNumber, "HI DAMP", "", 101, 1.0f, 0.0f, 100.0f, 25.0f, 0, 0, 0 },
    { kParamKindMilliseconds, "PRE DELAY", "ms", 101, 1.0f, 0.0f, 100.0f, 30.0f, 0, 0, 0 },
    { kParamKindNumber, "INPUT", "", 101, 1.0f, 0.0f, 100.0f, 100.0f, 0, 0, 0 },
};

namespace
{
// The plate's low cut moves between these corners.
constexpr float kLowCorner = 160.0f;
} // namespace

CKSFXEchoVst::CKSFXEchoVst(audioMasterCallback audioMaster)
    : CKSFXRvbReverbPlate1Vst(audioMaster)
{
    setUniqueID(vstFourCharId("ECHO"));
    m_iTimeTextIndex = kTime;
    m_iPreDelayTextIndex = kPreDelay;
    CopyEchoParamDesc();
    // MIX goes in directly so that the echo is silent from the first frame.
    m_aiParam[kMix] = 0;
    m_fMix = 0.0f;
    UpdateMix(0);
    for (int index = kTime; index < kNumParams; ++index)
        SetParameterFromGui(index, sm_amEchoParamDesc[index].fDefault);
    SetSampleRate(GetSampleRate());
}

void CKSFXEchoVst::CopyEchoParamDesc()
{
    for (int i = 0; i < kNumParams; ++i)
        m_amParamDesc[i] = sm_amEchoParamDesc[i];
}

void CKSFXEchoVst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    const int n = StoreParameter(index, value);
    const float r = CParameter::RegulateFromInt(n, m_amParamDesc[index].iSteps, 0);
    switch (index)
    {
    case kMix:
        m_fMix = r;
        UpdateMix(0);
        break;
    case kTime:
        m_fTime = r;
        UpdateReverbTime(0);
        break;
    case kLoDamp:
        m_fLoDamp = r;
        UpdateLoDamp(kLowCorner, kHighCorner, 0);
        break;
    case kHiDamp:
        m_fHiDamp = r;
        UpdateHiDamp(0);
        break;
    case kPreDelay:
        m_iPreDelayMs = n;
        UpdatePreDelay(0);
        break;
    case kInput:
        m_fInput = r;
        UpdateInputLevel(0);
        break;
    default:
        break;
    }
}

void CKSFXEchoVst::GetNumParameters(int kind, int* out)
{
    if (out == nullptr)
        return;
    if (kind == 0)
        *out = kNumUserParams;
    else if (kind == 1)
        *out = kNumParams;
}

void CKSFXEchoVst::InitializeDspRam()
{
    CKSFXRvbReverbPlate1Vst::InitializeDspRam();
    // The plate's re-initialisation brought the plate's descriptors back.
    CopyEchoParamDesc();
}

void CKSFXEchoVst::SetParameter(int index, float value01, int)
{
    SetParameterQuantized(m_amParamDesc, kNumParams, index, value01);
}

bool CKSFXEchoVst::GetEffectName(char* text)
{
    Strcpy(text, kEffectNameCapacity, "ECHO");
    return true;
}

bool CKSFXEchoVst::GetProductString(char* text)
{
    Strcpy(text, kProductStringCapacity, "ECHO");
    return true;
}
