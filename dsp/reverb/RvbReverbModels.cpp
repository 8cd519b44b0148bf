/*
 * Builds the constant data of eleven reverb voicings and the constructors that hand it to the
 * shared engine. In each block MakeInitRam turns five coefficients into a starting record,
 * MakeParamDesc turns five defaults into a descriptor table, and an SReverbModel ties both, by
 * pointer, to the identity, line lengths and TIME law. The constructors add no steps of their own,
 * so what sets the models apart here is these numbers. The pointers aim at static members, which
 * outlive the instances, and record and table are defined ahead of the model that refers to them.
 */
#include "dsp/reverb/RvbReverbModels.h"

// One block per model, in factory-kind order: initial record (input filter f, all-pass
// c1 to c4), descriptor defaults (TIME, LO DAMP, HI DAMP, PRE DELAY, MIX; INPUT is
// always 100), then name, id, the eight line lengths (diffuser 1, diffuser 2, left A,
// left B, right A, right B, left delay, right delay), TIME law gmin and gmax, low corner.

const SReverbRam CKSFXRvbReverbSlapVst::sm_mInitRamFxReverbSlap = MakeInitRam(0.639999926f, 0.333313018f, 0.363616973f, 0.401489317f, 0.242431670f);
// The arguments are plain floats told apart by position alone, so two swapped values still
// compile: 53 is TIME, 37 LO DAMP, 54 HI DAMP, 0 PRE DELAY and 46 MIX.
const CKSFXRvbReverbSlapVst::ParamTable CKSFXRvbReverbSlapVst::sm_amRvbReverbSlapParamDesc = MakeParamDesc(53.0f, 37.0f, 54.0f, 0.0f, 46.0f);
// The shortest set of lines: the left lengths add up to 1086 + 341 + 86 = 1513 samples and the
// right to 900 + 504 + 72 = 1476, about 34.3 and 33.5 ms at 44,100 Hz. It is also the one model
// whose gmin is 0. VST hosts recognise a plug-in by its unique id, so changing the four characters
// cuts it off from saved projects.
const SReverbModel CKSFXRvbReverbSlapVst::sm_mModel = { "SLAP", vstFourCharId("RSLP"), &sm_mInitRamFxReverbSlap, sm_amRvbReverbSlapParamDesc.data(),
    { 248, 496, 1086, 341, 900, 504, 86, 72 }, 0.0f, 0.625f, 1.0f };
// The unqualified sm_mModel finds this class's own static member, since each model declares one
// under the same name. Being static, it can be passed to the base before the derived part of the
// object exists.
CKSFXRvbReverbSlapVst::CKSFXRvbReverbSlapVst(audioMasterCallback audioMaster) : CKSFXRvbReverbVst(audioMaster, sm_mModel) {}

const SReverbRam CKSFXRvbReverbSpring1Vst::sm_mInitRamFxReverbSpring1 = MakeInitRam(0.592899859f, 0.272705078f, 0.325744629f, 0.280303955f, 0.303009033f);
const CKSFXRvbReverbSpring1Vst::ParamTable CKSFXRvbReverbSpring1Vst::sm_amRvbReverbSpring1ParamDesc = MakeParamDesc(60.0f, 16.0f, 26.0f, 0.0f, 42.0f);
// Has the highest gmax of the set, 0.875. Each gmax stays below 1, because a feedback loop with a
// gain of 1 or more would not die away.
const SReverbModel CKSFXRvbReverbSpring1Vst::sm_mModel = { "SPRING 1", vstFourCharId("RSP1"), &sm_mInitRamFxReverbSpring1, sm_amRvbReverbSpring1ParamDesc.data(),
    { 621, 496, 541, 622, 680, 806, 2079, 2110 }, 0.5f, 0.875f, 160.0f };
CKSFXRvbReverbSpring1Vst::CKSFXRvbReverbSpring1Vst(audioMasterCallback audioMaster) : CKSFXRvbReverbVst(audioMaster, sm_mModel) {}

const SReverbRam CKSFXRvbReverbSpring2Vst::sm_mInitRamFxReverbSpring2 = MakeInitRam(0.592899859f, 0.310607940f, 0.280303985f, 0.348480254f, 0.409088194f);
const CKSFXRvbReverbSpring2Vst::ParamTable CKSFXRvbReverbSpring2Vst::sm_amRvbReverbSpring2ParamDesc = MakeParamDesc(50.0f, 16.0f, 26.0f, 0.0f, 42.0f);
// Left lengths sum to 7454 samples and right to 8445, more than twice those of SPRING 1 (3242 and
// 3596).
const SReverbModel CKSFXRvbReverbSpring2Vst::sm_mModel = { "SPRING 2", vstFourCharId("RSP2"), &sm_mInitRamFxReverbSpring2, sm_amRvbReverbSpring2ParamDesc.data(),
    { 589, 745, 1032, 2730, 1464, 3103, 3692, 3878 }, 0.25f, 0.75f, 160.0f };
