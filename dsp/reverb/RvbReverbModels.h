/*
 * Declares one thin class per standard reverb model over a common engine base. Each class supplies
 * a constructor and three static constants, and the constructor passes the model record, which
 * refers to the other two, up to the base. Signal processing is inherited, so a new voicing needs
 * data rather than code. The factory kinds leave out 1, so a kind cannot serve as a running index
 * into these classes.
 */
#pragma once

#include "dsp/reverb/RvbReverbVst.h"

// The eleven standard reverb models: each is its constants over the reverb engine
// (initial record, descriptor defaults, line lengths, TIME law, low-damping corner,
// name and unique id). Factory kinds of the reverb slot: SLAP 0, SPRING 1 and 2 are
// 2 and 3, PLATE 1 and 2 are 4 and 5, CHAMBER 6 and 7, ROOM 8 and 9, HALL 10 and 11.

class CKSFXRvbReverbSlapVst : public CKSFXRvbReverbVst
{
public:
    // Takes only the host callback; the model data is handed up as a base constructor argument,
    // because a virtual call made from the base constructor would not reach this class.
    explicit CKSFXRvbReverbSlapVst(audioMasterCallback audioMaster);

    // One copy shared by all instances and const, so running state has to live elsewhere.
    static const SReverbRam sm_mInitRamFxReverbSlap;
    static const ParamTable sm_amRvbReverbSlapParamDesc;
    // Points at the two members above, so they must keep static storage.
    static const SReverbModel sm_mModel;
};

class CKSFXRvbReverbSpring1Vst : public CKSFXRvbReverbVst
{
public:
    explicit CKSFXRvbReverbSpring1Vst(audioMasterCallback audioMaster);

    static const SReverbRam sm_mInitRamFxReverbSpring1;
    static const ParamTable sm_amRvbReverbSpring1ParamDesc;
    static const SReverbModel sm_mModel;
};

class CKSFXRvbReverbSpring2Vst : public CKSFXRvbReverbVst
{
public:
    explicit CKSFXRvbReverbSpring2Vst(audioMasterCallback audioMaster);

    static const SReverbRam sm_mInitRamFxReverbSpring2;
    static const ParamTable sm_amRvbReverbSpring2ParamDesc;
    static const SReverbModel sm_mModel;
};

// The one model with a method of its own. UpdateReverbTime passes its argument straight to
// UpdateDecayGain and takes no time value, so the regulated TIME has to be stored before the call.
class CKSFXRvbReverbPlate1Vst : public CKSFXRvbReverbVst
{
public:
    explicit CKSFXRvbReverbPlate1Vst(audioMasterCallback audioMaster);
    // The decay gain target from the stored regulated TIME by this model's law (the vocal echo drives it).
    void UpdateReverbTime(int when) { UpdateDecayGain(when); }

    static const SReverbRam sm_mInitRamFxReverbPlate1;
    static const ParamTable sm_amRvbReverbPlate1ParamDesc;
    static const SReverbModel sm_mModel;
};

class CKSFXRvbReverbPlate2Vst : public CKSFXRvbReverbVst
{
public:
    explicit CKSFXRvbReverbPlate2Vst(audioMasterCallback audioMaster);

    static const SReverbRam sm_mInitRamFxReverbPlate2;
    static const ParamTable sm_amRvbReverbPlate2ParamDesc;
    static const SReverbModel sm_mModel;
};

class CKSFXRvbReverbChamber1Vst : public CKSFXRvbReverbVst
{
public:
    explicit CKSFXRvbReverbChamber1Vst(audioMasterCallback audioMaster);

    static const SReverbRam sm_mInitRamFxReverbChamber1;
    static const ParamTable sm_amRvbReverbChamber1ParamDesc;
    static const SReverbModel sm_mModel;
};

class CKSFXRvbReverbChamber2Vst : public CKSFXRvbReverbVst
{
public:
    explicit CKSFXRvbReverbChamber2Vst(audioMasterCallback audioMaster);

    static const SReverbRam sm_mInitRamFxReverbChamber2;
    static const ParamTable sm_amRvbReverbChamber2ParamDesc;
    static const SReverbModel sm_mModel;
};

// Shares no complete set of line lengths with another model, unlike the CHAMBER pair.
class CKSFXRvbReverbRoom1Vst : public CKSFXRvbReverbVst
{
public:
    explicit CKSFXRvbReverbRoom1Vst(audioMasterCallback audioMaster);

    static const SReverbRam sm_mInitRamFxReverbRoom1;
    static const ParamTable sm_amRvbReverbRoom1ParamDesc;
    static const SReverbModel sm_mModel;
};

class CKSFXRvbReverbRoom2Vst : public CKSFXRvbReverbVst
{
public:
    explicit CKSFXRvbReverbRoom2Vst(audioMasterCallback audioMaster);

    static const SReverbRam sm_mInitRamFxReverbRoom2;
    static const ParamTable sm_amRvbReverbRoom2ParamDesc;
    static const SReverbModel sm_mModel;
};

class CKSFXRvbReverbHall1Vst : public CKSFXRvbReverbVst
{
public:
    explicit CKSFXRvbReverbHall1Vst(audioMasterCallback audioMaster);

    static const SReverbRam sm_mInitRamFxReverbHall1;
    static const ParamTable sm_amRvbReverbHall1ParamDesc;
    static const SReverbModel sm_mModel;
};

class CKSFXRvbReverbHall2Vst : public CKSFXRvbReverbVst
{
public:
    explicit CKSFXRvbReverbHall2Vst(audioMasterCallback audioMaster);

    static const SReverbRam sm_mInitRamFxReverbHall2;
    static const ParamTable sm_amRvbReverbHall2ParamDesc;
    // A further model needs its own unique id as well as its own record, table and lengths.
    static const SReverbModel sm_mModel;
};
