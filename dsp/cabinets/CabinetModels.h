#pragma once

#include "dsp/cabinets/KSFXCabVst.h"

// The twelve cabinet models: the engine with a model's tables. Each class holds
// its init image, its 13 descriptors and its 20 response taps, named after it.
#define TUMBRA_CABINET_MODEL(Short)                                                                                \
    class CKSFXCab##Short##Vst final : public CKSFXCabVst                                                          \
    {                                                                                                              \
    public:                                                                                                        \
        explicit CKSFXCab##Short##Vst(audioMasterCallback audioMaster);                                            \
        static const SCabRam sm_mInitRamFxCab##Short;                                                              \
        static const ParamTable sm_amCab##Short##ParamDesc;                                                        \
        static const float sm_afCab##Short##Taps[kNumFirTaps];                                                     \
        static const SCabModel sm_mCab##Short##Model;                                                              \
    }

TUMBRA_CABINET_MODEL(Tweed1X8);   // kind 0, "CAB TWEED 1X8"
TUMBRA_CABINET_MODEL(Tweed1X12);  // kind 1, "CAB TWEED 1X12"
TUMBRA_CABINET_MODEL(Tweed4X10);  // kind 2, "CAB TWEED 4X10"
TUMBRA_CABINET_MODEL(Black2X10);  // kind 3, "CAB BLACK 2X10"
TUMBRA_CABINET_MODEL(Black2X12);  // kind 4, "CAB BLACK 2X12"
TUMBRA_CABINET_MODEL(NorbKt12);   // kind 5, "CAB NORB KT12"
TUMBRA_CABINET_MODEL(NorbKt24);   // kind 6, "CAB NORB KT24"
TUMBRA_CABINET_MODEL(Kx100H);     // kind 7, "CAB KX100H"
TUMBRA_CABINET_MODEL(NorbKc410);  // kind 8, "CAB NORB KC410"
TUMBRA_CABINET_MODEL(UkH304X12);  // kind 9, "CAB UK H30 4X12"
TUMBRA_CABINET_MODEL(UkT754X12);  // kind 10, "CAB UK T75 4X12"
TUMBRA_CABINET_MODEL(UsV304X12);  // kind 11, "CAB US V30 4X12"

#undef TUMBRA_CABINET_MODEL
