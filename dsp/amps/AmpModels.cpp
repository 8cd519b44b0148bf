#include "dsp/amps/AmpModels.h"

// Per model: name, id and control mapping; circuit constants C1, C2 (F), R1, Rbass (ohm),
// Cmid (derived), Rmid1 = R1, Ctreble (F), Rtreble1 (derived), Rmidpot, Rload, Rtreblepot
// (ohm); the 33 voicing defaults in row order: TONE POSITION, HPF, GainShift, BriteCap,
// PreEq1 Fc/Gain/Q, PreEq2 Fc/Gain/Q, Trim, PstLowEq Fc/Gain/Q, PstEq1..3 Fc/Gain/Q,
// PresFc, PresGain, PreHPF, PowerCls, PowerRes, PowerNfb, ZrInputLevel, ZrOutputLevel,
// ZrShelvingHEQFc, ZrShelvingHEQGain (Hz, tenths of a dB, tenths of Q).
// The Voicing line of each model says what its equaliser defaults aim at.

// ---- kind 0, "KT12" ----
// Voicing: the small KT combo: the KT24 voicing with less low end and a softer top.
const SAmpModelIdentity CKSFXAmpKt12Vst::sm_mModelKt12 = { "KT12", "AKT1", EAmpToneTable::A15, true, true, true };
const float CKSFXAmpKt12Vst::m_mCircuitConstKt12[kNumCircuit] = { 4.7e-9f, 1e-8f, 100000.0f, 250000.0f, 0.0f, 100000.0f, 2.5e-10f, 0.0f, 25000.0f, 1000000.0f, 500000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpKt12Vst::sm_amAmpKt12ParamDesc = MakeParamTable(
    { 0, 10, 1, 0, 250, 0, 20, 3825, 20, 10, -50, 90, 20, 13, 2381, 0, 10, 700, 30, 5, 8283, 50, 12, 1275, -400, 140, 0, 0, 0, 17, 137, 1373, -38 }, 150.0f);
const SAmpRam CKSFXAmpKt12Vst::sm_mInitRamFxAmpKt12 = MakeInitImage(m_mCircuitConstKt12, EAmpToneTable::A15);
CKSFXAmpKt12Vst::CKSFXAmpKt12Vst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelKt12, sm_mInitRamFxAmpKt12, sm_amAmpKt12ParamDesc, m_mCircuitConstKt12)
{
}

// ---- kind 1, "KT12TB" ----
// Voicing: top boost: a touch of bright cap and more upper-mid chime.
const SAmpModelIdentity CKSFXAmpKt12TbVst::sm_mModelKt12Tb = { "KT12TB", "AK1T", EAmpToneTable::A15, true, true, true };
const float CKSFXAmpKt12TbVst::m_mCircuitConstKt12Tb[kNumCircuit] = { 2.2e-8f, 2.2e-8f, 100000.0f, 1000000.0f, 0.0f, 100000.0f, 5e-11f, 0.0f, 20000.0f, 1000000.0f, 1000000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpKt12TbVst::sm_amAmpKt12TbParamDesc = MakeParamTable(
    { 1, 10, 2, 10, 250, 0, 20, 3200, 40, 10, -50, 80, 20, 13, 2381, 0, 10, 596, 30, 5, 8283, 70, 12, 1275, -400, 120, 0, 0, 0, 17, 137, 1373, -38 }, 150.0f);
const SAmpRam CKSFXAmpKt12TbVst::sm_mInitRamFxAmpKt12Tb = MakeInitImage(m_mCircuitConstKt12Tb, EAmpToneTable::A15);
CKSFXAmpKt12TbVst::CKSFXAmpKt12TbVst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelKt12Tb, sm_mInitRamFxAmpKt12Tb, sm_amAmpKt12TbParamDesc, m_mCircuitConstKt12Tb)
{
}

