#pragma once

#include "dsp/reverb/RvbReverbModels.h"

// The vocal echo of the microphone path: the PLATE 1 reverb with a parameter set of
// its own (MIX first and the only user parameter, MIX 0 by default, nothing on the
// expression pedal). Processing, the parameter laws and the texts are the engine's,
// applied through the echo's parameter order.
class CKSFXEchoVst : public CKSFXRvbReverbPlate1Vst
{
public:
    enum Parameter
    {
        kMix,
        kTime,
        kLoDamp,
        kHiDamp,
        kPreDelay,
        kInput,
        kNumParams
    };
    static constexpr int kNumUserParams = 1;
    static const SParamDesc sm_amEchoParamDesc[kNumParams];

    explicit CKSFXEchoVst(audioMasterCallback audioMaster);

    void InitializeDspRam() override;

private:
    void CopyEchoParamDesc();

    // The echo's order of the reverb parameters.
    static const CKSFXRvbReverbVst::Parameter sm_aeEchoOrder[kNumParams];
};
