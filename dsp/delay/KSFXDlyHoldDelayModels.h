#pragma once

#include "dsp/delay/KSFXDlyHoldDelayVst.h"

// "HOLD DELAY": up to 8 s; HOLD (a foot-switch target) freezes the repeats.
class CKSFXDlyHoldDelayHoldVst : public CKSFXDlyHoldDelayVst
{
public:
    static constexpr int kHoldIndex = 4;
    static const SParamDesc sm_amDlyHoldDelayHoldParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxDlyHoldDelayHold;

    explicit CKSFXDlyHoldDelayHoldVst(audioMasterCallback audioMaster);
};

// "REVERSE DELAY": the memory played backwards in windows with a crossfade at each end.
class CKSFXDlyHoldDelayReverseVst : public CKSFXDlyHoldDelayVst
{
public:
    static constexpr int kMixIndex = 3;
    static const SParamDesc sm_amDlyHoldDelayReverseParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxDlyHoldDelayReverse;

    explicit CKSFXDlyHoldDelayReverseVst(audioMasterCallback audioMaster);
};