// ---- kind 2, "KT24" ----
// Voicing: the KT reference: warm low shelf, lifted upper mids and air, presence as a treble cut.
const SAmpModelIdentity CKSFXAmpKt24Vst::sm_mModelKt24 = { "KT24", "AKT2", EAmpToneTable::A15, true, true, true };
const float CKSFXAmpKt24Vst::m_mCircuitConstKt24[kNumCircuit] = { 4.7e-9f, 1e-8f, 100000.0f, 250000.0f, 0.0f, 100000.0f, 2.5e-10f, 0.0f, 25000.0f, 1000000.0f, 500000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpKt24Vst::sm_amAmpKt24ParamDesc = MakeParamTable(
    { 0, 10, 2, 0, 250, 0, 20, 3825, 30, 10, -50, 80, 30, 13, 2381, 0, 10, 596, 40, 5, 8283, 60, 12, 1275, -400, 120, 0, 0, 0, 17, 137, 1373, -38 }, 150.0f);
const SAmpRam CKSFXAmpKt24Vst::sm_mInitRamFxAmpKt24 = MakeInitImage(m_mCircuitConstKt24, EAmpToneTable::A15);
CKSFXAmpKt24Vst::CKSFXAmpKt24Vst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelKt24, sm_mInitRamFxAmpKt24, sm_amAmpKt24ParamDesc, m_mCircuitConstKt24)
{
}

// ---- kind 3, "KT24TB" ----
// Voicing: top boost of the larger combo: KT24 body with the chime of KT12TB.
const SAmpModelIdentity CKSFXAmpKt24TbVst::sm_mModelKt24Tb = { "KT24TB", "AK2T", EAmpToneTable::A15, true, false, true };
const float CKSFXAmpKt24TbVst::m_mCircuitConstKt24Tb[kNumCircuit] = { 2.2e-8f, 2.2e-8f, 100000.0f, 1000000.0f, 0.0f, 100000.0f, 5e-11f, 0.0f, 20000.0f, 1000000.0f, 1000000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpKt24TbVst::sm_amAmpKt24TbParamDesc = MakeParamTable(
    { 0, 10, 4, 10, 250, 0, 20, 3500, 40, 10, -60, 80, 30, 13, 2381, 0, 10, 596, 40, 5, 8283, 70, 12, 1275, -400, 110, 0, 0, 0, 17, 137, 1373, -38 }, 138.0f);
const SAmpRam CKSFXAmpKt24TbVst::sm_mInitRamFxAmpKt24Tb = MakeInitImage(m_mCircuitConstKt24Tb, EAmpToneTable::A15);
CKSFXAmpKt24TbVst::CKSFXAmpKt24TbVst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelKt24Tb, sm_mInitRamFxAmpKt24Tb, sm_amAmpKt24TbParamDesc, m_mCircuitConstKt24Tb)
{
}

// ---- kind 4, "UK BLUES" ----
// Voicing: warm low-gain British: a mid push and a soft top.
const SAmpModelIdentity CKSFXAmpUkBluesVst::sm_mModelUkBlues = { "UK BLUES", "AUKB", EAmpToneTable::G8, false, false, false };
const float CKSFXAmpUkBluesVst::m_mCircuitConstUkBlues[kNumCircuit] = { 2e-8f, 2e-8f, 56000.0f, 1000000.0f, 0.0f, 56000.0f, 2.5e-10f, 0.0f, 25000.0f, 1000000.0f, 250000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpUkBluesVst::sm_amAmpUkBluesParamDesc = MakeParamTable(
    { 1, 150, 1, 40, 700, 20, 20, 3000, 0, 30, -50, 100, 20, 15, 800, 20, 10, 3571, 0, 12, 7000, 30, 14, 900, 70, 60, 1, 0, 1, 20, 61, 2282, 35 }, 150.0f);
const SAmpRam CKSFXAmpUkBluesVst::sm_mInitRamFxAmpUkBlues = MakeInitImage(m_mCircuitConstUkBlues, EAmpToneTable::G8);
CKSFXAmpUkBluesVst::CKSFXAmpUkBluesVst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelUkBlues, sm_mInitRamFxAmpUkBlues, sm_amAmpUkBluesParamDesc, m_mCircuitConstUkBlues)
{
}

