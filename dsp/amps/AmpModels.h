/*
 * Gives each amplifier model a concrete type whose constructor only hands static tables to the
 * shared base; no model adds instance state or overrides a method. The base keeps references and
 * pointers to these tables and reads them again on re-initialisation, so they are shared by all
 * objects of a model and must outlive them. Eight models use tone table A15, seven G8, one G15,
 * and the last three design their stack at run time.
 */
#pragma once

#include "dsp/amps/AmpModel.h"

// The nineteen amplifier models, factory type 5, kinds 0 to 18 in this order.
// Each is its three tables on the shared model part: the init image of the
// amplifier block, the 40 descriptors and the tone-stack circuit constants.

class CKSFXAmpKt12Vst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpKt12Vst(audioMasterCallback audioMaster);
    // Its eTone must match the tone table given to MakeInitImage, or the fixed middle and treble
    // filters and the bass nodes would follow different rules.
    static const SAmpModelIdentity sm_mModelKt12;
    static const SAmpRam sm_mInitRamFxAmpKt12;
    static const ParamTable sm_amAmpKt12ParamDesc;
    // Feeds both the init image and, through the constructor, the bass nodes; passing different
    // arrays to the two would mix two circuits in one tone stack.
    static const float m_mCircuitConstKt12[kNumCircuit];
};

// Its 1 megohm treble pot lowers the tone level to 1000000 / 1250000 = 0.8, against 0.889 for
// KT12.
class CKSFXAmpKt12TbVst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpKt12TbVst(audioMasterCallback audioMaster);
    static const SAmpModelIdentity sm_mModelKt12Tb;
    static const SAmpRam sm_mInitRamFxAmpKt12Tb;
    static const ParamTable sm_amAmpKt12TbParamDesc;
    static const float m_mCircuitConstKt12Tb[kNumCircuit];
};

// Has the same circuit constants and control mapping as KT12, so the two differ in sound only
// through their descriptor defaults.
class CKSFXAmpKt24Vst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpKt24Vst(audioMasterCallback audioMaster);
    static const SAmpModelIdentity sm_mModelKt24;
    static const SAmpRam sm_mInitRamFxAmpKt24;
    static const ParamTable sm_amAmpKt24ParamDesc;
    static const float m_mCircuitConstKt24[kNumCircuit];
};

// Shares its circuit values with KT12TB, but "MIDDLE" is linear here: a setting of 0.5 gives a
// gain of 0.5, not 0.25. It is also the one model that passes 138 instead of 150 to
// MakeParamTable.
class CKSFXAmpKt24TbVst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpKt24TbVst(audioMasterCallback audioMaster);
    static const SAmpModelIdentity sm_mModelKt24Tb;
    static const SAmpRam sm_mInitRamFxAmpKt24Tb;
    static const ParamTable sm_amAmpKt24TbParamDesc;
    static const float m_mCircuitConstKt24Tb[kNumCircuit];
};

// First of the G8 models, which all use linear treble and middle gains and a presence mix that
// rises with the control.
class CKSFXAmpUkBluesVst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpUkBluesVst(audioMasterCallback audioMaster);
    static const SAmpModelIdentity sm_mModelUkBlues;
    static const SAmpRam sm_mInitRamFxAmpUkBlues;
    static const ParamTable sm_amAmpUkBluesParamDesc;
    static const float m_mCircuitConstUkBlues[kNumCircuit];
};

// The 33000 ohm R1 lets more middle through than the 56000 ohm of UK BLUES: the divider is 25000 /
// 58000 = 0.43 instead of 25000 / 81000 = 0.31.
class CKSFXAmpUk68PVst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpUk68PVst(audioMasterCallback audioMaster);
    static const SAmpModelIdentity sm_mModelUk68P;
    static const SAmpRam sm_mInitRamFxAmpUk68P;
    static const ParamTable sm_amAmpUk68PParamDesc;
    static const float m_mCircuitConstUk68P[kNumCircuit];
};

// Differs from the UK 68P circuit only in Ctreble, 4.7e-10 F instead of 5e-10 F.
class CKSFXAmpUk80SVst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpUk80SVst(audioMasterCallback audioMaster);
    static const SAmpModelIdentity sm_mModelUk80S;
    static const SAmpRam sm_mInitRamFxAmpUk80S;
    static const ParamTable sm_amAmpUk80SParamDesc;
    static const float m_mCircuitConstUk80S[kNumCircuit];
};

// The 220000 ohm treble pot raises the tone level to 1000000 / 1110000 = 0.901, from 0.889 in UK
// 80S.
class CKSFXAmpUk90SVst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpUk90SVst(audioMasterCallback audioMaster);
    static const SAmpModelIdentity sm_mModelUk90S;
    static const SAmpRam sm_mInitRamFxAmpUk90S;
    static const ParamTable sm_amAmpUk90SParamDesc;
    static const float m_mCircuitConstUk90S[kNumCircuit];
};

// Differs from the UK 90S circuit only in the treble pot, 200000 ohm, for a tone level of 0.909.
class CKSFXAmpUkModernVst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpUkModernVst(audioMasterCallback audioMaster);
    static const SAmpModelIdentity sm_mModelUkModern;
    static const SAmpRam sm_mInitRamFxAmpUkModern;
    static const ParamTable sm_amAmpUkModernParamDesc;
    static const float m_mCircuitConstUkModern[kNumCircuit];
};