CKSFXRvbReverbSpring2Vst::CKSFXRvbReverbSpring2Vst(audioMasterCallback audioMaster) : CKSFXRvbReverbVst(audioMaster, sm_mModel) {}

const SReverbRam CKSFXRvbReverbPlate1Vst::sm_mInitRamFxReverbPlate1 = MakeInitRam(0.722499907f, 0.5f, 0.5f, 0.5f, 0.5f);
const CKSFXRvbReverbPlate1Vst::ParamTable CKSFXRvbReverbPlate1Vst::sm_amRvbReverbPlate1ParamDesc = MakeParamDesc(33.0f, 17.0f, 25.0f, 30.0f, 42.0f);
// The first six lengths equal those of SPRING 1; only the two delays are shorter, 1738 and 1862
// against 2079 and 2110. The lists are separate copies, so an edit to one does not reach the
// other.
const SReverbModel CKSFXRvbReverbPlate1Vst::sm_mModel = { "PLATE 1", vstFourCharId("RPL1"), &sm_mInitRamFxReverbPlate1, sm_amRvbReverbPlate1ParamDesc.data(),
    { 621, 496, 541, 622, 680, 806, 1738, 1862 }, 0.125f, 0.75f, 160.0f };
CKSFXRvbReverbPlate1Vst::CKSFXRvbReverbPlate1Vst(audioMasterCallback audioMaster) : CKSFXRvbReverbVst(audioMaster, sm_mModel) {}

// The first two all-pass gains, 0.628753722, are the largest in the set.
const SReverbRam CKSFXRvbReverbPlate2Vst::sm_mInitRamFxReverbPlate2 = MakeInitRam(0.592899859f, 0.628753722f, 0.628753722f, 0.5f, 0.5f);
const CKSFXRvbReverbPlate2Vst::ParamTable CKSFXRvbReverbPlate2Vst::sm_amRvbReverbPlate2ParamDesc = MakeParamDesc(42.0f, 0.0f, 30.0f, 46.0f, 43.0f);
// All eight lengths match SPRING 2, so the two differ through their all-pass gains, gmin and
// defaults.
const SReverbModel CKSFXRvbReverbPlate2Vst::sm_mModel = { "PLATE 2", vstFourCharId("RPL2"), &sm_mInitRamFxReverbPlate2, sm_amRvbReverbPlate2ParamDesc.data(),
    { 589, 745, 1032, 2730, 1464, 3103, 3692, 3878 }, 0.125f, 0.75f, 160.0f };
CKSFXRvbReverbPlate2Vst::CKSFXRvbReverbPlate2Vst(audioMasterCallback audioMaster) : CKSFXRvbReverbVst(audioMaster, sm_mModel) {}

const SReverbRam CKSFXRvbReverbChamber1Vst::sm_mInitRamFxReverbChamber1 = MakeInitRam(0.592899859f, 0.545440733f, 0.507568419f, 0.515136778f, 0.492401183f);
const CKSFXRvbReverbChamber1Vst::ParamTable CKSFXRvbReverbChamber1Vst::sm_amRvbReverbChamber1ParamDesc = MakeParamDesc(44.0f, 18.0f, 13.0f, 42.0f, 39.0f);
// The right delay of 4095 samples is the longest line of any model here; check the engine's line
// capacity before going beyond it.
const SReverbModel CKSFXRvbReverbChamber1Vst::sm_mModel = { "CHAMBER 1", vstFourCharId("RCH1"), &sm_mInitRamFxReverbChamber1, sm_amRvbReverbChamber1ParamDesc.data(),
    { 341, 620, 1303, 1799, 1086, 1551, 3754, 4095 }, 0.125f, 0.625f, 1.0f };
CKSFXRvbReverbChamber1Vst::CKSFXRvbReverbChamber1Vst(audioMasterCallback audioMaster) : CKSFXRvbReverbVst(audioMaster, sm_mModel) {}

// The all-pass gains repeat CHAMBER 1; only the input filter value changes, from 0.5929 to 0.7225.
const SReverbRam CKSFXRvbReverbChamber2Vst::sm_mInitRamFxReverbChamber2 = MakeInitRam(0.722499907f, 0.545440733f, 0.507568419f, 0.515136778f, 0.492401183f);
const CKSFXRvbReverbChamber2Vst::ParamTable CKSFXRvbReverbChamber2Vst::sm_amRvbReverbChamber2ParamDesc = MakeParamDesc(51.0f, 0.0f, 32.0f, 42.0f, 39.0f);
// Lengths, TIME law and low corner are those of CHAMBER 1, leaving the input filter and the TIME,
// LO DAMP and HI DAMP defaults to separate the pair.
const SReverbModel CKSFXRvbReverbChamber2Vst::sm_mModel = { "CHAMBER 2", vstFourCharId("RCH2"), &sm_mInitRamFxReverbChamber2, sm_amRvbReverbChamber2ParamDesc.data(),
    { 341, 620, 1303, 1799, 1086, 1551, 3754, 4095 }, 0.125f, 0.625f, 1.0f };