// ---- kind 5, "UK 68P" ----
// Voicing: late-sixties British: forward mids, open treble.
const SAmpModelIdentity CKSFXAmpUk68PVst::sm_mModelUk68P = { "UK 68P", "AUK6", EAmpToneTable::G8, false, false, false };
const float CKSFXAmpUk68PVst::m_mCircuitConstUk68P[kNumCircuit] = { 2.2e-8f, 2.2e-8f, 33000.0f, 1000000.0f, 0.0f, 33000.0f, 5e-10f, 0.0f, 25000.0f, 1000000.0f, 250000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpUk68PVst::sm_amAmpUk68PParamDesc = MakeParamTable(
    { 1, 200, 2, 50, 750, 30, 20, 5000, 0, 40, -50, 100, 10, 17, 700, 0, 32, 3571, 0, 12, 7650, 40, 14, 823, 80, 70, 1, 0, 1, 20, 61, 2282, 35 }, 150.0f);
const SAmpRam CKSFXAmpUk68PVst::sm_mInitRamFxAmpUk68P = MakeInitImage(m_mCircuitConstUk68P, EAmpToneTable::G8);
CKSFXAmpUk68PVst::CKSFXAmpUk68PVst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelUk68P, sm_mInitRamFxAmpUk68P, sm_amAmpUk68PParamDesc, m_mCircuitConstUk68P)
{
}

// ---- kind 6, "UK 80S" ----
// Voicing: the British reference: flat pre equalisers, a lifted top and presence.
const SAmpModelIdentity CKSFXAmpUk80SVst::sm_mModelUk80S = { "UK 80S", "AUK8", EAmpToneTable::G8, false, false, false };
const float CKSFXAmpUk80SVst::m_mCircuitConstUk80S[kNumCircuit] = { 2.2e-8f, 2.2e-8f, 33000.0f, 1000000.0f, 0.0f, 33000.0f, 4.7e-10f, 0.0f, 25000.0f, 1000000.0f, 250000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpUk80SVst::sm_amAmpUk80SParamDesc = MakeParamTable(
    { 1, 270, 3, 70, 844, 0, 26, 5631, 0, 46, -50, 100, 0, 17, 647, 0, 32, 3571, 6, 12, 7650, 47, 14, 823, 70, 70, 1, 1, 1, 20, 115, 1373, -16 }, 150.0f);
const SAmpRam CKSFXAmpUk80SVst::sm_mInitRamFxAmpUk80S = MakeInitImage(m_mCircuitConstUk80S, EAmpToneTable::G8);
CKSFXAmpUk80SVst::CKSFXAmpUk80SVst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelUk80S, sm_mInitRamFxAmpUk80S, sm_amAmpUk80SParamDesc, m_mCircuitConstUk80S)
{
}

// ---- kind 7, "UK 90S" ----
// Voicing: nineties British: UK 80S with more bite and a slightly lower mid.
const SAmpModelIdentity CKSFXAmpUk90SVst::sm_mModelUk90S = { "UK 90S", "AUK9", EAmpToneTable::G8, false, false, false };
const float CKSFXAmpUk90SVst::m_mCircuitConstUk90S[kNumCircuit] = { 2.2e-8f, 2.2e-8f, 33000.0f, 1000000.0f, 0.0f, 33000.0f, 4.7e-10f, 0.0f, 22000.0f, 1000000.0f, 220000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpUk90SVst::sm_amAmpUk90SParamDesc = MakeParamTable(
    { 1, 270, 5, 70, 844, 0, 26, 5631, 20, 46, -60, 100, 20, 17, 647, -20, 32, 3571, 10, 12, 7650, 50, 14, 823, 90, 80, 1, 1, 1, 20, 115, 1373, -16 }, 150.0f);
const SAmpRam CKSFXAmpUk90SVst::sm_mInitRamFxAmpUk90S = MakeInitImage(m_mCircuitConstUk90S, EAmpToneTable::G8);
CKSFXAmpUk90SVst::CKSFXAmpUk90SVst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelUk90S, sm_mInitRamFxAmpUk90S, sm_amAmpUk90SParamDesc, m_mCircuitConstUk90S)
{
}

