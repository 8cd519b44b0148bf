/*
 * Scales a mono signal by one gain that follows the VOLUME parameter without jumps.
 * SetParameterFromGui posts the target as an event, and ProcessReplacing reads it once per block,
 * moves the smoothed gain toward it at every sample and stores that gain for the next block.
 */
#include "dsp/pedals/KSFXPdlVolumeVst.h"

using KSFX::LoadWord;
using KSFX::StoreWord;

const SParamDesc CKSFXPdlVolumeVst::sm_amPdlVolumeParamDesc[kNumParams] = {
    { kParamKindNumber, "VOLUME", "", 101, 1.0f, 0.0f, 100.0f, 100.0f, 1, 0, 0 },
};

const CKSFXPdlVolumeVst::SVolumeRam CKSFXPdlVolumeVst::sm_mInitRamFxPdlVolume = { 0.0f, 0.0f };

CKSFXPdlVolumeVst::CKSFXPdlVolumeVst(audioMasterCallback audioMaster)
    : CKSFXTableModule(audioMaster, "VOLUME", sm_amPdlVolumeParamDesc, kNumParams, kNumParams, PedalParameter::FormatAllTenths)
{
    setNumInputs(1);
    setNumOutputs(1);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    m_pVolumeRam = ModuleRecord<SVolumeRam>();
    setUniqueID(vstFourCharId("PVOL"));
    // The image must be in place before the default is set below, as its target of 0 would replace
    // it.
    m_pInitRam = &sm_mInitRamFxPdlVolume;
    *m_pVolumeRam = *m_pInitRam;
    SetSampleRate(GetSampleRate());
    // Target 1, smoothed 0: a fresh pedal fades in over the first 40 ms.
    SetParameterFromGui(kVolume, sm_amPdlVolumeParamDesc[kVolume].fDefault);
}

CKSFXPdlVolumeVst::~CKSFXPdlVolumeVst()
{
    FreeDspRam();
}

void CKSFXPdlVolumeVst::SetParameterFromGui(int index, float value)
{
    if (index != kVolume)
        return;
    const int v = StoreGuiValue(index, value);
    m_fVolume = CParameter::RegulateFromInt(v, sm_amPdlVolumeParamDesc[kVolume].iSteps, 0);
    // VOLUME 50 gives 0.5 and, squared, a gain of 0.25, about −12 dB.
    AddEventFloat(0, &m_pVolumeRam->fVolumeTarget, CalculateACurve(m_fVolume));
}

// The gain glides up from 0 to the kept target again.
void CKSFXPdlVolumeVst::InitializeDspRam()
{
    InitializeCommonRam();
    m_pVolumeRam = ModuleRecord<SVolumeRam>();
    // The target is left alone: resetting it to the image's 0 would mute the pedal until VOLUME
    // was set again.
    StoreWord(m_pVolumeRam->fVolumeSmooth, 0.0f);
    SetStateOfInitialize(true);
}

void CKSFXPdlVolumeVst::Process(float**, float**, int) {}

void CKSFXPdlVolumeVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames <= 0)
        return;
    SVolumeRam& ram = *m_pVolumeRam;
    float* in = inputs[0];
    float* out = outputs[0];
    const float c = GetSmoothingCoef();
    const float target = LoadWord(ram.fVolumeTarget);
    float smooth = LoadWord(ram.fVolumeSmooth);
    for (int i = 0; i < frames; ++i)
    {
        const float x = KSFX::FlushInput(in[i]);
        smooth = KSFX::Guard(KSFX::Smooth(smooth, target, c));
        out[i] = smooth * x;
    }
    StoreWord(ram.fVolumeSmooth, smooth);
}