// The only model with a 250000 ohm load, which drops the tone level to 250000 / 375000 = 0.667.
class CKSFXAmpRectoVst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpRectoVst(audioMasterCallback audioMaster);
    static const SAmpModelIdentity sm_mModelRecto;
    static const SAmpRam sm_mInitRamFxAmpRecto;
    static const ParamTable sm_amAmpRectoParamDesc;
    static const float m_mCircuitConstRecto[kNumCircuit];
};

// The RECTO circuit with a 1 megohm load, so its tone level is 0.889.
class CKSFXAmpUsHigainVst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpUsHigainVst(audioMasterCallback audioMaster);
    static const SAmpModelIdentity sm_mModelUsHigain;
    static const SAmpRam sm_mInitRamFxAmpUsHigain;
    static const ParamTable sm_amAmpUsHigainParamDesc;
    static const float m_mCircuitConstUsHigain[kNumCircuit];
};

// Squares treble and middle like KT12, but its presence mix is not reversed.
class CKSFXAmpBoutiqueOdVst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpBoutiqueOdVst(audioMasterCallback audioMaster);
    static const SAmpModelIdentity sm_mModelBoutiqueOd;
    static const SAmpRam sm_mInitRamFxAmpBoutiqueOd;
    static const ParamTable sm_amAmpBoutiqueOdParamDesc;
    static const float m_mCircuitConstBoutiqueOd[kNumCircuit];
};

// The 150000 ohm R1 leaves a middle divider of 20000 / 170000 = 0.118.
class CKSFXAmpBoutiqueClVst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpBoutiqueClVst(audioMasterCallback audioMaster);
    static const SAmpModelIdentity sm_mModelBoutiqueCl;
    static const SAmpRam sm_mInitRamFxAmpBoutiqueCl;
    static const ParamTable sm_amAmpBoutiqueClParamDesc;
    static const float m_mCircuitConstBoutiqueCl[kNumCircuit];
};

// Differs from the BOUTIQUE OD circuit only in Ctreble, 2.5e-10 F instead of 3.3e-10 F.
class CKSFXAmpBlack2X12Vst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpBlack2X12Vst(audioMasterCallback audioMaster);
    static const SAmpModelIdentity sm_mModelBlack2X12;
    static const SAmpRam sm_mInitRamFxAmpBlack2X12;
    static const ParamTable sm_amAmpBlack2X12ParamDesc;
    static const float m_mCircuitConstBlack2X12[kNumCircuit];
};

// The KT24 circuit with C2 raised from 1e-8 F to 1e-7 F.
class CKSFXAmpTweed1X12Vst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpTweed1X12Vst(audioMasterCallback audioMaster);
    static const SAmpModelIdentity sm_mModelTweed1X12;
    static const SAmpRam sm_mInitRamFxAmpTweed1X12;
    static const ParamTable sm_amAmpTweed1X12ParamDesc;
    static const float m_mCircuitConstTweed1X12[kNumCircuit];
};

// The only G15 model: it uses the A15 node positions but adds the middle pot, so its bass
// resistance runs from 25000 to 1025000 ohm.
class CKSFXAmpTweed4X10Vst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpTweed4X10Vst(audioMasterCallback audioMaster);
    static const SAmpModelIdentity sm_mModelTweed4X10;
    static const SAmpRam sm_mInitRamFxAmpTweed4X10;
    static const ParamTable sm_amAmpTweed4X10ParamDesc;
    static const float m_mCircuitConstTweed4X10[kNumCircuit];
};

// First of the run-time models: it has no bass nodes, and a change of treble, middle, bass or
// sample rate redesigns the stack.
class CKSFXAmpJvmVst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpJvmVst(audioMasterCallback audioMaster);
    static const SAmpModelIdentity sm_mModelJvm;
    static const SAmpRam sm_mInitRamFxAmpJvm;
    static const ParamTable sm_amAmpJvmParamDesc;
    static const float m_mCircuitConstJvm[kNumCircuit];
};

// Uses the same circuit values as UK MODERN, but in a run-time stack that follows the sample rate.
class CKSFXAmpVh4Vst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpVh4Vst(audioMasterCallback audioMaster);
    static const SAmpModelIdentity sm_mModelVh4;
    static const SAmpRam sm_mInitRamFxAmpVh4;
    static const ParamTable sm_amAmpVh4ParamDesc;
    static const float m_mCircuitConstVh4[kNumCircuit];
};

// Uses the UK 80S circuit values in a run-time stack.
class CKSFXAmpEcstasyVst final : public CKSFXAmpModelVst
{
public:
    explicit CKSFXAmpEcstasyVst(audioMasterCallback audioMaster);
    static const SAmpModelIdentity sm_mModelEcstasy;
    static const SAmpRam sm_mInitRamFxAmpEcstasy;
    static const ParamTable sm_amAmpEcstasyParamDesc;
    static const float m_mCircuitConstEcstasy[kNumCircuit];
};