// ---- kind 8, "UK MODERN" ----
// Voicing: modern British high gain: tight bass, lower mids pulled back.
const SAmpModelIdentity CKSFXAmpUkModernVst::sm_mModelUkModern = { "UK MODERN", "AUKM", EAmpToneTable::G8, false, false, false };
const float CKSFXAmpUkModernVst::m_mCircuitConstUkModern[kNumCircuit] = { 2.2e-8f, 2.2e-8f, 33000.0f, 1000000.0f, 0.0f, 33000.0f, 4.7e-10f, 0.0f, 22000.0f, 1000000.0f, 200000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpUkModernVst::sm_amAmpUkModernParamDesc = MakeParamTable(
    { 1, 279, 7, 70, 900, 0, 26, 5631, 30, 46, -70, 100, 40, 12, 500, -40, 20, 2000, 0, 10, 5000, 60, 12, 1000, 120, 60, 1, 1, 1, 20, 115, 1373, -16 }, 150.0f);
const SAmpRam CKSFXAmpUkModernVst::sm_mInitRamFxAmpUkModern = MakeInitImage(m_mCircuitConstUkModern, EAmpToneTable::G8);
CKSFXAmpUkModernVst::CKSFXAmpUkModernVst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelUkModern, sm_mInitRamFxAmpUkModern, sm_amAmpUkModernParamDesc, m_mCircuitConstUkModern)
{
}

// ---- kind 9, "RECTO" ----
// Voicing: saturated high gain: deep lows, scooped mids, sharp top.
const SAmpModelIdentity CKSFXAmpRectoVst::sm_mModelRecto = { "RECTO", "ARCT", EAmpToneTable::G8, false, false, false };
const float CKSFXAmpRectoVst::m_mCircuitConstRecto[kNumCircuit] = { 2e-8f, 2e-8f, 47000.0f, 1000000.0f, 0.0f, 47000.0f, 5e-10f, 0.0f, 25000.0f, 250000.0f, 250000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpRectoVst::sm_amAmpRectoParamDesc = MakeParamTable(
    { 1, 279, 7, 60, 1200, -40, 10, 2500, 40, 15, -80, 90, 80, 8, 600, -70, 12, 1786, -20, 8, 4500, 60, 10, 1290, 150, 10, 1, 1, 1, 20, 115, 1373, -16 }, 150.0f);
const SAmpRam CKSFXAmpRectoVst::sm_mInitRamFxAmpRecto = MakeInitImage(m_mCircuitConstRecto, EAmpToneTable::G8);
CKSFXAmpRectoVst::CKSFXAmpRectoVst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelRecto, sm_mInitRamFxAmpRecto, sm_amAmpRectoParamDesc, m_mCircuitConstRecto)
{
}

// ---- kind 10, "US HIGAIN" ----
// Voicing: American high gain: tight input, scooped mids, strong presence.
const SAmpModelIdentity CKSFXAmpUsHigainVst::sm_mModelUsHigain = { "US HIGAIN", "AUSH", EAmpToneTable::G8, false, false, false };
const float CKSFXAmpUsHigainVst::m_mCircuitConstUsHigain[kNumCircuit] = { 2e-8f, 2e-8f, 47000.0f, 1000000.0f, 0.0f, 47000.0f, 5e-10f, 0.0f, 25000.0f, 1000000.0f, 250000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpUsHigainVst::sm_amAmpUsHigainParamDesc = MakeParamTable(
    { 1, 250, 7, 60, 800, 0, 20, 3000, 50, 15, -80, 100, 60, 10, 500, -50, 15, 1500, 0, 8, 4167, 60, 10, 1200, 140, 20, 1, 1, 1, 20, 115, 1373, -16 }, 150.0f);
const SAmpRam CKSFXAmpUsHigainVst::sm_mInitRamFxAmpUsHigain = MakeInitImage(m_mCircuitConstUsHigain, EAmpToneTable::G8);
CKSFXAmpUsHigainVst::CKSFXAmpUsHigainVst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelUsHigain, sm_mInitRamFxAmpUsHigain, sm_amAmpUsHigainParamDesc, m_mCircuitConstUsHigain)
{
}

