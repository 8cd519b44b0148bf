/*
 * Sets up the PLATE 1 reverb as an echo with six parameters in an order of its own. The
 * constructor installs the table and the order first, because the parameter calls after them are
 * read through both, then sets MIX to 0 and the rest to their defaults. Re-initialising runs the
 * plate's version and then puts the echo's descriptors back.
 */
#include "dsp/reverb/EchoVst.h"

const SParamDesc CKSFXEchoVst::sm_amEchoParamDesc[kNumParams] = {
    { kParamKindNumber, "MIX", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "TIME", "", 91, 1.0f, 0.0f, 90.0f, 33.0f, 0, 0, 0 },
    { kParamKindNumber, "LO DAMP", "", 101, 1.0f, 0.0f, 100.0f, 17.0f, 0, 0, 0 },
    { kParamKindNumber, "HI DAMP", "", 101, 1.0f, 0.0f, 100.0f, 25.0f, 0, 0, 0 },
    { kParamKindMilliseconds, "PRE DELAY", "ms", 101, 1.0f, 0.0f, 100.0f, 30.0f, 0, 0, 0 },
    { kParamKindNumber, "INPUT", "", 101, 1.0f, 0.0f, 100.0f, 100.0f, 0, 0, 0 },
};

// Entry i names the reverb parameter behind echo index i, so this list, the enum and the
// descriptor table must keep the same order.
const CKSFXRvbReverbVst::Parameter CKSFXEchoVst::sm_aeEchoOrder[kNumParams] = {
    CKSFXRvbReverbVst::kMix, CKSFXRvbReverbVst::kTime, CKSFXRvbReverbVst::kLoDamp,
    CKSFXRvbReverbVst::kHiDamp, CKSFXRvbReverbVst::kPreDelay, CKSFXRvbReverbVst::kInput,
};

CKSFXEchoVst::CKSFXEchoVst(audioMasterCallback audioMaster)
    : CKSFXRvbReverbPlate1Vst(audioMaster)
{
    setUniqueID(vstFourCharId("ECHO"));
    SetName("ECHO");
    SetTable(m_amParamDesc, kNumParams, kNumUserParams);
    m_pParameterOrder = sm_aeEchoOrder;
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

void CKSFXEchoVst::InitializeDspRam()
{
    CKSFXRvbReverbPlate1Vst::InitializeDspRam();
    // The plate's re-initialisation brought the plate's descriptors back.
    CopyEchoParamDesc();
}