CKSFXRvbReverbChamber2Vst::CKSFXRvbReverbChamber2Vst(audioMasterCallback audioMaster) : CKSFXRvbReverbVst(audioMaster, sm_mModel) {}

const SReverbRam CKSFXRvbReverbRoom1Vst::sm_mInitRamFxReverbRoom1 = MakeInitRam(0.722499907f, 0.0833435133f, 0.113647476f, 0.409088194f, 0.439392149f);
const CKSFXRvbReverbRoom1Vst::ParamTable CKSFXRvbReverbRoom1Vst::sm_amRvbReverbRoom1ParamDesc = MakeParamDesc(35.0f, 46.0f, 25.0f, 0.0f, 59.0f);
// The left delay is longer than the right, 2885 against 2544, which otherwise happens only in
// SLAP.
const SReverbModel CKSFXRvbReverbRoom1Vst::sm_mModel = { "ROOM 1", vstFourCharId("RRM1"), &sm_mInitRamFxReverbRoom1, sm_amRvbReverbRoom1ParamDesc.data(),
    { 379, 277, 672, 1489, 908, 2079, 2885, 2544 }, 0.125f, 0.5f, 1.0f };
CKSFXRvbReverbRoom1Vst::CKSFXRvbReverbRoom1Vst(audioMasterCallback audioMaster) : CKSFXRvbReverbVst(audioMaster, sm_mModel) {}

const SReverbRam CKSFXRvbReverbRoom2Vst::sm_mInitRamFxReverbRoom2 = MakeInitRam(0.592899859f, 0.424224913f, 0.386352599f, 0.5f, 0.5f);
const CKSFXRvbReverbRoom2Vst::ParamTable CKSFXRvbReverbRoom2Vst::sm_amRvbReverbRoom2ParamDesc = MakeParamDesc(64.0f, 0.0f, 12.0f, 32.0f, 58.0f);
// Takes five lengths from PLATE 2 and shortens left B, right B and the left delay, to 2606, 2761
// and 3164.
const SReverbModel CKSFXRvbReverbRoom2Vst::sm_mModel = { "ROOM 2", vstFourCharId("RRM2"), &sm_mInitRamFxReverbRoom2, sm_amRvbReverbRoom2ParamDesc.data(),
    { 589, 745, 1032, 2606, 1464, 2761, 3164, 3878 }, 0.125f, 0.5f, 1.0f };
CKSFXRvbReverbRoom2Vst::CKSFXRvbReverbRoom2Vst(audioMasterCallback audioMaster) : CKSFXRvbReverbVst(audioMaster, sm_mModel) {}

const SReverbRam CKSFXRvbReverbHall1Vst::sm_mInitRamFxReverbHall1 = MakeInitRam(0.592899859f, 0.189392120f, 0.174224868f, 0.416656554f, 0.393920958f);
const CKSFXRvbReverbHall1Vst::ParamTable CKSFXRvbReverbHall1Vst::sm_amRvbReverbHall1ParamDesc = MakeParamDesc(59.0f, 0.0f, 17.0f, 0.0f, 44.0f);
// The halves are close in total, 6608 samples left and 6732 right, though their A and B lengths
// are split very differently.
const SReverbModel CKSFXRvbReverbHall1Vst::sm_mModel = { "HALL 1", vstFourCharId("RHL1"), &sm_mInitRamFxReverbHall1, sm_amRvbReverbHall1ParamDesc.data(),
    { 1675, 1985, 993, 1799, 1954, 776, 3816, 4002 }, 0.25f, 0.75f, 1.0f };
CKSFXRvbReverbHall1Vst::CKSFXRvbReverbHall1Vst(audioMasterCallback audioMaster) : CKSFXRvbReverbVst(audioMaster, sm_mModel) {}

const SReverbRam CKSFXRvbReverbHall2Vst::sm_mInitRamFxReverbHall2 = MakeInitRam(0.592899859f, 0.348480254f, 0.234832793f, 0.560577452f, 0.583313048f);
const CKSFXRvbReverbHall2Vst::ParamTable CKSFXRvbReverbHall2Vst::sm_amRvbReverbHall2ParamDesc = MakeParamDesc(63.0f, 18.0f, 21.0f, 23.0f, 43.0f);
// The halves lie further apart than in HALL 1: 807 + 1923 + 3785 = 6515 samples left against 869 +
// 2141 + 4033 = 7043 right.
const SReverbModel CKSFXRvbReverbHall2Vst::sm_mModel = { "HALL 2", vstFourCharId("RHL2"), &sm_mInitRamFxReverbHall2, sm_amRvbReverbHall2ParamDesc.data(),
    { 1923, 1241, 807, 1923, 869, 2141, 3785, 4033 }, 0.25f, 0.75f, 1.0f };
CKSFXRvbReverbHall2Vst::CKSFXRvbReverbHall2Vst(audioMasterCallback audioMaster) : CKSFXRvbReverbVst(audioMaster, sm_mModel) {}