// ---- kind 11, "BOUTIQUE OD" ----
// Voicing: boutique overdrive: a smooth mid hump and a rounded top.
const SAmpModelIdentity CKSFXAmpBoutiqueOdVst::sm_mModelBoutiqueOd = { "BOUTIQUE OD", "ABOD", EAmpToneTable::A15, true, true, false };
const float CKSFXAmpBoutiqueOdVst::m_mCircuitConstBoutiqueOd[kNumCircuit] = { 4.7e-8f, 1e-7f, 100000.0f, 250000.0f, 0.0f, 100000.0f, 3.3e-10f, 0.0f, 10000.0f, 1000000.0f, 250000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpBoutiqueOdVst::sm_amAmpBoutiqueOdParamDesc = MakeParamTable(
    { 0, 120, 8, 30, 800, 40, 10, 3000, -20, 20, -60, 90, 20, 13, 1000, 40, 8, 4000, -30, 10, 8000, 30, 12, 1500, 90, 80, 0, 0, 0, 17, 137, 1373, -38 }, 150.0f);
const SAmpRam CKSFXAmpBoutiqueOdVst::sm_mInitRamFxAmpBoutiqueOd = MakeInitImage(m_mCircuitConstBoutiqueOd, EAmpToneTable::A15);
CKSFXAmpBoutiqueOdVst::CKSFXAmpBoutiqueOdVst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelBoutiqueOd, sm_mInitRamFxAmpBoutiqueOd, sm_amAmpBoutiqueOdParamDesc, m_mCircuitConstBoutiqueOd)
{
}

// ---- kind 12, "BOUTIQUE CL" ----
// Voicing: boutique clean: full lows and a clear, unforced top.
const SAmpModelIdentity CKSFXAmpBoutiqueClVst::sm_mModelBoutiqueCl = { "BOUTIQUE CL", "ABCL", EAmpToneTable::A15, true, true, false };
const float CKSFXAmpBoutiqueClVst::m_mCircuitConstBoutiqueCl[kNumCircuit] = { 1e-8f, 1e-8f, 150000.0f, 250000.0f, 0.0f, 150000.0f, 2.7e-10f, 0.0f, 20000.0f, 1000000.0f, 250000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpBoutiqueClVst::sm_amAmpBoutiqueClParamDesc = MakeParamTable(
    { 0, 10, 1, 0, 250, 0, 20, 3500, 20, 10, -50, 80, 30, 13, 1000, -20, 10, 596, 30, 5, 8283, 50, 12, 1500, 70, 100, 0, 0, 0, 17, 137, 1373, -38 }, 150.0f);
const SAmpRam CKSFXAmpBoutiqueClVst::sm_mInitRamFxAmpBoutiqueCl = MakeInitImage(m_mCircuitConstBoutiqueCl, EAmpToneTable::A15);
CKSFXAmpBoutiqueClVst::CKSFXAmpBoutiqueClVst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelBoutiqueCl, sm_mInitRamFxAmpBoutiqueCl, sm_amAmpBoutiqueClParamDesc, m_mCircuitConstBoutiqueCl)
{
}

// ---- kind 13, "BLACK 2X12" ----
// Voicing: American clean: scooped mids and sparkle.
const SAmpModelIdentity CKSFXAmpBlack2X12Vst::sm_mModelBlack2X12 = { "BLACK 2X12", "AB22", EAmpToneTable::A15, true, true, false };
const float CKSFXAmpBlack2X12Vst::m_mCircuitConstBlack2X12[kNumCircuit] = { 4.7e-8f, 1e-7f, 100000.0f, 250000.0f, 0.0f, 100000.0f, 2.5e-10f, 0.0f, 10000.0f, 1000000.0f, 250000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpBlack2X12Vst::sm_amAmpBlack2X12ParamDesc = MakeParamTable(
    { 0, 10, 4, 0, 400, -30, 10, 4000, 30, 10, -50, 90, 40, 10, 800, -40, 10, 2500, 20, 8, 8000, 60, 12, 1800, 80, 90, 1, 0, 1, 20, 61, 2282, 35 }, 150.0f);
const SAmpRam CKSFXAmpBlack2X12Vst::sm_mInitRamFxAmpBlack2X12 = MakeInitImage(m_mCircuitConstBlack2X12, EAmpToneTable::A15);
CKSFXAmpBlack2X12Vst::CKSFXAmpBlack2X12Vst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelBlack2X12, sm_mInitRamFxAmpBlack2X12, sm_amAmpBlack2X12ParamDesc, m_mCircuitConstBlack2X12)
{
}

// ---- kind 14, "TWEED 1X12" ----
// Voicing: small tweed: mid-forward, loose lows, dark top.
const SAmpModelIdentity CKSFXAmpTweed1X12Vst::sm_mModelTweed1X12 = { "TWEED 1X12", "AT12", EAmpToneTable::A15, true, true, false };
const float CKSFXAmpTweed1X12Vst::m_mCircuitConstTweed1X12[kNumCircuit] = { 4.7e-9f, 1e-7f, 100000.0f, 250000.0f, 0.0f, 100000.0f, 2.5e-10f, 0.0f, 25000.0f, 1000000.0f, 500000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpTweed1X12Vst::sm_amAmpTweed1X12ParamDesc = MakeParamTable(
    { 0, 10, 1, 20, 600, 30, 10, 3000, 20, 10, -50, 100, 0, 13, 1200, 30, 8, 5000, -20, 10, 8000, -30, 12, 1500, 70, 120, 0, 0, 0, 17, 137, 1373, -38 }, 150.0f);
const SAmpRam CKSFXAmpTweed1X12Vst::sm_mInitRamFxAmpTweed1X12 = MakeInitImage(m_mCircuitConstTweed1X12, EAmpToneTable::A15);
CKSFXAmpTweed1X12Vst::CKSFXAmpTweed1X12Vst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelTweed1X12, sm_mInitRamFxAmpTweed1X12, sm_amAmpTweed1X12ParamDesc, m_mCircuitConstTweed1X12)
{
}

// ---- kind 15, "TWEED 4X10" ----
// Voicing: four-ten tweed: round bass and a warm upper mid.
const SAmpModelIdentity CKSFXAmpTweed4X10Vst::sm_mModelTweed4X10 = { "TWEED 4X10", "AT41", EAmpToneTable::G15, false, false, false };
const float CKSFXAmpTweed4X10Vst::m_mCircuitConstTweed4X10[kNumCircuit] = { 2e-8f, 1e-7f, 100000.0f, 1000000.0f, 0.0f, 100000.0f, 2.5e-10f, 0.0f, 25000.0f, 1000000.0f, 250000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpTweed4X10Vst::sm_amAmpTweed4X10ParamDesc = MakeParamTable(
    { 0, 10, 3, 20, 500, 20, 10, 2500, 30, 10, -50, 90, 40, 10, 1000, 20, 8, 4000, 0, 10, 7500, -20, 12, 1500, 80, 80, 1, 0, 1, 20, 61, 2282, 35 }, 150.0f);
const SAmpRam CKSFXAmpTweed4X10Vst::sm_mInitRamFxAmpTweed4X10 = MakeInitImage(m_mCircuitConstTweed4X10, EAmpToneTable::G15);
CKSFXAmpTweed4X10Vst::CKSFXAmpTweed4X10Vst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelTweed4X10, sm_mInitRamFxAmpTweed4X10, sm_amAmpTweed4X10ParamDesc, m_mCircuitConstTweed4X10)
{
}

// ---- kind 16, "JVM" ----
// Voicing: the high-gain reference: fizz cut at the input, a 1 kHz push, scooped low mids.
const SAmpModelIdentity CKSFXAmpJvmVst::sm_mModelJvm = { "JVM", "AJHM", EAmpToneTable::RunTime, false, false, false };
const float CKSFXAmpJvmVst::m_mCircuitConstJvm[kNumCircuit] = { 2.2e-8f, 2.2e-8f, 33000.0f, 1000000.0f, 0.0f, 33000.0f, 4.7e-10f, 0.0f, 20000.0f, 1000000.0f, 220000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpJvmVst::sm_amAmpJvmParamDesc = MakeParamTable(
    { 1, 279, 7, 63, 5067, -70, 5, 1000, 90, 20, -80, 110, 80, 8, 400, -60, 17, 1786, -35, 8, 4167, 65, 10, 1290, 170, 10, 1, 1, 1, 20, 115, 1373, -16 }, 150.0f);
const SAmpRam CKSFXAmpJvmVst::sm_mInitRamFxAmpJvm = MakeInitImage(m_mCircuitConstJvm, EAmpToneTable::RunTime);
CKSFXAmpJvmVst::CKSFXAmpJvmVst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelJvm, sm_mInitRamFxAmpJvm, sm_amAmpJvmParamDesc, m_mCircuitConstJvm)
{
}

// ---- kind 17, "VH4" ----
// Voicing: German high gain: the JVM voicing a little tighter in the low mids.
const SAmpModelIdentity CKSFXAmpVh4Vst::sm_mModelVh4 = { "VH4", "AVB4", EAmpToneTable::RunTime, false, false, false };
const float CKSFXAmpVh4Vst::m_mCircuitConstVh4[kNumCircuit] = { 2.2e-8f, 2.2e-8f, 33000.0f, 1000000.0f, 0.0f, 33000.0f, 4.7e-10f, 0.0f, 22000.0f, 1000000.0f, 200000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpVh4Vst::sm_amAmpVh4ParamDesc = MakeParamTable(
    { 1, 279, 6, 63, 5067, -70, 5, 1200, 80, 20, -80, 110, 60, 8, 450, -60, 17, 1786, -30, 8, 4167, 60, 10, 1290, 160, 10, 1, 1, 1, 20, 115, 1373, -16 }, 150.0f);
const SAmpRam CKSFXAmpVh4Vst::sm_mInitRamFxAmpVh4 = MakeInitImage(m_mCircuitConstVh4, EAmpToneTable::RunTime);
CKSFXAmpVh4Vst::CKSFXAmpVh4Vst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelVh4, sm_mInitRamFxAmpVh4, sm_amAmpVh4ParamDesc, m_mCircuitConstVh4)
{
}

// ---- kind 18, "ECSTASY" ----
// Voicing: boutique high gain: rich low mids and a smooth top.
const SAmpModelIdentity CKSFXAmpEcstasyVst::sm_mModelEcstasy = { "ECSTASY", "AECS", EAmpToneTable::RunTime, false, false, false };
const float CKSFXAmpEcstasyVst::m_mCircuitConstEcstasy[kNumCircuit] = { 2.2e-8f, 2.2e-8f, 33000.0f, 1000000.0f, 0.0f, 33000.0f, 4.7e-10f, 0.0f, 25000.0f, 1000000.0f, 250000.0f };
const CKSFXAmpVst::ParamTable CKSFXAmpEcstasyVst::sm_amAmpEcstasyParamDesc = MakeParamTable(
    { 1, 250, 4, 60, 4500, -50, 5, 900, 100, 20, -80, 110, 60, 8, 400, -40, 17, 2000, -20, 8, 4500, 50, 10, 1290, 150, 10, 1, 1, 1, 20, 115, 1373, -16 }, 150.0f);
const SAmpRam CKSFXAmpEcstasyVst::sm_mInitRamFxAmpEcstasy = MakeInitImage(m_mCircuitConstEcstasy, EAmpToneTable::RunTime);
CKSFXAmpEcstasyVst::CKSFXAmpEcstasyVst(audioMasterCallback audioMaster)
    : CKSFXAmpModelVst(audioMaster, sm_mModelEcstasy, sm_mInitRamFxAmpEcstasy, sm_amAmpEcstasyParamDesc, m_mCircuitConstEcstasy)
{
}
